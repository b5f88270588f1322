#include "dialogs/token_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads every argument of a line from a start offset.
std::vector<std::string> Tokens(const std::string& line, size_t start) {
  ShortString l(line);
  std::vector<std::string> out;
  size_t pos = start;
  while (pos < l.size()) out.push_back(ReadToken(l, pos).str());
  return out;
}

TEST(ReadTokenTest, ArgumentRules) {
  struct Case {
    std::string line;
    std::vector<std::string> tokens;
  } cases[] = {
      {"'A,B',x", {"A,B", "x"}},
      {"A,B", {"A", "B"}},
      {"'It''s'", {"It's"}},
      {"#65#66", {"AB"}},
      {"^C,^[", {"\x03", "\x1B"}},
      {"'Line'#13'Next'", {"Line\rNext"}},
      {"cmOK  ,1", {"cmOK  ", "1"}},
      {"  $1F, -5", {"$1F", "-5"}},
      {"a,,b", {"a", "", "b"}},
      {"#300", {","}},               // codes are taken modulo 256
      {"#A1", {std::string(1, '\0')}},  // the first character after # is always taken
      {"abc^M", {"abc^M"}},          // inside bare text ^ is plain
      {"'abc' ,x", {"abc ", "x"}},
      {"\tx,y", {"\tx", "y"}},        // tabs are not skipped
      // A quoted run is one piece only up to a comma or the line's end.
      {"  'x y','z'", {"x y", "z"}},
      {"'',x", {"", "x"}},
      {"'a''',b", {"a'", "b"}},
      {"'ab'c,d", {"abc", "d"}},
      {"'open", {"open"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Tokens(c.line, 0), c.tokens);
  }
}

TEST(ReadTokenTest, ControlMarksAtTheEndReadNothingBeyondTheLine) {
  for (std::string line : {"x,^", "x,#", "'ab'^", "#"}) {
    SCOPED_TRACE(line);
    ShortString l(line);
    size_t pos = 0;
    while (pos < l.size()) ReadToken(l, pos);
    EXPECT_GE(pos, l.size());
  }
  ShortString l("^");
  size_t pos = 0;
  EXPECT_EQ(ReadToken(l, pos), ShortString());
}

TEST(ReadTokenTest, PositionStartsAtTheKeywordsLastCharacter) {
  ShortString line("BUTTON 1,2,'~O~K',cmOK");
  size_t pos = 6;  // the keyword's trailing blank
  EXPECT_EQ(ReadToken(line, pos), ShortString("1"));
  EXPECT_EQ(ReadToken(line, pos), ShortString("2"));
  EXPECT_EQ(ReadToken(line, pos), ShortString("~O~K"));
  EXPECT_EQ(ReadToken(line, pos), ShortString("cmOK"));
  EXPECT_EQ(pos, line.size() + 1);
  ShortString label("LABEL 2,3,'~N~ame'");
  pos = 10;  // the quote
  EXPECT_EQ(ReadToken(label, pos), ShortString("~N~ame"));
  EXPECT_EQ(pos, label.size() + 1);
}

TEST(ScanArgumentTest, Shapes) {
  using enum ArgShape;
  struct Case {
    std::string line;
    size_t start;
    ArgShape shape;
    std::string text;  // kNumber and kRun
    uint32_t number;   // kNumber
    size_t next;       // kNumber and kRun
  } cases[] = {
      {"12,3", 0, kNumber, "12", 12, 3},
      {"  7", 0, kNumber, "7", 7, 4},                   // the line's end
      {"123456789,", 0, kNumber, "123456789", 123456789, 10},
      {"1234567890,", 0, kRun, "1234567890", 0, 11},    // ten digits: text
      {"12 ,x", 0, kRun, "12 ", 0, 4},                  // a blank before the comma
      {"$1F,x", 0, kRun, "$1F", 0, 4},
      {"-5", 0, kRun, "-5", 0, 3},
      {"+5,", 0, kRun, "+5", 0, 3},
      {"cmOK,1", 0, kName, "cmOK", 0, 5},
      {"x, cmOK", 2, kName, "cmOK", 0, 8},
      {"_a9", 0, kName, "_a9", 0, 4},
      {"9a,", 0, kRun, "9a", 0, 3},                      // a digit first: no name
      {"cm-OK,", 0, kRun, "cm-OK", 0, 6},
      {"cmOK  ,1", 0, kRun, "cmOK  ", 0, 7},
      {"a^b#c,d", 0, kRun, "a^b#c", 0, 6},              // ^ and # inside bare text are plain
      {"\tx,y", 0, kRun, "\tx", 0, 3},                 // a tab is no blank
      {"'A,B',x", 0, kRun, "A,B", 0, 6},                // a quoted run whole
      {"  'x y'", 0, kRun, "x y", 0, 8},
      {"'',x", 0, kRun, "", 0, 3},
      {",x", 0, kRun, "", 0, 1},                        // an empty argument
      {"a,,b", 2, kRun, "", 0, 3},
      {"", 0, kRun, "", 0, 1},                          // the end of the line
      {"ab", 5, kRun, "", 0, 6},                        // past the end
      {"'It''s'", 0, kPieces, "", 0, 0},                // doubled quotes
      {"'ab'c,d", 0, kPieces, "", 0, 0},
      {"'open", 0, kPieces, "", 0, 0},
      {"ab'c',d", 0, kPieces, "", 0, 0},
      {"^C,x", 0, kPieces, "", 0, 0},
      {"#65#66", 0, kPieces, "", 0, 0},
      {"x, 'y'#13", 2, kPieces, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line + " from " + std::to_string(c.start));
    const ArgScan scan = ScanArgument(c.line, c.start);
    ASSERT_EQ(scan.shape, c.shape);
    // Whatever the shape, it is what the character-by-character reader gives.
    size_t piecesPos = c.start;
    const ShortString pieces = ReadTokenInPieces(c.line, piecesPos);
    if (c.shape == kPieces) continue;
    EXPECT_EQ(std::string(scan.text), c.text);
    EXPECT_EQ(scan.next, c.next);
    EXPECT_EQ(std::string(scan.text), pieces.str());
    EXPECT_EQ(scan.next, piecesPos);
    if (c.shape == kNumber) {
      EXPECT_EQ(scan.number, c.number);
    }
  }
}

TEST(ScanArgumentTest, ALongNameIsOneNameWhateverItsLength) {
  const std::string name = "cmA" + std::string(40, 'b');
  const std::string line = name + ",1";
  const ArgScan scan = ScanArgument(line, 0);
  ASSERT_EQ(scan.shape, ArgShape::kName);
  EXPECT_EQ(scan.text, name);
  EXPECT_EQ(scan.next, name.size() + 1);
}

TEST(ValueTextTest, TrailingBlanksAndOneComma) {
  EXPECT_EQ(ValueText("cmOK  "), "cmOK");
  EXPECT_EQ(ValueText("12 ,\t"), "12");
  EXPECT_EQ(ValueText("a,,"), "a,");
}

}  // namespace
