// Runs that the world makes hard: too little memory for the program, and a
// standard output that takes nothing (a full device, a pipe whose reader is
// gone). Each ends with one message and a failing exit code, and leaves
// every output as it was or whole.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e.h"

namespace {

using testing_support::ReadFile;
using testing_support::ScratchDir;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // the sanitizers reserve far more address space than any limit here
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

enum class Out { kLog, kFull, kClosedPipe };

struct Ended {
  int code = -1;  // 128 + the signal when one ended it
  std::string out, err;
};

// Runs program in dir under an address-space limit (none when 0), its
// standard output in a log, on /dev/full or into a pipe no one reads, with
// SIGPIPE ignored as a shell's `trap "" PIPE` leaves it.
Ended Start(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
          rlim_t limit = 0, Out out = Out::kLog) {
  ScratchDir logs;
  const std::string outLog = logs.path() + "/out", errLog = logs.path() + "/err";
  int closedPipe[2] = {-1, -1};
  if (out == Out::kClosedPipe) {
    if (pipe(closedPipe) != 0) return {};
    close(closedPipe[0]);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    const int to = out == Out::kClosedPipe ? closedPipe[1]
                   : out == Out::kFull    ? open("/dev/full", O_WRONLY)
                                          : open(outLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (to < 0 || err < 0 || dup2(to, 1) < 0 || dup2(err, 2) < 0 || chdir(dir.c_str()) != 0) _exit(99);
    signal(SIGPIPE, SIG_IGN);
    for (const char* name : {"KV2", "KVDLG", "KVLNG", "RESCOMP_DEPFILE", "RESCOMP_QUIET"}) unsetenv(name);
    setenv("RESCOMP_JOBS", "1", 1);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (limit) {
      const struct rlimit as = {limit, limit};
      setrlimit(RLIMIT_AS, &as);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  if (closedPipe[1] >= 0) close(closedPipe[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  Ended ended;
  ended.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ended.out = ReadFile(outLog);
  ended.err = ReadFile(errLog);
  return ended;
}

// A limit so tight that the program could not be loaded or the C library's
// start-up failed before main (127 from the child, the dynamic loader or the
// C library, or a signal), or the C++ run time could not set aside the
// memory it raises exceptions from, so that none can be thrown at all:
// nothing of the program's own is printed, and no uncaught exception of the
// program's was what ended it.
bool NeverStarted(const Ended& e) {
  if (!e.out.empty()) return false;
  if (e.code == 134) return e.err == "terminate called without an active exception\n";
  return (e.code == 127 || e.code >= 128) && e.err.find("terminate called") == std::string::npos;
}

// Limits from first to last, step apart.
std::vector<rlim_t> Limits(rlim_t first, rlim_t last, rlim_t step) {
  std::vector<rlim_t> limits;
  for (rlim_t l = first; l <= last; l += step) limits.push_back(l);
  return limits;
}

constexpr rlim_t kKiB = 1024;

// The example compiled in a scratch folder: the configuration, the sources
// and the four outputs.
void CompiledExample(const ScratchDir& dir) {
  testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path());
  ASSERT_EQ(Start(RESCOMP_BIN, {}, dir.path()).code, 0);
}

const std::vector<std::string> kOutputs = {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"};

// Every limit from too small to start to enough: the run is whole, or it
// stops with the one fatal message (never the code page's, whose converter
// it could not load) and each output is the previous file or the new one,
// with no temporary file left. Workers are not used: each would need a stack.
TEST(HostileRunE2E, RescompOutOfMemoryIsOneFatalMessageAndEveryOutputIsOldOrNew) {
  if (kSanitized) GTEST_SKIP() << "a sanitized build cannot run under an address-space limit";
  ScratchDir dir;
  CompiledExample(dir);
  const testing_support::FolderSnapshot made = testing_support::Snapshot(dir.path());
  for (const std::string& name : kOutputs) dir.Write(name, "previous " + name);
  ScratchDir keep;
  testing_support::CopyFolder(dir.path(), keep.path());
  const testing_support::FolderSnapshot previous = testing_support::Snapshot(dir.path());

  int outOfMemory = 0, whole = 0;
  for (const rlim_t limit : Limits(2048 * kKiB, 8192 * kKiB, 128 * kKiB)) {
    SCOPED_TRACE("limit " + std::to_string(limit / kKiB) + " KiB");
    testing_support::Restore(dir.path(), keep.path());
    const Ended e = Start(RESCOMP_BIN, {}, dir.path(), limit);
    const testing_support::FolderSnapshot left = testing_support::Snapshot(dir.path());
    if (NeverStarted(e)) {
      EXPECT_EQ(testing_support::Differences(previous, left), "");
      continue;
    }
    EXPECT_EQ(e.err, "");
    if (e.code == 0) {
      ++whole;
      EXPECT_EQ(testing_support::Differences(made, left), "");
      continue;
    }
    ++outOfMemory;
    EXPECT_EQ(e.code, 1);
    ASSERT_GE(e.out.size(), 15u);
    EXPECT_EQ(e.out.substr(e.out.size() - 15), "\rOut of memory\n");
    EXPECT_EQ(e.out.find("Out of memory"), e.out.size() - 14) << "one message";
    EXPECT_EQ(e.out.find("not known"), std::string::npos);
    EXPECT_EQ(testing_support::FileNames(dir.path()), testing_support::FileNames(keep.path())) << "a file left over";
    for (const std::string& name : kOutputs) {
      const std::string bytes = ReadFile(dir.path() + "/" + name);
      EXPECT_TRUE(bytes == previous.at(name).content || bytes == made.at(name).content) << name << " is neither";
    }
  }
  EXPECT_GT(outOfMemory, 0) << "no limit ran out of memory";
  EXPECT_GT(whole, 0) << "no limit was enough";
}

// resdump and rescheck: the run's own result, or "PROGRAM: out of memory"
// and exit 2; resdump's unit files are the previous ones or the new ones.
TEST(HostileRunE2E, ResdumpAndRescheckOutOfMemoryIsOneMessageAndExitTwo) {
  if (kSanitized) GTEST_SKIP() << "a sanitized build cannot run under an address-space limit";
  ScratchDir dir;
  CompiledExample(dir);
  struct Case {
    std::string program, name;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {RESDUMP_BIN, "resdump", {"ENG.LNG"}},
      {RESDUMP_BIN, "resdump", {"--json", "ENG.DLG"}},
      {RESDUMP_BIN, "resdump", {"--render=html", "RUS.DLG"}},
      {RESDUMP_BIN, "resdump", {"--config", ".", "--source", "--units", "units", "RUS.DLG"}},
      {RESCHECK_BIN, "rescheck", {}},
      {RESCHECK_BIN, "rescheck", {"--json"}},
      {RESCHECK_BIN, "rescheck", {"--sarif", "-Wall"}},
  };
  const std::string units = dir.path() + "/units";
  for (const Case& c : cases) {
    std::string command = c.name;
    for (const std::string& a : c.args) command += " " + a;
    SCOPED_TRACE(command);
    std::filesystem::remove_all(units);
    std::filesystem::create_directory(units);
    const Ended full = Start(c.program, c.args, dir.path());
    ASSERT_EQ(full.code, 0) << full.err;
    const testing_support::FolderSnapshot madeUnits = testing_support::Snapshot(units);
    for (const auto& [name, entry] : madeUnits) testing_support::WriteFile(units + "/" + name, "previous " + name);
    const testing_support::FolderSnapshot previousUnits = testing_support::Snapshot(units);
    int outOfMemory = 0;
    for (const rlim_t limit : Limits(4096 * kKiB, 20480 * kKiB, 256 * kKiB)) {
      SCOPED_TRACE("limit " + std::to_string(limit / kKiB) + " KiB");
      for (const auto& [name, entry] : previousUnits) testing_support::WriteFile(units + "/" + name, entry.content);
      const Ended e = Start(c.program, c.args, dir.path(), limit);
      for (const auto& [name, entry] : testing_support::Snapshot(units)) {
        ASSERT_TRUE(madeUnits.count(name)) << name << " left in the units folder";
        EXPECT_TRUE(entry.content == madeUnits.at(name).content || entry.content == previousUnits.at(name).content)
            << name << " is neither";
      }
      if (NeverStarted(e)) continue;
      if (e.code == 0) {
        EXPECT_EQ(e.out, full.out);
        EXPECT_EQ(e.err, full.err);
        continue;
      }
      ++outOfMemory;
      EXPECT_EQ(e.code, 2);
      EXPECT_EQ(e.err, c.name + ": out of memory\n");
    }
    EXPECT_GT(outOfMemory, 0) << "no limit ran out of memory";
  }
}

// A standard output that takes nothing: one message with the system's
// reason and exit 2, not the success of a run whose result is lost.
TEST(HostileRunE2E, LostStandardOutputIsOneMessageAndExitTwo) {
  ScratchDir dir;
  CompiledExample(dir);
  struct Case {
    std::string program, name;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {RESDUMP_BIN, "resdump", {"--source", "ENG.DLG"}},
      {RESDUMP_BIN, "resdump", {"--json", "ENG.DLG"}},
      {RESDUMP_BIN, "resdump", {"--render=html", "ENG.DLG"}},
      {RESDUMP_BIN, "resdump", {"ENG.LNG"}},  // a short listing, still in the buffer at the end
      {RESCHECK_BIN, "rescheck", {"--json"}},
      {RESCHECK_BIN, "rescheck", {"--sarif"}},
      {RESCHECK_BIN, "rescheck", {"--version"}},
  };
  for (const Case& c : cases) {
    std::string command = c.name;
    for (const std::string& a : c.args) command += " " + a;
    SCOPED_TRACE(command);
    const Ended full = Start(c.program, c.args, dir.path(), 0, Out::kFull);
    EXPECT_EQ(full.code, 2);
    EXPECT_EQ(full.err, c.name + ": cannot write standard output: No space left on device\n");
    const Ended pipe = Start(c.program, c.args, dir.path(), 0, Out::kClosedPipe);
    EXPECT_EQ(pipe.code, 2);
    EXPECT_EQ(pipe.err, c.name + ": cannot write standard output: Broken pipe\n");
  }
}

// rescomp's exit codes say how the compile went, and its console is only
// told: on a full device it still compiles, writes its outputs and ends 0.
TEST(HostileRunE2E, RescompOnAFullConsoleKeepsItsExitCode) {
  ScratchDir dir;
  testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path());
  const Ended e = Start(RESCOMP_BIN, {}, dir.path(), 0, Out::kFull);
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(e.err, "");
  for (const std::string& name : kOutputs) EXPECT_FALSE(ReadFile(dir.path() + "/" + name).empty()) << name;
}

}  // namespace
