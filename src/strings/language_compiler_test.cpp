#include "strings/language_compiler.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <set>

#include <string>
#include <vector>

#include "base/error.h"
#include "pascal/define_list.h"
#include "pascal/ident_table.h"
#include "support/test_files.h"
#include "support/run_phase.h"
#include "platform/file.h"
#include "streams/output_streams.h"
#include "streams/stream_registry.h"
#include "strings/str_list.h"
#include "strings/string_access.h"
#include "strings/string_observer.h"
#include "support/test_support.h"

namespace {

using testing_support::Bytes;
using testing_support::ChangeDir;
using testing_support::ScratchDir;

// The stored string list of consecutive keys from 0: one run per 16 strings.
std::string StringListFile(const std::vector<std::string>& strings) {
  // The string area comes first because its size is written ahead of it, while the index of runs
  // follows it.
  Bytes area;
  for (const auto& s : strings) area.str(s);
  Bytes file;
  file.u32(52).u16(static_cast<uint16_t>(area.size())).raw(area);
  // Rounds up, so a partly filled run still gets an index entry: 6 strings give (6 + 15) / 16 = 1
  // run, and 17 give 2, the second holding one string from key 16.
  size_t runs = (strings.size() + 15) / 16;
  file.u16(static_cast<uint16_t>(runs));
  uint16_t offset = 0;
  for (size_t r = 0; r < runs; ++r) {
    size_t n = std::min<size_t>(16, strings.size() - r * 16);
    file.u16(static_cast<uint16_t>(r * 16)).u16(static_cast<uint16_t>(n)).u16(offset);
    // Moves past this run's strings, each taking its text plus one byte: "one" and "two" advance
    // the offset by 4 + 4 = 8. The next run's entry starts from that total.
    for (size_t i = 0; i < n; ++i) offset = static_cast<uint16_t>(offset + strings[r * 16 + i].size() + 1);
  }
  return file.str_bytes();
}

// Member order matters here: strings_ is built on types_, and cd_ is built from the path of dir_,
// so each must stay declared after the one it uses.
class LanguageCompilerTest : public ::testing::Test {
 protected:
  LanguageCompilerTest() : cd_(dir_.path()) {
    // The compiler looks its members up in the group of exactly this name. Values run from 0 to 5
    // in the order given, which differs from the name order: DLCONT has value 5 but sorts first.
    auto group = NewIdentGroup("TStrIdx", true);
    const char* names[] = {"DLYES", "DLNO", "DLEMPTY", "DLQUOTE", "DLMIXED", "DLCONT"};
    for (int i = 0; i < 6; ++i) group->Add(NewIdent(names[i], i));
    // The plain pointer is taken before the group moves into idents_, which owns it from then on;
    // group_ is only for looking at the members' marks.
    group_ = group.get();
    idents_.AddGroup(std::move(group));
  }
  void SetUp() override {
    // Writing the list puts a list maker on the stream, so its type has to be registered
    // beforehand. CompileStrings registers only the type it reads back.
    types_.Register(StrListMakerRec());
  }
  void TearDown() override {
    // strings_ is declared before dir_ and so would be destroyed after it; releasing here lets go
    // of the loaded list while the scratch directory still exists.
    strings_.Release();
  }

  // Compiles source; returns the exit code (0 when the compile returned).
  int Compile(const std::string& source, bool compile = true, const platform::InputFiles* inputs = nullptr,
              OutputStreams* outputs = nullptr, StringObserver* observer = nullptr) {
    // Each call supplies a new text under the same name. The members' Used marks are not reset, so
    // a second successful compile needs ClearUsedMarks first, or its first definition stops as a
    // duplicate.
    files_.Add("in.lng", source);
    // Turns a fatal stop into an exit code and a message in out_. Tests that want the Error object
    // itself call CompileStrings directly.
    return testing_support::RunAsProgram(out_, [&] {
      CompileStrings(compile, StringCompileInput{idents_, defines_, files_, out_, strings_, "in.lng", "out.lng", inputs,
                                                 outputs, observer});
    });
  }
  // Takes the messages away as well as returning them, so the next call gives only what was
  // written since.
  std::string Out() { return out_.Take(); }

