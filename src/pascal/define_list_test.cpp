/*
 * Checks the symbol set, the condition stack and the two line filters, first one by one and then
 * through whole defines files held in memory. Most tests run a table of cases, with a new list for
 * each case because conditions and open comments carry over from line to line. The choice of
 * constructor matters: the default one starts with no symbols, while an empty argument vector
 * brings in OS2, VER20 and VIRTUALPASCAL, which several cases rely on.
 */
#include "pascal/define_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "support/test_files.h"

namespace {

using pascal_testing::MemoryFiles;

// A line given to a filter and the text expected back.
using Step = std::pair<std::string, std::string>;

// The lookups use mixed case on purpose, since names are upper-cased on the way in and again when
// asked for. The case with an empty first argument and "x" second shows that later arguments do
// not count once the first is empty.
TEST(DefineListTest, InitialSymbolsFollowTheCommandLine) {
  struct Case {
    std::vector<ShortString> args;  // program arguments 2 to the last
    std::string symbol;
    bool defined;
  } cases[] = {
      {{}, "os2", true},       {{}, "Ver20", true},         {{}, "VirtualPascal", true},
      {{"MYSYM"}, "os2", false}, {{"MYSYM"}, "mysym", true}, {{"a", "b"}, "B", true},
      {{""}, "OS2", true},     {{"", "x"}, "X", false},   {{"MYSYM"}, "VER20", true},
  };
  for (const Case& c : cases) {
    TDefineList defines(c.args);
    EXPECT_EQ(defines.IsDefined(c.symbol), c.defined) << c.symbol << " with " << c.args.size() << " args";
  }
  TDefineList defines(std::vector<ShortString>{});
  // The three starting symbols fit into the 16 places reserved, so the limit is still the one
  // given at construction.
  EXPECT_EQ(defines.Limit, 16);
  EXPECT_EQ(defines.Delta, 16);
}

TEST(DefineListTest, SymbolsAreStoredUpperCased) {
  TDefineList defines;
  defines.Define("foo");
  defines.Define("FOO");
  defines.Define("");
  defines.Define("\xA0x");  // code page 866 small a
  // Four calls leave two symbols: the second "foo" is a duplicate and the empty name is refused.
  EXPECT_EQ(defines.Count, 2);
  // FOO comes first because names are ordered by unsigned byte, and F lies below the 80 hex that
  // the other name starts with.
  EXPECT_EQ(defines.StrAt(0), "FOO");
  EXPECT_TRUE(defines.IsDefined("\x80X"));
  EXPECT_FALSE(defines.IsDefined(""));
  defines.Undefine("Foo");
  EXPECT_FALSE(defines.IsDefined("foo"));
  defines.Undefine("never");
  // The name starting with 80 hex remains; removing an absent name changes nothing.
  EXPECT_EQ(defines.Count, 1);
}

// The two nested cases differ only in whether A is defined and expect the same output, because an
// untaken parent overrides both IFDEF and ELSE. In the tab cases the line is ordinary text: it is
// dropped inside the untaken part and comes back whole once the real ENDIF has closed it.
TEST(DefineListTest, SourceFilterFollowsDirectiveLines) {
  struct Case {
    const char* name;
    std::vector<ShortString> defined;
    std::vector<Step> steps;
  } cases[] = {
      {"ifdef taken", {"A"}, {{";$IFDEF A", ""}, {"x", "x"}, {";$ELSE", ""}, {"y", ""}, {";$ENDIF", ""}}},
      {"ifdef not taken", {}, {{";$IFDEF A", ""}, {"x", ""}, {";$ELSE", ""}, {"y", "y"}, {";$ENDIF", ""}}},
      {"ifndef, any case", {}, {{";$ifndef\ta", ""}, {"x", "x"}, {";$Else", ""}, {"y", ""}, {";$endif", ""}}},
      {"nested in a part not taken, A defined",
       {"A"},
       {{";$IFDEF NOPE", ""}, {";$IFDEF A", ""}, {"p", ""}, {";$ELSE", ""}, {"q", ""}, {";$ENDIF", ""},
        {";$ENDIF", ""}, {"r", "r"}}},
      {"nested in a part not taken, A undefined",
       {},
       {{";$IFDEF NOPE", ""}, {";$IFDEF A", ""}, {"p", ""}, {";$ELSE", ""}, {"q", ""}, {";$ENDIF", ""},
        {";$ENDIF", ""}, {"r", "r"}}},
      {"leading spaces vs tab",
       {},
       {{"    ;$IFDEF NOPE", ""}, {"x", ""}, {"\t;$ENDIF", ""}, {"    ;$ENDIF", ""},
        {"\t;$ENDIF", "\t;$ENDIF"}, {"  kept", "  kept"}}},
      {"indentation longer than a word",
       {},
       {{std::string(11, ' ') + ";$IFDEF NOPE", ""}, {"x", ""}, {std::string(16, ' ') + ";$ENDIF", ""},
        {std::string(8, ' ') + "\t;$ELSE", std::string(8, ' ') + "\t;$ELSE"}, {std::string(9, ' '), std::string(9, ' ')}}},
      {"unbalanced at level 0", {}, {{";$ELSE", ""}, {"x", ""}, {";$ENDIF", ""}, {"y", "y"}}},
      {"unknown and empty directives", {}, {{";$FOO BAR", ""}, {";$", ""}, {";x", ";x"}, {";", ";"}}},
  };
  for (const Case& c : cases) {
    TDefineList defines;
    for (const ShortString& s : c.defined) defines.Define(s);
    // The steps must run in this order, as each result depends on the directives before it.
    for (const Step& step : c.steps)
      EXPECT_EQ(defines.FilterSourceLine(step.first), ShortString(step.second)) << c.name << ": " << step.first;
  }
}

// A bare ";$" counts as a directive although no word follows, while a tab before the ";" or a
// space after it makes the line plain text. The expected start is the index of the ";", so three
// leading spaces give 3.
TEST(DefineListTest, DirectiveLinesBeginWithSemicolonDollarAfterSpaces) {
  constexpr size_t kNone = std::string_view::npos;
  struct Case {
    std::string line;
    size_t start;
  } cases[] = {
      {";$IFDEF A", 0}, {"   ;$", 3},   {";$", 0},      {"\t;$IFDEF A", kNone}, {" \t;$X", kNone},
      {";", kNone},     {"  ;", kNone}, {"", kNone},    {"   ", kNone},         {"; $X", kNone},
      {"x;$", kNone},   {"$;", kNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SourceDirectiveStart(c.line), c.start) << '"' << c.line << '"';
    EXPECT_EQ(IsSourceDirective(c.line), c.start != kNone) << '"' << c.line << '"';
  }
}

TEST(DefineListTest, ElseInsideATakenLevelInverts) {
  TDefineList defines;
  // False asks for IFNDEF, and NOPE is undefined, so the level opens as taken.
  defines.PushCondition(false, "NOPE");
  EXPECT_TRUE(defines.IsActive());
  defines.ElseCondition();
  EXPECT_FALSE(defines.IsActive());
  // A second ELSE on the same level is accepted and flips it back.
  defines.ElseCondition();
  EXPECT_TRUE(defines.IsActive());
  defines.EndCondition();
  EXPECT_EQ(defines.Depth, 0);
  EXPECT_TRUE(defines.IsActive());
}

TEST(DefineListTest, NestingDeeperThan20StopsTheRun) {
  TDefineList defines;
  // X stays undefined, so each IFNDEF is taken and level 20 is still active.
  for (int i = 0; i < kMaxConditionDepth; ++i) defines.FilterSourceLine(";$IFNDEF X");
  EXPECT_EQ(defines.Depth, 20);
  EXPECT_TRUE(defines.IsActive());
  try {
    // The 21st level is refused before Depth changes, so the stack is not written past its end.
    defines.FilterSourceLine(";$IFNDEF X");
    FAIL() << "no fatal error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Kind, ErrorKind::kFatal);
    EXPECT_EQ(e.Message, "Conditional directives nested deeper than 20 levels");
  }
}

// The expected texts show what the second stage gets to see. "(*) still open" stays a comment
// because the star belongs to the opener, and "{.$DEFINE X}" is one because the dollar sign does
// not follow the brace directly. A directive with no closer is kept on its own line, but its
// continuation is dropped.
TEST(DefineListTest, DefinesFilterDropsCommentsAndConditionalParts) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"brace comment", {{"a{b}c", "ac"}, {"{.$DEFINE X}", ""}}},
      {"paren comment", {{"x (*c*) y", "x  y"}, {"(*) still open", ""}, {"*)z", "z"}}},
      {"comment across lines", {{"a { one", "a "}, {"hidden {$DEFINE X", ""}, {"two } b", " b"}}},
      {"taken part", {{"{$IFDEF os2}k{$ENDIF}", "k"}, {"{$ifndef OS2}k{$else}m{$endif}", "m"}}},
      {"part not taken", {{"{$IFDEF NOPE}k", ""}, {"{$DEFINE X}", ""}, {"{$ENDIF}m", "m"}}},
      {"other directives are kept", {{"{$DEFINE A} rest", "{$DEFINE A} rest"}, {"{$I file.inc}", "{$I file.inc}"}}},
      // A parenthesis directive ends at the "*" of its closer; the ")" is ordinary text.
      {"parenthesis directives", {{"(*$IFDEF OS2*)k(*$ENDIF*)", ")k)"}, {"(*$DEFINE A*)", "(*$DEFINE A*)"}}},
      {"directive closed on a later line", {{"{$DEFINE A", "{$DEFINE A"}, {"B} c", " c"}}},
      {"openers at the end of a line", {{"x{", "x"}, {"}y(*", "y"}, {"*)(", "("}}},
  };
  for (const Case& c : cases) {
    // The empty vector defines OS2, which the taken and untaken parts in the table test for.
    TDefineList defines(std::vector<ShortString>{});
    for (const Step& step : c.steps)
      EXPECT_EQ(defines.FilterDefinesLine(step.first), ShortString(step.second)) << c.name << ": " << step.first;
  }
}

