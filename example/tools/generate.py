#!/usr/bin/env python3
# -*- coding: utf-8 -*-
"""Writes the generated files of the example set.

    python3 tools/generate.py

writes, into the example folder:

  strindex.pas       unit with the enumeration TStrIdx
  english.lng        English strings (ASCII)
  russian.lng        Russian strings (UTF-8, compiled into code page 866)
  russian.dlg        english.dlg with the texts of tools/dialogs_ru.py
                     (UTF-8, compiled into code page 866)
  TARNOO.INI         configuration (CR LF line ends)
  TARNOW.INI         the same configuration for the argument W

The strings come from tools/strings_table.py.  Everything else in the
folder (the other units, defines.inc, english.dlg) is written by hand.
The output is the same on every run.
"""

import os
import re
import sys

sys.dont_write_bytecode = True   # keep tools/ free of caches

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLE = os.path.dirname(HERE)
sys.path.insert(0, HERE)

from strings_table import (COUNT, FILLERS, NAMED, SECTIONS, SPELLING,  # noqa: E402
                           Cond, Src)
from dialogs_ru import KEEP, RU  # noqa: E402

LANGUAGES = ('English', 'Russian')


def write(name, data):
    with open(os.path.join(EXAMPLE, name), 'wb') as f:
        f.write(data)


def text_file(lines, encoding='ascii'):
    return ''.join(line + '\n' for line in lines).encode(encoding)


# ---------------------------------------------------------------- members

def members():
    """List of (name, english, russian), indexed by ordinal."""
    table = [None] * COUNT
    for first, last, prefix, en, ru in FILLERS:
        for n in range(first, last + 1):
            table[n] = ('%s%03d' % (prefix, n), en.format(n=n), ru.format(n=n))
    for n, name, en, ru in NAMED:
        table[n] = (name, en, ru)
    seen = {}
    for n, (name, _, _) in enumerate(table):
        key = name.upper()[:30]
        if key in seen:
            raise SystemExit('duplicate member %s (%d, %d)' % (name, seen[key], n))
        seen[key] = n
    return table


def strindex_unit(table):
    named = {n for n, _, _, _ in NAMED}
    out = [
        'unit StrIndex;',
        '',
        '{ Numbers of the user interface strings.  The ordinal of a member is',
        '  the key of its string in the compiled language file, so members may',
        '  only be added at the end.  The texts are in english.lng and',
        '  russian.lng. }',
        '',
        'interface',
        '',
        'type',
        '  TStrIdx = (',
    ]
    n = 0
    while n < COUNT:
        if n in SECTIONS:
            out.append('')
            out.append('    { %s }' % SECTIONS[n])
        if n == 388:
            out.append('    (* The screen saver and colour dialogs are built by the')
            out.append('       resource compiler, which takes their texts by number:')
            out.append('       75, 81, 82, 100, 103..106, 388..409, 847..856, 982. *)')
        last = n == COUNT - 1
        if n in named or last:
            tail = ');' if last else ','
            out.append('    %-28s{ %d }' % (table[n][0] + tail, n))
            n += 1
            continue
        # a run of generated members, several per line
        run = []
        while (n < COUNT - 1 and n not in named and len(run) < 6
               and (not run or n not in SECTIONS)):
            run.append(n)
            n += 1
        names = ', '.join(table[i][0] for i in run) + ','
        span = '%d..%d' % (run[0], run[-1]) if len(run) > 1 else str(run[0])
        out.append('    %s  { %s }' % (names, span))
    out += ['', 'implementation', '', 'end.']
    return out


# ---------------------------------------------------------------- languages

def quote(text):
    return "'" + text.replace("'", "''") + "'"


def value_lines(value):
    if isinstance(value, Src):
        return value.lines
    return [quote(value)]


def definition(name, value):
    lines = value_lines(value)
    # a name given with a trailing blank is written without its comma
    head = name.rstrip() if name.endswith(' ') else name + ','
    if not lines:
        return [name.rstrip()]
    return [head + ' ' + lines[0]] + lines[1:]


