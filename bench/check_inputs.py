#!/usr/bin/env python3
"""Checks a workload written by generate.py without running rescomp:

    python3 bench/check_inputs.py DIR [DIR ...]

- TARNOO.INI: every line ends with CR LF, sections are separated by one
  blank line, and the keys that a run needs are there;
- the Pascal units: read line by line the way the resource compiler reads
  them (comments, CONST and TYPE sections, values without operators); every
  identifier in a value is defined on an earlier line;
- every TStrIdx member is defined once in each language file, and the
  strings fit the compiled string list (65520 bytes, 640 runs);
- every TDlgIdx member (keys 0..127, with 28, 43, 48 and 57 among them) is
  defined once in each dialog file, and every value argument is a number or
  a constant of the cm cd, hc, hs, kb or of groups;
- the .po catalogues pass `msgfmt --check` and hold one message per string;
- the .rc scripts compile with windres.

Prints one line per folder and exits 1 on the first folder with problems.
"""

import json
import os
import re
import subprocess
import sys
import tempfile

FIXED = {28: 'COLORDIALOG', 43: 'STATUSLINE', 48: None, 57: 'EDITOR COMMANDS'}
PREFIX_GROUPS = ['cm cd', 'hc', 'hs', 'kb', 'of']
FLAGS = {'BFDEFAULT', 'BFNORMAL', 'BFBROADCAST', 'BFLEFTJUST', 'BFGRABFOCUS'}


class Problems(Exception):
    pass


def text_lines(path):
    with open(path, 'rb') as f:
        data = f.read().split(b'\x1a')[0].decode('latin-1')
    return [l.replace('\r', '') for l in data.split('\n')]


# ---------------------------------------------------------------- configuration

def read_ini(path, errors):
    data = open(path, 'rb').read()
    if re.search(rb'(?<!\r)\n', data) or re.search(rb'\r(?!\n)', data) or not data.endswith(b'\r\n'):
        errors.append('TARNOO.INI: a line does not end with CR LF')
    sections, cur, name = {}, None, None
    for raw in data.decode('latin-1').split('\r\n')[:-1]:
        if cur is None:
            if raw == '':
                continue
            cur = []
            if raw.startswith('[') and raw.endswith(']'):
                name = raw[1:-1].upper()
                sections.setdefault(name, cur)
                continue
            name = None
        line = raw.strip(' ')
        if '=' in line:
            k, v = line.split('=', 1)
            line = k.strip(' ') + '=' + v.strip(' ')
        if line == '':
            cur = None
            continue
        if name is not None and line.startswith('[') and line.endswith(']'):
            errors.append('TARNOO.INI: header %s follows section [%s] without a blank line' % (line, name))
        cur.append(line)
    return sections


def get(sections, section, key):
    for line in sections.get(section.upper(), []):
        if line.upper().startswith(key.upper() + '='):
            return line.split('=', 1)[1]
    return ''


# ---------------------------------------------------------------- Pascal units

