#include "strings/pseudo_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* text;
  const char* expected;  // in code page 866 at 40 %
};

// Cyrillic look-alikes in 866: O 8E, K 8A, a A0, e A5, x E5; S, f, i, l, s have none there.
const Case kCases[] = {
    {"", ""},                                 // nothing on screen: left alone
    {"   ", "   "},                           // blanks only, likewise
    {"x", "[\xE5!]"},                         // one column still gains one
    {"~~", "[~~!]"},                          // markers take no column
    {"%%", "[%%!]"},
    {"%0:s", "[%0:s !]"},
    {"%d files", "[%d fil\xA5s !!!]"},
    {"%1:s of %-10.2f", "[%1:s \xAE" "f %-10.2f !!!!!]"},
    {"100%", "[100% !]"},                     // a lone percent sign is no placeholder
    {"^M", "^M"},                             // codes only: nothing on screen either
    {"#13", "#13"},
    {"\r", "\r"},                             // a control character as the string compiler stores ^M
    {"a#13e^Mx", "[\xA0#13\xA5^M\xE5 !!!]"},       // inside, codes stay in place
    {"#", "[#!]"},                            // no code without digits
    {"  OK  ", "  [\x8E\x8A!]  "},            // blanks stay outside the brackets
    {"\x03" "Centred\r\x03" "Two\r", "\x03[\x91\xA5ntr\xA5" "d\r\x03\x92w\xAE !!!!]\r"},  // ^C still begins the line
    {"^C#3File", "^C#3[Fil\xA5 !]"},
    {"Sa~v~e", "[S\xA0~v~\xA5 !]"},           // the hotkey letter stays: Alt+V still picks it
    {"~O~k", "[~O~k!]"},
};

TEST(PseudoText, TransformsTrickyTexts) {
  const PseudoText pseudo(40, 866);
  for (const Case& c : kCases) EXPECT_EQ(pseudo.Apply(c.text).str(), std::string(c.expected)) << c.text;
}

TEST(PseudoText, LooksAlikeInTheCodePageItHas) {
  // 850 has no Cyrillic: accented letters. O 99 (Ö), e 82 (é), n A4 (ñ); p has none.
  EXPECT_EQ(PseudoText(40, 850).Apply("Open").str(), "[\x99p\x82\xA4 !]");
  // A code page the C library does not know: the letters stay.
  EXPECT_EQ(PseudoText(40, 99999).Apply("Open").str(), "[Open !]");
  EXPECT_EQ(PseudoText(40, -1).Apply("Open").str(), "[Open !]");
}

TEST(PseudoText, GrowsByThePercentageRoundedUp) {
  const std::string ten(10, '-');
  EXPECT_EQ(PseudoText(0, 866).Apply(ten).str(), "[" + ten + "!]");  // at least one column
  EXPECT_EQ(PseudoText(100, 866).Apply(ten).str(), "[" + ten + " " + std::string(9, '!') + "]");
  EXPECT_EQ(PseudoText(41, 866).Apply(ten).str(), "[" + ten + " " + std::string(4, '!') + "]");  // 4.1 -> 5
}

TEST(PseudoText, NeverOutgrowsAShortString) {
  const PseudoText pseudo(40, 866);
  // The filler shrinks to what is left.
  EXPECT_EQ(pseudo.Apply(std::string(250, '-')).str(), "[" + std::string(250, '-') + " !!]");
  EXPECT_EQ(pseudo.Apply(std::string(253, '-')).str(), "[" + std::string(253, '-') + "]");
  // No room for the brackets: the letters still change.
  EXPECT_EQ(pseudo.Apply(std::string(254, '-') + "x").str(), std::string(254, '-') + "\xE5");
}

}  // namespace
