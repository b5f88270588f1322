/*
 * Tests the reading of language and dialog sources in two ways: against tables of small inputs
 * with the expected findings written out, and against the compilers' own results for the same
 * bytes. Input goes through ReadSourceText with a TDefineList, and the SourceText it gives is
 * handed to the readers or to the two syntax checks. The list carries the state of the directives
 * from one read to the next, so it has to stand where the compiler's stood before the file is
 * read.
 */
#include "rescheck/source_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compile/compile_plan.h"
#include "compile/compile_session.h"
#include "config/ini_file.h"
#include "dialogs/token_reader.h"
#include "pascal/define_list.h"
#include "platform/text_file.h"
#include "streams/output_streams.h"
#include "streams/stream.h"
#include "strings/string_observer.h"
#include "support/finding_test_support.h"

namespace rescheck {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadWholeFile;
using testing_support::ShowAll;

// The lines joined as a file's bytes.
std::string Joined(const std::vector<std::string>& lines) {
  // The last line gets its line end too, which adds no empty line after it. The case that ends in
  // "dlA, 'a' +" depends on this: it expects "the file ends".
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// The source read with the default symbols (OS2 among them) and no directive read yet.
SourceText Source(const std::string& file, const std::vector<std::string>& lines) {
  TDefineList defines(std::vector<ShortString>{});
  std::optional<SourceText> s = ReadSourceText(file, Joined(lines), false, 866, defines);
  // EXPECT and not ASSERT, as a failed ASSERT returns without a value and so compiles only in a
  // void function. The caller then goes on with an empty SourceText.
  EXPECT_TRUE(s.has_value());
  return s ? *s : SourceText{};
}

TEST(SourceTextTest, ReadsLinesAsTheCompilerDoesWithTheDirectives) {
  TDefineList defines(std::vector<ShortString>{});
  // Line ends are mixed, CR LF once and LF after that. The byte 1A ends the text in the middle of
  // a line: "four" is kept, "five" is not. The literal is cut after \x1A because a hex escape
  // would take in the f of "five" as another digit.
  const std::string bytes =
      "one\r\n"
      ";$IFDEF OS2\n"
      "two\n"
      ";$ELSE\n"
      "three\n"
      ";$ENDIF\n"
      ";$IFDEF NOPE\n"  // left open: the next file goes on from here
      "four\x1A" "five\n";
  std::optional<SourceText> s = ReadSourceText("f.lng", bytes, false, 866, defines);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->lines, (std::vector<std::string>{"one", ";$IFDEF OS2", "two", ";$ELSE", "three", ";$ENDIF",
                                                ";$IFDEF NOPE", "four"}));
  EXPECT_EQ(s->taken, (std::vector<bool>{true, false, true, false, false, false, false, false}));
  EXPECT_FALSE(defines.IsActive());
  EXPECT_EQ(s->Line(1), "one");
  EXPECT_EQ(s->Line(9), "");
  EXPECT_TRUE(s->Taken(3));
  EXPECT_FALSE(s->Taken(0));
  EXPECT_FALSE(s->Taken(9));
}

TEST(SourceTextTest, AUtf8FileIsReadInItsCodePage) {
  TDefineList defines(std::vector<ShortString>{});
  // Four UTF-8 bytes become the two bytes 84 A0. That puts the closing quote at column 14 and the
  // finding at 15, on the blank after it; counted in UTF-8 bytes it would be 17. The blank is the
  // place, not the x, as it is joined to the text too.
  std::optional<SourceText> s = ReadSourceText("f.dlg", "LABEL 1,1,'\xD0\x94\xD0\xB0' x\n", true, 866, defines);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->lines, std::vector<std::string>{"LABEL 1,1,'\x84\xA0' x"});
  // Its columns count characters, as the compiler's places do.
  EXPECT_EQ(ShowAll(CheckDialogSyntax(*s)), std::vector<std::string>{
      "1:15 warning syntax: the compiler joins \"x\" after the closing quote to the text: put it inside the quotes, "
      "or remove it"});
  // A character the code page lacks stops the compiler: there is nothing to read.
  EXPECT_FALSE(ReadSourceText("f.dlg", "LABEL 1,1,'\xE2\x82\xAC'\n", true, 866, defines));
}

