/*
 * Tests the UTF-8 encoding of characters and the HTML page made from drawings, by searching the
 * page as plain text. Drawings are built in memory with Blank and Put, changed cell by cell where
 * a test needs a flag or an overflow index, and rendered by DrawingsHtml. DrawingOf then cuts one
 * figure out of the page, RowOf one row out of that figure, and TextOf turns markup back into the
 * text it shows. These helpers depend on the exact tags and attribute order of the writer.
 */
#include "resdump/html_writer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "views/screen.h"

namespace {

using namespace inspect;
using namespace drawing;

TEST(Utf8Test, EncodesEveryLengthAndReplacesWhatHasNoEncoding) {
  // The cases sit on the edges of the encoding: one byte up to 0x7F, two up to 0x7FF, three up to
  // 0xFFFF, four up to 0x10FFFF. Surrogates and larger values come out as the bytes of U+FFFD.
  struct Case {
    char32_t c;
    std::string bytes;
  } cases[] = {
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x2500, "\xE2\x94\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
      {0xFFFFFFFF, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(c.c), c.bytes) << std::hex << static_cast<uint32_t>(c.c);
  EXPECT_EQ(Utf8(0), std::string(1, '\0'));
}

Drawing Blank(int key, int part, const std::string& title) {
  Drawing d;
  d.key = key;
  d.part = part;
  d.title = title;
  for (int y = 0; y < Screen::kRows; ++y)
    for (int x = 0; x < Screen::kColumns; ++x) d.screen.At(x, y).area = Area::kDesktop;
  return d;
}

// Columns advance without a check here, so the text must end by column 79. A 0 in the text stands
// for the second column of a wide character. Flags and the overflow index stay as they were.
void Put(Drawing& d, int x, int y, const std::u32string& text, Area area = Area::kWindow) {
  for (char32_t c : text) {
    Cell& cell = d.screen.At(x++, y);
    cell.glyph = c;
    cell.area = area;
  }
}

// Counts matches that do not overlap; what must not be empty, or the search would stay in place
// forever.
size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

/// The markup of the drawing of file, key and part.
std::string DrawingOf(const std::string& page, const std::string& file, int key, int part) {
  // The name is compared with page text, so a caller must pass it already escaped.
  const std::string open = "<figure class=\"drawing\" data-file=\"" + file + "\" data-key=\"" + std::to_string(key) +
                           "\" data-part=\"" + std::to_string(part) + "\">";
  size_t at = page.find(open);
  if (at == std::string::npos) return "";
  return page.substr(at, page.find("</figure>", at) - at);
}

/// The markup of row y of a drawing.
std::string RowOf(const std::string& drawing, int y) {
  size_t at = 0;
  for (int i = 0; i <= y; ++i) {
    at = drawing.find("<div class=\"r\">", at);
    if (at == std::string::npos) return "";
    // 15 is the length of the opening tag just found, so after the last pass at is where the
    // content of row y begins.
    at += 15;
  }
  return drawing.substr(at, drawing.find("</div>", at) - at);
}

/// What a piece of markup reads as: tags left out, entities decoded.
std::string TextOf(const std::string& html) {
  std::string out;
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<') {
      // Leaves i on the closing bracket, and the loop's own step moves past it. Brackets inside
      // attribute values are escaped, so the first one found ends the tag.
      i = html.find('>', i);
    } else if (html[i] == '&') {
      size_t end = html.find(';', i);
      std::string name = html.substr(i + 1, end - i - 1);
      out += name == "lt"     ? "<"
             : name == "gt"   ? ">"
             : name == "amp"  ? "&"
             : name == "quot" ? "\""
             : name == "#39"  ? "'"
                              : "?";
      i = end;
    } else {
      out += html[i];
    }
  }
  return out;
}