// Lower-case "$define" leaves the set unchanged because that keyword is searched for as written,
// unlike IFDEF and ELSE, whose words are upper-cased first. With "{$DEFINE A} {$UNDEF OS2}
// {$DEFINE B}" the first pass takes A, then OS2, and the successful UNDEF starts the second pass
// that takes B.
TEST(DefineListTest, DefinesFileChangesSymbols) {
  struct Case {
    const char* file;
    std::vector<std::pair<std::string, bool>> symbols;
  } cases[] = {
      {"{$DEFINE Foo}\n", {{"FOO", true}}},
      {"{$define Foo}\n{$Define Bar}\n", {{"FOO", false}, {"BAR", false}}},
      {"{.$DEFINE X}\n", {{"X", false}}},
      {"{$IFDEF NOPE}\n{$DEFINE X}\n{$ENDIF}\n", {{"X", false}}},
      {"{$IFDEF OS2}\n  {$DEFINE X}\n{$ELSE}\n  {$DEFINE Y}\n{$ENDIF}\n", {{"X", true}, {"Y", false}}},
      {"(* a comment\n{$DEFINE X}\n*) {$DEFINE Y}\n", {{"X", false}, {"Y", true}}},
      {"(*$DEFINE P*)\r\n(*$UNDEF VER20*)\r\n", {{"P", true}, {"VER20", false}}},
      {"{$DEFINE\tTAB}\n{$DEFINE  TWO}\n", {{"TAB", true}, {"TWO", true}}},
      // A second DEFINE on a line is read only after an UNDEF.
      {"{$DEFINE A} {$DEFINE B}\n", {{"A", true}, {"B", false}}},
      {"{$DEFINE A} {$UNDEF OS2} {$DEFINE B}\n", {{"A", true}, {"OS2", false}, {"B", true}}},
      {"{$DEFINE LONG\n comment}\n", {{"LONG", true}}},
      {"{$DEFINE X}\x1a{$DEFINE Y}\n", {{"X", true}, {"Y", false}}},
  };
  for (const Case& c : cases) {
    MemoryFiles files;
    files.Add("defs.inc", c.file);
    TDefineList defines(std::vector<ShortString>{});
    // Symbols are looked up after the whole file is read, so a case sees the combined effect of
    // its lines.
    defines.ReadDefinesFile("defs.inc", files);
    for (const auto& [symbol, defined] : c.symbols)
      EXPECT_EQ(defines.IsDefined(symbol), defined) << c.file << " -> " << symbol;
  }
}