// ---------------------------------------------------------------------------
// Language files

struct SyntaxCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<std::string> found;  // "LINE:COL level check: message"
};

// The string compiler drops words outside the quotes, and the finding points at the dropped word
// itself. In "dlA, 'abc' x" the quotes stand at columns 6 and 10 and the x at 12, hence 1:12.
TEST(LanguageSyntaxTest, WhatTheCompilerPassesOverIsToldAtItsPlace) {
  // A "+" at the end of a line makes the next line that is read part of the same text, even one
  // that looks like a definition: after "dlA, 'a' +" the line "dlB, 'b'" defines no dlB, and its
  // finding stands at 2:1. Lines the directives leave out are passed over on the way. Of two
  // faults in a definition the first is told: in "dlA, 'a' x 'b" the x, not the open quote.
  const SyntaxCase cases[] = {
      {"plain texts",
       {"; a comment 'with a quote", "dlA, 'a'", "dlB '~B~'", "dlC, ^C'c'^M#13'd'", "dlD, 'a' + 'b'", "dlE, 'Can''t'",
        "dlF", "dlG, 'one ' +", "  'two ' +", "  ^M'three'", "dlH, +", "  'on the next line'", "DLI,, 'x'"},
       {}},
      {"no closing quote", {"dlA, 'abc"}, {"1:6 warning syntax: the text has no closing quote: the compiler takes it "
                                           "to the end of the line"}},
      {"no closing quote before the +",
       {"dlA, 'abc +", "  'def'"},
       {"1:6 warning syntax: the text has no closing quote: the compiler takes the \"+\" at the end of the line, and "
        "the next line, into it"}},
      {"characters after the text", {"dlA, 'abc' x"},
       {"1:12 warning syntax: the compiler drops \"x\", which stands outside quotes: put it inside them, or remove "
        "it"}},
      {"a comma after the text", {"dlA, 'a', 'b'"},
       {"1:9 warning syntax: the compiler drops \",\", which stands outside quotes: put it inside them, or remove "
        "it"}},
      {"a quote not doubled", {"dlA, 'Can't'"},
       {"1:10 warning syntax: this quote ends the text, and the compiler drops \"t\" after it: write '' for a quote "
        "inside a text"}},
      {"no opening quote", {"dlA, abc de'"},
       {"1:6 warning syntax: the compiler drops \"abc de\", which stands outside quotes: put it inside them, or "
        "remove it"}},
      {"a comment after the text", {"dlA, 'a' ; said twice"},
       {"1:10 warning syntax: the compiler drops \"; said twice\", which stands outside quotes: a comment stands on a "
        "line of its own"}},
      {"a definition taken as a continuation line", {"dlA, 'a' +", "dlB, 'b'"},
       {"2:1 warning syntax: this line goes on the text of line 1, as the line before it ends in \"+\": the compiler "
        "drops \"dlB,\", which stands outside quotes: put it inside them, or remove it"}},
      {"a continuation line that is a comment",
       {"dlA, 'a' +", "; the rest", "dlB, 'b'"},
       {"2:1 warning syntax: this line goes on the text of line 1, as the line before it ends in \"+\", but adds "
        "nothing to it: a comment cannot stand inside a text"}},
      {"a continuation line without quotes",
       {"dlA, 'a' +", "    more +", "  'b'"},
       {"2:5 warning syntax: this line goes on the text of line 1, as the line before it ends in \"+\", but adds "
        "nothing to it: the compiler drops \"more\", which stands outside quotes: put it inside them, or remove "
        "it"}},
      {"an empty line after the +", {"dlA, 'a' +", "", "dlB, 'b'"},
       {"1:10 warning syntax: the text goes on after this \"+\", but an empty line ends it"}},
      {"a blank line after the +", {"dlA, 'a' +", "   ", "dlB, 'b'"},
       {"1:10 warning syntax: the text goes on after this \"+\", but an empty line ends it"}},
      {"the end of the file after the +", {"dlA, 'a' +"},
       {"1:10 warning syntax: the text goes on after this \"+\", but the file ends"}},
      {"a continuation the directives choose",
       {"dlA, 'a' +", ";$IFDEF NOPE", "  x", ";$ELSE", "  'b'", ";$ENDIF", ";$IFDEF NOPE", "dlB, 'x' y", ";$ENDIF"},
       {}},
      {"one finding a definition", {"dlA, 'a' x 'b", "dlB, 'b' y"},
       {"1:10 warning syntax: the compiler drops \"x\", which stands outside quotes: put it inside them, or remove "
        "it",
        "2:10 warning syntax: the compiler drops \"y\", which stands outside quotes: put it inside them, or remove "
        "it"}},
      {"a name with a quote in it is no definition", {"dlA,'a' x"}, {}},
      {"blanks before the name", {"  \tdlA, 'a' x"},
       {"1:13 warning syntax: the compiler drops \"x\", which stands outside quotes: put it inside them, or remove "
        "it"}},
  };
  for (const SyntaxCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceText source = Source("f.lng", c.lines);
    EXPECT_EQ(ShowAll(CheckLanguageSyntax(source)), c.found);
  }
}