  CollectedMessages out_;
  StreamRegistry types_;
  LanguageStrings strings_{types_};
  ScratchDir dir_;
  ChangeDir cd_;
  TIdentTable idents_;
  TIdentGroup* group_ = nullptr;
  TDefineList defines_{std::vector<ShortString>{}};
  pascal_testing::MemoryFiles files_;
};

TEST_F(LanguageCompilerTest, ValueRulesAndTheWholeFile) {
  const std::string source =
      "; every member, in any case and order\n"
      "  dlYes, 'Yes'\n"
      "DLNO,,, 'No'#33 trailing text ignored\n"
      "\n"
      "dlEmpty\n"
      "dlquote 'It''s', 'a'#39'b' ^M^J #300\n"
      "DlMixed ^Z'   padded'\n"
      "dlCont 'abc' +\n"
      ";$IFDEF NOPE\n"
      "'never' +\n"
      ";$ENDIF\n"
      "  'def'\n";
  ASSERT_EQ(Compile(source), 0) << Out();
  EXPECT_EQ(Out(), "Reading in.lng\nWriting out.lng\n");
  EXPECT_BYTES(StringListFile({"Yes", "No!", "", "It'sa'b\r\n,", "padded", "abcdef"}), dir_.Read("out.lng"));
  // The compiled list is loaded back for the dialog compiler.
  ASSERT_TRUE(strings_.HasList());
  EXPECT_EQ(strings_.Get(3), ShortString("It'sa'b\r\n,"));
}

TEST_F(LanguageCompilerTest, EveryFormOfTheFirstDefinitionGivesItsValue) {
  // The first member's definition in many forms, the others plain after it;
  // the list is in the enumeration's order, as language files are.
  const std::string others = "dlNo ''\ndlEmpty ''\ndlQuote ''\ndlMixed ''\ndlCont ''\n";
  struct Case {
    std::string first;
    std::string value;
  } cases[] = {
      {"dlYes 'a' trailing, words", "a"},
      {"dlYes,, 'a'", "a"},
      {"\f dlYes\t'a'", "a"},  // a form feed is a blank before the word, not a space
      {"dlYes", ""},
      {"dlYes ''", ""},
      {"dlYes 'a'b'c'", "ac"},
      {"dlYes 'it''s'", "it's"},
      {"dlYes 'open to the end", "open to the end"},
      {"dlYes 'a' ^M", "a\r"},
      {"dlYes 'a'+\n'b'", "ab"},
      {"  ;$IFDEF NOPE\ndlYes 'left out'\n  ;$ELSE\ndlYes 'taken'\n;$ENDIF", "taken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    strings_.Release();
    ASSERT_EQ(Compile(c.first + "\n" + others), 0) << Out();
    Out();
    EXPECT_EQ(strings_.Get(0), ShortString(c.value));
    EXPECT_EQ(strings_.Get(1), ShortString(""));
  }
}

TEST_F(LanguageCompilerTest, NamesWithMarksCommasOrASemicolonAreReadByTheRules) {
  // Members named so that a line in the enumeration's order cannot be taken
  // for its name at a glance: the general rules decide.
  struct Case {
    // For A#66 the quick match fails at the mark, and the value scan then starts at the beginning
    // of the line: #66 gives B, and the quoted x makes "Bx". In the same way ^A gives character 1
    // before the y.
    std::vector<std::string> names;  // values 0, 1, ...
    std::string source;
    int code;
    std::string out;  // after the "Reading" line
    std::vector<std::string> values;
  } cases[] = {
      // Marks in the word belong to the value too.
      {{"A#66", "B^A", "C"}, "a#66 'x'\nb^a 'y'\nC 'z'\n", 0, "Writing in.lng\n", {"Bx", "\x01y", "z"}},
      // The word's trailing commas go, the name's with them.
      {{"A,", "B"}, "a, 'x'\n", 1, "\rUnknown identifier \"a,\"\n", {}},
      // A word starting with ";" is a comment, whatever the names.
      {{";A", "B"}, ";a 'x'\nb 'y'\n", 1, "Unresolved identifier \";A\"\n", {}},
      // The expected name followed by more of a word is another word, and so
      // is a word differing from it in any one character.
      {{"A", "B"}, "ab 'x'\n", 1, "\rUnknown identifier \"ab\"\n", {}},
      {{"ABCDEFGH", "B"}, "abcdefgx 'x'\n", 1, "\rUnknown identifier \"abcdefgx\"\n", {}},
      {{"ABCDE", "B"}, "abcdx 'x'\n", 1, "\rUnknown identifier \"abcdx\"\n", {}},
      {{"ABCDE", "B"}, "xbcde 'x'\n", 1, "\rUnknown identifier \"xbcde\"\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto group = NewIdentGroup("TStrIdx", true);
    for (size_t i = 0; i < c.names.size(); ++i) group->Add(NewIdent(c.names[i], static_cast<int32_t>(i)));
    // A fresh table for each case starts with no member used, so only the loaded strings need
    // releasing between cases.
    TIdentTable idents;
    idents.AddGroup(std::move(group));
    strings_.Release();
    files_.Add("in.lng", c.source);
    int code = testing_support::RunAsProgram(
        out_, [&] { CompileStrings(true, StringCompileInput{idents, defines_, files_, out_, strings_, "in.lng", "in.lng.out"}); });
    EXPECT_EQ(code, c.code);
    std::string out = Out();
    EXPECT_EQ(out, "Reading in.lng\n" + std::string(c.code == 0 ? "Writing in.lng.out\n" : c.out));
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(strings_.Get(static_cast<uint16_t>(i)), ShortString(c.values[i]));
  }
}

TEST_F(LanguageCompilerTest, ContinuationEndsAtAnEmptyLineOrAPlusWithABlank) {
  const std::string source =
      "dlYes 'a' +\n\n'x'\n"   // an empty line ends the value; 'x' is no definition
      "dlNo 'b' + \n";          // a blank after the plus: no continuation
  Compile(source);
  // The empty line is consumed in ending the value, so 'x' is read as the first word of a new
  // definition. That stop is immediate, which is why no unresolved names are listed.
  EXPECT_EQ(Out(), "Reading in.lng\n\rUnknown identifier \"'x'\"\n");
}

TEST_F(LanguageCompilerTest, UnknownAndDuplicateIdentifiers) {
  struct Case {
    std::string source;
    std::string message;
  } cases[] = {
      {"dlYess, 'Yes'\n", "\rUnknown identifier \"dlYess,\"\n"},
      {"dlYes,'Yes'\n", "\rUnknown identifier \"dlYes,'Yes'\"\n"},
      {"dlYes 'a'\ndlyes, 'b'\n", "\rDuplicate identifier \"dlyes,\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Compile(c.source), 1);
    EXPECT_EQ(Out(), "Reading in.lng\n" + c.message);
    EXPECT_FALSE(dir_.Exists("out.lng"));
  }
}

TEST_F(LanguageCompilerTest, MissingMembersAreListedInNameOrder) {
  // DLMIXED follows DLEMPTY here, skipping the expected DLQUOTE, so it is found by the name
  // search. The report then gives DLCONT, value 5, before DLQUOTE, value 3.
  EXPECT_EQ(Compile("dlYes 'y'\ndlNo 'n'\ndlEmpty ''\ndlMixed ''\n"), 1);
  EXPECT_EQ(Out(), "Reading in.lng\nUnresolved identifier \"DLCONT\"\nUnresolved identifier \"DLQUOTE\"\n");
  EXPECT_FALSE(dir_.Exists("out.lng"));
}

TEST_F(LanguageCompilerTest, MissingSourceAndUncreatableOutput) {
  try {
    // The source fails to open before any definition is read, so no member is marked and the
    // second compile can use the same table.
    CompileStrings(true, StringCompileInput{idents_, defines_, files_, out_, strings_, "none.lng", "out.lng"});
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Message, "Cannot open file none.lng");
  }
  files_.Add("in.lng", "dlYes 'y'\ndlNo 'n'\ndlEmpty ''\ndlMixed ''\ndlQuote ''\ndlCont ''\n");
  try {
    CompileStrings(true, StringCompileInput{idents_, defines_, files_, out_, strings_, "in.lng", "no-such-dir/out.lng"});
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Message, "Cannot create file no-such-dir/out.lng");
  }
}

TEST_F(LanguageCompilerTest, AFailedFinalWriteIsAWriteError) {
  // A full device refuses the list.
  ASSERT_EQ(symlink("/dev/full", dir_.File("out.lng").c_str()), 0);
  // The device can be opened but refuses the data, so "Writing" is printed before the error.
  EXPECT_EQ(Compile("dlYes 'y'\ndlNo 'n'\ndlEmpty ''\ndlMixed ''\ndlQuote ''\ndlCont ''\n"), 1);
  EXPECT_EQ(Out(), "Reading in.lng\nWriting out.lng\n\rError writing file out.lng\n");
  // lstat looks at the link itself; stat would follow it to the device and could not show that the
  // link is still there.
  struct stat st {};
  ASSERT_EQ(lstat(dir_.File("out.lng").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));  // a device is written in place, and the link stays
}

// Fails every file operation of one kind on the output.
platform::FileOp g_failingOp;
// A nonzero result is the error the operation fails with, and 0 lets it go ahead. The path is
// searched for out.lng rather than compared with it, so a longer name containing it matches too.
int FailOnTheOutput(platform::FileOp op, const std::string& path, bool) {
  return op == g_failingOp && path.find("out.lng") != std::string::npos ? EIO : 0;
}

TEST_F(LanguageCompilerTest, AFailedWriteLeavesThePreviousListAsItWas) {
  using platform::FileOp;
  const struct {
    FileOp op;
    const char* message;
  } cases[] = {
      {FileOp::kCreate, "Cannot create file out.lng"}, {FileOp::kChmod, "Cannot create file out.lng"},
      {FileOp::kWrite, "Error writing file out.lng"},  {FileOp::kClose, "Error writing file out.lng"},
      {FileOp::kRename, "Error writing file out.lng"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    dir_.Write("out.lng", "previous");
    g_failingOp = c.op;
    platform::SetFaultHook(FailOnTheOutput);
    int code = Compile("dlYes 'y'\ndlNo 'n'\ndlEmpty ''\ndlMixed ''\ndlQuote ''\ndlCont ''\n");
    platform::SetFaultHook(nullptr);
    EXPECT_EQ(code, 1);
    std::string out = Out();
    EXPECT_EQ(out.substr(out.rfind('\r')), "\r" + std::string(c.message) + "\n");
    EXPECT_EQ(dir_.Read("out.lng"), "previous");
    EXPECT_EQ(testing_support::FileNames(dir_.path()), std::set<std::string>{"out.lng"});
    strings_.Release();
  }
}

TEST_F(LanguageCompilerTest, AnOutputThatIsAnInputIsRefusedBeforeWriting) {
  dir_.Write("out.lng", "hand-written");
  platform::InputFiles inputs;
  inputs.Add("defs.inc");
  // The scratch directory has no sub, so the match cannot come from opening this path. The message
  // repeats the spelling given here.
  inputs.Add("./sub/../out.lng");
  EXPECT_EQ(Compile("dlYes 'y'\ndlNo 'n'\ndlEmpty ''\ndlMixed ''\ndlQuote ''\ndlCont ''\n", true, &inputs), 1);
  // The source is read in full first; the refusal comes before the output is created and before
  // "Writing" is printed.
  EXPECT_EQ(Out(), "Reading in.lng\n\rOutput file out.lng is the same file as input file ./sub/../out.lng\n");
  EXPECT_EQ(dir_.Read("out.lng"), "hand-written");
}

TEST_F(LanguageCompilerTest, WithoutCompilingTheLastOutputIsLoadedSilently) {
  // With no out.lng to load, a run that does not compile still succeeds and just has no list. The
  // source text is never opened.
  EXPECT_EQ(Compile("", false), 0);
  EXPECT_EQ(Out(), "");
  EXPECT_FALSE(strings_.HasList());
  strings_.Release();
  dir_.Write("out.lng", StringListFile({"one", "two"}));
  EXPECT_EQ(Compile("", false), 0);
  EXPECT_EQ(Out(), "");
  ASSERT_TRUE(strings_.HasList());
  EXPECT_EQ(strings_.Get(1), ShortString("two"));
}

TEST_F(LanguageCompilerTest, AFileBeyondTheListsCapacityIsRefused) {
  auto group = NewIdentGroup("TStrIdx", true);
  std::string source;
  // Each string takes 250 + 1 bytes, so 300 need 75300, more than the 65520 of kStringAreaSize;
  // 261 fit, in 65511 bytes. The index is not the limit, as the keys are consecutive.
  for (int i = 0; i < 300; ++i) {
    std::string name = "S" + std::to_string(i);
    group->Add(NewIdent(name, i));
    source += name + " '" + std::string(250, 'x') + "'\n";
  }
  TIdentTable big;
  big.AddGroup(std::move(group));
  files_.Add("big.lng", source);
  try {
    CompileStrings(true, StringCompileInput{big, defines_, files_, out_, strings_, "big.lng", "out.lng"});
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Kind, ErrorKind::kFatal);
    EXPECT_NE(e.Message.find("big.lng"), std::string::npos) << e.Message;
  }
  EXPECT_FALSE(dir_.Exists("out.lng"));
}

TEST_F(LanguageCompilerTest, OverlongAndEndlessInputEndsQuickly) {
  const std::string tenMegabytes(10 << 20, 'x');
  const std::string others = "dlNo ''\ndlEmpty ''\ndlQuote ''\ndlMixed ''\ndlCont ''\n";
  std::string plusLines;
  for (int i = 0; i < 1000000; ++i) plusLines += "+\n";
  struct Case {
    const char* name;
    std::string source;
    int code;
    std::string out;
  } cases[] = {
      // The line keeps its first 255 characters: the value is what the quote holds of them.
      {"ten-megabyte line", "dlYes '" + tenMegabytes + "'\n" + others, 0, "Reading in.lng\nWriting out.lng\n"},
      // Each continuation line adds nothing and asks for the next one.
      {"a million continuations", "dlYes 'a' +\n" + plusLines + "\n" + others, 0,
       "Reading in.lng\nWriting out.lng\n"},
      {"continuations to the end of the file", others + "dlYes 'a' +\n" + plusLines, 0,
       "Reading in.lng\nWriting out.lng\n"},
      {"a file of plus signs", plusLines, 1, "Reading in.lng\n\rUnknown identifier \"+\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strings_.Release();
    EXPECT_EQ(Compile(c.source), c.code);
    EXPECT_EQ(Out(), c.out);
  }
  strings_.Release();
  ASSERT_EQ(Compile("dlYes '" + tenMegabytes + "'\n" + others), 0) << Out();
  EXPECT_EQ(strings_.Get(0), ShortString(std::string(255 - 7, 'x')));
}

// Every member once, with leading blanks, a line left out, a continuation
// and an empty value, so that the line counting and the columns show.
const char kPlacedSource[] =
    "; comment\n"             // 1
    "  dlYes, 'Yes'\n"        // 2
    ";$IFDEF NOPE\n"          // 3
    "dlNo 'left out'\n"       // 4
    ";$ENDIF\n"               // 5
    "dlNo\t'No'#33\n"         // 6
    "dlEmpty\n"               // 7
    "DLQUOTE 'it''s'\n"       // 8
    "dlCont 'one' +\n"        // 9
    "\t  ' two'\n"            // 10
    "\n"                      // 11
    "   dlMixed   ^A'b'\n";   // 12

// Equality compares every field, and the stream operator lets a failed comparison print readable
// places.
struct PlacedString {
  uint16_t key;
  int32_t line, column;
  std::string text;
  bool operator==(const PlacedString&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const PlacedString& p) {
    return os << p.key << " at " << p.line << ":" << p.column << " '" << p.text << "'";
  }
};

class StringPlaces : public StringObserver {
 public:
  void OnString(uint16_t key, int32_t line, int32_t column, std::string_view text) override {
    // The text is copied because the view points into the compiler's line or value, which do not
    // last beyond the definition.
    seen.push_back({key, line, column, std::string(text)});
  }
  std::vector<PlacedString> seen;
};

TEST_F(LanguageCompilerTest, TheObserverIsToldEachStringsLineColumnAndStoredText) {
  StringPlaces places;
  ASSERT_EQ(Compile(kPlacedSource, true, nullptr, nullptr, &places), 0) << Out();
  const std::vector<PlacedString> expected = {
      {0, 2, 10, "Yes"}, {1, 6, 6, "No!"}, {2, 7, 8, ""}, {3, 8, 9, "it's"}, {5, 9, 8, "one two"},
      {4, 12, 14, "\x01" "b"},
  };
  EXPECT_EQ(places.seen, expected);
  // What it was told is what the list holds.
  for (const PlacedString& p : expected) EXPECT_EQ(strings_.Get(p.key).str(), p.text) << p.key;
}

TEST_F(LanguageCompilerTest, InMemoryTheListHasTheBytesOfTheFileAndNoFileIsMade) {
  MemoryOutputs outputs;
  ASSERT_EQ(Compile(kPlacedSource, true, nullptr, &outputs), 0) << Out();
  const std::string messages = Out();
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
  ASSERT_NE(outputs.Bytes("out.lng"), nullptr);
  // The list reads its strings lazily, from the bytes in memory.
  EXPECT_EQ(strings_.Get(5), ShortString("one two"));
  const std::string inMemory = *outputs.Bytes("out.lng");
  strings_.Release();

  ASSERT_EQ(Compile(kPlacedSource), 0) << Out();
  EXPECT_EQ(Out(), messages);
  EXPECT_TRUE(inMemory == dir_.Read("out.lng"));

  // Without compiling, the list is the one kept last; there is none yet in
  // fresh outputs, and then the strings come from the fallback as for a
  // missing file.
  strings_.Release();
  ASSERT_EQ(Compile("", false, nullptr, &outputs), 0) << Out();
  EXPECT_EQ(strings_.Get(5), ShortString("one two"));
  strings_.Release();
  MemoryOutputs fresh;
  ASSERT_EQ(Compile("", false, nullptr, &fresh), 0) << Out();
  EXPECT_FALSE(strings_.HasList());
}

}  // namespace