// The first file ends at level 1, untaken, with a parenthesis comment open. The second starts
// inside that comment, so HIDDEN is skipped; its ENDIF then returns to level 0 and SHOWN is
// defined.
TEST(DefineListTest, StateCarriesAcrossFilesAndIntoSources) {
  MemoryFiles files;
  files.Add("a.inc", "{$IFDEF NOPE}\n(* open\n");
  files.Add("b.inc", "{$DEFINE HIDDEN} *)\n{$ENDIF}{$DEFINE SHOWN}\n{$IFNDEF SHOWN}\n");
  TDefineList defines(std::vector<ShortString>{});
  defines.ReadDefinesFile("a.inc", files);
  // A file that cannot be opened must leave both the condition and the open comment as they are.
  defines.ReadDefinesFile("missing.inc", files);
  defines.ReadDefinesFile("b.inc", files);
  EXPECT_FALSE(defines.IsDefined("HIDDEN"));
  EXPECT_TRUE(defines.IsDefined("SHOWN"));
  // The IFNDEF left open in b.inc still holds for the dialog sources.
  EXPECT_EQ(defines.FilterSourceLine("x"), "");
  // The directive line itself gives no text, but it closes the level, so the next line is taken.
  EXPECT_EQ(defines.FilterSourceLine(";$ENDIF"), "");
  EXPECT_EQ(defines.FilterSourceLine("x"), "x");
}