TEST(LanguageSyntaxTest, ValuesAreBuiltAsTheCompilerBuildsThem) {
  const SourceText s = Source("f.lng", {"dlA, 'a''b' + ^c'c'", "dlB, #65#66x'", "  more'", "dlC, #26'  x'",
                                        "dlD,, 'x' +", ";$IFDEF NOPE", "  'no'", ";$ENDIF", "  'y'"});
  std::vector<std::string> read;
  for (const LanguageValue& v : ReadLanguageValues(s))
    read.push_back(std::to_string(v.line) + "-" + std::to_string(v.lastLine) + " " + v.word + "=" + v.text);
  EXPECT_EQ(read, (std::vector<std::string>{"1-1 dlA=a'b\x03" "c", "2-2 dlB=AB", "4-4 dlC=x",
                                            "5-9 dlD=xy"}));
}

// Records what the string compiler stored, line by line.
struct Stored : StringObserver {
  std::vector<std::string> strings;
  // Stored in the form "LINE TEXT", which the test also builds from each LanguageValue, so that
  // the two lists compare directly.
  void OnString(uint16_t, int32_t line, int32_t, std::string_view text) override {
    strings.push_back(std::to_string(line) + " " + std::string(text));
  }
};

// The example compiled in memory: every value read as the compiler reads
// it, through its directives, in both languages and with other symbols.
TEST(LanguageSyntaxTest, TheExampleIsReadAsTheCompilerReadsIt) {
  const fs::path& example = testing_support::kExampleFolder;
  platform::MemoryFiles files;
  for (const auto& e : fs::directory_iterator(example))
    if (e.is_regular_file()) files.Add(e.path().filename().string(), ReadWholeFile(e.path()));
  std::string ini;
  ASSERT_TRUE(files.ReadAll("TARNOO.INI", &ini));
  TMemoryStream stream(0, 0);
  stream.Write(ini.data(), static_cast<int32_t>(ini.size()));
  stream.Seek(0);
  const CompilePlan plan = CompilePlan::Of(TIniFile(stream), "TARNOO.INI");
  for (const std::vector<ShortString>& symbols : {std::vector<ShortString>{}, {"DEMO", "EXTATTR"}}) {
    CollectedMessages out;
    MemoryOutputs outputs;
    Stored stored;
    CompileSession session(symbols, out, files, CompileHooks{&outputs, &stored, nullptr});
    session.ReadIndexes(plan);
    for (size_t i = 0; i < plan.Languages.size(); ++i) {
      const LanguageFiles& f = plan.Languages[i].Files;
      SCOPED_TRACE(f.LngInput.str() + (symbols.empty() ? "" : " with DEMO"));
      TDefineList directives;
      // Copied before CompileLanguage runs, as the compiler moves the session's list on while it
      // reads. ReadSourceText then starts from the same state as the compiler did; a later copy
      // could choose other lines.
      directives.CopyFrom(session.Defines());
      // One observer serves the whole session, so the strings of the language before have to go
      // first.
      stored.strings.clear();
      session.CompileLanguage(plan, i, nullptr);
      std::string bytes;
      ASSERT_TRUE(files.ReadAll(f.LngInput.str(), &bytes));
      std::optional<SourceText> s = ReadSourceText(f.LngInput.str(), bytes, f.Utf8, f.CodePage, directives);
      ASSERT_TRUE(s);
      std::vector<std::string> read;
      // The line is that of the name, also for a text that goes on over several lines.
      for (const LanguageValue& v : ReadLanguageValues(*s)) read.push_back(std::to_string(v.line) + " " + v.text);
      EXPECT_EQ(read, stored.strings);
      // Guards the comparison above, which two empty lists would pass.
      EXPECT_GE(read.size(), 1000u);
    }
  }
}

