#!/usr/bin/env python3
"""Writes one benchmark workload for rescomp, and the same content for the
tools a user would pick instead: a GNU gettext catalogue (.po) per language
for the strings and a windres script (.rc) per language for the dialogs.

    python3 bench/generate.py --preset realistic --out DIR [--seed 1]
    python3 bench/generate.py --strings 3000 --dialogs 120 --controls 40 \\
        --constants 2000 --languages 1 --out DIR

The output folder then holds:

  TARNOO.INI          configuration (CR LF line ends); run rescomp in DIR
  defines.inc         defines file
  commands.pas        cm and cd constants
  helpctx.pas         hc and hs constants
  keys.pas            kb constants
  options.pas         of constants, and constants of no declared prefix
  strindex.pas        TYPE TStrIdx, one member per string
  dlgindex.pas        TYPE TDlgIdx, one member per keyed block (keys 0..127)
  <lang>.lng          language file per language: every TStrIdx member once
  <lang>.dlg          dialog file per language: every TDlgIdx member once
  <lang>.po           the same strings as a gettext catalogue
  resource.h          #defines of all constants and dialog numbers
  <lang>.rc           the same dialogs, menu, status keys and tables for windres
  manifest.json       the file lists and sizes that bench/run reads

--reduce strings writes the strings-only configuration (the full language
files, and a dialog file with only the blocks that must be there: one empty
block per key up to 57 and the three fixed blocks, no constants units);
--reduce dialogs writes the dialogs-only configuration (the full dialog
files and constants, and a language file with the 983 members that the
code-built dialogs need, all empty but the texts those dialogs show).
Neither writes .po or .rc files.

--output-folder SUB makes the configuration write its outputs into the
folder SUB inside DIR (created), so they stay apart from every other file.

Everything is derived from --seed: the same arguments give the same bytes.
"""

import argparse
import json
import os
import random
import sys

PRESETS = {
    # The TDlgIdx enumeration must reach the fixed key 57, so the smallest
    # workload has 53 dialogs + 1 menu + 4 fixed blocks = 58 members.
    'small': dict(strings=983, dialogs=53, controls=8, constants=200, languages=1),
    'realistic': dict(strings=3000, dialogs=120, controls=40, constants=2000, languages=1),
    'large': dict(strings=3000, dialogs=120, controls=40, constants=2000, languages=10),
}

STRING_AREA = 65520          # bytes of the compiled string area (length + 1 each)
STRING_RUNS = 640            # index entries of the compiled string list
MIN_STRINGS = 983            # the code-built dialogs use string numbers up to 982
FIXED_KEYS = {28: 'dgColors', 43: 'dgStatusLine', 48: 'dgSavers', 57: 'dgEditorKeys'}
MAX_KEYS = 128
MENUS = 1
# String numbers whose texts the two code-built dialogs show.
CODE_BUILT_TEXTS = sorted({75, 81, 82, 100, 103, 104, 105, 106, 388, 389, 390, 391, 392,
                           398, 399, 404, 405, 406, 407, 408, 409, 982}
                          | set(range(847, 857)))

LANGUAGES = ['English', 'German', 'French', 'Spanish', 'Italian', 'Dutch', 'Polish',
             'Czech', 'Swedish', 'Finnish', 'Danish', 'Hungarian', 'Portuguese',
             'Norwegian', 'Turkish', 'Greek']
LANGUAGE_CODES = ['en', 'de', 'fr', 'es', 'it', 'nl', 'pl', 'cs', 'sv', 'fi', 'da', 'hu', 'pt',
                  'nb', 'tr', 'el']

WORDS = """
file files folder directory drive disk panel view viewer editor archive copy move
rename delete make find search replace select unselect invert sort name size date
time type extension attribute attributes owner group link target source path mask
filter history options setup settings colors color palette screen saver mouse
keyboard key keys menu status line column columns mode brief full tree info quick
compare sync split join pack unpack extract test update refresh reread print send
mail user users left right top bottom next previous first last page word char block
text hex wrap tab tabs indent case whole words backward forward global scope origin
entire marked current new old open close save load exit quit help about version
free used total bytes kilobytes label volume serial network share server local remote
error warning cannot read write access denied exists overwrite append skip retry
abort ignore all none yes no cancel default apply reset clear confirm continue stop
pause resume start finish progress speed buffer cache memory temporary backup restore
""".split()
VERBS = """copy move rename delete make find search replace select sort compare sync
split join pack unpack extract test update refresh print send open close save load
show hide toggle go set clear apply reset view edit run""".split()
NOUNS = """file folder drive disk panel viewer editor archive tree info name size date
time ext attr owner link target path mask filter history options setup colors palette
saver mouse keys menu status line column page word block text hex tab case scope
user label volume buffer cache backup clock screen window desktop dialog""".split()


def rng(seed, tag):
    return random.Random('%s:%s' % (seed, tag))


def camel(words):
    return ''.join(w[:1].upper() + w[1:] for w in words)


class Names:
    """Unique identifiers (case-insensitive, at most 30 characters)."""

    def __init__(self):
        self.seen = set()

    def take(self, name):
        name = name[:30]
        base, n = name, 2
        while name.upper() in self.seen:
            suffix = str(n)
            name = base[:30 - len(suffix)] + suffix
            n += 1
        self.seen.add(name.upper())
        return name


# ---------------------------------------------------------------- texts

