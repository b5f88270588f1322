#include "resdump/html_writer.h"

#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

namespace inspect {

// The drawings' cells and their parts, as the drawing code names them.
using namespace drawing;

namespace {

// The font stack puts the one that covers box drawing, block shades and
// Cyrillic first, so every cell of a row comes from the same font and has
// the same advance.
//
// The page is mostly cells, so their markup is kept short: each run of
// cells of one look is an <i>, with no class for the desktop and one-letter
// classes for the rest (b blank, z shadow, h a button's half-block shadow,
// w window, f frame, t text, c control, m menu, l status line); a hotkey
// letter is a <u> inside its run; and a long run of the desktop's fill is an
// empty <i class=dN> whose N characters the style sheet draws (DrawingsHtml
// adds a rule for each N).
// A drawing is as wide as its screen, so the files' drawings of a view sit
// side by side while they fit the window and wrap below each other when not.
constexpr const char* kStyle = R"(
body{font-family:"DejaVu Sans",sans-serif;margin:1em;background:#fff;color:#000}
h1{font-size:1.4em}h2{font-size:1.2em;margin:1.5em 0 .3em}h3{font-size:1em;margin:.8em 0 .3em}
.keys{border-collapse:collapse}.keys th,.keys td{text-align:left;vertical-align:top;padding:.1em .8em .1em 0}
.keys tr.first td{border-top:1px solid #ccc}.keys td:first-child{white-space:nowrap}
.files{display:flex;flex-wrap:wrap;gap:1.5em;align-items:flex-start}
.drawing{margin:0;flex:none;width:min-content;overflow-wrap:anywhere}
.drawing figcaption{margin:0 0 .3em}
.file{font-weight:bold}
.missing{padding:.5em 1em;border:1px dashed #888;color:#555}
.screen{display:inline-block;font-family:"DejaVu Sans Mono","Liberation Mono","Noto Sans Mono","Noto Mono",monospace;
 font-size:15px;line-height:1.17;font-kerning:none;font-variant-ligatures:none;letter-spacing:0;
 background:#000;color:#aaa;border:1px solid #444}
.screen i{font-style:normal}
:where(.r>i,.over>i){background:#0000aa}
.r{width:max-content;height:1.17em;white-space:pre}
.wide{display:inline-block;width:2ch;text-align:center;vertical-align:top;overflow:hidden}
.b{background:#000;color:#aaa}
.desk{background:#0000aa;color:#aaa}
.z{background:#000;color:#555}
.h{background:#aaa;color:#000}
.w,.t{background:#aaa;color:#000}
.f{background:#aaa;color:#fff}
.c{background:#00aaaa;color:#000}
.m,.l{background:#aaa;color:#000}
.screen u{color:#aa0000}
.c u{color:#ffff55}
.def{color:#fff}
.sel{background:#00aa00;color:#fff}
.m.sel,.l.sel{color:#000}
.sel u{color:#ffff55}
.m.sel u,.l.sel u{color:#aa0000}
.off{color:#555}
.screen .off u{color:#555}
.c.off{color:#006060}
.over{outline:2px solid #ff00ff;outline-offset:-1px}
.overflows{margin:.3em 0;padding-left:1.2em;color:#900}
.why{font-style:italic}
.current,.fits{margin:.3em 0;color:#333}
.summary ul{padding-left:1.2em}
.legend span.screen{white-space:pre;margin-right:.4em}
)";

// The desktop's fill, and the shortest run of it that the style sheet draws:
// a shorter one costs fewer bytes as characters.
constexpr char32_t kDesktopFill = U'\u2591';
constexpr int kShortestDrawnFill = 6;

std::string Escape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

/// A cell's character as page text. Control characters are not allowed in
/// HTML text, and one there would also leave its cell without a width.
std::string GlyphHtml(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) c = 0xFFFD;
  return Escape(Utf8(c));
}

/// The class of an area; empty for the desktop, the colours of a run without one.
const char* AreaClass(Area a) {
  switch (a) {
    case Area::kBlank: return "b";
    case Area::kDesktop: return "";
    case Area::kShadow: return "z";
    case Area::kWindow: return "w";
    case Area::kFrame: return "f";
    case Area::kText: return "t";
    case Area::kControl: return "c";
    case Area::kMenu: return "m";
    case Area::kStatus: return "l";
  }
  return "b";
}

/// A button's shadow is drawn with half blocks on the window it sits on,
/// unlike a window's shadow, which darkens what lies beneath.
bool HalfShadow(const Cell& c) { return c.area == Area::kShadow && (c.glyph == U'\u2584' || c.glyph == U'\u2580'); }

/// The classes of a run of cells (a hotkey is marked inside the run); empty
/// for the plain desktop.
std::string Classes(const Cell& c) {
  std::string out = HalfShadow(c) ? "h" : AreaClass(c.area);
  auto add = [&](const char* name) {
    if (out.empty() && c.area == Area::kDesktop) out = "desk";
    out += std::string(out.empty() ? "" : " ") + name;
  };
  if (c.selected) add("sel");
  if (c.disabled) add("off");
  if (c.isDefault) add("def");
  return out;
}

/// The opening tag of an <i> of those classes.
std::string OpenRun(const std::string& classes) {
  if (classes.empty()) return "<i>";
  return classes.find(' ') == std::string::npos ? "<i class=" + classes + ">" : "<i class=\"" + classes + "\">";
}

bool SameStyle(const Cell& a, const Cell& b) {
  return a.area == b.area && a.selected == b.selected && a.disabled == b.disabled && a.isDefault == b.isDefault &&
         HalfShadow(a) == HalfShadow(b);
}

/// A cell of the plain desktop fill, which the style sheet can draw.
bool PlainFill(const Cell& c) { return c.glyph == kDesktopFill && !c.hotkey && Classes(c).empty(); }

/// What a row shows: one character of one or two columns.
struct Unit {
  int x;
  int width;
};

/// The overflow a cell shows, or -1 when none (or the index is not one the
/// screen lists).
int OverflowOf(const Screen& s, const Cell& c) {
  return c.overflow >= 0 && static_cast<size_t>(c.overflow) < s.overflows.size() ? c.overflow : -1;
}

/// The lengths of the desktop runs the style sheet draws, as the rows use them.
using FillRuns = std::set<int>;

void WriteRow(const Screen& s, int y, FillRuns& fills, std::string& out) {
  // A wide character and its second column stay one unit, so no element
  // boundary falls between them; a second column without its first shows
  // as a blank to keep the row 80 cells wide.
  std::vector<Unit> units;
  for (int x = 0; x < Screen::kColumns;) {
    bool wide = s.At(x, y).glyph != 0 && x + 1 < Screen::kColumns && s.At(x + 1, y).glyph == 0;
    units.push_back({x, wide ? 2 : 1});
    x += wide ? 2 : 1;
  }
  auto cell = [&](size_t i) -> const Cell& { return s.At(units[i].x, y); };
  // fill[i]: the cells of plain desktop fill from unit i on, under one outline.
  std::vector<size_t> fill(units.size() + 1, 0);
  for (size_t i = units.size(); i-- > 0;)
    if (units[i].width == 1 && PlainFill(cell(i)))
      fill[i] = 1 + (i + 1 < units.size() && OverflowOf(s, cell(i + 1)) == OverflowOf(s, cell(i)) ? fill[i + 1] : 0);
  auto drawn = [&](size_t i) { return fill[i] >= static_cast<size_t>(kShortestDrawnFill); };

  out += "<div class=r>";
  for (size_t i = 0; i < units.size();) {
    const int over = OverflowOf(s, cell(i));
    size_t end = i;
    while (end < units.size() && OverflowOf(s, cell(end)) == over) ++end;
    if (over >= 0) {
      const std::string text = Escape(s.overflows[static_cast<size_t>(over)].Text());
      out += "<span class=\"over\" data-overflow-index=\"" + std::to_string(over) + "\" data-overflow=\"" + text +
             "\" title=\"" + text + "\">";
    }
    for (size_t j = i; j < end;) {
      if (drawn(j)) {
        fills.insert(static_cast<int>(fill[j]));
        out += "<i class=d" + std::to_string(fill[j]) + "></i>";
        j += fill[j];
        continue;
      }
      // A run of one look, up to where a fill the style sheet draws begins.
      const Cell& first = cell(j);
      out += OpenRun(Classes(first));
      bool hot = false;
      for (size_t k = j; j < end && SameStyle(cell(j), first) && (j == k || !drawn(j)); ++j) {
        const Cell& c = cell(j);
        if (c.hotkey != hot) out += c.hotkey ? "<u>" : "</u>";
        hot = c.hotkey;
        if (units[j].width == 2)
          out += "<i class=wide>" + GlyphHtml(c.glyph) + "</i>";
        else
          out += c.glyph == 0 ? std::string(" ") : GlyphHtml(c.glyph);
      }
      if (hot) out += "</u>";
      out += "</i>";
    }
    if (over >= 0) out += "</span>";
    i = end;
  }
  out += "</div>\n";
}

/// The style rules that draw the desktop runs of those lengths.
std::string FillRules(const FillRuns& fills) {
  std::string out;
  for (int n : fills) {
    out += ".d" + std::to_string(n) + "::before{content:\"";
    for (int i = 0; i < n; ++i) out += Utf8(kDesktopFill);
    out += "\"}\n";
  }
  return out;
}

std::string KeyLabel(int key, const std::string& name) {
  return "key " + std::to_string(key) + (name.empty() ? "" : " " + Escape(name));
}

std::string PartId(const std::string& keyId, int part) { return keyId + "-part-" + std::to_string(part); }
/// The drawing of the file (0 first) of a part.
std::string FigureId(const std::string& partId, size_t file) { return partId + "-file-" + std::to_string(file + 1); }

void WriteDrawing(const std::string& file, const std::string& id, const Drawing& d, FillRuns& fills,
                  std::string& out) {
  out += "<figure class=\"drawing\" id=\"" + Escape(id) + "\" data-file=\"" + Escape(file) + "\" data-key=\"" +
         std::to_string(d.key) + "\" data-part=\"" + std::to_string(d.part) + "\">\n";
  out += "<figcaption><span class=\"file\">" + Escape(file) + "</span> " + KeyLabel(d.key, d.keyName) + ": " +
         Escape(d.title) + "</figcaption>\n";
  out += "<div class=\"screen\">\n";
  for (int y = 0; y < Screen::kRows; ++y) WriteRow(d.screen, y, fills, out);
  out += "</div>\n";
  if (!d.current.empty()) out += "<p class=\"current\">current: " + Escape(d.current) + "</p>\n";
  if (!d.stringKeys.empty()) {
    std::string keys;
    for (const std::string& k : d.stringKeys) keys += (keys.empty() ? "" : ", ") + Escape(k);
    out += "<p class=\"string-keys\">string keys: " + keys + "</p>\n";
  }
  if (d.screen.overflows.empty()) {
    out += "<p class=\"fits\">Every text fits.</p>\n";
  } else {
    // A text can be left out whole (a status item past the end of the
    // line): say so, as there is no outline to find.
    std::vector<bool> shown(d.screen.overflows.size(), false);
    for (int y = 0; y < Screen::kRows; ++y)
      for (int x = 0; x < Screen::kColumns; ++x) {
        const int over = OverflowOf(d.screen, d.screen.At(x, y));
        if (over >= 0) shown[static_cast<size_t>(over)] = true;
      }
    out += "<ul class=\"overflows\">\n";
    for (size_t i = 0; i < d.screen.overflows.size(); ++i)
      out += shown[i] ? "<li class=\"overflow\">" + Escape(d.screen.overflows[i].Text()) + "</li>\n"
                      : "<li class=\"overflow unshown\">" + Escape(d.screen.overflows[i].Text()) +
                            "<span class=\"why\"> (left out: no cell shows it)</span></li>\n";
    out += "</ul>\n";
  }
  out += "</figure>\n";
}

void WriteLegend(std::string& out) {
  struct Entry {
    const char* classes;
    const char* sample;
    const char* meaning;
  } entries[] = {
      {"desk", "\u2591\u2591\u2591", "desktop"},      {"w", " Aa ", "window"},
      {"f", "\u2554\u2550\u2557", "frame"},           {"t", " Aa ", "text"},
      {"c", " Aa ", "control"},                       {"c sel", " Aa ", "current control"},
      {"c def", " Aa ", "default button"},            {"c off", " Aa ", "disabled"},
      {"m", " Aa ", "menu"},                          {"m sel", " Aa ", "open menu item"},
      {"l", " Aa ", "status line"},                   {"z", " Aa ", "shadow"},
  };
  out += "<p class=\"legend\">";
  for (const Entry& e : entries)
    out += "<span class=\"screen\">" + OpenRun(e.classes) + e.sample + "</i></span>" + e.meaning + " ";
  out += "<span class=\"screen\"><i class=c> <u>A</u>a </i></span>hotkey ";
  out += "<span class=\"screen\"><span class=\"over\"><i class=c>Too lon</i></span></span>"
         "a text that does not fit (its tooltip says by how much)</p>\n";
}

}  // namespace

std::string DrawingsHtml(const std::vector<FileDrawings>& files, const std::string& note) {
  // Every (key, part) of any file, in order, with the drawing of each file
  // that has it (null where it lacks it).
  struct View {
    std::vector<const Drawing*> byFile;
  };
  std::map<std::pair<int, int>, View> views;
  std::map<int, std::string> keyNames;  // the name one of the files knows
  for (size_t f = 0; f < files.size(); ++f) {
    for (const Drawing& d : files[f].drawings) {
      View& v = views[{d.key, d.part}];
      v.byFile.resize(files.size(), nullptr);
      if (v.byFile[f]) continue;  // a repeated (key, part) of one file: the first one counts
      v.byFile[f] = &d;
      if (keyNames[d.key].empty()) keyNames[d.key] = d.keyName;
    }
  }
  // A key is found by its name where one is known: the names are Pascal
  // identifiers, so they never meet the "key-N" form or another page id.
  std::map<int, std::string> keyIds;
  std::set<std::string> taken;
  for (const auto& [key, name] : keyNames) {
    const std::string id = !name.empty() && taken.insert(name).second ? name : "key-" + std::to_string(key);
    keyIds[key] = id;
  }

  std::string fileList;
  for (size_t f = 0; f < files.size(); ++f) fileList += (f ? ", " : "") + Escape(files[f].file);

  std::string out = "<h1>Views of " + fileList + "</h1>\n";
  if (!note.empty()) out += "<p class=\"note\">" + Escape(note) + "</p>\n";

  // Every text too long for its control, in every file: the drawings' own
  // overflows (those rescheck reports), a text that every picture of a menu
  // shows listed once.
  out += "<section class=\"summary\" id=\"overflow-summary\">\n<h2>Texts that do not fit</h2>\n";
  std::string items;
  std::set<std::tuple<size_t, int, int, std::vector<int>, int>> listed;
  for (const auto& [id, v] : views) {
    for (size_t f = 0; f < files.size(); ++f) {
      if (!v.byFile[f]) continue;
      for (const Overflow& o : v.byFile[f]->screen.overflows) {
        if (!listed.insert({f, id.first, static_cast<int>(o.part), o.path, o.item}).second) continue;
        items += "<li><a href=\"#" + Escape(FigureId(PartId(keyIds[id.first], id.second), f)) + "\">" +
                 Escape(files[f].file) + " " + KeyLabel(id.first, keyNames[id.first]) + "</a>: " + Escape(o.Text()) +
                 "</li>\n";
      }
    }
  }
  out += items.empty() ? "<p class=\"fits\">Every text fits.</p>\n" : "<ul>\n" + items + "</ul>\n";
  out += "</section>\n";
  WriteLegend(out);

  FillRuns fills;
  if (views.empty()) {
    out += "<p>No views to show.</p>\n";
  } else {
    // The index: a row for each view, with each file's title of it.
    out += "<nav>\n<h2>Keys</h2>\n<table class=\"keys\">\n<tr><th>key</th>";
    for (const FileDrawings& f : files) out += "<th>" + Escape(f.file) + "</th>";
    out += "</tr>\n";
    for (auto it = views.begin(); it != views.end();) {
      const int key = it->first.first;
      for (bool first = true; it != views.end() && it->first.first == key; ++it, first = false) {
        out += first ? "<tr class=\"first\"><td><a href=\"#" + Escape(keyIds[key]) + "\">" +
                           KeyLabel(key, keyNames[key]) + "</a></td>"
                     : std::string("<tr><td></td>");
        const std::string part = PartId(keyIds[key], it->first.second);
        for (size_t f = 0; f < files.size(); ++f) {
          const Drawing* d = it->second.byFile[f];
          out += d ? "<td><a href=\"#" + Escape(part) + "\">" + Escape(d->title) + "</a></td>"
                   : "<td class=\"missing-title\">not in " + Escape(files[f].file) + "</td>";
        }
        out += "</tr>\n";
      }
    }
    out += "</table>\n</nav>\n";

    int openKey = 0;
    bool open = false;
    for (const auto& [id, v] : views) {
      const auto [key, part] = id;
      if (!open || key != openKey) {
        if (open) out += "</div>\n";
        out += "<div class=\"key\" id=\"" + Escape(keyIds[key]) + "\" data-key=\"" + std::to_string(key) + "\">\n<h2>" +
               KeyLabel(key, keyNames[key]) + "</h2>\n";
        openKey = key;
        open = true;
      }
      const std::string partId = PartId(keyIds[key], part);
      std::string title;
      for (const Drawing* d : v.byFile)
        if (d && title.empty()) title = d->title;
      out += "<section class=\"view\" id=\"" + Escape(partId) + "\">\n<h3>part " + std::to_string(part) + ": " +
             Escape(title) + "</h3>\n<div class=\"files\">\n";
      for (size_t f = 0; f < files.size(); ++f) {
        if (v.byFile[f])
          WriteDrawing(files[f].file, FigureId(partId, f), *v.byFile[f], fills, out);
        else
          out += "<p class=\"missing\" data-file=\"" + Escape(files[f].file) + "\" data-key=\"" + std::to_string(key) +
                 "\" data-part=\"" + std::to_string(part) + "\">not in " + Escape(files[f].file) + "</p>\n";
      }
      out += "</div>\n</section>\n";
    }
    out += "</div>\n";
  }
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Views of " + fileList +
         "</title>\n<style>" + kStyle + FillRules(fills) + "</style>\n</head>\n<body>\n" + out + "</body>\n</html>\n";
}

}  // namespace inspect
