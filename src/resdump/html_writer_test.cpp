/*
 * Tests the page by building drawings cell by cell, running DrawingsHtml on them and searching the
 * returned string. Blank and Put make the input; DrawingOf cuts one figure out of the page, RowOf
 * one row out of that figure, and TextOf reduces markup to the characters a reader sees. These
 * helpers match the writer's markup literally, with its attribute order and unquoted class names,
 * so a change to the markup in html_writer.cpp has to be followed here. The first test covers Utf8
 * alone, which the writer uses for the text of the cells.
 */
#include "resdump/html_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "views/screen.h"

namespace {

using namespace inspect;
using namespace drawing;

// The codes sit on both sides of each change of length: 0x7F is the last of one byte and 0x80 the
// first of two, and likewise at 0x7FF/0x800 and 0xFFFF/0x10000. As an example, 0x2500 splits into
// the bits 0010, 010100 and 000000, which gives E2 94 80. Surrogates and values past 0x10FFFF must
// come out as U+FFFD, the bytes EF BF BD.
TEST(Utf8Test, EncodesEveryLengthAndReplacesWhatHasNoEncoding) {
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
  // The cast makes a failure print the code as a hexadecimal number; C++20 streams refuse a
  // char32_t.
  for (const Case& c : cases) EXPECT_EQ(Utf8(c.c), c.bytes) << std::hex << static_cast<uint32_t>(c.c);
  // Kept out of the table because a std::string made from the literal "\0" is empty, while the
  // result must hold one zero byte.
  EXPECT_EQ(Utf8(0), std::string(1, '\0'));
}

Drawing Blank(int key, int part, const std::string& title) {
  Drawing d;
  d.key = key;
  d.part = part;
  d.title = title;
  // Sets the area but no glyph, so the cells show as spaces and are not the desktop's fill
  // character. Rows left alone therefore come out as one run of 80 spaces, never as a run the
  // style sheet draws.
  for (int y = 0; y < Screen::kRows; ++y)
    for (int x = 0; x < Screen::kColumns; ++x) d.screen.At(x, y).area = Area::kDesktop;
  return d;
}

// Writes one cell per code, with no wrap at the row's end, so the caller keeps x plus the length
// within 80. Hotkey, selection and overflow marks of the cells stay as they were. A code of 0
// stands for the second column of a wide character; such a text has to be given as a braced list,
// since a string literal would end at the 0.
void Put(Drawing& d, int x, int y, const std::u32string& text, Area area = Area::kWindow) {
  for (char32_t c : text) {
    Cell& cell = d.screen.At(x++, y);
    cell.glyph = c;
    cell.area = area;
  }
}

// Counts matches that do not overlap. The text looked for must not be empty, or the search would
// stay at one position for good.
size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

/// The markup of the drawing of file, key and part.
std::string DrawingOf(const std::string& page, const std::string& file, int key, int part) {
  // The file name is compared as the page holds it, so a caller passes it already escaped. The
  // closing quote and bracket keep part 1 from matching part 10.
  const std::string data =
      " data-file=\"" + file + "\" data-key=\"" + std::to_string(key) + "\" data-part=\"" + std::to_string(part) +
      "\">";
  size_t at = page.find(data);
  // An empty result would let a later check that something is absent pass for the wrong reason, so
  // some tests assert first that the drawing was found.
  if (at == std::string::npos) return "";
  // The attributes lie in the middle of the figure's tag, after its id, so the search steps back
  // to where the tag begins.
  at = page.rfind("<figure class=\"drawing\"", at);
  return page.substr(at, page.find("</figure>", at) - at);
}

/// The markup of row y of a drawing.
std::string RowOf(const std::string& drawing, int y) {
  const std::string open = "<div class=r>";
  size_t at = 0;
  // The writer puts out the rows from the top, one element each, so row y is opening number y + 1:
  // for y = 2 the loop runs three times. Afterwards the position is just past the opening tag.
  for (int i = 0; i <= y; ++i) {
    at = drawing.find(open, at);
    if (at == std::string::npos) return "";
    at += open.size();
  }
  // No row holds a nested div, so the first closing one ends the row.
  return drawing.substr(at, drawing.find("</div>", at) - at);
}

/// What a piece of markup shows as text: tags left out, entities decoded,
/// and the desktop's fill that the style sheet draws for <i class=dN> put in.
std::string TextOf(const std::string& html) {
  std::string out;
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<') {
      // The writer escapes the bracket inside attribute values, so the first one found ends the
      // tag, even when the tag carries an overflow's text.
      const size_t end = html.find('>', i);
      const std::string tag = html.substr(i, end - i + 1);
      // The prefix is 10 characters long, so index 10 is the first digit of the length: for class
      // d72 stoi reads 72 and stops at the bracket. The digit test keeps out other class names
      // that begin with d, such as desk.
      if (tag.rfind("<i class=d", 0) == 0 && tag.size() > 11 && std::isdigit(static_cast<unsigned char>(tag[10])))
        for (int n = std::stoi(tag.substr(10)); n > 0; --n) out += "\u2591";
      i = end;
    } else if (html[i] == '&') {
      size_t end = html.find(';', i);
      std::string name = html.substr(i + 1, end - i - 1);
      // Knows the five entities the writer makes. Another one turns into a question mark, so it
      // shows up as a mismatch.
      out += name == "lt"     ? "<"
             : name == "gt"   ? ">"
             : name == "amp"  ? "&"
             : name == "quot" ? "\""
             : name == "#39"  ? "'"
                              : "?";
      i = end;
    } else {
      // Copies single bytes, which keeps the UTF-8 sequences whole.
      out += html[i];
    }
  }
  return out;
}

