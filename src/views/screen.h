// The picture of one view as the file manager shows it: an 80 x 25 grid of
// cells, each with its character and what it belongs to, and the texts that
// did not fit their controls. The drawing code fills it; the text, ANSI and
// HTML writers only print it, so all three always show the same cells.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "views/glyphs.h"

namespace drawing {

/// What a cell is part of; the coloured forms pick their colours from it.
enum class Area : uint8_t {
  kBlank,    // outside the desktop when no menu bar or status line is drawn
  kDesktop,  // the desktop's background
  kShadow,   // the shadow of a window, a button or a menu box
  kWindow,   // the inside of a dialog or window
  kFrame,    // a frame line, its title and icons
  kText,     // static texts and labels
  kControl,  // the face of a control: button, input line, cluster, list, scroll bar
  kMenu,     // the menu bar and the menu boxes
  kStatus,   // the status line
};

struct Cell {
  char32_t glyph = U' ';  // 0 for the second column of a wide character
  Area area = Area::kBlank;
  bool hotkey = false;    // the letter marked by ~X~
  bool selected = false;  // part of the current control (or the open menu item)
  bool disabled = false;  // part of a disabled control or item, shown dimmed
  bool isDefault = false; // part of the default button
  int16_t overflow = -1;  // index in Screen::overflows of the text this cell shows, or -1
  bool field = false;     // part of an input line's field, which only its colour shows where blank
};

/// A text longer than the room its control gives it.
struct Overflow {
  /// Which text of the drawn view it is, for a tool that goes back to its source line.
  enum class Part {
    kTitle,       // the window's title
    kView,        // the text of the subview that path leads to
    kItem,        // item `item` of the cluster that path leads to
    kMenuItem,    // item `item` of the menu that path leads to (item numbers from the bar down)
    kStatusItem,  // item `item` of status definition path[0]
  };

  std::string control;  // which control: "subview 5, TButton \"Copy\""
  int needed = 0;       // display columns the text needs
  int available = 0;    // display columns the control has for it
  Part part = Part::kView;
  std::vector<int> path;  // subview numbers (1 first) from the drawn view down, or item indexes (0 first)
  int item = -1;

  /// "subview 5, TButton \"Copy\": needs 12 columns, has 10"
  std::string Text() const {
    return control + ": needs " + std::to_string(needed) + " columns, has " + std::to_string(available);
  }
};

class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  /// The cell at column x of row y; both must be inside.
  Cell& At(int x, int y) { return cells_[static_cast<size_t>(y * kColumns + x)]; }
  const Cell& At(int x, int y) const { return cells_[static_cast<size_t>(y * kColumns + x)]; }

  std::vector<Overflow> overflows;

 private:
  std::array<Cell, kColumns * kRows> cells_{};
};

/// One picture of a key: a dialog, one open submenu of a menu, or one
/// definition of the status line.
struct Drawing {
  int key = 0;
  std::string keyName;  // the key's TDlgIdx name when known, else empty
  int part = 0;         // which picture of the key, from 0: the same part of another file shows the same view
  std::string title;    // what is drawn: "TDialog \"Copy\"", "TMenuBar, submenu \"Files\""
  std::string current;  // the current control, "subview 3, TInputLine"; empty when none
  std::vector<std::string> stringKeys;  // the string keys whose texts the object shows, when they are known
  Screen screen;
};

/// The drawings of one compiled file.
struct FileDrawings {
  std::string file;  // as named on the command line
  std::vector<Drawing> drawings;
};

/// The UTF-8 bytes of one character.
std::string Utf8(char32_t c);

/// A decoded text in UTF-8, its control bytes as they were stored (not as
/// the screen font's pictures): what a source or a message holds.
std::string Utf8Text(const GlyphText& text);

}  // namespace drawing
