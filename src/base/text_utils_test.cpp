/*
 * Checks the text operations mostly through tables of cases: each test lists inputs with expected
 * results and loops over them, naming the input when an expectation fails. The cases sit on the
 * edges of the rules, such as the first and last character of a range, word numbers that do not
 * exist and values one past a limit. The 255-byte limit and the ordering of ShortString are pinned
 * here as well, since the operations build on them.
 */
#include "base/text_utils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Taking a std::string lets a case pass a counted text such as std::string("x\0y z", 5); a plain
// literal would end at its zero byte.
ShortString S(std::string s) { return ShortString(s); }

TEST(WordsTest, PositionsAndExtraction) {
  struct Case {
    std::string text;
    int n;
    size_t pos;
    std::string word;
  } cases[] = {
      {"  a\tb  ", 2, 5, "b"},
      {"  a\tb  ", 1, 3, "a"},
      {"  a\tb  ", 3, 0, ""},
      {" \t\r\n", 1, 0, ""},
      {std::string("x\0y z", 5), 1, 1, "x"},  // character 0 is a blank
      {"x,y z", 1, 1, "x,y"},                 // a comma is not
      {"one", 0, 0, ""},
      {"one", -1, 0, ""},
      {"", 1, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WordPosition(S(c.text), c.n), c.pos);
    EXPECT_EQ(ExtractWord(S(c.text), c.n), S(c.word));
  }
}

