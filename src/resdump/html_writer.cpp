#include "resdump/html_writer.h"

#include <map>
#include <string_view>
#include <utility>

namespace inspect {

// The drawings' cells and their parts, as the drawing code names them.
using namespace drawing;

namespace {

// The font stack puts the one that covers box drawing, block shades and
// Cyrillic first, so every cell of a row comes from the same font and has
// the same advance.
constexpr const char* kStyle = R"(
body{font-family:"DejaVu Sans",sans-serif;margin:1em;background:#fff;color:#000}
h1{font-size:1.4em}h2{font-size:1.2em;margin:1.5em 0 .3em}h3{font-size:1em;margin:.8em 0 .3em}
nav ul{columns:2;padding-left:1.2em}
.files{display:flex;flex-wrap:wrap;gap:1.5em;align-items:flex-start}
.drawing{margin:0}
.drawing figcaption{margin:0 0 .3em}
.file{font-weight:bold}
.missing{padding:.5em 1em;border:1px dashed #888;color:#555}
.screen{display:inline-block;font-family:"DejaVu Sans Mono","Liberation Mono","Noto Sans Mono","Noto Mono",monospace;
 font-size:15px;line-height:1.17;font-kerning:none;font-variant-ligatures:none;letter-spacing:0;
 background:#000;color:#aaa;border:1px solid #444}
.r{width:max-content;height:1.17em;white-space:pre}
.wide{display:inline-block;width:2ch;text-align:center;vertical-align:top;overflow:hidden}
.blank{background:#000;color:#aaa}
.desk{background:#0000aa;color:#aaa}
.shadow{background:#000;color:#555}
.shadow.half{background:#aaa;color:#000}
.win,.text{background:#aaa;color:#000}
.frame{background:#aaa;color:#fff}
.ctl{background:#00aaaa;color:#000}
.menu,.status{background:#aaa;color:#000}
.hot{text-decoration:underline;color:#aa0000}
.ctl.hot{color:#ffff55}
.def{color:#fff}
.sel{background:#00aa00;color:#fff}
.menu.sel,.status.sel{color:#000}
.sel.hot{color:#ffff55}
.menu.sel.hot,.status.sel.hot{color:#aa0000}
.off,.off.hot,.ctl.off.hot,.sel.off.hot{color:#555}
.ctl.off{color:#006060}
.over{outline:2px solid #ff00ff;outline-offset:-1px}
.overflows{margin:.3em 0;padding-left:1.2em;color:#900}
.why{font-style:italic}
.current,.fits{margin:.3em 0;color:#333}
.legend span.screen{white-space:pre;margin-right:.4em}
)";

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

const char* AreaClass(Area a) {
  switch (a) {
    case Area::kBlank: return "blank";
    case Area::kDesktop: return "desk";
    case Area::kShadow: return "shadow";
    case Area::kWindow: return "win";
    case Area::kFrame: return "frame";
    case Area::kText: return "text";
    case Area::kControl: return "ctl";
    case Area::kMenu: return "menu";
    case Area::kStatus: return "status";
  }
  return "blank";
}

/// A button's shadow is drawn with half blocks on the window it sits on,
/// unlike a window's shadow, which darkens what lies beneath.
bool HalfShadow(const Cell& c) { return c.area == Area::kShadow && (c.glyph == U'\u2584' || c.glyph == U'\u2580'); }

std::string Classes(const Cell& c) {
  std::string out = AreaClass(c.area);
  if (HalfShadow(c)) out += " half";
  if (c.hotkey) out += " hot";
  if (c.selected) out += " sel";
  if (c.disabled) out += " off";
  if (c.isDefault) out += " def";
  return out;
}

bool SameStyle(const Cell& a, const Cell& b) {
  return a.area == b.area && a.hotkey == b.hotkey && a.selected == b.selected && a.disabled == b.disabled &&
         a.isDefault == b.isDefault && HalfShadow(a) == HalfShadow(b);
}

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

void WriteRow(const Screen& s, int y, std::string& out) {
  // A wide character and its second column stay one unit, so no span
  // boundary falls between them; a second column without its first shows
  // as a blank to keep the row 80 cells wide.
  std::vector<Unit> units;
  for (int x = 0; x < Screen::kColumns;) {
    bool wide = s.At(x, y).glyph != 0 && x + 1 < Screen::kColumns && s.At(x + 1, y).glyph == 0;
    units.push_back({x, wide ? 2 : 1});
    x += wide ? 2 : 1;
  }
  out += "<div class=\"r\">";
  for (size_t i = 0; i < units.size();) {
    const int over = OverflowOf(s, s.At(units[i].x, y));
    size_t end = i;
    while (end < units.size() && OverflowOf(s, s.At(units[end].x, y)) == over) ++end;
    if (over >= 0) {
      const std::string text = Escape(s.overflows[static_cast<size_t>(over)].Text());
      out += "<span class=\"over\" data-overflow-index=\"" + std::to_string(over) + "\" data-overflow=\"" + text +
             "\" title=\"" + text + "\">";
    }
    for (size_t j = i; j < end;) {
      const Cell& first = s.At(units[j].x, y);
      out += "<span class=\"" + Classes(first) + "\">";
      for (; j < end && SameStyle(s.At(units[j].x, y), first); ++j) {
        const Cell& c = s.At(units[j].x, y);
        if (units[j].width == 2)
          out += "<span class=\"wide\">" + GlyphHtml(c.glyph) + "</span>";
        else
          out += c.glyph == 0 ? std::string(" ") : GlyphHtml(c.glyph);
      }
      out += "</span>";
    }
    if (over >= 0) out += "</span>";
    i = end;
  }
  out += "</div>\n";
}

std::string KeyLabel(int key, const std::string& name) {
  return "key " + std::to_string(key) + (name.empty() ? "" : " " + Escape(name));
}

std::string KeyId(int key) { return "key-" + std::to_string(key); }
std::string PartId(int key, int part) { return KeyId(key) + "-part-" + std::to_string(part); }

void WriteDrawing(const std::string& file, const Drawing& d, std::string& out) {
  out += "<figure class=\"drawing\" data-file=\"" + Escape(file) + "\" data-key=\"" + std::to_string(d.key) +
         "\" data-part=\"" + std::to_string(d.part) + "\">\n";
  out += "<figcaption><span class=\"file\">" + Escape(file) + "</span> " + KeyLabel(d.key, d.keyName) + ": " +
         Escape(d.title) + "</figcaption>\n";
  out += "<div class=\"screen\">\n";
  for (int y = 0; y < Screen::kRows; ++y) WriteRow(d.screen, y, out);
  out += "</div>\n";
  if (!d.current.empty()) out += "<p class=\"current\">current: " + Escape(d.current) + "</p>\n";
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
      {"desk", "\u2591\u2591\u2591", "desktop"},      {"win", " Aa ", "window"},
      {"frame", "\u2554\u2550\u2557", "frame"},       {"text", " Aa ", "text"},
      {"ctl", " Aa ", "control"},                     {"ctl sel", " Aa ", "current control"},
      {"ctl def", " Aa ", "default button"},          {"ctl off", " Aa ", "disabled"},
      {"menu", " Aa ", "menu"},                       {"menu sel", " Aa ", "open menu item"},
      {"status", " Aa ", "status line"},              {"shadow", " Aa ", "shadow"},
  };
  out += "<p class=\"legend\">";
  for (const Entry& e : entries)
    out += "<span class=\"screen\"><span class=\"" + std::string(e.classes) + "\">" + e.sample + "</span></span>" +
           e.meaning + " ";
  out += "<span class=\"screen\"><span class=\"ctl\"> <span class=\"ctl hot\">A</span>a </span></span>hotkey ";
  out += "<span class=\"screen\"><span class=\"over\"><span class=\"ctl\">Too lon</span></span></span>"
         "a text that does not fit (its tooltip says by how much)</p>\n";
}

}  // namespace

std::string DrawingsHtml(const std::vector<FileDrawings>& files, const std::string& note) {
  // Every (key, part) of any file, in order, with the drawing of each file
  // that has it (null where it lacks it).
  struct View {
    std::string keyName;
    std::string title;
    std::vector<const Drawing*> byFile;
  };
  std::map<std::pair<int, int>, View> views;
  for (size_t f = 0; f < files.size(); ++f) {
    for (const Drawing& d : files[f].drawings) {
      View& v = views[{d.key, d.part}];
      v.byFile.resize(files.size(), nullptr);
      if (v.byFile[f]) continue;  // a repeated (key, part) of one file: the first one counts
      v.byFile[f] = &d;
      if (v.keyName.empty()) v.keyName = d.keyName;
      if (v.title.empty()) v.title = d.title;
    }
  }
  std::map<int, std::string> keyNames;
  for (const auto& [id, v] : views)
    if (keyNames[id.first].empty()) keyNames[id.first] = v.keyName;

  std::string fileList;
  for (size_t f = 0; f < files.size(); ++f) fileList += (f ? ", " : "") + Escape(files[f].file);

  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Views of " +
                    fileList + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
  out += "<h1>Views of " + fileList + "</h1>\n";
  if (!note.empty()) out += "<p class=\"note\">" + Escape(note) + "</p>\n";
  WriteLegend(out);

  if (views.empty()) {
    out += "<p>No views to show.</p>\n</body>\n</html>\n";
    return out;
  }

  out += "<nav>\n<h2>Keys</h2>\n<ul class=\"keys\">\n";
  for (auto it = views.begin(); it != views.end();) {
    const int key = it->first.first;
    out += "<li><a href=\"#" + KeyId(key) + "\">" + KeyLabel(key, keyNames[key]) + "</a>:";
    for (bool first = true; it != views.end() && it->first.first == key; ++it, first = false)
      out += std::string(first ? " " : ", ") + "<a href=\"#" + PartId(key, it->first.second) + "\">" +
             Escape(it->second.title) + "</a>";
    out += "</li>\n";
  }
  out += "</ul>\n</nav>\n";

  int openKey = 0;
  bool open = false;
  for (const auto& [id, v] : views) {
    const auto [key, part] = id;
    if (!open || key != openKey) {
      if (open) out += "</div>\n";
      out += "<div class=\"key\" id=\"" + KeyId(key) + "\">\n<h2>" + KeyLabel(key, keyNames[key]) + "</h2>\n";
      openKey = key;
      open = true;
    }
    out += "<section class=\"view\" id=\"" + PartId(key, part) + "\">\n<h3>part " + std::to_string(part) + ": " +
           Escape(v.title) + "</h3>\n<div class=\"files\">\n";
    for (size_t f = 0; f < files.size(); ++f) {
      if (v.byFile[f])
        WriteDrawing(files[f].file, *v.byFile[f], out);
      else
        out += "<p class=\"missing\" data-file=\"" + Escape(files[f].file) + "\" data-key=\"" + std::to_string(key) +
               "\" data-part=\"" + std::to_string(part) + "\">not in " + Escape(files[f].file) + "</p>\n";
    }
    out += "</div>\n</section>\n";
  }
  out += "</div>\n</body>\n</html>\n";
  return out;
}

}  // namespace inspect
