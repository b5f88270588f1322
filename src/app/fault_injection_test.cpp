// Whole runs of the example in which one file operation on the outputs or
// the temporary data fails: for every operation of a run in turn, and for
// each of a full disk, an I/O error and a file-size limit, the run stops
// with the message of its kind, every output is either as it was before the
// run or the complete new file (the new one only for the outputs finished
// before the failure), and no file of ours is left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/driver.h"
#include "platform/file.h"
#include "platform/system.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::FileOp;
using testing_support::FileNames;
using testing_support::ReadFile;
using testing_support::ScratchDir;

// The example's outputs, in the order the run writes them.
const std::vector<std::string> kOutputs = {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"};

// What the hook does in the child: counts the operations on files open
// for writing (reading the sources is not what is tried here) and fails
// the chosen one.
struct Injection {
  long failAt = 0;  // 1-based; 0 fails none
  int error = 0;
  long seen = 0;
  FileOp failedOp = FileOp::kOpen;
  std::string failedPath;
  std::string lastOutput;  // the output whose replacement was made last
  std::string failReads;   // a source whose every read fails instead
} g_injection;

int Inject(FileOp op, const std::string& path, bool writable) {
  if (!writable) return op == FileOp::kRead && path == g_injection.failReads ? g_injection.error : 0;
  for (const std::string& out : kOutputs)
    if (op == FileOp::kCreate && path.rfind(out + ".rescomp-", 0) == 0) g_injection.lastOutput = out;
  if (++g_injection.seen != g_injection.failAt) return 0;
  g_injection.failedOp = op;
  g_injection.failedPath = path;
  return g_injection.error;
}

struct Outcome {
  int exitCode = -1;
  std::string log;
  long seen = 0;
  int failedOp = -1;
  std::string failedPath;
  std::string output;  // the output being made when the failure came
};

// Runs the compiler in a child process in dir, failing operation failAt,
// with RESCOMP_JOBS set to jobs. With depfile set, the run also writes that
// dependency file.
Outcome RunWithFailure(const std::string& dir, long failAt, int error, const char* depfile = nullptr,
                       const char* jobs = "1", const std::string& failReads = "") {
  ScratchDir side;  // the log and the report, away from the run's folder
  const std::string log = side.File("log"), report = side.File("report");
  pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen(log.c_str(), "w", stdout)) _exit(98);
    if (chdir(dir.c_str()) != 0) _exit(99);
    for (const char* name : {"KV2", "KVDLG", "KVLNG", "RESCOMP_DEPFILE"}) unsetenv(name);
    if (depfile) setenv("RESCOMP_DEPFILE", depfile, 1);
    setenv("RESCOMP_JOBS", jobs, 1);
    // The resource files' data goes to its file, whose failures are tried too.
    setenv("RESCOMP_SPILL", "0", 1);
    char program[] = "rescomp";
    char* argv[] = {program, nullptr};
    platform::SetArguments(1, argv);
    g_injection.failAt = failAt;
    g_injection.error = error;
    g_injection.failReads = failReads;
    platform::SetFaultHook(Inject);
    int code = RunRescomp();
    platform::SetFaultHook(nullptr);
    if (FILE* f = std::fopen(report.c_str(), "w")) {
      std::fprintf(f, "%ld\n%d\n%s\n%s\n", g_injection.seen, static_cast<int>(g_injection.failedOp),
                   g_injection.failedPath.c_str(), g_injection.lastOutput.c_str());
      std::fclose(f);
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome o;
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.log = ReadFile(log);
  std::string text = ReadFile(report);
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (lines.size() >= 4) {
    o.seen = std::stol(lines[0]);
    if (failAt > 0 && failAt <= o.seen) o.failedOp = std::stoi(lines[1]);
    o.failedPath = lines[2];
    o.output = lines[3];
    for (const std::string& out : kOutputs)
      if (o.failedPath.rfind(out + ".rescomp-", 0) == 0) o.output = out;
  }
  return o;
}

std::string LastLine(const std::string& log) {
  std::string s = log;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  size_t from = s.rfind('\n');
  return from == std::string::npos ? s : s.substr(from + 1);
}

// The messages a failure on each kind of file may give, at the end of the
// log (the resource file's own messages follow the line counter directly).
std::regex MessagesFor(const std::string& output, const std::string& path) {
  const bool data = path.find(".rescomp-") == std::string::npos;
  if (data) return std::regex("(Cannot write object #[0-9]+|Status is invalid)$");
  if (output.find(".LNG") != std::string::npos)
    return std::regex("\\r(Cannot create file|Error writing file) " + output + "$");
  return std::regex("(\\rCould not create output file " + output + "|Status is invalid)$");
}

class FaultInjection : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", source.path());
    for (const std::string& out : kOutputs) fs::remove(fs::path(source.path()) / out);
    // The complete new outputs, from a run without failures.
    Outcome clean = RunWithFailure(source.path(), 0, 0);
    ASSERT_EQ(clean.exitCode, 0) << clean.log;
    operations = clean.seen;
    for (const std::string& out : kOutputs) {
      fresh[out] = ReadFile(source.File(out));
      fs::remove(fs::path(source.path()) / out);
      old[out] = "the previous " + out;
    }
  }

  // A folder with the sources and the previous outputs.
  void Prepare(const ScratchDir& dir) {
    for (const auto& e : fs::directory_iterator(source.path())) fs::copy_file(e.path(), fs::path(dir.path()) / e.path().filename());
    for (const std::string& out : kOutputs) dir.Write(out, old[out]);
  }

  ScratchDir source;
  long operations = 0;
  std::map<std::string, std::string> fresh, old;
};

