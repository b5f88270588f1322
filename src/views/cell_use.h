// How each control uses its cells: where its texts go, how many display
// columns they have, and how a text too long for them is shortened. The
// drawings of compiled files and the fit check both follow these rules, so
// a picture and a warning cannot disagree.
#pragma once

#include <vector>

#include "views/glyphs.h"

namespace cell_use {

/// Where a text of one row goes in its view, and the columns it may take.
struct TextPlace {
  int x = 0;        // the first column of the text, from the view's left edge
  int y = 0;        // its row, from the view's top edge
  int room = 0;     // the display columns the text may take
  int needed = 0;   // the display columns the whole text needs
  bool shown = true;
  bool fits() const { return needed <= room; }
};

// Windows and dialogs: the frame takes the border; the close icon [■]
// columns 2 to 4 of the top row and the zoom icon [↑] the columns width-5
// to width-3; the title goes centred in the top row between them, with a
// space on each side, and is cut at its right end.
constexpr int kTitleMargin = 5;
TextPlace WindowTitle(int width, int columns);

// Buttons: the face is every row but the last and every column but the
// last, which hold the shadow. The title goes on the middle row of the
// face, centred (or from column 1 when left-justified), with a column
// free at each end of the face; it is cut at its right end.
TextPlace ButtonTitle(int width, int height, int columns, bool leftJustified);

// Labels: the text starts at column 1 of the first row and is cut at the
// right edge.
TextPlace LabelText(int width, int columns);

// Input lines: column 0 and the last column hold the scroll arrows, the
// text the columns between; a longer text scrolls, it is never cut.
TextPlace InputLineText(int width, int columns);

// Clusters (check boxes, radio buttons, multi-state boxes): the items go
// down the rows, then on to the next column. A column is as wide as its
// widest text plus 6: a space, the three cells of the mark, a space, the
// text and a space before the next column. An item's text is cut at the
// cluster's right edge; items past the last row of the last column that
// fits still go on further columns, outside the view, and are not shown.
constexpr int kClusterMarkColumns = 5;
std::vector<TextPlace> ClusterItems(int width, int height, const std::vector<int>& columns);

/// One row of a static text: which glyphs of the text it shows.
struct TextRow {
  int x = 0;  // the row's first column
  GlyphText glyphs;
};

// Static texts: character 13 ends a row, character 3 at the start of a row
// centres it; words wrap at spaces onto the next row, and a word longer
// than a row is broken. Rows past the view's height are not shown.
std::vector<TextRow> WrapStaticText(const GlyphText& text, int width);

/// The rows a static text takes, and the narrowest width at which it would
/// take no more than height rows (its columns on one row when none does).
struct StaticTextFit {
  int rows = 0;
  int needed = 0;
};
StaticTextFit FitStaticText(const GlyphText& text, int width, int height);

// The menu bar: items from column 1, each with a space before and after
// its text; an item that does not end before the bar's last column is cut
// there.
std::vector<TextPlace> MenuBarItems(int width, const std::vector<int>& columns);

// Menu boxes: a single-line frame, one row per item (a separator row for a
// line); the name from column 2, the key text (when there is one) ending
// at column width-3, at least two columns apart; a submenu's item shows ►
// at column width-3. The box is as wide as its widest item needs, so only
// a box of stored bounds can be too narrow.
int MenuBoxWidth(const std::vector<int>& nameColumns, const std::vector<int>& paramColumns);
/// Where a box of that width and height opens below (bar) or beside (box)
/// the item at column x, row y of the screen, kept on the screen.
void PlaceMenuBox(int screenWidth, int boxWidth, int& x, int& y);

// The status line: items from column 0, each with a space before and after
// its text; an item with no text is not shown, and an item that does not
// fit whole in the line is left out.
std::vector<TextPlace> StatusItems(int width, const std::vector<int>& columns);

}  // namespace cell_use
