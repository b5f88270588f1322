#include "dialogs/token_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads every argument of a line from a start position.
std::vector<std::string> Tokens(const std::string& line, size_t start) {
  ShortString l(line);
  std::vector<std::string> out;
  size_t pos = start;
  while (pos <= l.size()) out.push_back(ReadToken(l, pos).str());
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
    EXPECT_EQ(Tokens(c.line, 1), c.tokens);
  }
}

TEST(ReadTokenTest, ControlMarksAtTheEndReadNothingBeyondTheLine) {
  for (std::string line : {"x,^", "x,#", "'ab'^", "#"}) {
    SCOPED_TRACE(line);
    ShortString l(line);
    size_t pos = 1;
    while (pos <= l.size()) ReadToken(l, pos);
    EXPECT_GT(pos, l.size());
  }
  ShortString l("^");
  size_t pos = 1;
  EXPECT_EQ(ReadToken(l, pos), ShortString());
}

TEST(ReadTokenTest, PositionStartsAtTheKeywordsLastCharacter) {
  ShortString line("BUTTON 1,2,'~O~K',cmOK");
  size_t pos = 7;  // the keyword's length points at its trailing blank
  EXPECT_EQ(ReadToken(line, pos), ShortString("1"));
  EXPECT_EQ(ReadToken(line, pos), ShortString("2"));
  EXPECT_EQ(ReadToken(line, pos), ShortString("~O~K"));
  EXPECT_EQ(ReadToken(line, pos), ShortString("cmOK"));
  EXPECT_EQ(pos, line.size() + 2);
  ShortString label("LABEL 2,3,'~N~ame'");
  pos = 11;  // the quote
  EXPECT_EQ(ReadToken(label, pos), ShortString("~N~ame"));
  EXPECT_EQ(pos, label.size() + 2);
}

TEST(ReadPlainTokenTest, AgreesWithReadTokenOrDeclines) {
  struct Case {
    std::string line;
    size_t start;
    bool plain;
  } cases[] = {
      {"12,3", 1, true},     {"  12 ,x", 1, true}, {",x", 1, true},       {"", 1, true},
      {"ab", 5, true},       {"cmOK", 0, true},    {"a^b#c,d", 1, true},  {"\tx,y", 1, true},
      {"'a',b", 1, false},   {"^C", 1, false},     {"#65", 1, false},     {"ab'c',d", 1, false},
      {"x, 'y'", 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line + " from " + std::to_string(c.start));
    size_t tokenPos = c.start, plainPos = c.start;
    ShortString token = ReadToken(ShortString(c.line), tokenPos);
    std::string_view text;
    ASSERT_EQ(ReadPlainToken(c.line, plainPos, text), c.plain);
    if (c.plain) {
      EXPECT_EQ(std::string(text), token.str());
      EXPECT_EQ(plainPos, tokenPos);
    } else {
      EXPECT_EQ(plainPos, c.start);
    }
  }
}

TEST(ValueTextTest, TrailingBlanksAndOneComma) {
  EXPECT_EQ(ValueText("cmOK  "), "cmOK");
  EXPECT_EQ(ValueText("12 ,\t"), "12");
  EXPECT_EQ(ValueText("a,,"), "a,");
}

}  // namespace