TEST(DrawingsHtmlTest, EscapesEveryText) {
  Drawing d = Blank(7, 0, "TDialog \"<b>&copy\"");
  d.keyName = "dlg<Name>";
  d.current = "subview 1, TButton \"<OK>\"";
  // Five characters, one for each entity of the writer's Escape, in cells 0 to 4; the two control
  // characters follow in cells 5 and 6.
  Put(d, 0, 0, U"<&\">'");
  d.screen.At(5, 0).glyph = 0x01;  // a control character has no place in HTML text
  // 0x9B lies in the second range of control characters, 0x7F to 0x9F, which the writer replaces
  // just like those below 0x20.
  d.screen.At(6, 0).glyph = 0x9B;
  const std::string page = DrawingsHtml({{"a&b<c>\".DLG", {d}}}, "made by <resdump> & co");

  // The pieces are chosen so that the page's own markup does not contain them: it has no b or c
  // element, for instance.
  for (const char* raw : {"<b>", "&copy", "<Name>", "<OK>", "<c>", "<resdump>", "& co"})
    EXPECT_EQ(page.find(raw), std::string::npos) << raw;
  for (const char* escaped : {"TDialog &quot;&lt;b&gt;&amp;copy&quot;", "dlg&lt;Name&gt;", "&lt;OK&gt;",
                              "a&amp;b&lt;c&gt;&quot;.DLG", "made by &lt;resdump&gt; &amp; co"})
    EXPECT_NE(page.find(escaped), std::string::npos) << escaped;

  const std::string drawing = DrawingOf(page, "a&amp;b&lt;c&gt;&quot;.DLG", 7, 0);
  ASSERT_FALSE(drawing.empty());
  // The length is in bytes: five ASCII characters, two replacement characters of three bytes each
  // and one space make 5 + 6 + 1 = 12.
  EXPECT_EQ(TextOf(RowOf(drawing, 0)).substr(0, 12), "<&\">'\uFFFD\uFFFD ");
}

TEST(DrawingsHtmlTest, NamesTheStringKeysUnderTheDrawingThatHasThem) {
  Drawing with = Blank(1, 0, "with"), without = Blank(2, 0, "without");
  // One key needs escaping and one does not, which shows that the keys are escaped but the
  // separator between them is left as it is.
  with.stringKeys = {"dl<A>", "dlB"};
  const std::string page = DrawingsHtml({{"ENG.DLG", {with, without}}}, "");
  EXPECT_NE(DrawingOf(page, "ENG.DLG", 1, 0).find("<p class=\"string-keys\">string keys: dl&lt;A&gt;, dlB</p>"),
            std::string::npos);
  EXPECT_EQ(DrawingOf(page, "ENG.DLG", 2, 0).find("string-keys"), std::string::npos);
}