def scan_unit(path, groups, order, errors):
    """groups: name -> dict of NAME -> value; order: (name, is_type) in table order."""
    mode, saved, closer, current, counter = 'skip', None, None, None, 0

    def lookup(name):
        for g, _ in order:
            if name in groups[g]:
                return groups[g][name]
        return None

    def evaluate(text):
        i, n = 0, len(text)
        while i < n:
            c = text[i]
            if c.isdigit() or c == '$':
                m = re.match(r'\$[0-9A-Fa-f]+|\d+', text[i:])
                v = int(m.group(0)[1:], 16) if c == '$' else int(m.group(0))
                return v, text[i + len(m.group(0)):]
            if c.isalpha() or c == '_':
                m = re.match(r'[A-Za-z_][A-Za-z0-9_]*', text[i:])
                v = lookup(m.group(0).upper())
                if v is None:
                    errors.append('%s: undefined identifier %s in a value' % (os.path.basename(path), m.group(0)))
                    v = 0
                return v, text[i + len(m.group(0)):]
            if c in '+-':
                v, rest = evaluate(text[i + 1:])
                return (-v if c == '-' else v), rest
            i += 1
        return 0, ''

    def take_ident(line):
        m = re.match(r'[A-Za-z_][A-Za-z0-9_]*', line)
        if not m:
            return '', line
        return m.group(0), line[len(m.group(0)):].lstrip(' ')

    for line in text_lines(path):
        while True:
            line = re.sub(' +', ' ', line.strip(' '))
            if not line:
                break
            up = line.upper()
            if '{' in line:
                p = line.index('{')
                q = line.find('}', p)
                if q >= 0:
                    line = line[:p] + line[q + 1:]
                else:
                    line, saved, mode, closer = line[:p] + line[p + 1:], mode, 'comment', '}'
                continue
            if '(*' in line:
                p = line.index('(*')
                q = line.find('*)', p + 2)
                if q >= 0:
                    line = line[:p] + line[q + 2:]
                else:
                    line, saved, mode, closer = line[:p] + line[p + 2:], mode, 'comment', '*)'
                continue
            if mode == 'comment':
                if closer in line:
                    line, mode = line[line.index(closer) + len(closer):], saved
                    continue
                break
            if mode == 'skip':
                if up.startswith('CONST'):
                    line, mode = line[5:], 'const'
                    continue
                if up.startswith('TYPE'):
                    line, mode = line[4:], 'starttype'
                    continue
                break
            if mode == 'const':
                if up.startswith('TYPE'):
                    line, mode = line[4:], 'starttype'
                    continue
                if up.startswith('CONST'):
                    line = line[5:]
                    continue
                if '=' not in line:
                    mode = 'skip'
                    break
                name, line = take_ident(line)
                target = None
                for g, is_type in order:
                    if not is_type and (name[:2] + '\0') in g.replace(' ', '\0') + '\0':
                        target = g
                        break
                if target is None:
                    break
                value, rest = evaluate(line[line.index('=') + 1:].lstrip(' '))
                rest = rest.lstrip(' ')
                if rest.startswith(';'):
                    rest = rest[1:]
                elif rest:
                    errors.append('%s: %s: text after the value: %r' % (os.path.basename(path), name, rest))
                groups[target].setdefault(name.upper()[:30], value)
                line = rest
                continue
            if mode == 'seektype':
                mode = 'skip' if up.startswith(('CONST', 'TYPE')) else 'starttype'
                continue
            if mode == 'starttype':
                name, rest = take_ident(line)
                g = next((g for g, t in order if t and g.upper() == name.upper()), None)
                if g is None:
                    mode = 'seektype'
                    break
                current, counter, mode = g, 0, 'type'
                line = rest[len(name):]
                continue
            if mode == 'type':
                name, line = take_ident(line)
                if name:
                    if name.upper()[:30] in groups[current]:
                        errors.append('%s: %s twice in %s' % (os.path.basename(path), name, current))
                    groups[current].setdefault(name.upper()[:30], counter)
                    counter += 1
                    if line.startswith(','):
                        line = line[1:]
                        continue
                if ')' in line:
                    mode = 'seektype'
                    break
                if not name:
                    break


# ---------------------------------------------------------------- sources

def pascal_value(pieces):
    """Value of a language line by the value rules (quotes, ^X, #nn)."""
    out, i, quoted = [], 0, False
    while i < len(pieces):
        c = pieces[i]
        if c == "'":
            if quoted and i + 1 < len(pieces) and pieces[i + 1] == "'":
                out.append("'")
                i += 1
            else:
                quoted = not quoted
        elif quoted:
            out.append(c)
        elif c == '^' and i + 1 < len(pieces):
            out.append(chr((ord(pieces[i + 1].upper()) - 64) % 256))
            i += 1
        elif c == '#':
            m = re.match(r'.\d*', pieces[i + 1:])
            out.append(chr(int(m.group(0)) % 256 if m.group(0).isdigit() else 0))
            i += len(m.group(0))
        i += 1
    return ''.join(out)


def check_lng(path, members, errors):
    name = os.path.basename(path)
    seen, size = set(), 0
    lines = text_lines(path)
    i = 0
    while i < len(lines):
        line = lines[i].lstrip(' \t')
        i += 1
        if len(lines[i - 1]) > 255:
            errors.append('%s:%d: longer than 255 characters' % (name, i))
        words = line.split()
        if not words or words[0].startswith(';'):
            continue
        ident = words[0].rstrip(',').upper()
        if ident not in members:
            errors.append('%s:%d: %s is no TStrIdx member' % (name, i, words[0]))
            continue
        if ident in seen:
            errors.append('%s:%d: %s defined twice' % (name, i, words[0]))
        seen.add(ident)
        text = line
        while text.endswith('+') and i < len(lines) and lines[i].strip():
            text += lines[i].lstrip(' \t')
            i += 1
        size += min(len(pascal_value(text)), 255) + 1
    for m in sorted(set(members) - seen):
        errors.append('%s: TStrIdx member %s not defined' % (name, m))
    runs = (len(members) + 15) // 16
    if size > 65520 or runs > 640:
        errors.append('%s: strings need %d bytes in %d runs (65520 bytes, 640 runs)' % (name, size, runs))


def split_args(text):
    """Arguments of a dialog line: commas outside quotes separate them."""
    args, cur, quoted = [], '', False
    for c in text:
        if c == "'":
            quoted = not quoted
        if c == ',' and not quoted:
            args.append(cur)
            cur = ''
        else:
            cur += c
    args.append(cur)
    return [a.strip(' ') for a in args]