TEST_F(FaultInjection, EveryFailureStopsTheRunAndLeavesEachOutputWholeOrUntouched) {
  // Creating, writing, closing and putting in place the four outputs, and
  // the temporary data of both resource files.
  ASSERT_GE(operations, 4 * 3 + 2 * 4);
  RecordProperty("operations", static_cast<int>(operations));
  for (long n = 1; n <= operations; ++n) {
    for (int error : {ENOSPC, EIO, EFBIG}) {
      SCOPED_TRACE("operation " + std::to_string(n) + ", error " + std::to_string(error));
      ScratchDir dir;
      Prepare(dir);
      const std::set<std::string> before = FileNames(dir.path());
      Outcome o = RunWithFailure(dir.path(), n, error);
      ASSERT_GE(o.failedOp, 0) << "the run made fewer operations than the first one";
      SCOPED_TRACE(o.failedPath + " while making " + o.output);
      ASSERT_NE(std::find(kOutputs.begin(), kOutputs.end(), o.output), kOutputs.end());

      if (o.failedOp == static_cast<int>(FileOp::kRemove)) {
        // Only the temporary data's name is removed on a run that goes
        // well; it is removed again when the data is closed.
        EXPECT_EQ(o.exitCode, 0) << o.log;
        for (const std::string& out : kOutputs) EXPECT_TRUE(dir.Read(out) == fresh[out]) << out;
      } else {
        EXPECT_NE(o.exitCode, 0) << o.log;
        EXPECT_TRUE(std::regex_search(LastLine(o.log), MessagesFor(o.output, o.failedPath))) << o.log;
        bool reached = false;
        for (const std::string& out : kOutputs) {
          reached = reached || out == o.output;
          EXPECT_TRUE(dir.Read(out) == (reached ? old[out] : fresh[out])) << out;
        }
      }
      EXPECT_EQ(FileNames(dir.path()), before);

      // With a worker for each language the same operation fails, and the
      // run ends the same way.
      ScratchDir parallel;
      Prepare(parallel);
      Outcome p = RunWithFailure(parallel.path(), n, error, nullptr, "8");
      EXPECT_EQ(p.exitCode, o.exitCode);
      EXPECT_EQ(p.log, o.log);
      EXPECT_EQ(p.seen, o.seen);
      EXPECT_EQ(p.failedOp, o.failedOp);
      EXPECT_EQ(p.output, o.output);
      for (const std::string& out : kOutputs) EXPECT_TRUE(parallel.Read(out) == dir.Read(out)) << out;
      EXPECT_EQ(FileNames(parallel.path()), before);
    }
  }
}