// A word number that does not exist, 3 of two words or 0, must give the text back unchanged.
TEST(WordsTest, DeleteWord) {
  struct Case {
    std::string text;
    int n;
    std::string result;
  } cases[] = {
      {"one  two three", 1, "two three"},
      {"one two", 3, "one two"},
      {"  one two", 2, "  one "},  // blanks before the word stay
      {"a b", 0, "a b"},
      {"a\tb\t\tc", 2, "a\tc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DeleteWord(S(c.text), c.n), S(c.result));
  }
}

TEST(WordsTest, WalkingAListTakesEveryWord) {
  // Deleting word 1 keeps the blank before it, so the list shrinks to " c.pas  " and then to " ".
  // ExtractWord finds no word in that last blank, which ends the loop.
  ShortString list = " a.inc,b.inc\tc.pas  ";
  std::string seen;
  for (ShortString w = ExtractWord(list, 1); !w.empty(); w = ExtractWord(list, 1)) {
    seen += w.str() + "|";
    list = DeleteWord(list, 1);
  }
  EXPECT_EQ(seen, "a.inc,b.inc|c.pas|");
}

TEST(TrimTest, SpacesAndTabs) {
  EXPECT_EQ(TrimLeft(S(" \t x \t")), S("x \t"));
  EXPECT_EQ(TrimRight(S(" \t x \t")), S(" \t x"));
  EXPECT_EQ(TrimSpaces(S(" \tx\t ")), S("\tx\t"));  // only character 32
  EXPECT_EQ(TrimLeft(S("\r x")), S("\r x"));        // a carriage return is not trimmed
}

TEST(CaseTest, CodePage866Tables) {
  // The pairs are the ends of each mapped range: 160 to 175 go to 128 to 143, 224 to 239 go to 144
  // to 159, and from 240 to 247 each odd code is the lower case of the even one before it.
  struct Case {
    int lower, upper;
  } pairs[] = {{'a', 'A'}, {'z', 'Z'}, {160, 128}, {175, 143}, {224, 144}, {239, 159}, {241, 240}, {247, 246}};
  for (const auto& p : pairs) {
    EXPECT_EQ(UpCase(static_cast<unsigned char>(p.lower)), p.upper) << p.lower;
    EXPECT_EQ(LoCase(static_cast<unsigned char>(p.upper)), p.lower) << p.upper;
  }
  // The codes between the two blocks of lower-case letters have no case and must map to
  // themselves.
  for (int c = 176; c <= 223; ++c) EXPECT_EQ(UpCase(static_cast<unsigned char>(c)), c) << c;
  // 240 and 242 are upper case already, and 248 is the first code after the last pair.
  for (int c : {0, 240, 242, 248, 255, int('1'), int('_')}) EXPECT_EQ(UpCase(static_cast<unsigned char>(c)), c) << c;
  EXPECT_EQ(LoCase(241), 241);
  ShortString s = S("Abc\xA0\xF1");
  UpStr(s);
  EXPECT_EQ(s, S("ABC\x80\xF0"));
  // Lower-casing does not undo the upper-casing: the "A" that began the text comes back as "a".
  LowStr(s);
  EXPECT_EQ(s, S("abc\xA0\xF1"));
}

TEST(CaseTest, WholeStringsAgreeWithTheByteTable) {
  // Every byte value, at every offset of a long string: the whole-string
  // upper-casing must give what UpCase gives byte by byte.
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  // Eight shifts bring a byte to each offset within a group of eight, so an upper-casing that
  // worked on eight bytes at a time would be tested in every lane.
  for (size_t shift = 0; shift < 8; ++shift) {
    // The inserted marks put the neighbours of both letter ranges next to their ends: "`" and "{"
    // enclose a to z, "@" and "[" enclose A to Z.
    std::string text = std::string(shift, 'q') + all.substr(0, 120) + "`az{@AZ[" + all.substr(120);
    ShortString s(text);
    ShortString up = UpperCase(s);
    // The lengths must agree before the loop, which indexes up by the length of s.
    ASSERT_EQ(up.size(), s.size());
    for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(up[i], UpCase(s[i])) << "byte " << int(s[i]) << " at " << i;
  }
}

TEST(CaseTest, CompareIgnoringCase) {
  struct Case {
    std::string text, prefix;
    // The two results differ where the prefix is shorter than the text: an empty prefix fits "abc"
    // but does not equal it.
    bool startsWith, equals;
  } cases[] = {
      {"ProcessDLs=YES", "PROCESSDLS=", true, false},
      {"abc", "ABC", true, true},
      {"\xA0\xE0\xF1", "\x80\x90\xF0", true, true},  // code page 866 letters
      {"\xF0", "\xF1", true, true},
      {"ab", "abc", false, false},
      {"abc", "", true, false},
      {"", "", true, true},
      {"a_", "A\x7F", false, false},  // "_" and 127 differ by 32 but are no letters
      {"[", "{", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartsWithIgnoreCase(c.text, c.prefix), c.startsWith) << c.text << " / " << c.prefix;
    EXPECT_EQ(EqualsIgnoreCase(c.text, c.prefix), c.equals) << c.text << " / " << c.prefix;
    // Equality must hold in both directions, unlike the prefix test, so the arguments are swapped
    // here.
    EXPECT_EQ(EqualsIgnoreCase(c.prefix, c.text), c.equals) << c.prefix << " / " << c.text;
  }
}

TEST(NumberTest, DigitClasses) {
  // Each range is tested at its ends and just outside them: "/" and ":" around the digits, "@" and
  // "G", "`" and "g" around the hexadecimal letters.
  struct Case {
    char c;
    bool digit;
    int hex;
  } cases[] = {
      {'0', true, 0},    {'9', true, 9},    {'/', false, -1},  {':', false, -1}, {'A', false, 10},
      {'F', false, 15},  {'a', false, 10},  {'f', false, 15},  {'@', false, -1}, {'G', false, -1},
      {'`', false, -1},  {'g', false, -1},  {'\xB0', false, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDigit(static_cast<unsigned char>(c.c)), c.digit) << c.c;
    EXPECT_EQ(HexDigit(static_cast<unsigned char>(c.c)), c.hex) << c.c;
  }
}

TEST(DelimiterTest, Classes) {
  // These are all the codes the delimiter table sets, so a code dropped from the table fails here.
  for (int c : {9, 10, 12, 13, 26, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 43, 44, 45, 46, 47, 58, 59, 60, 61,
                62, 63, 64, 91, 92, 93, 94, 123, 124, 125})
    EXPECT_TRUE(IsDelimiter(static_cast<unsigned char>(c))) << c;
  // 0 is a blank but no delimiter, and neither are the apostrophe (39), "_" (95) and the codes
  // next to the delimiter ranges.
  for (int c : {0, 39, 48, 57, 65, 90, 95, 96, 97, 122, 126, 127, 128, 200, 255})
    EXPECT_FALSE(IsDelimiter(static_cast<unsigned char>(c))) << c;
}

TEST(EditTest, ReplaceAllNeverSearchesInsertedText) {
  ShortString s = "a b";
  EXPECT_TRUE(ReplaceAll(s, " ", "  "));
  EXPECT_EQ(s, S("a  b"));
  ShortString t = "cm cd ";
  // The replacement is one zero byte, given with its length because the literal alone would make
  // an empty view.
  ReplaceAll(t, " ", std::string_view("\0", 1));
  EXPECT_EQ(t, S(std::string("cm\0cd\0", 6)));
  ShortString e;
  EXPECT_FALSE(ReplaceAll(e, "x", "y"));
  // 250 + 2 bytes with one space replaced by eight hyphens would make 259, so the result is cut to
  // 255.
  ShortString long_text(std::string(250, 'x'));
  long_text.Append(" y");
  ReplaceAll(long_text, " ", "--------");
  EXPECT_EQ(long_text.size(), 255u);
}

TEST(EditTest, SqueezeAndHotKeyLength) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a   b", "a b"},
      {"\"a  b\"  c", "\"a  b\" c"},
      {"x \"  open", "x \"  open"},
      {"  lead", " lead"},
      {"a\"b\"c  d    e\" f  g\"  h", "a\"b\"c d e\" f  g\" h"},  // quotes before the first double space
      {"end  ", "end "},
  };
  for (const auto& c : cases) {
    ShortString s = S(c.in);
    SqueezeSpaces(s);
    EXPECT_EQ(s, S(c.out)) << c.in;
    // The in-place form on the bytes of a longer buffer touches none past its length.
    std::string buffer = c.in + "  \"  ";
    // The tail added to the buffer holds a quote and double spaces, so work past the given length
    // could change it.
    size_t n = SqueezeSpaces(buffer.data(), c.in.size());
    EXPECT_EQ(buffer.substr(0, n), c.out) << c.in;
    EXPECT_EQ(buffer.substr(c.in.size()), "  \"  ") << c.in;
  }
  EXPECT_EQ(CStrLen(S("~O~pen")), 4u);
  EXPECT_EQ(CharPos('b', S("abc")), 2u);
  EXPECT_EQ(CharPos('z', S("abc")), 0u);
}

