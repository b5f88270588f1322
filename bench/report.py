#!/usr/bin/env python3
"""Prints the tables of bench/run from the files it leaves in its work folder:

    python3 bench/report.py WORK

WORK/<workload>/manifest.json      written by generate.py
WORK/<workload>.hyperfine.json     one hyperfine run per workload
WORK/<workload>.instructions       callgrind's instruction count of rescomp
WORK/<workload>.maxrss             peak resident set size of rescomp, in KiB

The targets are printed next to the measured ratios; a "fail" is reported,
not enforced: the exit code is 0 whenever the tables could be made.
"""

import json
import os
import sys

FULL = ['small', 'realistic', 'large']
REDUCED = ['realistic-strings', 'realistic-dialogs']


def load(work, name, kind):
    path = os.path.join(work, '%s.%s' % (name, kind))
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f) if kind.endswith('json') else float(f.read().strip())


def medians(work, workload):
    data = load(work, workload, 'hyperfine.json')
    return {r['command']: r['median'] for r in data['results']} if data else {}


def ms(x):
    return '%9.2f' % (x * 1000) if x is not None else '%9s' % '-'


def ratio(a, b):
    return a / b if a is not None and b else None


def main():
    work = sys.argv[1]
    workloads = [w for w in FULL if os.path.isdir(os.path.join(work, w))]
    print()
    print('Medians in ms (each row is one hyperfine run; msgfmt and windres run once per language)')
    print('%-20s %9s %9s %9s %9s %12s %12s' % ('workload', 'rescomp', 'msgfmt', 'windres', 'cat',
                                            'rescomp/cat', 'r/(m+w)'))
    med = {}
    for w in workloads:
        m = medians(work, w)
        med[w] = m
        r, f, d, c = m.get('rescomp'), m.get('msgfmt'), m.get('windres'), m.get('cat')
        rc = ratio(r, c)
        rmw = ratio(r, (f or 0) + (d or 0))
        print('%-20s %s %s %s %s %12s %12s' % (w, ms(r), ms(f), ms(d), ms(c),
                                                '%.2f' % rc if rc is not None else '-',
                                                '%.3f' % rmw if rmw is not None else '-'))
        for red in REDUCED:
            if red in m:
                print('%-20s %s   (rescomp on the %s configuration, same hyperfine run)'
                      % ('  ' + red, ms(m[red]), red.split('-')[1] + '-only'))

    print()
    print('rescomp instructions (callgrind) and peak memory')
    print('%-20s %12s %15s %12s %12s' % ('workload', 'input bytes', 'instructions', 'instr/byte', 'peak RSS'))
    ins, rss = {}, {}
    for w in workloads + [x for x in REDUCED if os.path.isdir(os.path.join(work, x))]:
        man = json.load(open(os.path.join(work, w, 'manifest.json')))
        ins[w] = load(work, w, 'instructions')
        rss[w] = load(work, w, 'maxrss')
        b = man['rescomp_input_bytes']
        print('%-20s %12d %15s %12s %12s' % (
            w, b, '%d' % ins[w] if ins[w] is not None else '-',
            '%.1f' % (ins[w] / b) if ins[w] is not None else '-',
            '%.2f MiB' % (rss[w] / 1024) if rss[w] is not None else '-'))

    rows = []
    rm = med.get('realistic', {})
    rows.append(('strings alone: rescomp (strings-only) / msgfmt', ratio(rm.get('realistic-strings'), rm.get('msgfmt')),
                 0.1, '%.3f'))
    rows.append(('dialogs alone: rescomp (dialogs-only) / windres', ratio(rm.get('realistic-dialogs'), rm.get('windres')),
                 0.05, '%.3f'))
    # The target is set on the realistic workload; the others are shown for
    # how the ratio moves with size.
    for w in workloads:
        rows.append(('whole run, %s: rescomp / cat of its inputs' % w,
                     ratio(med[w].get('rescomp'), med[w].get('cat')), 2.0 if w == 'realistic' else None, '%.2f'))
    rows.append(('instructions, large (L=10) / realistic (L=1)', ratio(ins.get('large'), ins.get('realistic')),
                 10.5, '%.2f'))
    peak = max((v for v in rss.values() if v is not None), default=None)
    rows.append(('peak memory of rescomp, any workload (MiB)', peak / 1024 if peak is not None else None, 8.0, '%.2f'))

    print()
    print('Targets (measured in the runs above)')
    print('%-50s %10s %9s  %s' % ('measure', 'measured', 'target', 'result'))
    for name, value, target, fmt in rows:
        shown = fmt % value if value is not None else '-'
        if target is None:
            print('%-50s %10s %9s  %s' % (name, shown, '-', 'info'))
            continue
        result = '-' if value is None else ('pass' if value <= target else 'FAIL')
        print('%-50s %10s %9s  %s' % (name, shown, '<= %g' % target, result))


if __name__ == '__main__':
    main()