// Key 1 is in both files, key 2 has two parts in the first file alone, and key 3 is in the second
// file alone, so both kinds of gap occur.
TEST(DrawingsHtmlTest, ShowsEachViewOfEveryFileSideBySide) {
  FileDrawings eng{"ENG.DLG", {Blank(1, 0, "one"), Blank(2, 0, "two, first"), Blank(2, 1, "two, second")}};
  eng.drawings[0].keyName = "dlgOne";
  FileDrawings rus{"RUS.DLG", {Blank(1, 0, "odin"), Blank(3, 0, "tri")}};
  const std::string page = DrawingsHtml({eng, rus}, "");

  // Sections by key, then part; in each, the files in command-line order.
  // A key is found by its name where a file knows it, else by its number.
  const std::vector<std::string> order = {
      "id=\"dlgOne\"",
      "id=\"dlgOne-part-0\"",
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
  // Starts after the index, because its table also says "not in" for the gaps and would satisfy
  // the search too early.
  size_t at = page.find("</nav>");
  ASSERT_NE(at, std::string::npos);
  for (const std::string& s : order) {
    size_t next = page.find(s, at);
    ASSERT_NE(next, std::string::npos) << s << " after " << at;
    // Going on past each match makes the list a check of order, and lets the repeated "not in
    // RUS.DLG" stand for two separate notes.
    at = next + s.size();
  }
  // Three gaps: parts 0 and 1 of key 2 in RUS.DLG and key 3 in ENG.DLG. The closing quote leaves
  // out the index's missing-title cells. The figures are 3 + 2 = 5.
  EXPECT_EQ(Count(page, "class=\"missing\""), 3u);
  EXPECT_EQ(Count(page, "<figure class=\"drawing\""), 5u);

  // Each drawing carries its own title; the name known from one file labels the key everywhere.
  EXPECT_NE(DrawingOf(page, "RUS.DLG", 1, 0).find("</span> key 1: odin</figcaption>"), std::string::npos);
  EXPECT_NE(DrawingOf(page, "ENG.DLG", 1, 0).find("</span> key 1 dlgOne: one</figcaption>"), std::string::npos);
  EXPECT_NE(page.find("<h2>key 1 dlgOne</h2>"), std::string::npos);

  // The index links to every key and part, with each file's title of it in
  // the file's column; and every link has its anchor.
  const std::string nav = page.substr(page.find("<nav>"), page.find("</nav>") - page.find("<nav>"));
  for (const char* link : {"#dlgOne\"", "#key-2\"", "#key-3\""})
    EXPECT_NE(nav.find(std::string("href=\"") + link), std::string::npos) << link;
  EXPECT_NE(nav.find("<tr><th>key</th><th>ENG.DLG</th><th>RUS.DLG</th></tr>"), std::string::npos) << nav;
  for (const char* row : {
           "<td><a href=\"#dlgOne\">key 1 dlgOne</a></td><td><a href=\"#dlgOne-part-0\">one</a></td>"
           "<td><a href=\"#dlgOne-part-0\">odin</a></td></tr>",
           "<td><a href=\"#key-2-part-0\">two, first</a></td><td class=\"missing-title\">not in RUS.DLG</td></tr>",
           "<tr><td></td><td><a href=\"#key-2-part-1\">two, second</a></td><td class=\"missing-title\">not in "
           "RUS.DLG</td></tr>",
           "<td class=\"missing-title\">not in ENG.DLG</td><td><a href=\"#key-3-part-0\">tri</a></td></tr>"})
    EXPECT_NE(nav.find(row), std::string::npos) << row << "\n" << nav;
  std::set<std::string> ids;
  // The leading space and the opening quote make the prefix 5 characters long, which is where the
  // id begins. A repeated id would make a link ambiguous.
  for (size_t i = page.find(" id=\""); i != std::string::npos; i = page.find(" id=\"", i + 1)) {
    std::string id = page.substr(i + 5, page.find('"', i + 5) - i - 5);
    EXPECT_TRUE(ids.insert(id).second) << "repeated id " << id;
  }
  // The ids were all gathered first, so links that point forward in the page are resolved too.
  for (size_t i = page.find("href=\""); i != std::string::npos; i = page.find("href=\"", i + 1)) {
    std::string target = page.substr(i + 6, page.find('"', i + 6) - i - 6);
    ASSERT_EQ(target[0], '#') << target;
    EXPECT_TRUE(ids.count(target.substr(1))) << target;
  }
}

TEST(DrawingsHtmlTest, AKeyIsFoundByItsNameWhenOneIsKnown) {
  Drawing named = Blank(1, 0, "a"), bare = Blank(2, 0, "b"), first = Blank(3, 0, "c"), second = Blank(3, 0, "c");
  named.keyName = "dlgFileCopy";
  second.keyName = "dlgMkDir";  // known to the second file only
  Drawing clash = Blank(4, 0, "d");
  // Names are handed out in ascending key order, so key 1 gets the name and key 4 falls back to
  // its number.
  clash.keyName = "dlgFileCopy";  // the same name again keeps its number, so every id stays one element's
  const std::string page = DrawingsHtml({{"ENG.DLG", {named, bare, first, clash}}, {"RUS.DLG", {second}}}, "");
  // The space before and the quote after match whole ids, so dlgFileCopy is not counted again
  // inside dlgFileCopy-part-0.
  for (const char* id : {"dlgFileCopy", "dlgFileCopy-part-0", "dlgFileCopy-part-0-file-1", "key-2",
                         "key-2-part-0-file-1", "dlgMkDir", "dlgMkDir-part-0-file-1", "dlgMkDir-part-0-file-2", "key-4",
                         "key-4-part-0"})
    EXPECT_EQ(Count(page, std::string(" id=\"") + id + "\""), 1u) << id;
  EXPECT_NE(page.find("<a href=\"#dlgFileCopy\">key 1 dlgFileCopy</a>"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"#dlgMkDir\">key 3 dlgMkDir</a>"), std::string::npos);
  EXPECT_NE(page.find("<div class=\"key\" id=\"dlgMkDir\" data-key=\"3\">"), std::string::npos);
}

TEST(DrawingsHtmlTest, TheSummaryListsEveryOverflowOnceWithALinkToItsDrawing) {
  // A bar item shows in every picture of its menu: one text, listed once for each file.
  Drawing bar = Blank(41, 0, "TMenuBar"), sub = Blank(41, 1, "TMenuBar, submenu");
  bar.keyName = sub.keyName = "mnMain";
  // After the label come the columns needed, 12, and the columns there are, 8, then the kind of
  // part, the path and the item's index. The summary tells texts apart by file, key, kind, path
  // and index, not by their wording.
  const Overflow item{"TMenuBar item \"~L~eft\"", 12, 8, Overflow::Part::kMenuItem, {}, 0};
  bar.screen.overflows = {item};
  // The shared item has the same identity in both pictures, so its second showing is dropped. The
  // submenu's own item also has index 0, but its path {0} keeps it apart.
  sub.screen.overflows = {item, {"submenu item \"~B~rief\"", 9, 5, Overflow::Part::kMenuItem, {0}, 0}};
  Drawing dialog = Blank(1, 0, "TDialog");
  dialog.screen.overflows.push_back({"subview 2, TButton \"OK\"", 18, 7, Overflow::Part::kView, {2}, -1});
  const std::string page =
      DrawingsHtml({{"ENG.DLG", {dialog, bar, sub}}, {"RUS.DLG", {Blank(1, 0, "TDialog"), bar}}}, "");
  const size_t at = page.find("<section class=\"summary\" id=\"overflow-summary\">");
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(at, page.find("<nav>"));
  const std::string summary = page.substr(at, page.find("</section>", at) - at);
  // The rows go by key, then part, then file. The shared item links to part 0, since that part is
  // visited first; for the second file it is listed anew.
  EXPECT_NE(summary.find(
                "<ul>\n"
                "<li><a href=\"#key-1-part-0-file-1\">ENG.DLG key 1</a>: subview 2, TButton &quot;OK&quot;: needs 18 "
                "columns, has 7</li>\n"
                "<li><a href=\"#mnMain-part-0-file-1\">ENG.DLG key 41 mnMain</a>: TMenuBar item &quot;~L~eft&quot;: "
                "needs 12 columns, has 8</li>\n"
                "<li><a href=\"#mnMain-part-0-file-2\">RUS.DLG key 41 mnMain</a>: TMenuBar item &quot;~L~eft&quot;: "
                "needs 12 columns, has 8</li>\n"
                "<li><a href=\"#mnMain-part-1-file-1\">ENG.DLG key 41 mnMain</a>: submenu item &quot;~B~rief&quot;: "
                "needs 9 columns, has 5</li>\n"
                "</ul>\n"),
            std::string::npos)
      << summary;
  // Each link leads to the drawing of its file.
  for (const char* target : {"id=\"key-1-part-0-file-1\" data-file=\"ENG.DLG\" data-key=\"1\" data-part=\"0\"",
                             "id=\"mnMain-part-0-file-2\" data-file=\"RUS.DLG\" data-key=\"41\" data-part=\"0\"",
                             "id=\"mnMain-part-1-file-1\" data-file=\"ENG.DLG\" data-key=\"41\" data-part=\"1\""})
    EXPECT_EQ(Count(page, std::string("<figure class=\"drawing\" ") + target + ">"), 1u) << target;

  const std::string none = DrawingsHtml({{"ENG.DLG", {Blank(1, 0, "")}}}, "");
  EXPECT_NE(none.find("<h2>Texts that do not fit</h2>\n<p class=\"fits\">Every text fits.</p>\n</section>"),
            std::string::npos);
}

TEST(DrawingsHtmlTest, OutlinesATextThatDoesNotFitInEveryRowItCovers) {
  Drawing d = Blank(4, 0, "TDialog");
  d.screen.overflows.push_back({"subview 2, TButton \"Copy\"", 12, 10, Overflow::Part::kView, {2}, -1});
  d.screen.overflows.push_back({"subview 3, TStaticText", 40, 30, Overflow::Part::kView, {3}, -1});
  for (int y : {3, 4}) {
    // The seven characters fill columns 5 to 11, the same cells the loop below marks with overflow
    // 0.
    Put(d, 5, y, U"Copy fi", Area::kControl);
    for (int x = 5; x < 12; ++x) d.screen.At(x, y).overflow = 0;
  }
  d.screen.At(5, 3).hotkey = true;           // a style change inside the run keeps one outline
  d.screen.At(12, 3).overflow = 1;           // the next overflow right after it starts its own
  d.screen.At(20, 5).overflow = 9;           // an index the screen does not list marks nothing
  const std::string page = DrawingsHtml({{"ENG.DLG", {d}}}, "");
  const std::string drawing = DrawingOf(page, "ENG.DLG", 4, 0);
  ASSERT_FALSE(drawing.empty());

  // The text stands in the tag twice, once as data and once as the tooltip, and its quotes are
  // escaped in both places.
  const std::string mark0 =
      "<span class=\"over\" data-overflow-index=\"0\" data-overflow=\"subview 2, TButton &quot;Copy&quot;: needs 12 "
      "columns, has 10\" title=\"subview 2, TButton &quot;Copy&quot;: needs 12 columns, has 10\">";
  const std::string row3 = RowOf(drawing, 3);
  EXPECT_EQ(Count(row3, mark0), 1u) << row3;
  EXPECT_NE(row3.find(mark0 + "<i class=c><u>C</u>opy fi</i></span>"), std::string::npos) << row3;
  EXPECT_NE(row3.find("data-overflow-index=\"1\""), std::string::npos);
  EXPECT_EQ(Count(RowOf(drawing, 4), mark0), 1u);
  EXPECT_EQ(RowOf(drawing, 5).find("class=\"over\""), std::string::npos);
  // Overflow 0 in rows 3 and 4 and overflow 1 in row 3 make three outlines; the unlisted index 9
  // adds none.
  EXPECT_EQ(Count(drawing, "class=\"over\""), 3u);

  EXPECT_NE(drawing.find("<li class=\"overflow\">subview 2, TButton &quot;Copy&quot;: needs 12 columns, has 10</li>\n"
                         "<li class=\"overflow\">subview 3, TStaticText: needs 40 columns, has 30</li>"),
            std::string::npos);

  // A text left out whole has no outline, so its line says so.
  d.screen.overflows.push_back({"TStatusLine item \"~F8~ Delete\"", 10, 9, Overflow::Part::kStatusItem, {0}, 6});
  const std::string left = DrawingOf(DrawingsHtml({{"ENG.DLG", {d}}}, ""), "ENG.DLG", 4, 0);
  EXPECT_NE(left.find("<li class=\"overflow unshown\">TStatusLine item &quot;~F8~ Delete&quot;: needs 10 columns, has "
                      "9<span class=\"why\">"),
            std::string::npos);
  EXPECT_EQ(Count(left, "unshown"), 1u);
  // Looks for the data attribute as well, because the legend on the page has a sample outline of
  // the same class without it.
  EXPECT_EQ(Count(DrawingsHtml({{"ENG.DLG", {Blank(1, 0, "")}}}, ""), "class=\"over\" data-overflow"), 0u);
}

TEST(DrawingsHtmlTest, OneElementPerRunOfEqualLook) {
  Drawing d = Blank(1, 0, "");
  Put(d, 0, 1, U"ab", Area::kWindow);
  Put(d, 2, 1, U"cd", Area::kControl);
  d.screen.At(3, 1).selected = true;
  // Cells 4 and 5 are still desktop. The plain desktop has no class, so the writer names it desk
  // once a state is added, which gives "desk off" and "desk def".
  d.screen.At(4, 1).disabled = true;
  d.screen.At(5, 1).isDefault = true;
  Put(d, 6, 1, U"\u2580\u2580\u2593", Area::kShadow);  // a button's half-block shadow sits on the window
  Put(d, 0, 2, U"OK Cancel", Area::kControl);
  d.screen.At(0, 2).hotkey = true;  // a hotkey is marked inside its run, not a run of its own
  d.screen.At(3, 2).hotkey = true;
  d.screen.At(4, 2).hotkey = true;
  const std::string drawing = DrawingOf(DrawingsHtml({{"F", {d}}}, ""), "F", 1, 0);
  EXPECT_EQ(RowOf(drawing, 0), "<i>" + std::string(80, ' ') + "</i>");
  const std::string row1 = RowOf(drawing, 1);
  // Searching backwards from position 0 can match nowhere but at the start, so a result of 0 means
  // the row begins with this text.
  EXPECT_EQ(row1.rfind("<i class=w>ab</i><i class=c>c</i><i class=\"c sel\">d</i><i class=\"desk off\"> </i>"
                       "<i class=\"desk def\"> </i><i class=h>\u2580\u2580</i><i class=z>\u2593</i><i>     ",
                       0),
            0u)
      << row1;
  // The neighbouring hotkeys C and a share one underlined element.
  EXPECT_EQ(RowOf(drawing, 2).rfind("<i class=c><u>O</u>K <u>Ca</u>ncel</i><i>  ", 0), 0u) << RowOf(drawing, 2);
  for (int y = 0; y < 3; ++y) {
    const std::string text = TextOf(RowOf(drawing, y));
    // Counts the bytes that do not continue a UTF-8 sequence, so a block character of three bytes
    // counts once and the total is 80 columns.
    EXPECT_EQ(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }), 80) << y;
  }
}

