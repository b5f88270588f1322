#!/usr/bin/env python3
"""Loads resdump's HTML page of the example's views in headless Chromium and
checks what only a browser can tell: that every row of every drawing is as
wide as 80 cells of one monospace font (box drawing, shades and Cyrillic
included) and shows the cells of the text drawing (the desktop's long runs of
fill, which the style sheet draws, included); that the texts the page
outlines as too long are the ones the text drawing of the same file lists,
and no others, and that the summary at the top lists each of them once with
a link to its drawing; and that the files' drawings of a view sit side by
side in a window wide enough for them and below each other in a narrower one.

    page_check.py --resdump BIN --source DIR [--rescomp BIN] [--screenshot PNG [--screenshot-key K]]

With --rescomp, a copy of the example with texts planted too long for their
controls (an outlined one and a status item left out) is compiled and drawn
as well, since the example itself has every text fit.

Exit codes: 0 all checks passed, 1 a check failed, 77 no Chromium to run
(ctest counts it as skipped). Chromium is $RESCOMP_CHROMIUM, else the first
of chromium, chromium-headless-shell, chromium-browser on PATH.
"""

import argparse
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
COLUMNS = 80
ROWS = 25
# A row is as wide as the 80-cell probe when they differ by less than this:
# each span's width is rounded to 1/64 px, so a row of many runs gathers a
# little rounding, far less than one glyph from another font adds.
ROW_TOLERANCE_PX = 0.5
# One character against one cell: a glyph from another font misses by tenths.
CELL_TOLERANCE_PX = 0.05

