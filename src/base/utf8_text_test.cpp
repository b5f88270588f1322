#include "base/utf8_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8TextTest, ConvertsToTheCodePageAndDropsAByteOrderMark) {
  std::string out;
  ConversionError error;
  // "Копия" in code page 866 is 8A AE AF A8 EF.
  ASSERT_TRUE(Utf8ToCodePage("\xEF\xBB\xBF" "a ~\xD0\x9A~\xD0\xBE\xD0\xBF\xD0\xB8\xD1\x8F\r\n", 866, out, error));
  EXPECT_EQ(out, "a ~\x8A~\xAE\xAF\xA8\xEF\r\n");
  // ASCII passes as it is, control characters included.
  ASSERT_TRUE(Utf8ToCodePage(std::string("x\0y\x1A", 4), 866, out, error));
  EXPECT_EQ(out, std::string("x\0y\x1A", 4));
}

TEST(Utf8TextTest, TheFirstCharacterThatCannotBeConvertedIsNamedWithItsPlace) {
  struct Case {
    const char* text;
    int line, column;
    const char* what;
  };
  const Case cases[] = {
      {"\xE2\x82\xAC rest", 1, 1, "character U+20AC is not in code page 866"},            // start of a line
      {"ok\n\xD0\x9A\xE2\x82\xAC!", 2, 2, "character U+20AC is not in code page 866"},    // middle
      {"ab\ncd\xE2\x84\xA2\n", 2, 3, "character U+2122 is not in code page 866"},         // end
      {"ab\n\xD0", 2, 1, "invalid UTF-8"},                                                 // cut off at the end
      {"\xC0\x80", 1, 1, "invalid UTF-8"},                                                 // an overlong form
      {"\x8A\xAE", 1, 1, "invalid UTF-8"},                                                 // code page bytes
      // The C library converts a tag character to nothing; it is refused, not lost.
      {"a\xF3\xA0\x80\x92", 1, 2, "character U+E0012 is not in code page 866"},
  };
  for (const Case& c : cases) {
    std::string out;
    ConversionError error;
    EXPECT_FALSE(Utf8ToCodePage(c.text, 866, out, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
    EXPECT_EQ(error.what, c.what) << c.text;
  }
  EXPECT_TRUE(CodePageKnown(866));
  EXPECT_FALSE(CodePageKnown(99999));
}

TEST(Utf8SequenceLengthTest, TakesOnlyWellFormedSequences) {
  const struct {
    const char* bytes;
    size_t length;
  } cases[] = {
      {"A", 1}, {"\xD0\x9A", 2}, {"\xE2\x82\xAC", 3}, {"\xF0\x9F\x98\x80", 4},
      {"\xC0\x80", 0},              // overlong
      {"\xE0\x80\x80", 0},          // overlong
      {"\xED\xA0\x80", 0},          // a surrogate
      {"\xF4\x90\x80\x80", 0},      // past U+10FFFF
      {"\xE2\x82", 0},              // cut off
      {"\x80", 0},                   // a continuation byte alone
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8SequenceLength(c.bytes, 0), c.length) << c.bytes;
}

}  // namespace
