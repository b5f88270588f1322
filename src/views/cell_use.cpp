/*
 * Works out where the texts of controls go and how many columns they may take, from sizes and
 * column counts alone, without drawing or keeping state. Texts of one row get a TextPlace whose
 * room is clamped at 0. Static text takes a longer path: WrapStaticText splits it at character 13,
 * WrapParagraph breaks each piece into rows, and FitStaticText repeats the wrapping at trial
 * widths.
 */
#include "views/cell_use.h"

#include <algorithm>

namespace cell_use {

namespace {

int AtLeast0(int n) { return n < 0 ? 0 : n; }

// Where the items of a long row or cluster stop moving right: far past any
// screen, and far from overflowing the sums of their columns.
constexpr int kFarColumn = 1 << 24;
int Advance(int x, int columns) { return std::min(x + columns, kFarColumn); }

// A blank picture that came from a control byte has a non-zero code and is no place to wrap.
bool IsSpace(const Glyph& g) { return g.c == U' ' && g.code == 0; }

void TrimRight(GlyphText& row) {
  while (!row.empty() && IsSpace(row.back())) row.pop_back();
}

/// One paragraph (no character 13 in it) wrapped into rows of width columns.
void WrapParagraph(GlyphText paragraph, int width, std::vector<TextRow>& rows) {
  bool centred = !paragraph.empty() && paragraph.front().code == 3;
  if (centred) paragraph.erase(paragraph.begin());
  const size_t first = rows.size();
  GlyphText line;
  size_t i = 0;
  // Trailing blanks go first so that they do not shift a centred row. The clear is needed because
  // line is reused after being moved from.
  auto emit = [&] {
    TrimRight(line);
    rows.push_back(TextRow{0, std::move(line)});
    line.clear();
  };
  while (i < paragraph.size()) {
    if (IsSpace(paragraph[i])) {
      if (Columns(line) + 1 <= width) {
        // Blanks at the start of a row are dropped, also those that open a paragraph.
        if (!line.empty()) line.push_back(paragraph[i]);
      } else if (!line.empty()) {
        emit();
      }
      ++i;
      continue;
    }
    size_t end = i;
    while (end < paragraph.size() && !IsSpace(paragraph[end])) ++end;
    GlyphText word(paragraph.begin() + static_cast<std::ptrdiff_t>(i), paragraph.begin() + static_cast<std::ptrdiff_t>(end));
    if (Columns(line) + Columns(word) <= width) {
      line.insert(line.end(), word.begin(), word.end());
      i = end;
    } else if (!line.empty()) {
      // The index stays put, so the word is tried again on an empty row: at width 6, "abc def"
      // would need 7 columns, so "def" moves down.
      emit();
    } else {
      // A word longer than a row is broken; a glyph wider than the row still takes one.
      GlyphText head = Head(word, width);
      // Without this a two-column glyph at width 1 would give an empty head and the loop would
      // never advance.
      if (head.empty()) head.push_back(word.front());
      line = head;
      i += head.size();
      emit();
    }
  }
  // An empty paragraph still gives one empty row, which keeps blank lines between two row ends.
  if (!line.empty() || rows.size() == first) emit();
  if (centred)
    for (size_t r = first; r < rows.size(); ++r) rows[r].x = AtLeast0((width - Columns(rows[r].glyphs)) / 2);
}

int TextColumns(const GlyphText& text) {
  int n = 0;
  for (const Glyph& g : text)
    if (g.code != 3 && g.code != 13) n += g.columns;
  return n;
}

}  // namespace

TextPlace WindowTitle(int width, int columns) {
  TextPlace p;
  // At width 16 this leaves 16 - 10 - 2 = 4 columns, and a title of 4 starts at column 6.
  p.room = AtLeast0(width - 2 * kTitleMargin - 2);
  p.needed = columns;
  p.x = AtLeast0((width - std::min(columns, p.room)) / 2);
  return p;
}

TextPlace ButtonTitle(int width, int height, int columns, bool leftJustified) {
  TextPlace p;
  p.room = AtLeast0(width - 3);
  p.needed = columns;
  p.y = height >= 2 ? (height - 2) / 2 : 0;
  // A title too long is centred by its room, not its length: width 4 with 2 columns gives (3 - 1)
  // / 2 = 1.
  p.x = leftJustified ? 1 : AtLeast0((width - 1 - std::min(columns, p.room)) / 2);
  return p;
}

TextPlace LabelText(int width, int columns) { return TextPlace{1, 0, AtLeast0(width - 1), columns}; }

TextPlace InputLineText(int width, int columns) { return TextPlace{1, 0, AtLeast0(width - 2), columns}; }

std::vector<TextPlace> ClusterItems(int width, int height, const std::vector<int>& columns) {
  std::vector<TextPlace> places;
  // A height of 0 would also make the loop below step by nothing and never end.
  if (height <= 0) return places;
  const size_t rows = static_cast<size_t>(height);
  int columnX = 0;
  for (size_t start = 0; start < columns.size(); start += rows) {
    const size_t end = std::min(columns.size(), start + rows);
    int widest = 0;
    for (size_t i = start; i < end; ++i) widest = std::max(widest, columns[i]);
    for (size_t i = start; i < end; ++i) {
      const int x = columnX + kClusterMarkColumns;
      places.push_back(TextPlace{x, static_cast<int>(i - start), AtLeast0(width - x), columns[i]});
    }
    // With texts of 4, 6 and 3 columns in two rows, the second column begins at 6 + 5 + 1 = 12 and
    // its text at 17.
    columnX = Advance(columnX, widest + kClusterMarkColumns + 1);
  }
  return places;
}

std::vector<TextRow> WrapStaticText(const GlyphText& text, int width) {
  std::vector<TextRow> rows;
  if (width <= 0) return rows;
  GlyphText paragraph;
  for (const Glyph& g : text) {
    if (g.code == 13) {
      WrapParagraph(std::move(paragraph), width, rows);
      paragraph.clear();
    } else {
      paragraph.push_back(g);
    }
  }
  // A text that ends in character 13 gets no extra empty row, and an empty text gives no rows.
  if (!paragraph.empty()) WrapParagraph(std::move(paragraph), width, rows);
  return rows;
}

StaticTextFit FitStaticText(const GlyphText& text, int width, int height) {
  StaticTextFit fit;
  fit.rows = static_cast<int>(WrapStaticText(text, width).size());
  const int oneRow = TextColumns(text);
  if (fit.rows <= height) {
    // The narrowest width that still keeps to the rows; fewer rows never come from a narrower width.
    // Every paragraph fits on one row once the width reaches the text's columns.
    fit.needed = width;
    // Going upwards makes the first hit the narrowest: "abc def" in two rows fails at widths 1 and
    // 2 and fits at 3.
    for (int w = 1; w <= std::min(width, std::max(oneRow, 1)); ++w)
      if (static_cast<int>(WrapStaticText(text, w).size()) <= height) {
        fit.needed = w;
        break;
      }
    return fit;
  }
  // Stays the answer when row ends in the text force more rows than height at every width tried.
  fit.needed = oneRow;
  for (int w = width + 1; w <= std::max(width, oneRow); ++w)
    if (static_cast<int>(WrapStaticText(text, w).size()) <= height) {
      fit.needed = w;
      break;
    }
  return fit;
}

std::vector<TextPlace> MenuBarItems(int width, const std::vector<int>& columns) {
  std::vector<TextPlace> places;
  int x = 1;
  for (int n : columns) {
    // x is the blank before the text. For width 12 and items of 4 and 3, the second has x 7, text
    // at 8 and room 3.
    places.push_back(TextPlace{x + 1, 0, AtLeast0(width - 1 - (x + 1)), n});
    x = Advance(x, n + 2);
  }
  return places;
}

int MenuBoxWidth(const std::vector<int>& nameColumns, const std::vector<int>& paramColumns) {
  int widest = 0;
  for (size_t i = 0; i < nameColumns.size(); ++i) {
    const int param = i < paramColumns.size() ? paramColumns[i] : 0;
    widest = std::max(widest, nameColumns[i] + (param > 0 ? param + 2 : 0));
  }
  return widest + 4;
}

void PlaceMenuBox(int screenWidth, int boxWidth, int& x, int& y) {
  if (x + boxWidth > screenWidth) x = AtLeast0(screenWidth - boxWidth);
  if (y < 0) y = 0;
}

std::vector<TextPlace> StatusItems(int width, const std::vector<int>& columns) {
  std::vector<TextPlace> places;
  int x = 0;
  bool full = false;
  for (int n : columns) {
    TextPlace p{x + 1, 0, AtLeast0(width - x - 2), n};
    if (n > 0 && !full && x + n + 2 <= width) {
      x = Advance(x, n + 2);
    } else {
      // An empty item shows nothing; the first that does not fit is left
      // out with every item after it.
      if (n > 0) full = true;
      p.shown = false;
    }
    // Hidden items are added too, so places keep the indexes of columns.
    places.push_back(p);
  }
  return places;
}

}  // namespace cell_use
