#!/usr/bin/env python3
"""resls under a real client: Neovim, headless, runs neovim_client.lua on a
copy of the example and the results it wrote are checked here. Exits 77
(skipped) when Neovim is not installed."""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

here = pathlib.Path(__file__).resolve().parent
resls, source = sys.argv[1], pathlib.Path(sys.argv[2])
nvim = shutil.which('nvim')
if not nvim:
    print('neovim is not installed: skipped')
    sys.exit(77)

with tempfile.TemporaryDirectory() as tmp:
    folder = pathlib.Path(tmp).resolve() / 'example'
    shutil.copytree(source / 'example', folder, ignore=shutil.ignore_patterns('*.LNG', '*.DLG', 'tools'))
    results_file = pathlib.Path(tmp) / 'results.json'
    home = pathlib.Path(tmp) / 'home'
    home.mkdir()
    env = dict(os.environ, RESLS=resls, RESLS_FOLDER=str(folder), RESLS_RESULTS=str(results_file),
               HOME=str(home), XDG_CONFIG_HOME=str(home), XDG_DATA_HOME=str(home), XDG_STATE_HOME=str(home),
               XDG_CACHE_HOME=str(home))
    run = subprocess.run([nvim, '--headless', '-u', 'NONE', '-i', 'NONE', '-n',
                          '-c', 'luafile ' + str(here / 'neovim_client.lua')],
                         env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    if not results_file.exists():
        print('neovim wrote no results; its output:', run.stdout.decode(errors='replace'),
              run.stderr.decode(errors='replace'))
        sys.exit(1)
    results = json.loads(results_file.read_text(encoding='utf-8'))
    # Untouched on disk: the faults were in the buffer only.
    untouched = (source / 'example' / 'russian.dlg').read_bytes() == (folder / 'russian.dlg').read_bytes()

failures = []
def expect(what, ok):
    if not ok:
        failures.append(what)

expect('no error in the client: ' + str(results.get('error')), 'error' not in results)
expect('the file on disk is unchanged', untouched)
print('diagnostics received for the planted faults (line:column from 1):')
for d in results.get('diagnostics', []):
    print(f"  russian.dlg:{d['line'] + 1}:{d['character'] + 1}: [{d['code']}] {d['message']}")
planted = {(d['line'], d['character'], d['code']) for d in results.get('diagnostics', [])}
# The conflict is told at the second button's line, the overflow at its
# button's, the unknown name at itself; columns in UTF-16 units.
for want in [(49, 2, 'hotkey-conflict'), (23, 2, 'text-overflow'), (1064, 27, 'compile')]:
    expect(f'a diagnostic at {want}', want in planted)
hover = results.get('header_hover', '')
expect('the drawing in the header hover', 'key 0 dlgAbout: TDialog' in hover and '╔═[■]' in hover)
print('hover on the first DIALOG header begins:', hover.splitlines()[:3])
definition = results.get('definition') or {}
expect('the definition of cmOK: ' + json.dumps(definition),
       definition.get('uri', '').endswith('/commands.pas') and definition.get('line') == 22)
print('definition of cmOK:', definition)
expect('cmOK among the completions: ' + json.dumps(results.get('completion')), 'cmOK' in results.get('completion', []))
print('completions of "cmO":', results.get('completion'))
symbols = results.get('symbols', [])
expect('the dialogs among the symbols', 'dlgAbout' in symbols and 'dlgSysInfo' in symbols)
print('symbols:', len(symbols), 'blocks, first', symbols[:3])
for f in failures:
    print('FAILED:', f)
print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
