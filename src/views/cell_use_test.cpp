#include "views/cell_use.h"

#include <gtest/gtest.h>

#include <string>

namespace {

GlyphText Text(const char* bytes, int codePage = 866) {
  static auto cp866 = GlyphDecoder::Open(866);
  static auto cp932 = GlyphDecoder::Open(932);
  GlyphDecoder& d = codePage == 932 ? *cp932 : *cp866;
  return d.Decode(bytes, true);
}

std::u32string Chars(const GlyphText& t) {
  std::u32string s;
  for (const Glyph& g : t) s += g.c;
  return s;
}

TEST(GlyphsTest, DecodesAsTheScreenShowsIt) {
  // Cyrillic from code page 866, control bytes as the screen font's pictures.
  GlyphText t = Text("\x1E\x1F\x10\x11 \x8A\xAE\xAF");
  EXPECT_EQ(Chars(t), U"▲▼►◄ Коп");
  EXPECT_EQ(t[0].code, 0x1E);
  EXPECT_EQ(t[5].code, 0);
  EXPECT_EQ(Columns(t), 8);
}

TEST(GlyphsTest, HotkeyMarkersTakeNoColumnEvenBesideWideCharacters) {
  ASSERT_NE(GlyphDecoder::Open(932), nullptr) << "the C library lacks code page 932";
  // 0x93 0xFA is one wide character in code page 932; the markers sit right beside its two bytes.
  GlyphText t = Text("a~\x93\xFA~b", 932);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[1].c, U'\u65E5');
  EXPECT_EQ(t[1].columns, 2);
  EXPECT_TRUE(t[1].hotkey);
  EXPECT_FALSE(t[0].hotkey);
  EXPECT_FALSE(t[2].hotkey);
  EXPECT_EQ(Columns(t), 4);
  // A wide character never goes half into the room.
  EXPECT_EQ(Columns(Head(t, 2)), 1);
  // An undefined byte and a sequence cut off by the end show as the replacement character.
  EXPECT_EQ(Chars(Text("\x80x\x93", 932)), U"\uFFFDx\uFFFD");
}

TEST(GlyphsTest, UnknownCodePageIsRefused) { EXPECT_EQ(GlyphDecoder::Open(99999), nullptr); }

// The room each control gives its text: a text that fits exactly, and one a column over.
TEST(CellUseTest, RoomOfEachControl) {
  struct Case {
    const char* what;
    cell_use::TextPlace place;
    int room;
    int x;
    bool fits;
  };
  const GlyphText ok = Text("~O~K");  // 2 columns
  const Case cases[] = {
      {"button 5 wide", cell_use::ButtonTitle(5, 2, Columns(ok), false), 2, 1, true},
      {"button 4 wide", cell_use::ButtonTitle(4, 2, Columns(ok), false), 1, 1, false},
      {"left-justified button", cell_use::ButtonTitle(10, 2, 2, true), 7, 1, true},
      {"label", cell_use::LabelText(3, Columns(ok)), 2, 1, true},
      {"label one short", cell_use::LabelText(2, Columns(ok)), 1, 1, false},
      {"title", cell_use::WindowTitle(16, 4), 4, 6, true},
      {"title one over", cell_use::WindowTitle(15, 4), 3, 6, false},
      {"input line", cell_use::InputLineText(10, 8), 8, 1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.place.room, c.room) << c.what;
    EXPECT_EQ(c.place.x, c.x) << c.what;
    EXPECT_EQ(c.place.fits(), c.fits) << c.what;
  }
  // A button's title sits on the middle row of its face.
  EXPECT_EQ(cell_use::ButtonTitle(10, 4, 2, false).y, 1);
}

TEST(CellUseTest, ClusterItemsGoDownThenAcross) {
  // Three items in two rows: the second column starts after the widest text of the first.
  std::vector<cell_use::TextPlace> p = cell_use::ClusterItems(20, 2, {4, 6, 3});
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].x, 5);
  EXPECT_EQ(p[1].y, 1);
  EXPECT_EQ(p[2].x, 6 + 6 + 5);
  EXPECT_EQ(p[2].y, 0);
  EXPECT_EQ(p[2].room, 3);
  EXPECT_TRUE(p[2].fits());
  EXPECT_FALSE(cell_use::ClusterItems(19, 2, {4, 6, 3})[2].fits());
}

TEST(CellUseTest, MenuBarAndStatusLineAgainstTheirWidth) {
  // Bar items from column 1, a space either side; the last column stays free.
  std::vector<cell_use::TextPlace> bar = cell_use::MenuBarItems(12, {4, 3});
  EXPECT_EQ(bar[0].x, 2);
  EXPECT_EQ(bar[1].x, 8);
  EXPECT_TRUE(bar[1].fits());
  EXPECT_FALSE(cell_use::MenuBarItems(11, {4, 3})[1].fits());
  // Status items from column 0; an empty one takes nothing, one that does not fit is left out with the rest.
  std::vector<cell_use::TextPlace> status = cell_use::StatusItems(12, {4, 0, 4, 1});
  EXPECT_TRUE(status[0].shown);
  EXPECT_FALSE(status[1].shown);
  EXPECT_EQ(status[2].x, 7);
  EXPECT_TRUE(status[2].fits());
  std::vector<cell_use::TextPlace> over = cell_use::StatusItems(11, {4, 4, 1});
  EXPECT_FALSE(over[1].shown);
  EXPECT_FALSE(over[1].fits());
  EXPECT_FALSE(over[2].shown);
  EXPECT_EQ(cell_use::MenuBoxWidth({5, 3}, {0, 6}), 3 + 2 + 6 + 4);
}

TEST(CellUseTest, StaticTextWrapsCentresAndBreaks) {
  std::vector<cell_use::TextRow> rows = cell_use::WrapStaticText(Text("\x03" "ab cd\rx yyyyyyy"), 5);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(Chars(rows[0].glyphs), U"ab cd");
  EXPECT_EQ(rows[1].x, 0);
  EXPECT_EQ(Chars(rows[1].glyphs), U"x");
  EXPECT_EQ(Chars(rows[2].glyphs), U"yyyyy");  // a word longer than a row is broken
  EXPECT_EQ(Chars(rows[3].glyphs), U"yy");
  EXPECT_EQ(cell_use::WrapStaticText(Text("\x03" "ab"), 6)[0].x, 2);

  // Fits exactly in one row; one column over needs a second row.
  EXPECT_EQ(cell_use::FitStaticText(Text("abc de"), 6, 1).rows, 1);
  EXPECT_EQ(cell_use::FitStaticText(Text("abc de"), 6, 1).needed, 6);
  cell_use::StaticTextFit over = cell_use::FitStaticText(Text("abc def"), 6, 1);
  EXPECT_EQ(over.rows, 2);
  EXPECT_EQ(over.needed, 7);
  // Two rows give room to a narrower width.
  EXPECT_EQ(cell_use::FitStaticText(Text("abc def"), 6, 2).needed, 3);
}

}  // namespace