LNG_HEADER = {
    'English': [
        ';',
        '; english.lng -- user interface strings of the file manager, English.',
        ';',
    ],
    'Russian': [
        ';',
        '; russian.lng -- user interface strings of the file manager, Russian',
        '; (written in UTF-8, compiled into code page 866).',
        ';',
    ],
}

LNG_NOTES = [
    '; One definition per member of TStrIdx (strindex.pas): the member name,',
    '; then the text in quotes.  Outside quotes ^M, #13 and the like give',
    '; control characters (^C centres a line), and a line that ends in +',
    '; goes on in the next one.  Lines starting with ; are comments.',
    ';',
]


def language_file(table, lang):
    col = LANGUAGES.index(lang) + 1
    out = LNG_HEADER[lang] + LNG_NOTES
    for n in range(COUNT):
        if n in SECTIONS:
            out += ['', '; ---- %s' % SECTIONS[n], '']
        name = table[n][0]
        if n in SPELLING:
            name = SPELLING[n][col - 1]
        value = table[n][col]
        if isinstance(value, Cond):
            out.append(';$IFDEF %s' % value.symbol)
            out += definition(name, value.when_set)
            out.append(';$ELSE')
            out += definition(name, value.otherwise)
            out.append(';$ENDIF')
        else:
            out += definition(name, value)
    return out


# ---------------------------------------------------------------- dialogs

QUOTED = re.compile(r"'(?:[^']|'')*'")


def russian_dialogs():
    with open(os.path.join(EXAMPLE, 'english.dlg'), encoding='ascii') as f:
        lines = f.read().splitlines()
    missing = []

    def translate(match):
        text = match.group(0)[1:-1].replace("''", "'")
        if text in KEEP:
            return match.group(0)
        if text not in RU:
            missing.append(text)
            return match.group(0)
        return quote(RU[text])

    out = []
    for line in lines:
        if line.lstrip().startswith(';'):
            line = line.replace('English texts.', 'Russian texts (UTF-8, compiled into code page 866).')
            line = line.replace('english.dlg', 'russian.dlg')
        else:
            line = QUOTED.sub(translate, line)
        out.append(line)
    if missing:
        raise SystemExit('no Russian text for: ' + ', '.join(map(repr, missing)))
    return out


# ---------------------------------------------------------------- configuration

def configuration():
    sections = [
        ('Controls', [
            'Defines=defines.inc',
            'Indexes=commands.pas helpctx.pas keys.pas options.pas '
            'strindex.pas dlgindex.pas',
            'Languages=English Russian',
        ]),
        ('Parser', [
            'CONST=cm cd',
            'CONST=hc',
            'CONST=hs',
            'CONST=kb',
            'CONST=of',
            'TYPE=TStrIdx',
            'TYPE=TDlgIdx',
        ]),
        ('English', [
            'ProcessDLs=YES',
            'LngInput=english.lng',
            'LngOutput=ENG.LNG',
            'DlgInput=english.dlg',
            'DlgOutput=ENG.DLG',
        ]),
        ('Russian', [
            'ProcessDLs=YES',
            'LngInput=russian.lng',
            'LngOutput=RUS.LNG',
            'DlgInput=russian.dlg',
            'DlgOutput=RUS.DLG',
            'Encoding=UTF-8',
            'CodePage=866',
        ]),
    ]
    blocks = ['\r\n'.join(['[%s]' % name] + keys) + '\r\n' for name, keys in sections]
    return '\r\n'.join(blocks).encode('ascii')


def main():
    table = members()
    write('strindex.pas', text_file(strindex_unit(table)))
    write('english.lng', text_file(language_file(table, 'English')))
    write('russian.lng', text_file(language_file(table, 'Russian'), 'utf-8'))
    write('russian.dlg', text_file(russian_dialogs(), 'utf-8'))
    ini = configuration()
    write('TARNOO.INI', ini)
    write('TARNOW.INI', ini)


if __name__ == '__main__':
    main()