TEST(DrawingsHtmlTest, TheStyleSheetDrawsLongRunsOfTheDesktopsFill) {
  const std::string fill = "\u2591";
  auto fills = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += fill;
    return s;
  };
  Drawing d = Blank(1, 0, "");
  for (int y = 1; y < 4; ++y) Put(d, 0, y, std::u32string(80, U'\u2591'), Area::kDesktop);
  // Row 2 adds up as 5 + 3 + 72 = 80.
  Put(d, 5, 2, U"[x]", Area::kControl);   // a run of 5 before it stays characters, 72 after it is drawn
  Put(d, 6, 3, U"\u2593", Area::kShadow);  // 6 before it is the shortest drawn run
  // Row 3 is then 6 fill cells, the shadow, 71 fill cells in columns 7 to 77, the hotkey at 78 and
  // one last fill cell: 6 + 1 + 71 + 1 + 1 = 80.
  d.screen.At(78, 3).hotkey = true;        // a marked cell is no plain fill
  const std::string page = DrawingsHtml({{"F", {d}}}, "");
  const std::string drawing = DrawingOf(page, "F", 1, 0);
  EXPECT_EQ(RowOf(drawing, 1), "<i class=d80></i>");
  EXPECT_EQ(RowOf(drawing, 2), "<i>" + fills(5) + "</i><i class=c>[x]</i><i class=d72></i>");
  // The last fill cell is too short a run to be drawn, and a hotkey does not end a run, so both
  // share one element as characters.
  EXPECT_EQ(RowOf(drawing, 3), "<i class=d6></i><i class=z>\u2593</i><i class=d71></i><i><u>" + fill + "</u>" + fill +
                                   "</i>");
  // One rule for each length the rows use, and none for another.
  const std::string style = page.substr(page.find("<style>"), page.find("</style>") - page.find("<style>"));
  for (int n : {6, 71, 72, 80})
    EXPECT_EQ(Count(style, "\n.d" + std::to_string(n) + "::before{content:\"" + fills(n) + "\"}\n"), 1u) << n;
  // The fixed part of the style sheet has no such rule, so the count is that of the lengths 6, 71,
  // 72 and 80.
  EXPECT_EQ(Count(style, "::before{content:"), 4u);
  // What the rows show is every cell still.
  EXPECT_EQ(TextOf(RowOf(drawing, 1)), fills(80));
  EXPECT_EQ(TextOf(RowOf(drawing, 2)), fills(5) + "[x]" + fills(72));
  // The 73 are the 71 drawn cells, the hotkey and the last cell.
  EXPECT_EQ(TextOf(RowOf(drawing, 3)), fills(6) + "\u2593" + fills(73));
}