def hotkey(text, r):
    """Marks one letter of text as the hot key (~X~), in about half the texts."""
    letters = [i for i, c in enumerate(text) if c.isalpha()]
    if not letters or r.random() < 0.5:
        return text
    i = r.choice(letters[:6])
    return text[:i] + '~' + text[i] + '~' + text[i + 1:]


def phrase(r, lo, hi):
    words = [r.choice(WORDS) for _ in range(r.randint(lo, hi))]
    text = ' '.join(words)
    return text[:1].upper() + text[1:]


def string_texts(seed, n):
    """English texts of the TStrIdx members: unique, ~15 characters on average."""
    r = rng(seed, 'texts')
    seen, out = set(), []
    for i in range(n):
        while True:
            kind = r.random()
            if kind < 0.03:
                # a long text, written over two lines in the language file
                text = phrase(r, 8, 11)
            elif kind < 0.05:
                text = phrase(r, 2, 3) + '\r\n' + phrase(r, 2, 3)
            elif kind < 0.08:
                text = phrase(r, 1, 2) + "'s " + r.choice(WORDS)
            else:
                text = phrase(r, 1, 3)
            text = hotkey(text, r)
            if text not in seen:
                break
        seen.add(text)
        out.append(text)
    return out


def translator(seed, lang_index):
    """A deterministic letter substitution per language: same length, same
    structure, different bytes. Language 0 is the identity."""
    if lang_index == 0:
        return lambda s: s
    r = rng(seed, 'lang%d' % lang_index)
    vowels, consonants = list('aeiou'), list('bcdfghjklmnpqrstvwxyz')
    v2, c2 = vowels[:], consonants[:]
    r.shuffle(v2)
    r.shuffle(c2)
    table = {}
    for a, b in list(zip(vowels, v2)) + list(zip(consonants, c2)):
        table[a], table[a.upper()] = b, b.upper()
    trans = str.maketrans(table)
    return lambda s: s.translate(trans)


def pascal_quoted(text):
    """A text as the pieces of a language or dialog file value."""
    out, buf = [], ''
    for c in text:
        if ord(c) < 32:
            if buf:
                out.append("'" + buf + "'")
                buf = ''
            out.append('#%d' % ord(c))
        else:
            buf += "''" if c == "'" else c
    if buf or not out:
        out.append("'" + buf + "'")
    return ''.join(out)


def po_quoted(text):
    esc = {'\\': '\\\\', '"': '\\"', '\r': '\\r', '\n': '\\n', '\t': '\\t'}
    return '"' + ''.join(esc.get(c, c) for c in text) + '"'


def rc_text(text):
    """A dialog text for windres: ~X~ becomes &X, " is doubled."""
    t = text.replace('"', '""')
    if '~' in t:
        i = t.index('~')
        j = t.find('~', i + 1)
        t = t[:i] + '&' + (t[i + 1:j] + t[j + 1:] if j >= 0 else t[i + 1:])
    return '"' + t + '"'


def visible_len(text):
    return sum(1 for c in text if c != '~')


# ---------------------------------------------------------------- constants