BODY = {   # keyword -> argument kinds: v value, t text, * trailing option values
    'INPUTLINE ': 'vvvvvv*', 'HEXLINE ': 'vvvv*', 'HELPCTX ': 'v', 'LABEL ': 'vvt*',
    'STATICTEXT ': 'vvvvt*', 'PARAMTEXT ': 'vvvvtv*', 'LISTBOX ': 'vvvvv*', 'SCROLLBAR ': 'vvvv*',
    'MOUSESCROLLBAR ': 'vvvv*', 'UPPERTABLE ': 'vvvv*', 'CHECKBOXES ': 'vvvv*',
    'DRIVECHECKBOXES ': 'vvvv*', 'RADIOBUTTONS ': 'vvvv*', 'BUTTON ': 'vvvvtvf',
    'HISTORY ': 'vvv*', 'COLORPOINT ': 'vvv*',
}
MENU = {'SUBMENU ': 'tv', 'MENUITEM ': 'ttvvv'}
STATUS = {'STATUSDEF ': 'vv', 'STATUSITEM ': 'tvv'}
COLORS = {'COLORGROUP ': 't', 'COLORITEM ': 'tv'}
EDITOR = {'COMMAND ': 'vvvtt'}


def check_dlg(path, dmembers, consts, errors):
    name = os.path.basename(path)
    lines = text_lines(path)
    by_value = {v: m for m, v in dmembers.items()}
    used = {}
    n = 0

    def err(msg):
        errors.append('%s:%d: %s' % (name, n, msg))

    def values(kw, kinds, rest):
        args = split_args(rest) if rest.strip() else []
        for i, a in enumerate(args):
            kind = kinds[i] if i < len(kinds) else kinds[-1] if kinds.endswith(('*', 'f')) else None
            if kind is None:
                err('%s: too many arguments' % kw.strip())
            elif kind == 'f' and a.upper() in FLAGS:
                continue
            elif kind in 'v*f':
                if not re.fullmatch(r'[+-]?(\d+|\$[0-9A-Fa-f]+)', a) and a.upper()[:30] not in consts:
                    err('%s: %r is neither a number nor a constant' % (kw.strip(), a))
        if len(args) < len(kinds.rstrip('*f')):
            err('%s: %d arguments, %d needed' % (kw.strip(), len(args), len(kinds.rstrip('*f'))))

    def define(member, how):
        if member.upper() not in dmembers:
            err('%s %s is no TDlgIdx member' % (how, member))
            return
        v = dmembers[member.upper()]
        if v in FIXED and FIXED[v] != how:
            err('%s names %s, whose key %d is fixed' % (how, member, v))
        if member.upper() in used:
            err('%s defined twice' % member)
        used[member.upper()] = True

    def next_line():
        nonlocal n
        while n < len(lines):
            n += 1
            line = lines[n - 1].lstrip(' \t')
            if len(lines[n - 1]) > 255:
                err('longer than 255 characters')
            if line and not line.startswith(';'):
                return line
        return None

    def block(table, closer):
        while True:
            line = next_line()
            if line is None:
                err('block without its END')
                return
            up = line.upper()
            if closer(up):
                return
            kw = next((k for k in table if up.startswith(k)), None)
            if kw is None:
                if table is BODY and up.startswith(('SELECTFORWARD', 'SELECTBACK')):
                    continue
                err('unknown line %r' % line)
                continue
            values(kw, table[kw], line[len(kw):])
            if kw in ('CHECKBOXES ', 'RADIOBUTTONS ', 'DRIVECHECKBOXES '):
                while True:
                    item = next_line()
                    if item is None or item.upper().startswith('END'):
                        break
                    if not item.upper().startswith('ITEM '):
                        err('unknown line in an item list %r' % item)

    def menu():
        while True:
            line = next_line()
            if line is None:
                err('menu without its END')
                return
            up = line.upper()
            if up == 'END':
                return
            if up.startswith('MENULINE'):
                continue
            kw = next((k for k in MENU if up.startswith(k)), None)
            if kw is None:
                err('unknown menu line %r' % line)
                continue
            values(kw, MENU[kw], line[len(kw):])
            if kw == 'SUBMENU ':
                menu()

    while True:
        line = next_line()
        if line is None:
            break
        up = line.upper()
        if up.startswith('COLORDIALOG'):
            define(by_value.get(28, '?28'), 'COLORDIALOG')
            block(COLORS, lambda u: u.startswith('END'))
        elif up.startswith('DIALOG '):
            args = split_args(line[7:])
            define(args[0], 'DIALOG')
            values('DIALOG ', 'tvvt', line[7:])
            block(BODY, lambda u: u.startswith('END'))
        elif up.startswith('MENU '):
            define(line[5:].split(',')[0], 'MENU')
            menu()
        elif up.startswith('STATUSLINE'):
            define(by_value.get(43, '?43'), 'STATUSLINE')
            block(STATUS, lambda u: u.startswith('END'))
        elif up.startswith('EDITOR COMMANDS'):
            define(by_value.get(57, '?57'), 'EDITOR COMMANDS')
            block(EDITOR, lambda u: u.startswith('END'))
        else:
            err('unknown top-level line %r' % line)
    for m, v in sorted(dmembers.items(), key=lambda x: x[1]):
        if v != 48 and m not in used:
            errors.append('%s: TDlgIdx member %s (key %d) not defined' % (name, m, v))