TEST(DrawingsHtmlTest, EscapesEveryText) {
  Drawing d = Blank(7, 0, "TDialog \"<b>&copy\"");
  d.keyName = "dlg<Name>";
  d.current = "subview 1, TButton \"<OK>\"";
  Put(d, 0, 0, U"<&\">'");
  d.screen.At(5, 0).glyph = 0x01;  // a control character has no place in HTML text
  d.screen.At(6, 0).glyph = 0x9B;
  const std::string page = DrawingsHtml({{"a&b<c>\".DLG", {d}}}, "made by <resdump> & co");

  for (const char* raw : {"<b>", "&copy", "<Name>", "<OK>", "<c>", "<resdump>", "& co"})
    EXPECT_EQ(page.find(raw), std::string::npos) << raw;
  for (const char* escaped : {"TDialog &quot;&lt;b&gt;&amp;copy&quot;", "dlg&lt;Name&gt;", "&lt;OK&gt;",
                              "a&amp;b&lt;c&gt;&quot;.DLG", "made by &lt;resdump&gt; &amp; co"})
    EXPECT_NE(page.find(escaped), std::string::npos) << escaped;

  const std::string drawing = DrawingOf(page, "a&amp;b&lt;c&gt;&quot;.DLG", 7, 0);
  ASSERT_FALSE(drawing.empty());
  // substr counts bytes: 5 for the plain characters, 3 for each of the two U+FFFD and 1 for the
  // blank in column 7 make 12.
  EXPECT_EQ(TextOf(RowOf(drawing, 0)).substr(0, 12), "<&\">'\uFFFD\uFFFD ");
}

TEST(DrawingsHtmlTest, ShowsEachViewOfEveryFileSideBySide) {
  FileDrawings eng{"ENG.DLG", {Blank(1, 0, "one"), Blank(2, 0, "two, first"), Blank(2, 1, "two, second")}};
  eng.drawings[0].keyName = "dlgOne";
  FileDrawings rus{"RUS.DLG", {Blank(1, 0, "odin"), Blank(3, 0, "tri")}};
  const std::string page = DrawingsHtml({eng, rus}, "");

  // Sections by key, then part; in each, the files in command-line order.
  const std::vector<std::string> order = {
      "id=\"key-1\"",
      "id=\"key-1-part-0\"",
      "data-file=\"ENG.DLG\" data-key=\"1\"",
      "data-file=\"RUS.DLG\" data-key=\"1\"",
      "id=\"key-2\"",
      "id=\"key-2-part-0\"",
      "data-file=\"ENG.DLG\" data-key=\"2\" data-part=\"0\"",
      "not in RUS.DLG",
      "id=\"key-2-part-1\"",
      "data-file=\"ENG.DLG\" data-key=\"2\" data-part=\"1\"",
      "not in RUS.DLG",
      "id=\"key-3\"",
      "not in ENG.DLG",
      "data-file=\"RUS.DLG\" data-key=\"3\"",
  };
  size_t at = page.find("</nav>");
  ASSERT_NE(at, std::string::npos);
  // Each search starts where the last match ended, so this checks order as well as presence, and
  // the two equal entries for RUS.DLG need two separate matches.
  for (const std::string& s : order) {
    size_t next = page.find(s, at);
    ASSERT_NE(next, std::string::npos) << s << " after " << at;
    at = next + s.size();
  }
  // Four views in two files make 8 places: ENG.DLG fills 3 and RUS.DLG 2, which leaves 3 missing.
  EXPECT_EQ(Count(page, "class=\"missing\""), 3u);
  EXPECT_EQ(Count(page, "<figure class=\"drawing\""), 5u);

  // Each drawing carries its own title; the name known from one file labels the key everywhere.
  EXPECT_NE(DrawingOf(page, "RUS.DLG", 1, 0).find("</span> key 1: odin</figcaption>"), std::string::npos);
  // A caption uses the name of its own drawing, which RUS.DLG lacks for key 1; the heading takes
  // the first name found in any file.
  EXPECT_NE(DrawingOf(page, "ENG.DLG", 1, 0).find("</span> key 1 dlgOne: one</figcaption>"), std::string::npos);
  EXPECT_NE(page.find("<h2>key 1 dlgOne</h2>"), std::string::npos);

  // The list of keys links to every key and part, and every link has its anchor.
  const std::string nav = page.substr(page.find("<nav>"), page.find("</nav>") - page.find("<nav>"));
  for (const char* link : {"#key-1\"", "#key-1-part-0\"", "#key-2\"", "#key-2-part-0\"", "#key-2-part-1\"", "#key-3\"",
                           "#key-3-part-0\""})
    EXPECT_NE(nav.find(std::string("href=\"") + link), std::string::npos) << link;
  std::set<std::string> ids;
  for (size_t i = page.find(" id=\""); i != std::string::npos; i = page.find(" id=\"", i + 1)) {
    std::string id = page.substr(i + 5, page.find('"', i + 5) - i - 5);
    EXPECT_TRUE(ids.insert(id).second) << "repeated id " << id;
  }
  for (size_t i = page.find("href=\""); i != std::string::npos; i = page.find("href=\"", i + 1)) {
    std::string target = page.substr(i + 6, page.find('"', i + 6) - i - 6);
    ASSERT_EQ(target[0], '#') << target;
    EXPECT_TRUE(ids.count(target.substr(1))) << target;
  }
}

