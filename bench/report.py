#!/usr/bin/env python3
"""Prints the tables of bench/run from the files it leaves in its work folder:

    python3 bench/report.py WORK

WORK/<workload>/manifest.json      written by generate.py
WORK/<workload>.hyperfine.<k>.json round k of hyperfine on the workload
WORK/<workload>.instructions       callgrind's instruction count of rescomp, one job
WORK/<workload>.maxrss             peak resident set size of rescomp, in KiB
WORK/large-2cpu.hyperfine.<k>.json the large workload on two processors, with
                                   its workers and with one job
WORK/processors                    the processors the benchmark ran on

The targets are printed next to the measured ratios; a "fail" is reported,
not enforced: the exit code is 0 whenever the tables could be made.
"""

import json
import os
import sys

FULL = ['small', 'realistic', 'large']
REDUCED = ['realistic-strings', 'realistic-dialogs']
# Instructions of one language after another on the realistic workload
# before languages were compiled on workers: RESCOMP_JOBS=1 may cost 5 % more.
ONE_JOB_BASELINE = 13841686


def load(work, name, kind):
    path = os.path.join(work, '%s.%s' % (name, kind) if kind else name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f) if kind.endswith('json') else float(f.read().strip())


def median(values):
    v = sorted(values)
    n = len(v)
    if n == 0:
        return None
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def rounds(work, workload):
    """The median of every command in each hyperfine round, round by round."""
    out = []
    k = 1
    while True:
        data = load(work, workload, 'hyperfine.%d.json' % k)
        if data is None:
            return out
        out.append({r['command']: r['median'] for r in data['results']})
        k += 1


def medians(work, workload):
    """Each command's median over the rounds."""
    rs = rounds(work, workload)
    commands = {c for r in rs for c in r}
    return {c: median([r[c] for r in rs if c in r]) for c in commands}


def round_ratio(work, workload, a, b):
    """The median over the rounds of a / b, each round's two medians taken
    from that round: commands that ran minutes apart are not compared."""
    return median([r[a] / r[b] for r in rounds(work, workload) if r.get(a) is not None and r.get(b)])


def ms(x):
    return '%9.2f' % (x * 1000) if x is not None else '%9s' % '-'


def ratio(a, b):
    return a / b if a is not None and b else None


def main():
    work = sys.argv[1]
    workloads = [w for w in FULL if os.path.isdir(os.path.join(work, w))]
    processors = load(work, 'processors', '')
    print()
    print('Processors: %s' % ('%d' % processors if processors is not None else '-'))
    print()
    print('Medians in ms over the rounds (msgfmt and windres run once per language; ratios are medians of each round\'s ratio)')
    print('%-20s %9s %9s %9s %9s %12s %12s' % ('workload', 'rescomp', 'msgfmt', 'windres', 'cat',
                                            'rescomp/cat', 'r/(m+w)'))
    for w in workloads:
        m = medians(work, w)
        r, f, d, c = m.get('rescomp'), m.get('msgfmt'), m.get('windres'), m.get('cat')
        rc = round_ratio(work, w, 'rescomp', 'cat')
        rmw = median([x['rescomp'] / (x['msgfmt'] + x['windres']) for x in rounds(work, w)
                      if x.get('rescomp') is not None and x.get('msgfmt') and x.get('windres')])
        print('%-20s %s %s %s %s %12s %12s' % (w, ms(r), ms(f), ms(d), ms(c),
                                                '%.2f' % rc if rc is not None else '-',
                                                '%.3f' % rmw if rmw is not None else '-'))
        for red in REDUCED:
            if red in m:
                print('%-20s %s   (rescomp on the %s configuration, in the same rounds)'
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
    rows.append(('strings alone: rescomp (strings-only) / msgfmt',
                 round_ratio(work, 'realistic', 'realistic-strings', 'msgfmt'), 0.1, '%.3f'))
    rows.append(('dialogs alone: rescomp (dialogs-only) / windres',
                 round_ratio(work, 'realistic', 'realistic-dialogs', 'windres'), 0.05, '%.3f'))
    # The target is set on the realistic workload; the others are shown for
    # how the ratio moves with size.
    # The targets are set on the realistic and the large workload; the small
    # one shows how the ratio moves with size.
    for w in workloads:
        rows.append(('whole run, %s: rescomp / cat of its inputs' % w,
                     round_ratio(work, w, 'rescomp', 'cat'), None if w == 'small' else 2.0, '%.2f'))
    rows.append(('large on 2 processors: workers / RESCOMP_JOBS=1', round_ratio(work, 'large-2cpu', 'two-processors', 'one-job'),
                 0.60, '%.2f'))
    rows.append(('instructions, realistic, RESCOMP_JOBS=1 (M)', ins['realistic'] / 1e6 if ins.get('realistic') else None,
                 round(1.05 * ONE_JOB_BASELINE / 1e6, 2), '%.2f'))
    rows.append(('instructions, large (L=10) / realistic (L=1)', ratio(ins.get('large'), ins.get('realistic')),
                 10.5, '%.2f'))
    peak = max((v for k, v in rss.items() if v is not None and k != 'large'), default=None)
    rows.append(('peak memory of rescomp, other workloads (MiB)', peak / 1024 if peak is not None else None, 8.0, '%.2f'))
    rows.append(('peak memory of rescomp, large (MiB)', rss['large'] / 1024 if rss.get('large') else None, 32.0, '%.2f'))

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