# ---------------------------------------------------------------- folder

def check_folder(d):
    errors = []
    sections = read_ini(os.path.join(d, 'TARNOO.INI'), errors)
    order = []
    for line in sections.get('PARSER', []):
        k, v = line.split('=', 1)
        order.append((re.sub(' +', ' ', v), k.upper() == 'TYPE'))
    groups = {g: {} for g, _ in order}
    for needed in PREFIX_GROUPS:
        if (needed, False) not in order:
            errors.append('TARNOO.INI: no Parser line CONST=%s' % needed)
    for needed in ('TStrIdx', 'TDlgIdx'):
        if (needed, True) not in order:
            errors.append('TARNOO.INI: no Parser line TYPE=%s' % needed)
    if any('no Parser line' in e for e in errors):
        raise Problems(errors)
    for word in get(sections, 'Controls', 'Defines').split():
        if not os.path.exists(os.path.join(d, word)):
            errors.append('defines file %s missing' % word)
    for word in get(sections, 'Controls', 'Indexes').split():
        scan_unit(os.path.join(d, word), groups, order, errors)
    members, dmembers = groups['TStrIdx'], groups['TDlgIdx']
    consts = {}
    for g in PREFIX_GROUPS:
        for k, v in groups[g].items():
            consts.setdefault(k, v)
    if len(members) < 983:
        errors.append('TStrIdx has %d members; the code-built dialogs need 983' % len(members))
    if max(dmembers.values(), default=-1) > 127:
        errors.append('TDlgIdx has keys above 127')
    for key in FIXED:
        if key not in dmembers.values():
            errors.append('TDlgIdx has no member with the fixed key %d' % key)
    langs = get(sections, 'Controls', 'Languages').split()
    if not langs:
        errors.append('no languages')
    for lang in langs:
        keys = {k: get(sections, lang, k) for k in ('ProcessDLs', 'LngInput', 'LngOutput', 'DlgInput', 'DlgOutput')}
        if keys['ProcessDLs'].upper() != 'YES':
            errors.append('[%s] ProcessDLs is not YES' % lang)
        if not all(keys.values()):
            errors.append('[%s] a key is missing: %s' % (lang, keys))
            continue
        check_lng(os.path.join(d, keys['LngInput']), members, errors)
        check_dlg(os.path.join(d, keys['DlgInput']), dmembers, consts, errors)
    if errors:
        raise Problems(errors)

    manifest = json.load(open(os.path.join(d, 'manifest.json')))
    for po in manifest['po']:
        r = subprocess.run(['msgfmt', '--check', '--statistics', '-o', os.devnull, po], cwd=d,
                           capture_output=True, text=True)
        m = re.match(r'(\d+) translated message', r.stderr.strip().splitlines()[-1] if r.stderr.strip() else '')
        if r.returncode != 0 or not m or int(m.group(1)) != len(members):
            errors.append('msgfmt --check %s: exit %d, %s (want %d messages)'
                          % (po, r.returncode, r.stderr.strip()[-300:], len(members)))
    with tempfile.TemporaryDirectory() as tmp:
        for rc in manifest['rc']:
            r = subprocess.run(['x86_64-w64-mingw32-windres', '--preprocessor=cpp',
                                '--preprocessor-arg=-DRC_INVOKED', '-J', 'rc', '-O', 'res', '-i', rc,
                                '-o', os.path.join(tmp, rc + '.res')], cwd=d, capture_output=True, text=True)
            if r.returncode != 0:
                errors.append('windres %s: exit %d: %s' % (rc, r.returncode, r.stderr.strip()[-500:]))
    if errors:
        raise Problems(errors)
    n_const = sum(len(groups[g]) for g in PREFIX_GROUPS)
    return '%d strings, %d TDlgIdx members, %d constants in groups, %d language(s), %d .po, %d .rc' % (
        len(members), len(dmembers), n_const, len(langs), len(manifest['po']), len(manifest['rc']))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for d in sys.argv[1:]:
        try:
            print('inputs ok: %s: %s' % (d, check_folder(d)))
        except Problems as p:
            for e in p.args[0][:40]:
                print('%s: %s' % (d, e))
            print('inputs NOT ok: %s: %d problem(s)' % (d, len(p.args[0])))
            sys.exit(1)


if __name__ == '__main__':
    main()