# Runs in the page's copy: measures every row and every character of every
# drawing, reads the overflow marks, and leaves the results as JSON in a
# <pre> element that --dump-dom prints.
MEASURE_SCRIPT = r"""
<script>
(function () {
  function probeWidth(screen, text) {
    var row = document.createElement('div');
    row.className = 'r';
    var span = document.createElement('span');
    span.textContent = text;
    row.appendChild(span);
    screen.appendChild(row);
    var w = span.getBoundingClientRect().width;
    screen.removeChild(row);
    return w;
  }
  // The characters the style sheet draws before an element, or ''.
  function drawnBefore(element) {
    var c = getComputedStyle(element, '::before').content;
    if (!c || c.charAt(0) !== '"') return '';
    return c.slice(1, -1).replace(/\\(.)/g, '$1');
  }
  // Measures the row's characters, those of its text and those the style
  // sheet draws; returns its columns and what it reads as.
  function charWidths(row, cell, bad) {
    var walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
    var range = document.createRange();
    var column = 0, text = '';
    for (var node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.nodeType === Node.ELEMENT_NODE) {
        var drawn = drawnBefore(node);
        if (!drawn) continue;
        var n = Array.from(drawn).length;
        var wd = node.getBoundingClientRect().width;
        if (Math.abs(wd - n * cell) > n * bad.tolerance)
          bad.list.push({column: column, ch: drawn.charAt(0), width: wd / n, expected: cell});
        column += n;
        text += drawn;
        continue;
      }
      text += node.data;
      var wide = node.parentElement.classList.contains('wide');
      if (wide) {
        var w2 = node.parentElement.getBoundingClientRect().width;
        if (Math.abs(w2 - 2 * cell) > bad.tolerance)
          bad.list.push({column: column, ch: node.data, width: w2, expected: 2 * cell});
        column += 2;
        continue;
      }
      var s = node.data;
      for (var i = 0; i < s.length;) {
        var n = s.codePointAt(i) > 0xFFFF ? 2 : 1;
        range.setStart(node, i);
        range.setEnd(node, i + n);
        var w = range.getBoundingClientRect().width;
        if (Math.abs(w - cell) > bad.tolerance)
          bad.list.push({column: column, ch: s.substr(i, n), width: w, expected: cell});
        i += n;
        column += 1;
      }
    }
    return {columns: column, text: text};
  }
  function measure() {
    var result = {drawings: []};
    var figures = document.querySelectorAll('figure.drawing');
    for (var f = 0; f < figures.length; ++f) {
      var fig = figures[f];
      var screen = fig.querySelector('.screen');
      var d = {
        file: fig.dataset.file, key: +fig.dataset.key, part: +fig.dataset.part,
        caption: fig.querySelector('figcaption').textContent,
        cell: probeWidth(screen, 'M'), probe80: probeWidth(screen, 'M'.repeat(%(columns)d)),
        rows: [], marks: [], listed: []
      };
      d.cellFine = d.probe80 / %(columns)d;
      var rows = screen.querySelectorAll(':scope > .r');
      for (var y = 0; y < rows.length; ++y) {
        var bad = {list: [], tolerance: %(cell_tolerance)s};
        var read = charWidths(rows[y], d.cellFine, bad);
        d.rows.push({width: rows[y].getBoundingClientRect().width, text: read.text,
                     columns: read.columns, badChars: bad.list.slice(0, 10), badCount: bad.list.length});
      }
      var marks = fig.querySelectorAll('[data-overflow]');
      for (var m = 0; m < marks.length; ++m)
        d.marks.push({index: +marks[m].dataset.overflowIndex, text: marks[m].dataset.overflow,
                      title: marks[m].getAttribute('title'),
                      row: Array.prototype.indexOf.call(rows, marks[m].closest('.r'))});
      var items = fig.querySelectorAll('li.overflow');
      d.unshown = [];
      for (var k = 0; k < items.length; ++k) {
        d.listed.push(items[k].firstChild ? items[k].firstChild.textContent : '');
        if (items[k].classList.contains('unshown')) d.unshown.push(k);
      }
      result.drawings.push(d);
    }
    // The summary's links, and where each leads.
    result.summary = [];
    var links = document.querySelectorAll('#overflow-summary li');
    for (var l = 0; l < links.length; ++l) {
      var a = links[l].querySelector('a');
      var target = a ? document.getElementById(decodeURIComponent(a.getAttribute('href').slice(1))) : null;
      result.summary.push({text: links[l].textContent, link: a ? a.textContent : '',
                           file: target && target.dataset.file, key: target ? +target.dataset.key : null,
                           part: target ? +target.dataset.part : null});
    }
    // Where the drawings of each view lie, against the width they have.
    result.layout = [];
    var groups = document.querySelectorAll('section.view .files');
    for (var g = 0; g < groups.length; ++g) {
      var items = groups[g].children, boxes = [];
      for (var b = 0; b < items.length; ++b) {
        var r = items[b].getBoundingClientRect();
        boxes.push({left: r.left, top: r.top, width: r.width});
      }
      result.layout.push({width: groups[g].getBoundingClientRect().width,
                          gap: parseFloat(getComputedStyle(groups[g]).columnGap) || 0, boxes: boxes});
    }
    var missing = document.querySelectorAll('.missing');
    result.missing = [];
    for (var i = 0; i < missing.length; ++i)
      result.missing.push({file: missing[i].dataset.file, key: +missing[i].dataset.key,
                           part: +missing[i].dataset.part});
    var pre = document.createElement('pre');
    pre.id = 'page-check-result';
    pre.textContent = JSON.stringify(result);
    document.body.appendChild(pre);
  }
  window.addEventListener('load', function () {
    (document.fonts ? document.fonts.ready : Promise.resolve()).then(measure);
  });
})();
</script>
""" % {"columns": COLUMNS, "cell_tolerance": CELL_TOLERANCE_PX}


def fail_exit(message):
    print("page_check: " + message, file=sys.stderr)
    sys.exit(1)