def make_constants(seed, k):
    """Returns (units, pools): units maps a file name to its declarations,
    each (name, value text, comment or None); pools maps a prefix to the
    names that the dialog files may use."""
    if k < 100:
        sys.exit('generate.py: --constants must be at least 100')
    r = rng(seed, 'constants')
    names = Names()
    ignored_n = max(6, k * 3 // 100)
    of_n = max(16, k * 2 // 100)
    kb_n = k * 12 // 100
    hs_n = k * 4 // 100
    hc_n = k * 28 // 100
    cd_n = k * 5 // 100
    cm_n = k - ignored_n - of_n - kb_n - hs_n - hc_n - cd_n

    def compound(prefix, parts):
        return names.take(prefix + camel(parts))

    # cm: the standard dialog commands, then generated ones; a few aliases.
    cm = [('cmValid', '0'), ('cmQuit', '1'), ('cmMenu', '3'), ('cmClose', '4'),
          ('cmHelp', '9'), ('cmOK', '10'), ('cmCancel', '11'), ('cmYes', '12'),
          ('cmNo', '13'), ('cmDefault', '14')]
    for n, _ in cm:
        names.take(n)
    value = 1000
    while len(cm) < cm_n:
        if len(cm) > 20 and r.random() < 0.02:
            cm.append((compound('cm', [r.choice(VERBS), r.choice(NOUNS)]), r.choice(cm[10:])[0]))
            continue
        n = compound('cm', [r.choice(VERBS), r.choice(NOUNS)])
        cm.append((n, ('$%04X' % value) if r.random() < 0.2 else str(value)))
        value += r.choice((1, 1, 1, 2, 5))
    cd = [(compound('cd', [r.choice(NOUNS), r.choice(('Up', 'Down', 'Root', 'Home', 'Back'))]),
           str(3000 + i)) for i in range(cd_n)]
    hc = [('hcNoContext', '0')]
    names.take('hcNoContext')
    while len(hc) < hc_n:
        hc.append((compound('hc', [r.choice(NOUNS), r.choice(VERBS)]), str(1000 + len(hc))))
    hs = [(compound('hs', [r.choice(NOUNS)]), str(1 + i % 250)) for i in range(hs_n)]

    kb_std = [('kbNoKey', 0), ('kbEsc', 0x011B), ('kbEnter', 0x1C0D), ('kbTab', 0x0F09),
              ('kbBack', 0x0E08), ('kbIns', 0x5200), ('kbDel', 0x5300), ('kbHome', 0x4700),
              ('kbEnd', 0x4F00), ('kbUp', 0x4800), ('kbDown', 0x5000), ('kbLeft', 0x4B00),
              ('kbRight', 0x4D00), ('kbPgUp', 0x4900), ('kbPgDn', 0x5100)]
    kb_std += [('kbF%d' % i, (0x3A + i) << 8) for i in range(1, 11)]
    kb_std += [('kbShiftF%d' % i, (0x53 + i) << 8) for i in range(1, 11)]
    kb_std += [('kbCtrlF%d' % i, (0x5D + i) << 8) for i in range(1, 11)]
    kb_std += [('kbAltF%d' % i, (0x67 + i) << 8) for i in range(1, 11)]
    kb_std += [('kbCtrl%s' % chr(65 + i), i + 1) for i in range(26)]
    kb_std += [('kbAlt%s' % chr(65 + i), (0x10 + i) << 8) for i in range(26)]
    kb = []
    for n, v in kb_std[:kb_n]:
        names.take(n)
        kb.append((n, '$%04X' % v))
    while len(kb) < kb_n:
        kb.append((names.take('kbUser%d' % len(kb)), '$%04X' % (0x9000 + len(kb))))

    of_std = ['ofSelectable', 'ofTopSelect', 'ofFirstClick', 'ofFramed', 'ofPreProcess',
              'ofPostProcess', 'ofBuffered', 'ofTileable', 'ofCenterX', 'ofCenterY',
              'ofValidate', 'ofVersion10', 'ofVersion20', 'ofShadowed', 'ofHint', 'ofNoWrap']
    of = []
    for i in range(of_n):
        n = names.take(of_std[i] if i < len(of_std) else 'ofUser%d' % i)
        of.append((n, '$%04X' % (1 << (i % 16))))
    ignored_std = ['sfVisible', 'sfCursorVis', 'sfShadow', 'sfDisabled', 'bfNormal', 'bfDefault',
                   'bfLeftJust', 'bfBroadcast', 'MaxHistory', 'MaxViewWidth']
    ignored = []
    for i in range(ignored_n):
        n = names.take(ignored_std[i] if i < len(ignored_std) else 'Max%s%d' % (r.choice(NOUNS).title(), i))
        ignored.append((n, str(1 << (i % 12))))

    units = {
        'commands.pas': ('Commands', 'Command codes: cm... dialog and panel commands, cd... directory commands.',
                         [('Standard dialog commands', cm[:10]), ('File manager commands', cm[10:]),
                          ('Directory commands', cd)]),
        'helpctx.pas': ('HelpCtx', 'Help contexts (hc...) and history list numbers (hs...).',
                        [('Help contexts', hc), ('History lists', hs)]),
        'keys.pas': ('Keys', 'Key codes: scan code in the high byte, character in the low byte.',
                     [('Keys', kb)]),
        'options.pas': ('Options', 'View options; the state and button flags and limits are not read by the compiler.',
                        [('Options', of), ('State, button flags and limits', ignored)]),
    }
    pools = {'cm': [n for n, _ in cm], 'cd': [n for n, _ in cd], 'hc': [n for n, _ in hc],
             'hs': [n for n, _ in hs], 'kb': [n for n, _ in kb], 'of': [n for n, _ in of]}
    return units, pools


def write_const_unit(unit, about, sections, r):
    lines = ['unit %s;' % unit, '', '{ %s }' % about, '', 'interface', '', 'const']
    for title, decls in sections:
        lines.append('  { %s }' % title)
        i = 0
        while i < len(decls):
            if r.random() < 0.1 and i + 2 < len(decls):
                # several declarations on one line
                lines.append('  ' + '  '.join('%s = %s;' % d for d in decls[i:i + 3]))
                i += 3
                continue
            name, value = decls[i]
            line = '  %-24s = %s;' % (name, value)
            if r.random() < 0.15:
                line += '  { %s }' % phrase(r, 1, 3).lower()
            lines.append(line)
            i += 1
        lines.append('')
    lines += ['implementation', '', 'end.']
    return lines


def write_enum_unit(unit, about, type_name, members):
    lines = ['unit %s;' % unit, '', '{ %s }' % about, '', 'interface', '', 'type',
             '  %s = (' % type_name]
    for i, m in enumerate(members):
        if i % 100 == 0:
            lines.append('    { %d.. }' % i)
        sep = ',' if i + 1 < len(members) else ');'
        lines.append('    %-30s{ %d }' % (m + sep, i) if i % 10 == 0 else '    ' + m + sep)
    lines += ['', 'implementation', '', 'end.']
    return lines


# ---------------------------------------------------------------- strings

def make_string_members(seed, n):
    r = rng(seed, 'strnames')
    names = Names()
    out = []
    for i in range(n):
        parts = [r.choice(NOUNS)] + ([r.choice(WORDS)] if r.random() < 0.7 else []) \
            + ([r.choice(WORDS)] if r.random() < 0.3 else [])
        out.append(names.take('dl' + camel(parts)))
    return out


def write_lng(members, texts, lang, r):
    lines = [';', '; %s strings: one definition per member of TStrIdx.' % lang, ';', '']
    for i, (m, t) in enumerate(zip(members, texts)):
        if i % 50 == 0:
            lines += ['', '; ---- %d' % i]
        sep = ', ' if r.random() < 0.7 else ' '
        if len(t) > 40 and '\r' not in t:
            cut = t.rindex(' ', 0, len(t) // 2 + 8) + 1
            lines.append(m + sep + pascal_quoted(t[:cut]) + ' +')
            lines.append('    ' + pascal_quoted(t[cut:]))
        else:
            lines.append(m + sep + pascal_quoted(t))
    return lines


def write_po(lang, code, members, english, texts):
    lines = ['# %s strings.' % lang, 'msgid ""', 'msgstr ""',
             '"Project-Id-Version: rescomp-bench 1\\n"',
             '"PO-Revision-Date: 2000-01-01 00:00+0000\\n"',
             '"Last-Translator: bench\\n"', '"Language-Team: %s\\n"' % lang,
             '"Language: %s\\n"' % code, '"MIME-Version: 1.0\\n"',
             '"Content-Type: text/plain; charset=ASCII\\n"',
             '"Content-Transfer-Encoding: 8bit\\n"', '']
    for m, e, t in zip(members, english, texts):
        lines.append('#. %s' % m)
        if len(e) > 40 and '\r' not in e:
            cut = e.rindex(' ', 0, len(e) // 2 + 8) + 1
            lines += ['msgid ""', po_quoted(e[:cut]), po_quoted(e[cut:]),
                      'msgstr ""', po_quoted(t[:cut]), po_quoted(t[cut:])]
        else:
            lines += ['msgid ' + po_quoted(e), 'msgstr ' + po_quoted(t)]
        lines.append('')
    return lines


# ---------------------------------------------------------------- dialogs

def dlg_members(seed, dialogs):
    """The TDlgIdx members: (name, kind) by key; kind is 'dialog', 'menu' or
    the fixed block's keyword."""
    total = dialogs + MENUS + len(FIXED_KEYS)
    if total < 58:
        sys.exit('generate.py: the TDlgIdx enumeration must reach key 57: --dialogs must be at least %d'
                 % (58 - MENUS - len(FIXED_KEYS)))
    if total > MAX_KEYS:
        sys.exit('generate.py: keys are 0..127: --dialogs must be at most %d'
                 % (MAX_KEYS - MENUS - len(FIXED_KEYS)))
    r = rng(seed, 'dlgnames')
    names = Names()
    for n in FIXED_KEYS.values():
        names.take(n)
    kinds = {28: 'COLORDIALOG', 43: 'STATUSLINE', 48: 'fixed', 57: 'EDITOR COMMANDS'}
    out = []
    for key in range(total):
        if key in FIXED_KEYS:
            out.append((FIXED_KEYS[key], kinds[key]))
        elif key == 0:
            out.append((names.take('mnMain'), 'menu'))
        elif key == 45:
            out.append((names.take('dgDrives'), 'dialog'))
        else:
            out.append((names.take('dg' + camel([r.choice(VERBS), r.choice(NOUNS)])), 'dialog'))
    return out


def plan_dialog(r, controls, pools):
    """One dialog as a list of widgets (language-neutral); returns (widgets,
    width, height, help context)."""
    widgets = []
    col_y = [2, 2]
    col_x = [(2, 37), (40, 75)]
    left = controls - 3 if controls >= 3 else 0   # the button row takes 3

    def place(rows):
        c = 0 if col_y[0] <= col_y[1] else 1
        y = col_y[c]
        col_y[c] += rows
        return col_x[c], y

    while left > 0:
        k = r.random()
        if k < 0.35 and left >= 2:
            (x1, x2), y = place(3)
            hist = r.choice(pools['hs']) if r.random() < 0.4 else '0'
            w = dict(kind='input', x1=x1 + 1, y=y + 1, x2=x2 - (3 if hist != '0' else 0),
                     maxlen=r.choice((12, 64, 79, 255)), hist=hist, label=hotkey(phrase(r, 1, 3), r),
                     help=r.choice(pools['hc']) if r.random() < 0.3 else None)
            left -= 2
        elif k < 0.5 and left >= 2:
            items = r.randint(2, 5)
            (x1, x2), y = place(items + 2)
            w = dict(kind=r.choice(('CHECKBOXES', 'RADIOBUTTONS')), x1=x1 + 1, y=y + 1, x2=x2,
                     y2=y + 1 + items, items=[hotkey(phrase(r, 1, 3), r) for _ in range(items)],
                     label=hotkey(phrase(r, 1, 2), r))
            left -= 2
        elif k < 0.58 and left >= 3:
            (x1, x2), y = place(7)
            w = dict(kind='list', x1=x1 + 1, y=y + 1, x2=x2 - 1, y2=y + 6, cols=r.choice((1, 1, 2)),
                     label=hotkey(phrase(r, 1, 2), r))
            left -= 3
        elif k < 0.66:
            (x1, x2), y = place(1)
            w = dict(kind='param', x1=x1, y=y, x2=x2, text=phrase(r, 1, 3) + ' %s')
            left -= 1
        else:
            (x1, x2), y = place(1)
            w = dict(kind='static', x1=x1, y=y, x2=x2, text=phrase(r, 1, 4),
                     centre=r.random() < 0.2, framed=r.random() < 0.1)
            left -= 1
        widgets.append(w)
    y = max(col_y) + 1
    if controls >= 3:
        extra = r.choice(pools['cm'][10:])
        for i, (title, cmd, flag) in enumerate((('~O~K', 'cmOK', 'bfDefault'),
                                                 ('Cancel', 'cmCancel', 'bfNormal'),
                                                 (hotkey(phrase(r, 1, 1), r), extra, None))):
            widgets.append(dict(kind='button', x1=10 + 14 * i, y=y, x2=22 + 14 * i, title=title,
                                cmd=cmd, flag=flag,
                                help=r.choice(pools['hc']) if i == 2 and r.random() < 0.5 else None))
    else:
        for _ in range(controls):
            widgets.append(dict(kind='static', x1=2, y=y, x2=30, text=phrase(r, 1, 3),
                                centre=False, framed=False))
            y += 1
    return widgets, 78, y + 3, r.choice(pools['hc'])


def dlg_dialog(name, title, plan, tr):
    widgets, width, height, help_ctx = plan
    out = ['DIALOG %s, %d, %d, %s' % (name, width, height, pascal_quoted(tr(title))),
           '  HELPCTX %s' % help_ctx]
    for w in widgets:
        k = w['kind']
        if k == 'input':
            out.append('  INPUTLINE %d,%d,%d,%d,%d,%s' % (w['x1'], w['y'], w['x2'], w['y'] + 1,
                                                         w['maxlen'], w['hist']))
            if w['help']:
                out.append('  HELPCTX %s' % w['help'])
            out.append('  LABEL %d,%d,%s' % (w['x1'] - 1, w['y'] - 1, pascal_quoted(tr(w['label']))))
        elif k in ('CHECKBOXES', 'RADIOBUTTONS'):
            out.append('  %s %d,%d,%d,%d' % (k, w['x1'], w['y'], w['x2'], w['y2']))
            out += ['    ITEM %s' % pascal_quoted(tr(i)) for i in w['items']]
            out.append('  END')
            out.append('  LABEL %d,%d,%s' % (w['x1'] - 1, w['y'] - 1, pascal_quoted(tr(w['label']))))
        elif k == 'list':
            out.append('  SCROLLBAR %d,%d,%d,%d' % (w['x2'], w['y'], w['x2'] + 1, w['y2']))
            out.append('  LISTBOX %d,%d,%d,%d,%d' % (w['x1'], w['y'], w['x2'], w['y2'], w['cols']))
            out.append('  LABEL %d,%d,%s' % (w['x1'] - 1, w['y'] - 1, pascal_quoted(tr(w['label']))))
        elif k == 'param':
            out.append('  PARAMTEXT %d,%d,%d,%d,%s,1' % (w['x1'], w['y'], w['x2'], w['y'] + 1,
                                                        pascal_quoted(tr(w['text']))))
        elif k == 'static':
            text = ('^C' if w['centre'] else '') + pascal_quoted(tr(w['text']))
            out.append('  STATICTEXT %d,%d,%d,%d,%s%s' % (w['x1'], w['y'], w['x2'], w['y'] + 1, text,
                                                         ',ofFramed' if w['framed'] else ''))
        elif k == 'button':
            line = '  BUTTON %d,%d,%d,%d,%s,%s' % (w['x1'], w['y'], w['x2'], w['y'] + 2,
                                                  pascal_quoted(tr(w['title'])), w['cmd'])
            out.append(line + (',' + w['flag'] if w['flag'] else ''))
            if w['help']:
                out.append('  HELPCTX %s' % w['help'])
    out.append('END')
    return out


def rc_dialog(name, title, plan, tr):
    widgets, width, height, help_ctx = plan
    out = ['%s DIALOGEX 0, 0, %d, %d, %s' % (name, width, height, help_ctx),
           'STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU',
           'CAPTION %s' % rc_text(tr(title)), 'BEGIN']
    ident = 100

    def hid(h):
        return ', 0, %s' % h if h else ''

    for w in widgets:
        k = w['kind']
        if k == 'input':
            out.append('  EDITTEXT %d, %d, %d, %d, 1, ES_AUTOHSCROLL | WS_TABSTOP%s'
                       % (ident, w['x1'], w['y'], w['x2'] - w['x1'], hid(w['help'])))
            ident += 1
            if w['hist'] != '0':
                out.append('  CONTROL "", %d, "HistoryButton", WS_CHILD | WS_VISIBLE, %d, %d, 3, 1'
                           % (ident, w['x2'], w['y']))
                ident += 1
            out.append('  LTEXT %s, -1, %d, %d, %d, 1' % (rc_text(tr(w['label'])), w['x1'] - 1, w['y'] - 1,
                                                          visible_len(w['label']) + 2))
        elif k in ('CHECKBOXES', 'RADIOBUTTONS'):
            kw = 'AUTOCHECKBOX' if k == 'CHECKBOXES' else 'AUTORADIOBUTTON'
            for i, item in enumerate(w['items']):
                out.append('  %s %s, %d, %d, %d, %d, 1, WS_TABSTOP'
                           % (kw, rc_text(tr(item)), ident, w['x1'], w['y'] + i, w['x2'] - w['x1']))
                ident += 1
            out.append('  LTEXT %s, -1, %d, %d, %d, 1' % (rc_text(tr(w['label'])), w['x1'] - 1, w['y'] - 1,
                                                          visible_len(w['label']) + 2))
        elif k == 'list':
            out.append('  SCROLLBAR %d, %d, %d, 1, %d, SBS_VERT' % (ident, w['x2'], w['y'], w['y2'] - w['y']))
            out.append('  LISTBOX %d, %d, %d, %d, %d, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP'
                       % (ident + 1, w['x1'], w['y'], w['x2'] - w['x1'], w['y2'] - w['y']))
            ident += 2
            out.append('  LTEXT %s, -1, %d, %d, %d, 1' % (rc_text(tr(w['label'])), w['x1'] - 1, w['y'] - 1,
                                                          visible_len(w['label']) + 2))
        elif k == 'param':
            out.append('  LTEXT %s, %d, %d, %d, %d, 1' % (rc_text(tr(w['text'])), ident, w['x1'], w['y'],
                                                          w['x2'] - w['x1']))
            ident += 1
        elif k == 'static':
            kw = 'CTEXT' if w['centre'] else 'LTEXT'
            out.append('  %s %s, -1, %d, %d, %d, 1%s' % (kw, rc_text(tr(w['text'])), w['x1'], w['y'],
                                                         w['x2'] - w['x1'], ', SS_LEFT | WS_BORDER'
                                                         if w['framed'] else ''))
        elif k == 'button':
            kw = 'DEFPUSHBUTTON' if w['flag'] == 'bfDefault' else 'PUSHBUTTON'
            out.append('  %s %s, %s, %d, %d, %d, 2, WS_TABSTOP%s'
                       % (kw, rc_text(tr(w['title'])), w['cmd'], w['x1'], w['y'], w['x2'] - w['x1'],
                          hid(w['help'])))
    out.append('END')
    return out


def plan_menu(r, pools):
    """Submenus of (title, help, items); an item is (title, key text, key, command, help),
    None for a separator, or a nested submenu tuple."""
    keys = named_keys(pools)

    def items(n, depth):
        out = []
        for i in range(n):
            x = r.random()
            if x < 0.1 and i > 0 and out[-1] is not None:
                out.append(None)
            elif x < 0.15 and depth < 2:
                out.append((phrase(r, 1, 2), r.choice(pools['hc']), items(r.randint(3, 5), depth + 1)))
            else:
                key = r.choice(keys) if r.random() < 0.4 else 'kbNoKey'
                out.append((phrase(r, 1, 3), key[2:] if key != 'kbNoKey' else '', key,
                            r.choice(pools['cm'][10:]), r.choice(pools['hc'])))
        return out
    return [(r.choice(WORDS).title(), r.choice(pools['hc']), items(r.randint(6, 10), 1)) for _ in range(6)]


def dlg_menu(name, plan, tr):
    out = ['MENU %s' % name]

    def emit(sub, indent):
        title, help_ctx, items = sub
        out.append('%sSUBMENU %s,%s' % (indent, pascal_quoted(tr(hotkey_first(title))), help_ctx))
        for it in items:
            if it is None:
                out.append(indent + '  MENULINE')
            elif len(it) == 3:
                emit(it, indent + '  ')
            else:
                t, ktext, key, cmd, hc = it
                out.append('%s  MENUITEM %s,%s,%s,%s,%s' % (indent, pascal_quoted(tr(hotkey_first(t))),
                                                           pascal_quoted(ktext), key, cmd, hc))
        out.append(indent + 'END')
    for sub in plan:
        emit(sub, '  ')
    out.append('END')
    return out


def rc_menu(name, plan, tr):
    out = ['%s MENU' % name, 'BEGIN']

    def emit(sub, indent):
        title, _, items = sub
        out.append('%sPOPUP %s' % (indent, rc_text(tr(hotkey_first(title)))))
        out.append(indent + 'BEGIN')
        for it in items:
            if it is None:
                out.append(indent + '  MENUITEM SEPARATOR')
            elif len(it) == 3:
                emit(it, indent + '  ')
            else:
                t, ktext, _, cmd, _ = it
                text = tr(hotkey_first(t)) + ('\\t' + ktext if ktext else '')
                out.append('%s  MENUITEM %s, %s' % (indent, rc_text(text), cmd))
        out.append(indent + 'END')
    for sub in plan:
        emit(sub, '  ')
    out.append('END')
    return out


def hotkey_first(text):
    return '~' + text[0] + '~' + text[1:] if text else text


def named_keys(pools):
    """The key constants with a name a user would see (kbF1, kbCtrlA, ...)."""
    return [k for k in pools['kb'] if k != 'kbNoKey' and not k.startswith('kbUser')]


def plan_status(r, pools):
    keys = named_keys(pools)
    defs = []
    for lo, hi in ((0, 999), (1000, 1999), (2000, 65535)):
        defs.append((lo, hi, [('~%s~ %s' % (k[2:], r.choice(WORDS).title()), k, r.choice(pools['cm']))
                              for k in r.sample(keys, min(len(keys), 6))]))
    return defs


def plan_colors(r):
    return [(phrase(r, 1, 2), [(phrase(r, 1, 3), 1 + g * 8 + i) for i in range(r.randint(3, 8))])
            for g in range(8)]


def plan_editor(r, pools):
    keys = pools['kb']
    return [(r.choice(pools['cm'][10:]), r.choice(keys), r.choice(keys),
             r.choice('ABCDEFGHIJKLMNOPQRSTUVWXYZ'), r.choice(('', 'Q' + r.choice('abcdefgh'))))
            for _ in range(40)]


# ---------------------------------------------------------------- output

def write_text(out, name, lines, crlf, written):
    path = os.path.join(out, name)
    with open(path, 'wb') as f:
        f.write((('\r\n' if crlf else '\n').join(lines) + ('\r\n' if crlf else '\n')).encode('ascii'))
    written.append(name)


def check_string_capacity(texts, where):
    size = sum(min(len(t), 255) + 1 for t in texts)
    runs = (len(texts) + 15) // 16
    if size > STRING_AREA or runs > STRING_RUNS:
        sys.exit('generate.py: %s: the strings need %d bytes in %d runs; the string list holds %d bytes '
                 'in %d runs: use fewer --strings' % (where, size, runs, STRING_AREA, STRING_RUNS))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--out', required=True, help='output folder (created)')
    ap.add_argument('--seed', default='1')
    ap.add_argument('--preset', choices=sorted(PRESETS), default='small')
    for key in ('strings', 'dialogs', 'controls', 'constants', 'languages'):
        ap.add_argument('--' + key, type=int)
    ap.add_argument('--reduce', choices=('strings', 'dialogs'),
                    help='write the strings-only or the dialogs-only configuration')
    ap.add_argument('--output-folder', default='',
                    help="the folder, inside --out, that the configuration's outputs go to (created)")
    a = ap.parse_args()
    p = dict(PRESETS[a.preset])
    for key in p:
        if getattr(a, key) is not None:
            p[key] = getattr(a, key)
    if p['strings'] < MIN_STRINGS:
        sys.exit('generate.py: --strings must be at least %d (the code-built dialogs use string %d)'
                 % (MIN_STRINGS, MIN_STRINGS - 1))
    if not 1 <= p['languages'] <= 99:
        sys.exit('generate.py: --languages must be 1..99')
    if p['controls'] < 0:
        sys.exit('generate.py: --controls must not be negative')
    seed = a.seed
    out = a.out
    os.makedirs(out, exist_ok=True)
    outputs = a.output_folder.rstrip('/') + '/' if a.output_folder else ''
    if outputs:
        os.makedirs(os.path.join(out, outputs), exist_ok=True)
    written, po_files, rc_files = [], [], []

    langs = [LANGUAGES[i] if i < len(LANGUAGES) else 'Lang%02d' % (i + 1) for i in range(p['languages'])]
    short = {l: l[:3].upper() if l in LANGUAGES else 'L%02d' % (i + 1) for i, l in enumerate(langs)}

    # Pascal units.
    units, pools = make_constants(seed, p['constants'])
    n_strings = MIN_STRINGS if a.reduce == 'dialogs' else p['strings']
    members = make_string_members(seed, n_strings)
    english = string_texts(seed, n_strings)
    if a.reduce == 'dialogs':
        keep = set(CODE_BUILT_TEXTS)
        english = [t if i in keep else '' for i, t in enumerate(english)]
    if a.reduce == 'strings':
        dmembers = [(FIXED_KEYS[k] if k in FIXED_KEYS else 'dgSlot%02d' % k,
                     {28: 'COLORDIALOG', 43: 'STATUSLINE', 48: 'fixed', 57: 'EDITOR COMMANDS'}.get(k, 'empty'))
                    for k in range(58)]
    else:
        dmembers = dlg_members(seed, p['dialogs'])

    ur = rng(seed, 'units')
    indexes = []
    if a.reduce != 'strings':
        for fname, (unit, about, sections) in units.items():
            write_text(out, fname, write_const_unit(unit, about, sections, ur), True, written)
            indexes.append(fname)
    write_text(out, 'strindex.pas', write_enum_unit(
        'StrIndex', 'Numbers of the user interface strings; the ordinal is the key of the string.',
        'TStrIdx', members), True, written)
    write_text(out, 'dlgindex.pas', write_enum_unit(
        'DlgIndex', 'Keys of the objects in the compiled dialog file (0..127).', 'TDlgIdx',
        [m for m, _ in dmembers]), True, written)
    indexes += ['strindex.pas', 'dlgindex.pas']
    write_text(out, 'defines.inc', [
        '{ defines.inc -- build switches, read by the units and by the resource compiler }', '',
        '{$DEFINE SAVERS}', '{.$DEFINE DEMO}', '{$IFDEF OS2}', '  {$DEFINE EXTATTR}', '{$ELSE}',
        '  {$DEFINE WINCLIP}', '{$ENDIF}', '{$UNDEF DEBUGLOG}'], True, written)

    # Configuration.
    ini = ['[Controls]', 'Defines=defines.inc', 'Indexes=' + ' '.join(indexes),
           'Languages=' + ' '.join(langs), '',
           '[Parser]', 'CONST=cm cd', 'CONST=hc', 'CONST=hs', 'CONST=kb', 'CONST=of',
           'TYPE=TStrIdx', 'TYPE=TDlgIdx']
    for l in langs:
        ini += ['', '[%s]' % l, 'ProcessDLs=YES', 'LngInput=%s.lng' % l.lower(),
                'LngOutput=%s%s.LNG' % (outputs, short[l]), 'DlgInput=%s.dlg' % l.lower(),
                'DlgOutput=%s%s.DLG' % (outputs, short[l])]
    write_text(out, 'TARNOO.INI', ini, True, written)

    # Language-neutral plans of the dialog file.
    dr = rng(seed, 'dialogs')
    plans = {}
    for name, kind in dmembers:
        if kind == 'dialog':
            plans[name] = (phrase(dr, 1, 3), plan_dialog(dr, p['controls'], pools))
        elif kind == 'menu':
            plans[name] = plan_menu(dr, pools)
    status = plan_status(dr, pools) if a.reduce != 'strings' else []
    colors = plan_colors(dr) if a.reduce != 'strings' else []
    editor = plan_editor(dr, pools) if a.reduce != 'strings' else []

    if not a.reduce:
        header = ['/* Constants and dialog numbers, the same as the Pascal units. */',
                  '#define DS_MODALFRAME 0x80L', '#define WS_POPUP 0x80000000L',
                  '#define WS_CAPTION 0x00C00000L', '#define WS_SYSMENU 0x00080000L',
                  '#define WS_CHILD 0x40000000L', '#define WS_VISIBLE 0x10000000L',
                  '#define WS_TABSTOP 0x00010000L', '#define WS_VSCROLL 0x00200000L',
                  '#define WS_BORDER 0x00800000L', '#define ES_AUTOHSCROLL 0x0080L',
                  '#define SS_LEFT 0x0000L', '#define SBS_VERT 0x0001L', '#define LBS_NOTIFY 0x0001L', '']
        for fname, (_, _, sections) in units.items():
            header.append('/* %s */' % fname)
            for _, decls in sections:
                for n, v in decls:
                    header.append('#define %s %s' % (n, '0x' + v[1:] if v.startswith('$') else v))
        header.append('/* dlgindex.pas */')
        header += ['#define %s %d' % (m, k) for k, (m, _) in enumerate(dmembers)]
        write_text(out, 'resource.h', header, False, written)

    er = rng(seed, 'lngfile')
    for li, lang in enumerate(langs):
        tr = translator(seed, li)
        texts = [tr(t) for t in english]
        check_string_capacity(texts, lang)
        lr = random.Random(er.random())
        write_text(out, '%s.lng' % lang.lower(), write_lng(members, texts, lang, lr), True, written)
        if not a.reduce:
            code = LANGUAGE_CODES[li] if li < len(LANGUAGE_CODES) else 'en'
            write_text(out, '%s.po' % lang.lower(), write_po(lang, code, members, english, texts), False, written)
            po_files.append('%s.po' % lang.lower())

        dlg = [';', '; %s dialogs: every member of TDlgIdx once; %s is built by the compiler.'
               % (lang, FIXED_KEYS[48]), ';']
        rc = ['#include "resource.h"', 'LANGUAGE 9, 1', '']
        for key, (name, kind) in enumerate(dmembers):
            dlg += ['', ';---- %d' % key]
            if kind == 'dialog':
                title, plan = plans[name]
                dlg += dlg_dialog(name, title, plan, tr)
                rc += rc_dialog(name, title, plan, tr) + ['']
            elif kind == 'empty':
                dlg += ['DIALOG %s, 10, 4, %s' % (name, pascal_quoted('X')), 'END']
            elif kind == 'menu':
                dlg += dlg_menu(name, plans[name], tr)
                rc += rc_menu(name, plans[name], tr) + ['']
            elif kind == 'COLORDIALOG':
                dlg.append('COLORDIALOG')
                rc += ['%s RCDATA' % name, 'BEGIN']
                cells = []
                for g, items in colors:
                    dlg.append('  COLORGROUP %s' % pascal_quoted(tr(g)))
                    cells.append('  %s, %dL' % (rc_text(tr(g) + '\\0'), len(items)))
                    for iname, idx in items:
                        dlg.append('    COLORITEM %s,%d' % (pascal_quoted(tr(iname)), idx))
                        cells.append('  %s, %d' % (rc_text(tr(iname) + '\\0'), idx))
                dlg.append('END')
                rc += [',\n'.join(cells) if cells else '  0', 'END', '']
            elif kind == 'STATUSLINE':
                dlg.append('STATUSLINE')
                rc += ['%s ACCELERATORS' % name, 'BEGIN']
                for lo, hi, items in status:
                    dlg.append('  STATUSDEF %d,%d' % (lo, hi))
                    for text, k, cmd in items:
                        dlg.append('    STATUSITEM %s,%s,%s' % (pascal_quoted(tr(text)), k, cmd))
                        rc.append('  %s, %s, VIRTKEY' % (k, cmd))
                dlg.append('END')
                rc += ['END', '']
            elif kind == 'EDITOR COMMANDS':
                dlg.append('EDITOR COMMANDS')
                rc += ['%s RCDATA' % name, 'BEGIN']
                cells = []
                for cmd, k1, k2, c1, c2 in editor:
                    dlg.append('  COMMAND %s,%s,%s,%s,%s' % (cmd, k1, k2, pascal_quoted(c1), pascal_quoted(c2)))
                    cells.append('  %s, %s, %s, "%s", "%s"' % (cmd, k1, k2, c1, c2))
                dlg.append('END')
                rc += [',\n'.join(cells) if cells else '  0', 'END', '']
        write_text(out, '%s.dlg' % lang.lower(), dlg, True, written)
        if not a.reduce:
            write_text(out, '%s.rc' % lang.lower(), rc, False, written)
            rc_files.append('%s.rc' % lang.lower())

    rescomp_inputs = [f for f in written if f.endswith(('.INI', '.inc', '.pas', '.lng', '.dlg'))]
    manifest = dict(
        params=dict(p, seed=seed, preset=a.preset, reduce=a.reduce),
        languages=langs,
        rescomp_inputs=rescomp_inputs,
        rescomp_input_bytes=sum(os.path.getsize(os.path.join(out, f)) for f in rescomp_inputs),
        rescomp_outputs=[outputs + x for l in langs for x in ('%s.LNG' % short[l], '%s.DLG' % short[l])],
        po=po_files, rc=rc_files,
        po_bytes=sum(os.path.getsize(os.path.join(out, f)) for f in po_files),
        rc_bytes=sum(os.path.getsize(os.path.join(out, f)) for f in rc_files + (['resource.h'] if rc_files else [])),
        dlgidx_members=len(dmembers), strings=n_strings)
    with open(os.path.join(out, 'manifest.json'), 'w') as f:
        json.dump(manifest, f, indent=1)
        f.write('\n')


if __name__ == '__main__':
    main()