// ---------------------------------------------------------------------------
// Dialog files

TEST(DialogArgumentTest, ReadsAsTheCompilerReads) {
  const std::vector<std::string> lines = {
      "'~O~K',cmOK",   "  'a,b'",        "'Don''t'",    "'Don't'",     "'a' x,y",      "Plain text, z",
      "Don't",         "ab''cd",         "^C'c'^M",     "#65#6",       "#",            "'a'^",
      "'open, to end", "'a' 'b'",        "abc'^Mx",     "'a'#13' b'",  "",             ",",
      "  123,4",       "'x'  ",          "a^Mb",        "'a'''",       "''''",         "'a'b'c'd",
  };
  for (const std::string& line : lines) {
    // Starts inside an argument are tried too: offset 1 of "'~O~K',cmOK" reads a plain text that
    // runs into a quote. The line's end is included, where nothing is left to read.
    for (size_t at = 0; at <= line.size(); ++at) {
      SCOPED_TRACE(line + " @" + std::to_string(at));
      // ReadToken moves the offset it is given, so it gets a copy, and at stays the start for
      // ReadDialogArgument.
      size_t next = at;
      const ShortString text = ReadToken(std::string_view(line), next);
      const DialogArgument a = ReadDialogArgument(line, at);
      EXPECT_EQ(a.text, text.str());
      EXPECT_EQ(a.next, next);
    }
  }
}

// Every argument of every line of the example's dialog files.
TEST(DialogArgumentTest, ReadsTheExampleAsTheCompilerReads) {
  for (const char* file : {"english.dlg", "russian.dlg"}) {
    SCOPED_TRACE(file);
    const std::string bytes = ReadWholeFile(testing_support::kExampleFolder / file);
    TDefineList defines(std::vector<ShortString>{});
    std::optional<SourceText> s = ReadSourceText(file, bytes, false, 866, defines);
    ASSERT_TRUE(s);
    size_t arguments = 0;
    for (const std::string& line : s->lines) {
      // The search starts after the leading blanks and so finds the blank behind the first word:
      // offset 7 in "  LABEL 1,1". Without one, find gives npos, which is not below the line's
      // size, and the inner loop does not run.
      const size_t blank = line.find(' ', TrimLeftView(line).data() - line.data());
      for (size_t at = blank; at < line.size(); ++arguments) {
        size_t next = at;
        const ShortString text = ReadToken(std::string_view(line), next);
        const DialogArgument a = ReadDialogArgument(line, at);
        ASSERT_EQ(a.text, text.str()) << line;
        ASSERT_EQ(a.next, next) << line;
        at = next;
      }
    }
    // Shows that the walk really met arguments in this file and did not pass for want of them.
    EXPECT_GT(arguments, 3000u);
  }
}