def find_chromium():
    named = os.environ.get("RESCOMP_CHROMIUM")
    if named:
        found = shutil.which(named)
        if not found:
            fail_exit("RESCOMP_CHROMIUM=%s is not a program" % named)
        return found
    for name in ("chromium", "chromium-headless-shell", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


def chromium_command(chromium, profile):
    cmd = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--disable-dev-shm-usage", "--force-device-scale-factor=1", "--hide-scrollbars",
           "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        cmd.append("--no-sandbox")  # Chromium refuses to start its sandbox as root
    return cmd


def run(cmd, what, timeout=120):
    try:
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    except subprocess.TimeoutExpired:
        fail_exit("%s did not finish within %d s: %s" % (what, timeout, " ".join(cmd)))
    except OSError as e:
        fail_exit("%s could not start: %s" % (what, e))
    return p


def resdump(binary, args):
    p = run([binary] + args, "resdump")
    if p.returncode != 0:
        fail_exit("resdump %s exited with %d:\n%s" % (" ".join(args), p.returncode,
                                                      p.stderr.decode("utf-8", "replace")[:2000]))
    return p.stdout.decode("utf-8")


HEADER = re.compile(r"^key (-?\d+)(?: (\S+))?: (.*)$")


def parse_text(text, file):
    """The drawings of --render=text: key, part, name, title, rows, overflows."""
    lines = text.split("\n")
    drawings = []
    parts = {}
    i = 0
    while i < len(lines):
        m = HEADER.match(lines[i])
        if not m:
            if lines[i] != "":
                fail_exit("%s: --render=text line %d is no drawing header: %r" % (file, i + 1, lines[i][:120]))
            i += 1
            continue
        key = int(m.group(1))
        if i + ROWS >= len(lines):
            fail_exit("%s: --render=text drawing of key %d at line %d has fewer than %d rows"
                      % (file, key, i + 1, ROWS))
        d = {"key": key, "part": parts.get(key, 0), "name": m.group(2) or "", "title": m.group(3),
             "rows": lines[i + 1:i + 1 + ROWS], "current": "", "overflows": []}
        parts[key] = d["part"] + 1
        i += 1 + ROWS
        while i < len(lines) and lines[i] != "":
            if lines[i].startswith("current: "):
                d["current"] = lines[i][len("current: "):]
            elif lines[i].startswith("overflow: "):
                d["overflows"].append(lines[i][len("overflow: "):])
            else:
                fail_exit("%s: --render=text line %d under key %d is neither current: nor overflow: %r"
                          % (file, i + 1, key, lines[i][:120]))
            i += 1
        drawings.append(d)
    return drawings


# Window widths for the layout: two drawings (80 cells of about 9 px each)
# fit side by side in the first and not in the second.
WIDE_WINDOW = 1700
NARROW_WINDOW = 1000


def load_page(chromium, page, work, width):
    """The results the measuring script leaves in a copy of the page, in a window that wide."""
    if "<script" in page:
        fail_exit("the page holds a <script> element; it must read without one")
    at = page.rfind("</body>")
    if at < 0:
        fail_exit("the page has no </body>")
    copy = os.path.join(work, "measure.html")
    with open(copy, "w", encoding="utf-8") as f:
        f.write(page[:at] + MEASURE_SCRIPT + page[at:])
    cmd = chromium_command(chromium, os.path.join(work, "profile")) + [
        "--window-size=%d,1000" % width, "--virtual-time-budget=30000", "--dump-dom", "file://" + copy]
    p = run(cmd, "Chromium", timeout=300)
    dom = p.stdout.decode("utf-8", "replace")
    m = re.search(r'<pre id="page-check-result">(.*?)</pre>', dom, re.S)
    if not m:
        fail_exit("the measuring script left no result (Chromium exit %d); Chromium said:\n%s"
                  % (p.returncode, p.stderr.decode("utf-8", "replace")[-3000:]))
    return json.loads(html.unescape(m.group(1)))


def label(file, key, part):
    return "%s key %d part %d" % (os.path.basename(file), key, part)


def check_widths(results, problems):
    stats = {"rows": 0, "box": 0, "blocks": 0, "cyrillic": 0, "wide": 0, "cell": None, "row": None}
    for d in results["drawings"]:
        where = label(d["file"], d["key"], d["part"])
        if len(d["rows"]) != ROWS:
            problems.append("%s: the grid has %d rows, not %d" % (where, len(d["rows"]), ROWS))
        cell, probe = d["cell"], d["probe80"]
        if abs(probe - COLUMNS * cell) > COLUMNS / 64.0:
            problems.append("%s: %d cells of the screen font are %.3f px, but one cell is %.3f px (x%d = %.3f px)"
                            % (where, COLUMNS, probe, cell, COLUMNS, COLUMNS * cell))
        stats["cell"], stats["row"] = cell, probe
        for y, row in enumerate(d["rows"]):
            stats["rows"] += 1
            text = row["text"]
            stats["box"] += bool(re.search("[\u2500-\u257f]", text))
            stats["blocks"] += bool(re.search("[\u2580-\u259f]", text))
            stats["cyrillic"] += bool(re.search("[\u0400-\u04ff]", text))
            if row["columns"] != COLUMNS:
                problems.append("%s row %d: %d columns, not %d" % (where, y, row["columns"], COLUMNS))
            if abs(row["width"] - probe) > ROW_TOLERANCE_PX:
                problems.append("%s row %d: %.3f px wide, but 80 cells are %.3f px (one cell %.3f px): %r"
                                % (where, y, row["width"], probe, cell, text))
            for b in row["badChars"]:
                problems.append("%s row %d column %d: %r (U+%04X) is %.3f px wide, a %s is %.3f px"
                                % (where, y, b["column"], b["ch"], ord(b["ch"][0]), b["width"],
                                   "cell" if b["expected"] < 1.5 * cell else "wide cell", b["expected"]))
            if row["badCount"] > len(row["badChars"]):
                problems.append("%s row %d: %d more characters of the wrong width"
                                % (where, y, row["badCount"] - len(row["badChars"])))
    if stats["rows"] == 0:
        problems.append("the page has no drawing rows to measure")
    if stats["box"] == 0:
        problems.append("no measured row holds a box-drawing character")
    if stats["cyrillic"] == 0:
        problems.append("no measured row holds a Cyrillic letter")
    return stats


def check_against_text(results, text_drawings, problems):
    """Overflows, titles and cells of the page against each file's text drawings."""
    page = {(d["file"], d["key"], d["part"]): d for d in results["drawings"]}
    missing = {(m["file"], m["key"], m["part"]) for m in results["missing"]}
    overflows = left_out = 0
    for file, drawings in text_drawings.items():
        seen = set()
        for t in drawings:
            key = (file, t["key"], t["part"])
            seen.add(key)
            where = label(file, t["key"], t["part"])
            d = page.get(key)
            if d is None:
                problems.append("%s: --render=text draws it, the page %s" %
                                (where, "says it is missing" if key in missing else "has no drawing of it"))
                continue
            heading = "key %d%s: %s" % (t["key"], " " + t["name"] if t["name"] else "", t["title"])
            if not d["caption"].endswith(heading):
                problems.append("%s: the page's caption %r does not end with the text's header %r"
                                % (where, d["caption"], heading))
            marked = {}
            for m in d["marks"]:
                if m["text"] != m["title"]:
                    problems.append("%s row %d: the mark's tooltip %r differs from its data-overflow %r"
                                    % (where, m["row"], m["title"], m["text"]))
                if marked.setdefault(m["index"], m["text"]) != m["text"]:
                    problems.append("%s: overflow %d is marked both as %r and as %r"
                                    % (where, m["index"], marked[m["index"]], m["text"]))
            expected = dict(enumerate(t["overflows"]))
            for i, text in sorted(marked.items()):
                if expected.get(i) != text:
                    problems.append("%s: the page outlines %r (overflow %d), but --render=text lists %s"
                                    % (where, text, i, "no overflow %d" % i if i not in expected
                                       else "%r as overflow %d" % (expected[i], i)))
            unshown = set(d["unshown"])
            for i, text in sorted(expected.items()):
                overflows += 1
                if i not in marked and i not in unshown:
                    problems.append("%s: --render=text lists overflow %d %r, but no cell of the page is outlined for it"
                                    % (where, i, text))
                elif i in marked and i in unshown:
                    problems.append("%s: the page outlines overflow %d %r, yet lists it as left out of the screen"
                                    % (where, i, text))
                elif i in unshown:
                    left_out += 1
            if d["listed"] != t["overflows"]:
                problems.append("%s: the page lists the overflows %r under the drawing, --render=text lists %r"
                                % (where, d["listed"], t["overflows"]))
            for y, (row, line) in enumerate(zip(d["rows"], t["rows"])):
                shown = line.replace("\u0332", "")
                if row["text"] != shown:
                    problems.append("%s row %d: the page shows %r, --render=text %r" % (where, y, row["text"], shown))
        for key in page:
            if key[0] == file and key not in seen:
                problems.append("%s: the page draws it, --render=text does not" % label(*key))
    return overflows, left_out


def check_summary(results, text_drawings, problems):
    """The summary lists every overflow of every file once, each linking to the first
    drawing of its key that lists it."""
    expected = {}  # (file, key, text): part
    for file, drawings in text_drawings.items():
        for t in drawings:
            for text in t["overflows"]:
                expected.setdefault((file, t["key"], text), t["part"])
    seen = set()
    for entry in results["summary"]:
        found = None
        for file, key, text in expected:
            if entry["file"] == file and entry["key"] == key and entry["text"].endswith(": " + text):
                found = (file, key, text)
        where = label(entry["file"], entry["key"], entry["part"]) if entry["file"] else "nothing on the page"
        if found is None:
            problems.append("the summary lists %r, linked to %s, which --render=text lists for no such drawing"
                            % (entry["text"], where))
        elif found in seen:
            problems.append("the summary lists %r twice" % entry["text"])
        else:
            seen.add(found)
            if entry["part"] != expected[found]:
                problems.append("the summary links %r to %s, not to part %d, the first to list it"
                                % (entry["text"], where, expected[found]))
            if not entry["link"].startswith(found[0]):
                problems.append("the summary's link %r does not name its file %s" % (entry["link"], found[0]))
    for found, part in expected.items():
        if found not in seen:
            problems.append("%s: the summary does not list %r" % (label(found[0], found[1], part), found[2]))
    return len(seen)


def check_layout(results, width, problems):
    """The drawings of a view sit side by side while they fit the row, the next one below
    when it does not (each row as wide as the window leaves); returns how many views had
    drawings side by side and how many had drawings below others."""
    side = stacked = 0
    for group in results["layout"]:
        boxes = group["boxes"]
        if len(boxes) < 2:
            continue
        rows, used = [], 0.0
        for b in boxes:
            if rows and used + group["gap"] + b["width"] <= group["width"] + 0.5:
                rows[-1].append(b)
                used += group["gap"] + b["width"]
            else:
                rows.append([b])
                used = b["width"]
        for i, row in enumerate(rows):
            if any(abs(b["top"] - row[0]["top"]) >= 0.5 for b in row) or \
                    any(b["left"] <= a["left"] for a, b in zip(row, row[1:])):
                problems.append("in a %d px window, drawings that fit one row of %.0f px are not side by side: %r"
                                % (width, group["width"], row))
            if i and (row[0]["top"] <= rows[i - 1][0]["top"] or abs(row[0]["left"] - boxes[0]["left"]) >= 0.5):
                problems.append("in a %d px window, a drawing that does not fit beside the others in %.0f px is "
                                "not below them: %r" % (width, group["width"], row[0]))
        side += any(len(row) > 1 for row in rows)
        stacked += len(rows) > 1
    return side, stacked


def screenshot(chromium, page, work, path, key):
    """A PNG of one key's views side by side, on a copy of the page that hides the rest."""
    keys = [int(k) for k in re.findall(r'<div class="key" id="[^"]*" data-key="(-?\d+)"', page)]
    if not keys:
        fail_exit("the page has no views to take a picture of")
    if key is None:
        key = keys[0]
    elif key not in keys:
        fail_exit("the page has no key %d" % key)
    css = ("<style>nav,.legend,.note,.summary,.key{display:none}.key[data-key=\"%d\"]{display:block}"
           "body{margin:8px}h1{display:none}</style>" % key)
    at = page.find("</head>")
    copy = os.path.join(work, "screenshot.html")
    with open(copy, "w", encoding="utf-8") as f:
        f.write(page[:at] + css + page[at:])
    out = os.path.abspath(path)
    cmd = chromium_command(chromium, os.path.join(work, "profile-shot")) + [
        "--window-size=1560,620", "--screenshot=" + out, "file://" + copy]
    p = run(cmd, "Chromium", timeout=300)
    if not os.path.exists(out) or os.path.getsize(out) == 0:
        fail_exit("Chromium wrote no screenshot (exit %d):\n%s"
                  % (p.returncode, p.stderr.decode("utf-8", "replace")[-2000:]))
    print("page_check: screenshot of key %d in %s" % (key, out))


# Changes to the example's dialog files that make texts too long: a button's
# title (outlined on the page) and a status item that no longer fits (left out).
PLANTS = [
    (b"'~O~K',cmOK,bfDefault,ofCenterX", b"'~O~K, all understood',cmOK,bfDefault,ofCenterX"),
    (b"STATUSITEM '',kbAltX,cmQuit", b"STATUSITEM '~Alt-X~ Leave the file manager',kbAltX,cmQuit"),
]


def planted(rescomp, source, work):
    """Compiles a copy of the example with PLANTS; returns its two resource files."""
    folder = os.path.join(work, "planted")
    shutil.copytree(os.path.join(source, "example"), folder)
    for name in ("english.dlg", "russian.dlg"):
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            data = f.read()
        for old, new in PLANTS:
            if old not in data:
                sys.exit("page_check: %s no longer holds %r to plant an overflow in" % (name, old))
            data = data.replace(old, new, 1)
        with open(path, "wb") as f:
            f.write(data)
    env = {k: v for k, v in os.environ.items() if k not in ("KV2", "KVDLG", "KVLNG")}
    run = subprocess.run([os.path.abspath(rescomp)], cwd=folder, env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    if run.returncode != 0:
        sys.exit("page_check: rescomp failed on the planted example:\n" + run.stdout.decode("cp866", "replace"))
    return [os.path.join(folder, name) for name in ("ENG.DLG", "RUS.DLG")]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--resdump", required=True, help="the resdump program")
    ap.add_argument("--source", required=True, help="the source folder (with example/ and tests/golden/)")
    ap.add_argument("--rescomp", help="the rescomp program, to compile the example with planted overflows")
    ap.add_argument("--screenshot", metavar="PNG", help="also save a picture of one key's views")
    ap.add_argument("--screenshot-key", type=int, metavar="K", help="the key to picture (default: the first)")
    args = ap.parse_args()

    chromium = find_chromium()
    if not chromium:
        print("page_check: SKIP: no chromium, chromium-headless-shell or chromium-browser on PATH "
              "(or set RESCOMP_CHROMIUM)")
        return SKIP

    config = ["--config", os.path.join(args.source, "example")]
    files = [os.path.join(args.source, "tests", "golden", name) for name in ("ENG.DLG", "RUS.DLG")]

    with tempfile.TemporaryDirectory(prefix="page_check-") as work:
        if args.rescomp:
            files += planted(args.rescomp, args.source, work)
        page = resdump(args.resdump, ["--render=html"] + config + files)
        text_drawings = {f: parse_text(resdump(args.resdump, ["--render=text"] + config + [f]), f) for f in files}
        results = load_page(chromium, page, work, WIDE_WINDOW)
        problems = []
        stats = check_widths(results, problems)
        overflows, left_out = check_against_text(results, text_drawings, problems)
        summarised = check_summary(results, text_drawings, problems)
        side, _ = check_layout(results, WIDE_WINDOW, problems)
        narrow_side, stacked = check_layout(load_page(chromium, page, work, NARROW_WINDOW), NARROW_WINDOW, problems)
        if side == 0 or stacked == 0 or narrow_side:
            problems.append("the layout went untested: %d views side by side in a %d px window, %d stacked and %d "
                            "side by side in a %d px one" % (side, WIDE_WINDOW, stacked, narrow_side, NARROW_WINDOW))
        if args.screenshot:
            screenshot(chromium, page, work, args.screenshot, args.screenshot_key)

    if problems:
        shown = problems[:200]
        print("page_check: %d problem(s) with %s:" % (len(problems), chromium), file=sys.stderr)
        for p in shown:
            print("  " + p, file=sys.stderr)
        if len(problems) > len(shown):
            print("  ... and %d more" % (len(problems) - len(shown)), file=sys.stderr)
        return 1
    print("page_check: %d drawings of %d files, %d rows: every row %.3f px = 80 cells of %.3f px "
          "(%d rows with box drawing, %d with block shades, %d with Cyrillic); the %d overflows --render=text "
          "lists are the page's (%d outlined, %d listed as left out of the screen; %d in the summary); "
          "%d views side by side in a %d px window, stacked in a %d px one"
          % (len(results["drawings"]), len(files), stats["rows"], stats["row"], stats["row"] / COLUMNS,
             stats["box"], stats["blocks"], stats["cyrillic"], overflows, overflows - left_out, left_out,
             summarised, side, WIDE_WINDOW, NARROW_WINDOW))
    return 0


if __name__ == "__main__":
    sys.exit(main())
