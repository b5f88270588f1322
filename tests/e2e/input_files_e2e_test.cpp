// Sources that are no plain files: a device that never ends, a FIFO no
// program writes to. The run ends, saying why, and leaves the outputs that
// need the source as they were, the same with one and with eight jobs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "e2e/e2e.h"

namespace {

using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;

const char* const kOutputs[] = {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"};

// A hang fails the test instead of stopping the suite: timeout ends the run.
RunResult Limited(const ScratchDir& dir, const std::string& program, const std::string& jobs) {
  std::map<std::string, std::optional<std::string>> env = {{"RESCOMP_JOBS", jobs}};
  for (const char* name : {"KV2", "KVDLG", "KVLNG", "RESCOMP_DEPFILE", "RESCOMP_QUIET"}) env[name] = std::nullopt;
  return RunProgram("/usr/bin/timeout", {"60", program}, dir.path(), env);
}

void Replace(const ScratchDir& dir, const std::string& from, const std::string& to) {
  std::string text = dir.Read("TARNOO.INI");
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  dir.Write("TARNOO.INI", text);
}

TEST(InputFilesE2E, ASourceThatIsNoPlainFileEndsTheRunSayingWhy) {
  const struct {
    const char* what;
    const char* from;
    const char* to;
    const char* last;             // the run's last line
    std::set<std::string> fresh;  // the outputs made before the source is read
  } cases[] = {
      {"a device as the defines file", "Defines=defines.inc", "Defines=/dev/zero",
       "\rError reading file /dev/zero: File too large", {}},
      {"a device as a unit", "strindex.pas", "/dev/zero", "\rError reading file /dev/zero: File too large", {}},
      {"a device as a language file", "LngInput=english.lng", "LngInput=/dev/zero",
       "\rError reading file /dev/zero: File too large", {}},
      {"a FIFO as a language file", "LngInput=english.lng", "LngInput=fifo", "\rCannot open file fifo", {}},
      {"a FIFO as a dialog file", "DlgInput=english.dlg", "DlgInput=fifo", "\rCould not open input file",
       {"ENG.LNG"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path());
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    for (const char* out : kOutputs) dir.Write(out, std::string("the previous ") + out);
    Replace(dir, c.from, c.to);
    const RunResult r = e2e::WithOneAndEightJobs(dir.path(), [&](const char* jobs) {
      return Limited(dir, RESCOMP_BIN, jobs);
    });
    EXPECT_EQ(r.exit_code, 1) << r.out;
    std::string last = r.out.substr(0, r.out.size() - 1);
    last = last.substr(last.rfind('\n') + 1);
    EXPECT_EQ(last, c.last) << r.out;
    for (const char* out : kOutputs)
      EXPECT_EQ(dir.Read(out) == std::string("the previous ") + out, !c.fresh.count(out)) << out;

    // The checker ends too, with errors.
    const RunResult check = Limited(dir, RESCHECK_BIN, "1");
    EXPECT_EQ(check.exit_code, 1) << check.out;
  }
}

// A string list written to a FIFO goes to the program reading it, and the
// dialogs are compiled with the list as written, not with what the FIFO
// would give back.
TEST(InputFilesE2E, AStringListWrittenToAFifoIsTheListAsWritten) {
  ScratchDir plain;
  testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", plain.path());
  ASSERT_EQ(Limited(plain, RESCOMP_BIN, "1").exit_code, 0);
  std::map<std::string, std::string> runs;
  for (const char* jobs : {"1", "8"}) {
    SCOPED_TRACE(jobs);
    ScratchDir dir;
    testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path());
    ASSERT_EQ(::mkfifo(dir.File("list").c_str(), 0600), 0);
    Replace(dir, "LngOutput=ENG.LNG", "LngOutput=list");
    std::string drained;
    std::thread reader([&] {
      std::ifstream in(dir.File("list"), std::ios::binary);
      drained.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    const RunResult r = Limited(dir, RESCOMP_BIN, jobs);
    // A run that never opened the FIFO must not leave the reader waiting.
    const int release = ::open(dir.File("list").c_str(), O_WRONLY | O_NONBLOCK);
    if (release >= 0) ::close(release);
    reader.join();
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_TRUE(drained == plain.Read("ENG.LNG")) << drained.size() << " bytes drained";
    for (const char* out : {"ENG.DLG", "RUS.LNG", "RUS.DLG"}) EXPECT_TRUE(dir.Read(out) == plain.Read(out)) << out;
    runs[jobs] = r.out;
  }
  EXPECT_EQ(runs["1"], runs["8"]);
}

}  // namespace