TEST(DrawingsHtmlTest, AWideCharacterTakesTwoColumnsInOneBox) {
  Drawing d = Blank(1, 0, "");
  Put(d, 10, 0, {U'\u4E2D', 0, U'x'});
  d.screen.At(11, 0).selected = true;  // the second column's own style does not split the pair
  // Columns 78 and 79 are the last two, so this is the furthest right a pair can stand.
  Put(d, 78, 1, {U'\u4E2D', 0});       // at the right edge
  Put(d, 0, 2, {0, U'y'});             // a second column without its first
  const std::string drawing = DrawingOf(DrawingsHtml({{"F", {d}}}, ""), "F", 1, 0);
  // The run takes its class from the first column, so the selection set on the second one shows
  // nowhere.
  EXPECT_NE(RowOf(drawing, 0).find("<i class=w><i class=wide>\u4E2D</i>x</i>"), std::string::npos)
      << RowOf(drawing, 0);
  const std::string edge = "<i class=w><i class=wide>\u4E2D</i></i>";
  EXPECT_EQ(RowOf(drawing, 1).substr(RowOf(drawing, 1).size() - edge.size()), edge);
  EXPECT_EQ(RowOf(drawing, 2).rfind("<i class=w> y</i>", 0), 0u) << RowOf(drawing, 2);
  // The style sheet is written even for a page without files, so an empty list is enough to see
  // the rule.
  EXPECT_NE(DrawingsHtml({}, "").find(".wide{display:inline-block;width:2ch"), std::string::npos);
}