TEST(DrawingsHtmlTest, OutlinesATextThatDoesNotFitInEveryRowItCovers) {
  Drawing d = Blank(4, 0, "TDialog");
  // The numbers 12 and 10 return in the text as "needs 12 columns, has 10". The position in this
  // list is the index the cells refer to.
  d.screen.overflows.push_back({"subview 2, TButton \"Copy\"", 12, 10, Overflow::Part::kView, {2}, -1});
  d.screen.overflows.push_back({"subview 3, TStaticText", 40, 30, Overflow::Part::kView, {3}, -1});
  for (int y : {3, 4}) {
    Put(d, 5, y, U"Copy fi", Area::kControl);
    for (int x = 5; x < 12; ++x) d.screen.At(x, y).overflow = 0;
  }
  d.screen.At(5, 3).hotkey = true;           // a style change inside the run keeps one outline
  d.screen.At(12, 3).overflow = 1;           // the next overflow right after it starts its own
  d.screen.At(20, 5).overflow = 9;           // an index the screen does not list marks nothing
  const std::string page = DrawingsHtml({{"ENG.DLG", {d}}}, "");
  const std::string drawing = DrawingOf(page, "ENG.DLG", 4, 0);
  ASSERT_FALSE(drawing.empty());

  const std::string mark0 =
      "<span class=\"over\" data-overflow-index=\"0\" data-overflow=\"subview 2, TButton &quot;Copy&quot;: needs 12 "
      "columns, has 10\" title=\"subview 2, TButton &quot;Copy&quot;: needs 12 columns, has 10\">";
  const std::string row3 = RowOf(drawing, 3);
  EXPECT_EQ(Count(row3, mark0), 1u) << row3;
  // The hot cell splits the inner span but not the outline: WriteRow first gathers cells of one
  // overflow, then divides that run by style.
  EXPECT_NE(row3.find(mark0 + "<span class=\"ctl hot\">C</span><span class=\"ctl\">opy fi</span></span>"),
            std::string::npos)
      << row3;
  EXPECT_NE(row3.find("data-overflow-index=\"1\""), std::string::npos);
  EXPECT_EQ(Count(RowOf(drawing, 4), mark0), 1u);
  EXPECT_EQ(RowOf(drawing, 5).find("class=\"over\""), std::string::npos);
  // Two outlines in row 3 and one in row 4. The closing quote in the searched text keeps the class
  // of the list, overflows, out of the count.
  EXPECT_EQ(Count(drawing, "class=\"over\""), 3u);

  EXPECT_NE(drawing.find("<li class=\"overflow\">subview 2, TButton &quot;Copy&quot;: needs 12 columns, has 10</li>\n"
                         "<li class=\"overflow\">subview 3, TStaticText: needs 40 columns, has 30</li>"),
            std::string::npos);

  // A text left out whole has no outline, so its line says so.
  d.screen.overflows.push_back({"TStatusLine item \"~F8~ Delete\"", 10, 9, Overflow::Part::kStatusItem, {0}, 6});
  // The added entry has index 2, which no cell carries, so it alone is listed as left out.
  const std::string left = DrawingOf(DrawingsHtml({{"ENG.DLG", {d}}}, ""), "ENG.DLG", 4, 0);
  EXPECT_NE(left.find("<li class=\"overflow unshown\">TStatusLine item &quot;~F8~ Delete&quot;: needs 10 columns, has "
                      "9<span class=\"why\">"),
            std::string::npos);
  EXPECT_EQ(Count(left, "unshown"), 1u);
  // The legend holds an outline sample without data attributes, so the search includes
  // data-overflow to pass over it.
  EXPECT_EQ(Count(DrawingsHtml({{"ENG.DLG", {Blank(1, 0, "")}}}, ""), "class=\"over\" data-overflow"), 0u);
}

