#!/usr/bin/env python3
"""Prints the table of bench/run from the files it leaves in its work folder:

    python3 bench/report.py WORK

WORK/<workload>/manifest.json       written by generate.py
WORK/<name>.hyperfine.<k>.json      round k of a hyperfine run: <name> is a
                                    workload, large-2cpu (the large workload
                                    on two processors) or failing (a run
                                    without a configuration against the empty
                                    program)
WORK/<name>.rusage.<k>              round k of the wrapper's reports, one run
                                    a line: status, minor and major page
                                    faults, peak RSS in KiB
WORK/<name>.instructions            callgrind's instruction count, one job
WORK/processors, WORK/settings      nproc; rounds, runs and the binary timed

The targets' rows come first; the rows after them are shown for context.
A missed target is reported, not enforced: the exit code is 0 whenever the
table could be made.
"""

import json
import os
import sys

FULL = ['small', 'realistic', 'large']
REDUCED = ['realistic-strings', 'realistic-dialogs']


def median(values):
    v = sorted(values)
    n = len(v)
    if n == 0:
        return None
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def read(work, name):
    path = os.path.join(work, name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return f.read()


def number(work, name):
    text = read(work, name)
    return float(text.split()[0]) if text and text.split() else None


def rounds(work, name):
    """The median of every command in each hyperfine round, round by round."""
    out = []
    k = 1
    while True:
        text = read(work, '%s.hyperfine.%d.json' % (name, k))
        if text is None:
            return out
        out.append({r['command']: r['median'] for r in json.loads(text)['results']})
        k += 1


def time_ratio(work, name, a, b):
    """The median over the rounds of a / b (b a sum when it is a tuple), each
    round's medians taken from that round, and the medians of a and b over
    the rounds in ms."""
    bs = b if isinstance(b, tuple) else (b,)
    rs = [r for r in rounds(work, name) if r.get(a) is not None and all(r.get(x) for x in bs)]
    if not rs:
        return None, '-'
    value = median([r[a] / sum(r[x] for x in bs) for r in rs])
    ta = median([r[a] for r in rs]) * 1000
    tb = median([sum(r[x] for x in bs) for r in rs]) * 1000
    return value, '%.2f / %.2f ms' % (ta, tb)


def usage(work, name):
    """The wrapper's reports per round: lists of (faults, peak RSS in KiB)."""
    out = []
    k = 1
    while True:
        text = read(work, '%s.rusage.%d' % (name, k))
        if text is None:
            return out
        runs = []
        for line in text.splitlines():
            status, minor, major, rss = (int(x) for x in line.split())
            runs.append((minor + major, rss))
        out.append(runs)
        k += 1


def faults(work, name):
    return median([median([f for f, _ in r]) for r in usage(work, name) if r])


def fault_ratio(work, a, b):
    ua, ub = usage(work, a), usage(work, b)
    per_round = [median([f for f, _ in x]) / median([f for f, _ in y]) for x, y in zip(ua, ub) if x and y]
    fa, fb = faults(work, a), faults(work, b)
    return median(per_round), '%d / %d faults' % (fa, fb) if fa is not None and fb is not None else '-'


def peak_mib(work, name):
    rss = median([r for runs in usage(work, name) for _, r in runs])
    return rss / 1024 if rss is not None else None


def instructions_m(work, name):
    n = number(work, name + '.instructions')
    return n / 1e6 if n is not None else None


def per_byte(work, name):
    n = number(work, name + '.instructions')
    man = read(work, os.path.join(name, 'manifest.json'))
    if n is None or man is None:
        return ''
    b = json.loads(man)['rescomp_input_bytes']
    return '%.1f per byte of %d input bytes' % (n / b, b)


def main():
    work = sys.argv[1]
    processors = number(work, 'processors')
    settings = (read(work, 'settings') or '').split(None, 2)
    two = bool(rounds(work, 'large-2cpu'))

    # (measure, value, target, format, detail); a target of None marks a row
    # shown for context.
    rows = []

    def ratio_row(label, name, a, b, target):
        value, detail = time_ratio(work, name, a, b)
        rows.append((label, value, target, '%.2f', detail))

    ratio_row('realistic / cat of its inputs, outputs in place', 'realistic', 'rescomp', 'cat', 2.0)
    ratio_row('realistic / cat of its inputs, into an empty folder', 'realistic', 'rescomp-empty', 'cat', 2.0)
    ratio_row('large / cat of its inputs, outputs in place', 'large', 'rescomp', 'cat', 2.0)
    ratio_row('large / cat of its inputs, into an empty folder', 'large', 'rescomp-empty', 'cat', 2.0)
    value, detail = time_ratio(work, 'large-2cpu', 'two-processors', 'one-job')
    rows.append(('large on 2 processors / the same with RESCOMP_JOBS=1', value, 0.6, '%.2f',
                 detail if two else 'not run: fewer than 2 processors'))
    ratio_row('failing run (no configuration) / empty static program', 'failing', 'failing-run',
              'empty-program', 1.3)
    value, detail = time_ratio(work, 'realistic', 'realistic-dialogs', 'windres')
    rows.append(('dialogs alone / windres', value, 0.05, '%.3f', detail))
    value, detail = time_ratio(work, 'realistic', 'realistic-strings', 'msgfmt')
    rows.append(('strings alone / msgfmt', value, 0.1, '%.3f', detail))
    rows.append(('instructions, realistic, RESCOMP_JOBS=1 (M)', instructions_m(work, 'realistic'), 12.5, '%.2f',
                 per_byte(work, 'realistic')))
    value, detail = fault_ratio(work, 'large', 'large-one-job')
    rows.append(('page faults, large with workers / with one job', value, 2.0, '%.2f', detail))
    rows.append(('peak memory, realistic (MiB)', peak_mib(work, 'realistic'), 4.0, '%.2f', 'max RSS, its workers'))
    rows.append(('peak memory, large (MiB)', peak_mib(work, 'large'), 16.0, '%.2f', 'max RSS, its workers'))

    ratio_row('small / cat of its inputs, outputs in place', 'small', 'rescomp', 'cat', None)
    ratio_row('small / cat of its inputs, into an empty folder', 'small', 'rescomp-empty', 'cat', None)
    for w in FULL:
        ratio_row('%s / (msgfmt + windres)' % w, w, 'rescomp', ('msgfmt', 'windres'), None)
    for w in ['small', 'large'] + REDUCED:
        rows.append(('instructions, %s, RESCOMP_JOBS=1 (M)' % w, instructions_m(work, w), None, '%.2f',
                     per_byte(work, w)))
    rows.append(('instructions, failing run (M)', instructions_m(work, 'noconf'), None, '%.2f',
                 'no configuration in the folder'))
    large, realistic = instructions_m(work, 'large'), instructions_m(work, 'realistic')
    rows.append(('instructions, large (L=10) / realistic (L=1)', large / realistic if large and realistic else None,
                 None, '%.2f', ''))
    for name, label in (('realistic', 'realistic'), ('large', 'large with workers'),
                        ('large-one-job', 'large with one job')):
        rows.append(('page faults, %s' % label, faults(work, name), None, '%.0f', 'minor + major'))
    for name, label in [(x, x) for x in ['small'] + REDUCED] + [('large-one-job', 'large with one job')]:
        rows.append(('peak memory, %s (MiB)' % label, peak_mib(work, name), None, '%.2f', 'max RSS'))

    print()
    print('Processors: %s; rounds: %s, of %s timed runs each; rescomp: %s' % (
        '%d' % processors if processors is not None else '-',
        settings[0] if settings else '-', settings[1] if len(settings) > 1 else '-',
        settings[2].strip() if len(settings) > 2 else '-'))
    print('Every command starts through the static wrapper; a ratio is the median of the rounds\' ratios,')
    print('a time the median over the rounds of hyperfine\'s medians. Targets first, then the context.')
    print()
    table = [('measure', 'measured', 'target', 'result', 'detail')]
    for label, value, target, fmt, detail in rows:
        shown = fmt % value if value is not None else '-'
        if target is None:
            table.append((label, shown, '-', 'info', detail))
        else:
            result = '-' if value is None else ('met' if value <= target else 'missed')
            table.append((label, shown, '<= %g' % target, result, detail))
    widths = [max(len(r[i]) for r in table) for i in range(4)]
    for label, shown, target, result, detail in table:
        print(('%-*s  %*s  %*s  %-*s  %s' % (widths[0], label, widths[1], shown, widths[2], target,
                                            widths[3], result, detail)).rstrip())


if __name__ == '__main__':
    main()