TEST(DrawingsHtmlTest, TheScreenFontStackComesFirstWithTheFontThatHasBoxDrawingAndCyrillic) {
  const std::string page = DrawingsHtml({}, "");
  EXPECT_NE(page.find(".screen{display:inline-block;font-family:\"DejaVu Sans Mono\","), std::string::npos);
  EXPECT_NE(page.find("No views to show."), std::string::npos);
}

TEST(DrawingsHtmlTest, ThePageNeedsNoScriptAndNoOtherFile) {
  // The title and the cells below hold text shaped like elements that would load something, which
  // gives the scan of tags something to catch if escaping were lost.
  Drawing d = Blank(5, 0, "<script src=\"http://example.org/x.js\">");  // texts stay words, never markup
  Put(d, 0, 0, U"<img src=x>");
  const std::string page = DrawingsHtml({{"ENG.DLG", {d}}, {"RUS.DLG", {}}}, "");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  // Escaped texts hold no opening bracket, so each one found starts a tag of the page itself.
  for (size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    const std::string tag = page.substr(at, page.find('>', at) - at + 1);
    for (const char* element : {"<script", "<link", "<img", "<iframe", "<object", "<embed"})
      EXPECT_NE(tag.rfind(element, 0), 0u) << tag;
    EXPECT_EQ(tag.find(" src="), std::string::npos) << tag;
    const size_t href = tag.find(" href=\"");
    if (href != std::string::npos) {
      // The searched prefix is 7 characters long, so this is the first character of the target; a
      // hash keeps the link within the page.
      EXPECT_EQ(tag[href + 7], '#') << tag;
    }
  }
  const std::string style = page.substr(page.find("<style>"), page.find("</style>") - page.find("<style>"));
  // These are the two ways in which a style sheet would bring in another file.
  EXPECT_EQ(style.find("url("), std::string::npos);
  EXPECT_EQ(style.find("@import"), std::string::npos);
}

}  // namespace
