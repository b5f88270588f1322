// A language compiled into a record and carried out later shows the same
// text, makes the same files and ends the same way as the language compiled
// straight to its files.
#include "app/language_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/ini_file.h"
#include "platform/text_file.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileNames;
using testing_support::ReadFile;
using testing_support::ScratchDir;

struct Result {
  std::string text;
  std::string error;  // empty when the language went through
  std::set<std::string> files;
};

// Compiles the language in dir, with outputs of the run before in place:
// into a record carried out afterwards, or straight to the files.
Result Compile(const std::string& dir, const std::string& language, bool recorded) {
  testing_support::ChangeDir cd(dir);
  CollectedMessages out;
  DiskOutputs disk;
  Result result;
  int32_t status = 0;
  TIniFile config(ShortString("TARNOO.INI"), status);
  LanguageRecord record;
  MessageSink& sink = recorded ? static_cast<MessageSink&>(record) : out;
  try {
    CompileSession session({}, sink, platform::DiskFiles(), {recorded ? &record : nullptr});
    const CompilePlan plan = CompilePlan::Of(config, "TARNOO.INI");
    session.ReadIndexes(plan);
    std::exception_ptr error;
    try {
      session.CompileLanguage(plan, plan.IndexOf(language).value(), nullptr);
    } catch (...) {
      error = std::current_exception();
    }
    record.End(error, session.Carried(), false);
    if (recorded) record.Replay(out, disk);
    else if (error) std::rethrow_exception(error);
  } catch (const Error& e) {
    result.error = e.Message;
  }
  result.text = out.Take();
  result.files = FileNames(dir);
  return result;
}

TEST(LanguageRecordTest, ACarriedOutRecordIsTheCompileStraightToFiles) {
  const struct {
    const char* language;
    const char* line;  // put in the middle of the dialog file when given
  } cases[] = {
      {"English", nullptr},
      {"Russian", nullptr},  // its files in UTF-8
      {"English", "NOT A BLOCK\n"},
      {"English", "DIALOG dlgNoSuchKey\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + (c.line ? std::string(" with ") + c.line : ""));
    ScratchDir straight, recorded;
    for (const ScratchDir* dir : {&straight, &recorded}) {
      testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir->path());
      if (c.line) {
        std::string dialogs = dir->Read("english.dlg");
        dialogs.insert(dialogs.find("\nDIALOG ", dialogs.size() / 2) + 1, c.line);
        dir->Write("english.dlg", dialogs);
      }
      for (const char* output : {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"})
        dir->Write(output, std::string("old ") + output);
    }
    const Result a = Compile(straight.path(), c.language, false);
    const Result b = Compile(recorded.path(), c.language, true);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.error, b.error);
    EXPECT_EQ(a.error.empty(), c.line == nullptr) << a.error;
    EXPECT_EQ(a.files, b.files);
    for (const std::string& name : a.files)
      EXPECT_TRUE(straight.Read(name) == recorded.Read(name)) << name;
  }
}

// Progress comes out of a record as progress, each piece where it was: a
// sink that leaves it out shows the rest as a compile straight to it would.
TEST(LanguageRecordTest, ProgressIsCarriedOutAsProgress) {
  struct Split : MessageSink {
    void Write(std::string_view t) override { all.append(t), rest.append(t); }
    void WriteLine(std::string_view t) override { Write(t), Write("\n"); }
    void Progress(std::string_view t) override { all.append(t); }
    void ProgressLine(std::string_view t) override { all.append(t).push_back('\n'); }
    std::string all, rest;
  };
  LanguageRecord record;
  record.ProgressLine("Reading a.dlg");
  record.Progress("\r(1)");
  record.Progress("\r(2)");
  record.WriteLine("Unresolved identifier \"X\"");
  record.Write("\r");
  record.ProgressLine("\rWriting a.res");
  record.WriteLine("done");
  Split out;
  DiskOutputs disk;
  record.Replay(out, disk);
  EXPECT_EQ(out.all, "Reading a.dlg\n\r(1)\r(2)Unresolved identifier \"X\"\n\r\rWriting a.res\ndone\n");
  EXPECT_EQ(out.rest, "Unresolved identifier \"X\"\n\rdone\n");
}

}  // namespace
