#include "resdump/render_text.h"

namespace inspect {

// The drawings' cells and their parts, as the drawing code names them.
using namespace drawing;

namespace {

constexpr char32_t kUnderline = U'\u0332';

/// The SGR parameters of a cell: foreground and background by area, then the marks.
std::string Colours(const Cell& c) {
  const char* area = "0";
  switch (c.area) {
    case Area::kBlank: area = "0"; break;
    case Area::kDesktop: area = "37;44"; break;
    case Area::kShadow: area = "90;40"; break;
    case Area::kWindow: area = "30;47"; break;
    case Area::kFrame: area = "97;47"; break;
    case Area::kText: area = "30;47"; break;
    case Area::kControl: area = "30;46"; break;
    case Area::kMenu: area = "30;47"; break;
    case Area::kStatus: area = "30;47"; break;
  }
  std::string sgr = area;
  if (c.selected) sgr = c.area == Area::kText ? "97;47" : "97;42";
  if (c.isDefault && !c.selected) sgr += ";1";
  if (c.hotkey) sgr += c.selected ? ";93" : ";31";
  if (c.disabled) sgr += ";90";
  if (c.overflow >= 0) sgr += ";4;41";
  return sgr;
}

}  // namespace

std::string DrawingText(const Drawing& d, bool ansi) {
  std::string out = "key " + std::to_string(d.key);
  if (!d.keyName.empty()) out += " " + d.keyName;
  out += ": " + d.title + "\n";
  for (int y = 0; y < Screen::kRows; ++y) {
    std::string last;
    for (int x = 0; x < Screen::kColumns; ++x) {
      const Cell& c = d.screen.At(x, y);
      if (ansi) {
        std::string sgr = Colours(c);
        if (sgr != last) out += "\x1b[0;" + sgr + "m";
        last = sgr;
      }
      if (c.glyph == 0) continue;  // the second column of a wide character
      out += Utf8(c.glyph);
      // Without colours, an underline marks what only colour would show: the
      // hotkey letters and the blank cells of an input line, so an empty
      // field is still seen.
      if (!ansi && (c.hotkey || (c.field && c.glyph == U' '))) out += Utf8(kUnderline);
    }
    if (ansi) out += "\x1b[0m";
    out += "\n";
  }
  if (!d.current.empty()) out += "current: " + d.current + "\n";
  for (const Overflow& o : d.screen.overflows) out += "overflow: " + o.Text() + "\n";
  return out + "\n";
}

}  // namespace inspect