TEST(DefineListTest, OverlongUnterminatedAndTooDeepDefinesFiles) {
  const std::string tenMegabytes(10 << 20, 'A');
  {
    // The line keeps its first 255 characters; the open directive swallows
    // the next line up to its closer.
    MemoryFiles files;
    // The first "}" on the second line, after H, ends the open directive; the next one is ordinary
    // text, and the DEFINE of B after it is read.
    files.Add("d.inc", "{$DEFINE " + tenMegabytes + "\nhidden {$DEFINE H}}{$DEFINE B}\n");
    TDefineList defines;
    defines.ReadDefinesFile("d.inc", files);
    // The keyword and its blank take 9 of the 255 characters kept, which leaves a symbol of 246.
    EXPECT_TRUE(defines.IsDefined(std::string(255 - 9, 'A')));
    EXPECT_FALSE(defines.IsDefined("H"));
    EXPECT_TRUE(defines.IsDefined("B"));
  }
  // One brace and ten million must end alike: the first opens a comment and the others kept in the
  // line are text inside it.
  for (const std::string& braces : {std::string("{"), std::string(10 << 20, '{')}) {
    MemoryFiles files;
    files.Add("d.inc", braces);
    TDefineList defines;
    defines.ReadDefinesFile("d.inc", files);
    EXPECT_EQ(defines.Count, 0);
    EXPECT_EQ(defines.CommentState, CommentKind::csBrace);
  }
  MemoryFiles files;
  std::string nested;
  // The loop runs 21 times, one more than allowed. A is undefined, so this also shows that levels
  // inside untaken parts count towards the depth.
  for (int i = 0; i <= kMaxConditionDepth; ++i) nested += "{$IFDEF A}\n";
  files.Add("d.inc", nested);
  TDefineList defines;
  try {
    defines.ReadDefinesFile("d.inc", files);
    FAIL() << "no fatal error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Kind, ErrorKind::kFatal);
    EXPECT_EQ(e.Message, "Conditional directives nested deeper than 20 levels");
  }
}

}  // namespace