// The dialog compiler joins what follows a closing quote instead of dropping it, and the place is
// the column right behind that quote. In "  LABEL 1,1,'a' ; said twice" the quote closes at column
// 15, hence 1:16.
TEST(DialogSyntaxTest, WhatTheCompilerPassesOverIsToldAtItsPlace) {
  // Blanks at a line's end are trimmed for ITEM, so "ITEM 'x'   " stays silent, while the same
  // blanks after a LABEL text are told. END and SELECTFORWARD take no arguments, so an open quote
  // behind them gives no finding. The limit of one finding holds per argument: the MENUITEM line
  // gives two, at columns 21 and 27.
  const SyntaxCase cases[] = {
      {"plain lines",
       {"; a comment 'with a quote", "DIALOG dlgAbout, 46, 13, 'About'", "  BUTTON 18,9,28,11,'~O~K',cmOK,bfDefault",
        "  STATICTEXT 3,2,43,7,^C'a'^M^M^C'b'", "  PARAMTEXT 3,4,45,8,'a: %s'#13'b: %s',2", "  LABEL 1,1,'Don''t'",
        "  LABEL 1,1,Plain text", "    ITEM 'x'   ", "END 'not read", "  SELECTFORWARD 'not read",
        "  COMMAND cmEdCharLeft,kbLeft,kbNoKey,'S',''", "  MENUITEM '~B~rief','',kbNoKey,cmPanelBrief,hcPanelMode"},
       {}},
      {"no closing quote", {"  LABEL 2,9,'~O~wner"},
       {"1:13 warning syntax: the text has no closing quote: the compiler takes the rest of the line into it, commas "
        "and all"}},
      {"no closing quote, the arguments after it swallowed", {"  BUTTON 18,9,28,11,'~O~K,cmOK,bfDefault"},
       {"1:21 warning syntax: the text has no closing quote: the compiler takes the rest of the line into it, commas "
        "and all"}},
      {"an item line's blanks trimmed", {"    ITEM 'abc  "},
       {"1:10 warning syntax: the text has no closing quote: the compiler takes the rest of the line into it, commas "
        "and all"}},
      {"text after the closing quote", {"  BUTTON 18,9,28,11,'~O~K' x,cmOK"},
       {"1:27 warning syntax: the compiler joins \"x\" after the closing quote to the text: put it inside the quotes, "
        "or remove it"}},
      {"a comment after the text", {"  LABEL 1,1,'a' ; said twice"},
       {"1:16 warning syntax: the compiler joins \"; said twice\" after the closing quote to the text: a comment "
        "stands on a line of its own"}},
      {"a mark after a blank is text", {"  LABEL 1,1,'a' ^M"},
       {"1:16 warning syntax: the compiler joins \"^M\" after the closing quote to the text: put it inside the "
        "quotes, or remove it"}},
      {"blanks before the comma", {"  BUTTON 18,9,28,11,'OK' ,cmOK"},
       {"1:25 warning syntax: the compiler joins the blanks after the closing quote to the text: remove them"}},
      {"blanks at the line's end", {"  LABEL 1,1,'x'  "},
       {"1:16 warning syntax: the compiler joins the blanks after the closing quote to the text: remove them"}},
      {"a quote not doubled", {"  LABEL 1,1,'Don't save'"},
       {"1:17 warning syntax: this quote ends the text, and the compiler joins \"t save'\" to it without its quotes: "
        "write '' for a quote inside a text"}},
      {"a quote in a text without quotes", {"  LABEL 1,1,Don't"},
       {"1:16 warning syntax: the compiler drops this quote, as the text it stands in is not in quotes: put the whole "
        "text in quotes, with '' for a quote inside it"}},
      {"one finding an argument", {"  MENUITEM '~B~rief' x,'a' ,kbNoKey,cmPanelBrief,hcPanelMode"},
       {"1:21 warning syntax: the compiler joins \"x\" after the closing quote to the text: put it inside the quotes, "
        "or remove it",
        "1:27 warning syntax: the compiler joins the blanks after the closing quote to the text: remove them"}},
      {"lines the directives leave out", {";$IFDEF NOPE", "  LABEL 1,1,'x", ";$ENDIF"}, {}},
      {"keywords in any letter case", {"  label 1,1,'x"},
       {"1:13 warning syntax: the text has no closing quote: the compiler takes the rest of the line into it, commas "
        "and all"}},
  };
  for (const SyntaxCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShowAll(CheckDialogSyntax(Source("f.dlg", c.lines))), c.found);
  }
}

}  // namespace
}  // namespace rescheck