TEST(NumberTest, StrToIntRules) {
  // The tables include the limits of both forms: decimal digits up to 2147483647 whatever the
  // sign, hexadecimal up to 32 bits. "$000000001" has nine digits and is valid, because the value
  // is limited and not the digit count.
  struct Case {
    std::string text;
    int32_t value;
  } cases[] = {
      {" 12", 12},          {"12 ", 0},          {"-$10", -16},      {"$", 0},
      {"", 0},              {"-", 0},            {"+7", 7},          {"$FFFFFFFF", -1},
      {"$ff", 255},         {"$000000001", 1},   {"$100000000", 0},  {"2147483647", 2147483647},
      {"2147483648", 0},    {"-2147483648", 0},  {"-2147483647", -2147483647},
      {"\t5", 0},           {"1a", 0},           {"$7FFFFFFF", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << '"' << c.text << '"';
  // Starting from 99 proves that the 0 expected below was written by the parse.
  int32_t v = 99;
  EXPECT_FALSE(ParseNumber("abc", &v));
  EXPECT_TRUE(ParseNumber("0", &v));
  EXPECT_EQ(v, 0);
  EXPECT_EQ(IntToStr(-42), S("-42"));
  EXPECT_EQ(IntToStr(0), S("0"));
  // The smallest value can be written as text although StrToInt refuses that same text.
  EXPECT_EQ(IntToStr(INT32_MIN), S("-2147483648"));
}

TEST(ShortStringTest, EveryLongerResultIsCut) {
  ShortString s(std::string(300, 'a'));
  EXPECT_EQ(s.size(), 255u);
  s = ShortString(std::string(254, 'b'));
  // Only one byte is free after 254, so "x" fits and "yz" is lost.
  s.Append("xyz");
  EXPECT_EQ(s.size(), 255u);
  EXPECT_EQ(s.back(), 'x');
  // An insertion into a full string pushes bytes off its end; the inserted ones stay.
  s.Insert(0, "12");
  EXPECT_EQ(s.size(), 255u);
  EXPECT_EQ(s[0], '1');
  EXPECT_LT(S("ab"), S("abc"));
  EXPECT_LT(S("Z"), S("a"));
  // Bytes compare as unsigned: as a signed char, 0x80 would sort before "a".
  EXPECT_LT(S("a"), S("\x80"));
}

TEST(DecimalNumberTest, TakesOneToSixDigitsAndNothingElse) {
  // " 1", "+1" and "$10" are numbers to ParseNumber but not here, and "1234567" is one digit too
  // long.
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"0", 0}, {"866", 866}, {"999999", 999999}, {"007", 7},
      {"", std::nullopt}, {"1234567", std::nullopt}, {"12a", std::nullopt}, {"-1", std::nullopt},
      {" 1", std::nullopt}, {"+1", std::nullopt}, {"$10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DecimalNumber(c.text), c.value) << c.text;
}

}  // namespace