TEST(DrawingsHtmlTest, OneSpanPerRunOfEqualStyle) {
  Drawing d = Blank(1, 0, "");
  Put(d, 0, 1, U"ab", Area::kWindow);
  Put(d, 2, 1, U"cd", Area::kControl);
  d.screen.At(3, 1).selected = true;
  d.screen.At(4, 1).disabled = true;
  d.screen.At(5, 1).isDefault = true;
  Put(d, 6, 1, U"\u2580\u2580\u2593", Area::kShadow);  // a button's half-block shadow sits on the window
  const std::string drawing = DrawingOf(DrawingsHtml({{"F", {d}}}, ""), "F", 1, 0);
  EXPECT_EQ(Count(RowOf(drawing, 0), "<span"), 1u);
  const std::string row1 = RowOf(drawing, 1);
  EXPECT_EQ(row1.rfind("<span class=\"win\">ab</span><span class=\"ctl\">c</span><span class=\"ctl sel\">d</span>"
                       "<span class=\"desk off\"> </span>",
                       0),
            0u)
      << row1;
  // U+2593 is no half block, so it lacks the half class and starts a new span though its area is
  // the same.
  EXPECT_NE(row1.find("<span class=\"desk def\"> </span><span class=\"shadow half\">\u2580\u2580</span>"
                      "<span class=\"shadow\">\u2593</span><span class=\"desk\">"),
            std::string::npos)
      << row1;
  EXPECT_EQ(TextOf(RowOf(drawing, 0)).size(), 80u);
}

TEST(DrawingsHtmlTest, AWideCharacterTakesTwoColumnsInOneBox) {
  Drawing d = Blank(1, 0, "");
  // The initializer list keeps the embedded 0, at which a plain string literal would end.
  Put(d, 10, 0, {U'\u4E2D', 0, U'x'});
  d.screen.At(11, 0).selected = true;  // the second column's own style does not split the pair
  Put(d, 78, 1, {U'\u4E2D', 0});       // at the right edge
  Put(d, 0, 2, {0, U'y'});             // a second column without its first
  const std::string drawing = DrawingOf(DrawingsHtml({{"F", {d}}}, ""), "F", 1, 0);
  EXPECT_NE(RowOf(drawing, 0).find("<span class=\"win\"><span class=\"wide\">\u4E2D</span>x</span>"),
            std::string::npos)
      << RowOf(drawing, 0);
  const std::string edge = "<span class=\"win\"><span class=\"wide\">\u4E2D</span></span>";
  EXPECT_EQ(RowOf(drawing, 1).substr(RowOf(drawing, 1).size() - edge.size()), edge);
  // A 0 glyph does not begin a wide pair, so column 0 becomes a blank of width one and y stays in
  // column 1.
  EXPECT_EQ(RowOf(drawing, 2).rfind("<span class=\"win\"> y</span>", 0), 0u) << RowOf(drawing, 2);
  // The style sheet is written even when there are no views, so an empty page is enough.
  EXPECT_NE(DrawingsHtml({}, "").find(".wide{display:inline-block;width:2ch"), std::string::npos);
}

TEST(DrawingsHtmlTest, TheScreenFontStackComesFirstWithTheFontThatHasBoxDrawingAndCyrillic) {
  const std::string page = DrawingsHtml({}, "");
  EXPECT_NE(page.find(".screen{display:inline-block;font-family:\"DejaVu Sans Mono\","), std::string::npos);
  EXPECT_NE(page.find("No views to show."), std::string::npos);
}

TEST(DrawingsHtmlTest, ThePageNeedsNoScriptAndNoOtherFile) {
  Drawing d = Blank(5, 0, "<script src=\"http://example.org/x.js\">");  // texts stay words, never markup
  Put(d, 0, 0, U"<img src=x>");
  const std::string page = DrawingsHtml({{"ENG.DLG", {d}}, {"RUS.DLG", {}}}, "");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  // Text has its angle brackets escaped, so an opening one found here starts a tag; if the title
  // or the cells got through raw, their script or img tag would turn up in this scan.
  for (size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    const std::string tag = page.substr(at, page.find('>', at) - at + 1);
    for (const char* element : {"<script", "<link", "<img", "<iframe", "<object", "<embed"})
      EXPECT_NE(tag.rfind(element, 0), 0u) << tag;
    EXPECT_EQ(tag.find(" src="), std::string::npos) << tag;
    const size_t href = tag.find(" href=\"");
    if (href != std::string::npos) {
      // 7 is the length of the searched text, so this is the first character of the target, and #
      // keeps the link inside the page.
      EXPECT_EQ(tag[href + 7], '#') << tag;
    }
  }
  // A style sheet can load files too, through url( or @import.
  const std::string style = page.substr(page.find("<style>"), page.find("</style>") - page.find("<style>"));
  EXPECT_EQ(style.find("url("), std::string::npos);
  EXPECT_EQ(style.find("@import"), std::string::npos);
}

}  // namespace