// A source that cannot be read is not taken as ending where the reading
// failed: the run stops, naming it and why, before the outputs that need
// it are touched, the same with one and with eight jobs.
TEST_F(FaultInjection, AReadErrorOnASourceStopsTheRun) {
  const struct {
    const char* source;
    std::set<std::string> fresh;  // the outputs finished before it is read
  } cases[] = {
      {"defines.inc", {}},
      {"strindex.pas", {}},
      {"english.lng", {}},
      {"english.dlg", {"ENG.LNG"}},
      {"russian.lng", {"ENG.LNG", "ENG.DLG"}},  // read whole, to be converted from UTF-8
      {"russian.dlg", {"ENG.LNG", "ENG.DLG", "RUS.LNG"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    std::map<std::string, std::string> logs;
    for (const char* jobs : {"1", "8"}) {
      ScratchDir dir;
      Prepare(dir);
      const Outcome o = RunWithFailure(dir.path(), 0, EIO, nullptr, jobs, c.source);
      EXPECT_EQ(o.exitCode, 1) << o.log;
      EXPECT_EQ(LastLine(o.log), std::string("\rError reading file ") + c.source + ": Input/output error") << o.log;
      for (const std::string& out : kOutputs)
        EXPECT_EQ(ReadFile(dir.File(out)), c.fresh.count(out) ? fresh[out] : old[out]) << out;
      logs[jobs] = o.log;
    }
    EXPECT_EQ(logs["1"], logs["8"]);
  }
}

TEST_F(FaultInjection, AFailureOnTheDependencyFileKeepsThePreviousOne) {
  ScratchDir clean;
  Prepare(clean);
  Outcome all = RunWithFailure(clean.path(), 0, 0, "deps.d");
  ASSERT_EQ(all.exitCode, 0) << all.log;
  EXPECT_NE(clean.Read("deps.d").find("/ENG.LNG "), std::string::npos);
  long tried = 0;
  for (long n = 1; n <= 2 * all.seen; ++n) {
    // Every operation with one job, then with eight.
    const char* jobs = n <= all.seen ? "1" : "8";
    SCOPED_TRACE("operation " + std::to_string(n) + ", jobs " + jobs);
    ScratchDir dir;
    Prepare(dir);
    dir.Write("deps.d", "old: rule\n");
    const std::set<std::string> before = FileNames(dir.path());
    Outcome o = RunWithFailure(dir.path(), (n - 1) % all.seen + 1, ENOSPC, "deps.d", jobs);
    // The outputs' own failures are the test above.
    if (o.failedPath.rfind("deps.d", 0) != 0) continue;
    ++tried;
    EXPECT_EQ(o.exitCode, 1) << o.log;
    EXPECT_EQ(LastLine(o.log), "\rCannot write dependency file deps.d");
    EXPECT_EQ(dir.Read("deps.d"), "old: rule\n");
    // Its replacement is made before the first output and put in place after the last.
    const bool made = o.failedOp != static_cast<int>(FileOp::kCreate) && o.failedOp != static_cast<int>(FileOp::kChmod);
    for (const std::string& out : kOutputs) EXPECT_TRUE(dir.Read(out) == (made ? fresh[out] : old[out])) << out;
    EXPECT_EQ(FileNames(dir.path()), before);
  }
  // Creating, writing, closing and putting it in place, in each way.
  EXPECT_GE(tried, 2 * 4);
}

}  // namespace
