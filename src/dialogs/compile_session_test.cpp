// Two compile sessions share nothing: the example's two languages compiled
// at once on two threads give exactly the bytes and messages each gives alone.
#include "dialogs/compile_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "config/ini_file.h"
#include "pascal/ident_table.h"
#include "platform/text_file.h"
#include "streams/stream.h"
#include "support/run_phase.h"
#include "support/test_files.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::ScratchDir;

// Compiles one language of the example's configuration in a session of its
// own; its outputs get the prefix, and what it reported is returned.
std::string CompileLanguage(const std::string& language, const std::string& prefix) {
  // Outlives the program run below, which writes every message here; Take is called only once that
  // run is over.
  CollectedMessages out;
  int code = testing_support::RunAsProgram(out, [&] {
    int32_t status = 0;
    TIniFile config("TARNOO.INI", status);
    if (status != 0) Fatal("no configuration");
    CompileSession session({}, out, platform::DiskFiles());
    // The parser section goes first and the units last; the ReadIndexes test below expects the
    // same order.
    session.ReadParserSection(config.SectionLines("Parser"));
    for (const char* name : {"defines.inc"}) session.ReadDefinesFile(name);
    // A unit sees only the units before it, so this order is part of the input.
    for (const char* unit : {"commands.pas", "helpctx.pas", "keys.pas", "options.pas", "strindex.pas", "dlgindex.pas"})
      session.ScanUnit(unit);
    session.CompileStrings(true, config.GetValue(language, "LngInput"), ShortString(prefix) + ".LNG", nullptr);
    session.CompileDialogs(config.GetValue(language, "DlgInput"), ShortString(prefix) + ".DLG", nullptr);
    session.EndLanguage();
  });
  // The exit code gets a line of its own in front of the messages, so one comparison covers both.
  return std::to_string(code) + "\n" + out.Take();
}

// The search resumes past the text just put in, so a replacement that contains the searched text
// is not replaced again. The searched text must not be empty: it would be found at every position
// and the loop would not end.
std::string Renamed(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(CompileSessionTest, TwoSessionsOnTwoThreadsGiveWhatEachGivesAlone) {
  ScratchDir dir;
  for (const auto& e : fs::directory_iterator(RESCOMP_SOURCE_DIR "/example"))
    if (e.is_regular_file()) fs::copy_file(e.path(), fs::path(dir.path()) / e.path().filename());
  // The current directory belongs to the whole process, so it is set before any thread starts, and
  // both threads find TARNOO.INI and write their outputs there.
  testing_support::ChangeDir cd(dir.path());

  const std::string englishAlone = CompileLanguage("English", "ENG1");
  const std::string russianAlone = CompileLanguage("Russian", "RUS1");
  // Without a successful run alone there is nothing to compare with, so the test stops here and
  // shows the messages.
  ASSERT_EQ(englishAlone.substr(0, 2), "0\n") << englishAlone;
  ASSERT_EQ(russianAlone.substr(0, 2), "0\n") << russianAlone;

  // Threads interleave differently from run to run, so one round could miss a clash. Each round
  // writes the ENG2 and RUS2 files anew.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::string english, russian;
    std::thread a([&] { english = CompileLanguage("English", "ENG2"); });
    std::thread b([&] { russian = CompileLanguage("Russian", "RUS2"); });
    // Both strings and all four files are read only after the joins, when no thread writes them.
    a.join();
    b.join();
    // The messages name the outputs; with the names alike, so are they.
    EXPECT_EQ(english, Renamed(englishAlone, "ENG1", "ENG2"));
    EXPECT_EQ(russian, Renamed(russianAlone, "RUS1", "RUS2"));
    for (const char* kind : {".LNG", ".DLG"}) {
      // The comparison is made inside EXPECT_TRUE so that a failure does not print two binary
      // files.
      EXPECT_TRUE(ReadFile(dir.File(std::string("ENG2") + kind)) == ReadFile(dir.File(std::string("ENG1") + kind)))
          << kind;
      EXPECT_TRUE(ReadFile(dir.File(std::string("RUS2") + kind)) == ReadFile(dir.File(std::string("RUS1") + kind)))
          << kind;
    }
  }
  // And alone, each language gives the example's outputs.
  EXPECT_TRUE(ReadFile(dir.File("ENG1.DLG")) == ReadFile(RESCOMP_SOURCE_DIR "/tests/golden/ENG.DLG"));
  EXPECT_TRUE(ReadFile(dir.File("RUS1.LNG")) == ReadFile(RESCOMP_SOURCE_DIR "/tests/golden/RUS.LNG"));
}

// Notes the name of every file opened, in order.
class OpenLog : public pascal_testing::MemoryFiles {
 public:
  std::unique_ptr<platform::TextSource> Open(const std::string& name) override {
    // Noted before the open, so a file that does not exist is in the list too, as missing.pas
    // shows.
    opened += name + " ";
    return MemoryFiles::Open(name);
  }
  std::string opened;
};

TEST(CompileSessionTest, ReadIndexesReadsTheParserSectionThenEachDefinesFileThenEachUnitInOrder) {
  const std::string ini =
      "[Controls]\r\nDefines=one.inc  two.inc\r\nIndexes=late.pas early.pas missing.pas\r\n\r\n"
      "[Parser]\r\nCONST=cm cd\r\nTYPE=TDlgIdx\r\n";
  TMemoryStream stream(0, 0);
  stream.Write(ini.data(), static_cast<int32_t>(ini.size()));
  // Writing left the position at the end; the configuration is read from the start.
  stream.Seek(0);
  const TIniFile config(stream);
  OpenLog files;
  files.Add("late.pas", "const cmLate = cmEarly;\n");
  files.Add("early.pas", "const cmEarly = 5;\n");
  CollectedMessages out;
  CompileSession session({}, out, files);
  session.ReadIndexes(config);

  EXPECT_EQ(files.opened, "one.inc two.inc late.pas early.pas missing.pas ");
  // A unit sees only the units before it.
  EXPECT_EQ(out.Text(), "Undefined variable CMEARLY\n");
  // The group's name holds a zero after each prefix, so the length 6 is given: a plain literal
  // would end at the first zero.
  TIdentGroup* commands = session.Idents().FindGroup(ShortString(std::string_view("cm\0cd\0", 6)));
  ASSERT_NE(commands, nullptr);
  // cmLate counts although its value could not be worked out.
  EXPECT_EQ(commands->Count, 2);
  EXPECT_NE(session.Idents().FindGroup("TDlgIdx"), nullptr);
}

}  // namespace
