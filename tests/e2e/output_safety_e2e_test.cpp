// What a run leaves on disk when it is killed, runs beside another one,
// hits a file-size limit or a full device, or is told to write over one of
// its own sources: every output is the previous file or the complete new
// one, and never a mix of two runs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileNames;
using testing_support::ReadFile;
using testing_support::ScratchDir;

// Starts rescomp in dir with its standard output in logFile, or in the pipe
// whose writing end logFd is, with RESCOMP_JOBS set to jobs.
pid_t StartRescomp(const std::string& dir, const std::vector<std::string>& args, const std::string& logFile,
                   int logFd = -1, rlim_t fileSizeLimit = 0, const char* jobs = "8") {
  pid_t pid = fork();
  if (pid == 0) {
    int log = logFd >= 0 ? logFd : open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log < 0 || dup2(log, 1) < 0 || chdir(dir.c_str()) != 0) _exit(99);
    // A signal that dumps core would leave a core file among the outputs.
    struct rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (fileSizeLimit) {
      struct rlimit limit = {fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (const char* name : {"KV2", "KVDLG", "KVLNG"}) unsetenv(name);
    setenv("RESCOMP_JOBS", jobs, 1);
    std::vector<char*> argv = {const_cast<char*>(RESCOMP_BIN)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(RESCOMP_BIN, argv.data());
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A run, under a file-size limit when one is given, with one and with eight
// jobs (the same both times); its log goes through a pipe, which the limit
// does not apply to.
testing_support::RunResult RunLogged(const std::string& dir, rlim_t limit = 0) {
  return e2e::WithOneAndEightJobs(dir, [&](const char* jobs) {
    int fds[2];
    if (pipe(fds) != 0) return testing_support::RunResult{};
    pid_t pid = StartRescomp(dir, {}, "", fds[1], limit, jobs);
    close(fds[1]);
    testing_support::RunResult r;
    char buf[65536];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    r.exit_code = Wait(pid);
    return r;
  });
}

using testing_support::CopyFiles;

// Text after the last line end that the log's last message starts with.
std::string LastMessage(const std::string& log) {
  std::string s = log;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  s = s.substr(s.rfind('\n') + 1);
  size_t cr = s.rfind('\r');
  return cr == std::string::npos ? s : s.substr(cr + 1);
}

// The benchmark's large workload (ten languages, twenty outputs), its
// outputs made by one undisturbed run, and the order they are written in.
class LargeWorkload : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sources_ = new ScratchDir;
    const std::string command = "python3 " RESCOMP_SOURCE_DIR "/bench/generate.py --preset large --out " +
                                sources_->path() + "/w >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* suffix : {".po", ".rc", ".h", ".json"})
      for (const auto& e : fs::directory_iterator(sources_->path() + "/w"))
        if (e.path().extension() == suffix || e.path().filename() == "resource.h") fs::remove(e.path());
    const std::string dir = sources_->path() + "/w";
    const std::set<std::string> inputs = FileNames(dir);
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Wait(StartRescomp(dir, {}, sources_->path() + "/log")), 0);
    runTime_ = std::chrono::steady_clock::now() - start;
    log_ = new std::string(ReadFile(sources_->path() + "/log"));
    fresh_ = new std::map<std::string, std::string>;
    order_ = new std::vector<std::string>;
    for (const std::string& name : FileNames(dir))
      if (!inputs.count(name)) {
        (*fresh_)[name] = ReadFile(dir + "/" + name);
        fs::remove(dir + "/" + name);
      }
    // "Writing NAME" lines give the order.
    for (size_t at = log_->find("Writing "); at != std::string::npos; at = log_->find("Writing ", at + 1))
      order_->push_back(log_->substr(at + 8, log_->find('\n', at) - at - 8));
    ASSERT_EQ(order_->size(), fresh_->size());
  }
  static void TearDownTestSuite() {
    delete sources_;
    delete log_;
    delete fresh_;
    delete order_;
  }

  // A folder with the sources and a previous version of every output.
  std::string Prepare(const ScratchDir& dir) {
    CopyFiles(sources_->path() + "/w", dir.path());
    for (const auto& [name, bytes] : *fresh_) dir.Write(name, "previous " + name);
    return dir.path();
  }
  static std::string Previous(const std::string& name) { return "previous " + name; }

  static ScratchDir* sources_;
  static std::chrono::steady_clock::duration runTime_;
  static std::string* log_;
  static std::map<std::string, std::string>* fresh_;
  static std::vector<std::string>* order_;
};

ScratchDir* LargeWorkload::sources_ = nullptr;
std::chrono::steady_clock::duration LargeWorkload::runTime_{};
std::string* LargeWorkload::log_ = nullptr;
std::map<std::string, std::string>* LargeWorkload::fresh_ = nullptr;
std::vector<std::string>* LargeWorkload::order_ = nullptr;

TEST_F(LargeWorkload, AKilledRunLeavesEachOutputPreviousOrCompleteAndItsLogWholeLines) {
  const auto spread = std::chrono::duration_cast<std::chrono::microseconds>(runTime_);
  const int kRounds = 24;
  for (int round = 0; round < kRounds; ++round) {
    // Spread over the run, and a little past it.
    const auto delay = spread * (round + 1) / (kRounds - 2);
    const int signal = round % 2 ? SIGKILL : SIGTERM;
    SCOPED_TRACE("after " + std::to_string(delay.count()) + " us, signal " + std::to_string(signal));
    ScratchDir dir, side;
    const std::set<std::string> before = FileNames(Prepare(dir));
    // Every other pair of rounds compiles one language after another.
    pid_t pid = StartRescomp(dir.path(), {}, side.File("log"), -1, 0, round % 4 < 2 ? "8" : "1");
    std::this_thread::sleep_for(delay);
    kill(pid, signal);
    int code = Wait(pid);
    for (const auto& [name, bytes] : *fresh_) {
      std::string now = dir.Read(name);
      EXPECT_TRUE(now == bytes || now == Previous(name)) << name << " is " << now.size() << " bytes";
    }
    // Whatever the log holds up to its last line end is what the whole run
    // printed first.
    std::string log = ReadFile(side.File("log"));
    log = log.substr(0, log.rfind('\n') + 1);
    EXPECT_EQ(log_->compare(0, log.size(), log), 0) << log;
    std::set<std::string> after = FileNames(dir.path());
    if (signal == SIGKILL) {
      // Nothing can clean up after this one: at most the replacement being
      // written is left, under a name no input or output has.
      std::set<std::string> stray;
      for (const std::string& name : after)
        if (!before.count(name)) stray.insert(name);
      EXPECT_LE(stray.size(), 1u);
      for (const std::string& name : stray) EXPECT_NE(name.find(".rescomp-"), std::string::npos) << name;
    } else if (code != 0) {
      EXPECT_EQ(code, 128 + SIGTERM);
      EXPECT_EQ(after, before);
    }
  }
}

TEST_F(LargeWorkload, EverySignalThatEndsARunRemovesItsNewFilesAndEndsItSo) {
  // Those sent by a user, a limit or a timer, and those a crash raises.
  const int kSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
                          SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,
                          SIGABRT, SIGTRAP, SIGSYS, SIGRTMIN, SIGRTMAX};
  std::random_device seed;
  const unsigned int start = seed();
  SCOPED_TRACE("seed " + std::to_string(start));
  std::mt19937 random(start);
  const auto spread = std::chrono::duration_cast<std::chrono::microseconds>(runTime_).count();
  std::uniform_int_distribution<long> moment(0, spread + spread / 4);
  for (int signal : kSignals)
    for (int round = 0; round < 3; ++round) {
      const std::chrono::microseconds delay(moment(random));
      SCOPED_TRACE("signal " + std::to_string(signal) + " after " + std::to_string(delay.count()) + " us");
      ScratchDir dir, side;
      const std::set<std::string> before = FileNames(Prepare(dir));
      pid_t pid = StartRescomp(dir.path(), {}, side.File("log"), -1, 0, round % 2 ? "1" : "8");
      std::this_thread::sleep_for(delay);
      kill(pid, signal);
      const int code = Wait(pid);
      if (code != 0) {
        EXPECT_EQ(code, 128 + signal);
      }
      for (const auto& [name, bytes] : *fresh_) {
        std::string now = dir.Read(name);
        EXPECT_TRUE(now == bytes || (code != 0 && now == Previous(name))) << name << " is " << now.size() << " bytes";
      }
      EXPECT_EQ(FileNames(dir.path()), before);
    }
}

// Signals that do not end a run: one it was started ignoring (as nohup
// leaves a hang-up), which its own handling must not take up, and a
// file-size limit, which it ignores even when started with it at its
// default, so that an output over the limit is a reported write error.
TEST_F(LargeWorkload, ASignalThatDoesNotEndARunLeavesItToFinish) {
  const struct {
    int signal;
    bool startedIgnoring;
  } cases[] = {{SIGHUP, true}, {SIGUSR1, true}, {SIGRTMIN, true}, {SIGXFSZ, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("signal " + std::to_string(c.signal));
    ScratchDir dir, side;
    const std::set<std::string> before = FileNames(Prepare(dir));
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    if (c.startedIgnoring) sigaction(c.signal, &ignore, &old);
    pid_t pid = StartRescomp(dir.path(), {}, side.File("log"));
    if (c.startedIgnoring) sigaction(c.signal, &old, nullptr);
    std::this_thread::sleep_for(runTime_ / 2);
    kill(pid, c.signal);
    EXPECT_EQ(Wait(pid), 0);
    for (const auto& [name, bytes] : *fresh_) EXPECT_TRUE(dir.Read(name) == bytes) << name;
    EXPECT_EQ(FileNames(dir.path()), before);
  }
}

TEST_F(LargeWorkload, TwoRunsInOneFolderEachWriteWhatTheyWriteAlone) {
  ScratchDir dir;
  Prepare(dir);
  // The W configuration compiles the languages in the other order, into
  // outputs of its own: each run's dialogs differ from the other's while
  // both are at work.
  std::string config = dir.Read("TARNOO.INI");
  std::string languages = config.substr(config.find("Languages=") + 10);
  languages = languages.substr(0, languages.find('\r'));
  std::vector<std::string> words;
  for (size_t at = 0; at < languages.size();) {
    size_t end = languages.find(' ', at);
    if (end == std::string::npos) end = languages.size();
    words.insert(words.begin(), languages.substr(at, end - at));
    at = end + 1;
  }
  std::string reversed;
  for (const std::string& w : words) reversed += (reversed.empty() ? "" : " ") + w;
  std::string w = config;
  w.replace(w.find(languages), languages.size(), reversed);
  for (const auto& [name, bytes] : *fresh_)
    for (size_t at = w.find("=" + name + "\r"); at != std::string::npos; at = w.find("=" + name + "\r", at + 1))
      w.insert(at + 1, "W");
  dir.Write("TARNOW.INI", w);

  ScratchDir side;
  ASSERT_EQ(Wait(StartRescomp(dir.path(), {"W"}, side.File("w.log"))), 0);
  std::map<std::string, std::string> alone;
  for (const auto& [name, bytes] : *fresh_) alone["W" + name] = dir.Read("W" + name);
  const std::set<std::string> files = FileNames(dir.path());

  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const char* jobs = round % 2 ? "1" : "8";
    pid_t o = StartRescomp(dir.path(), {}, side.File("o.log"), -1, 0, jobs);
    pid_t wrun = StartRescomp(dir.path(), {"W"}, side.File("w.log"), -1, 0, jobs);
    EXPECT_EQ(Wait(o), 0);
    EXPECT_EQ(Wait(wrun), 0);
    for (const auto& [name, bytes] : *fresh_) {
      EXPECT_TRUE(dir.Read(name) == bytes) << name;
      EXPECT_TRUE(dir.Read("W" + name) == alone["W" + name]) << "W" + name;
    }
    EXPECT_EQ(FileNames(dir.path()), files);
  }
}

// The outputs written before the failure are new, the rest as they were.
void ExpectOutputsUpTo(const ScratchDir& dir, const std::vector<std::string>& order,
                       const std::map<std::string, std::string>& fresh, const std::string& failed) {
  bool reached = false;
  for (const std::string& name : order) {
    reached = reached || name == failed;
    EXPECT_TRUE(dir.Read(name) == (reached ? "previous " + name : fresh.at(name))) << name;
  }
}

TEST_F(LargeWorkload, AFileSizeLimitIsAReportedWriteError) {
  // A limit just below an output that is larger than every one before it
  // makes that output (or, before a resource file, its temporary data) the
  // first to fail.
  size_t largest = 0;
  for (const std::string& name : *order_) {
    const size_t size = fresh_->at(name).size();
    const bool first = size > largest + 1;
    largest = std::max(largest, size);
    if (!first) continue;
    SCOPED_TRACE(name);
    ScratchDir dir;
    const std::set<std::string> before = FileNames(Prepare(dir));
    auto r = RunLogged(dir.path(), size - 1);
    EXPECT_NE(r.exit_code, 0) << r.out;
    EXPECT_LT(r.exit_code, 128) << "killed by a signal";
    const std::string message = LastMessage(r.out);
    if (name.find(".DLG") != std::string::npos)
      EXPECT_TRUE(message.rfind("Cannot write object #", 0) == 0 || message == "Status is invalid") << r.out;
    else
      EXPECT_EQ(message, "Error writing file " + name) << r.out;
    ExpectOutputsUpTo(dir, *order_, *fresh_, name);
    EXPECT_EQ(FileNames(dir.path()), before);
  }
}

TEST_F(LargeWorkload, AnOutputOnAFullDeviceIsAReportedWriteError) {
  for (const std::string& name : {order_->front(), (*order_)[1], order_->back()}) {
    SCOPED_TRACE(name);
    ScratchDir dir;
    Prepare(dir);
    fs::remove(dir.File(name));
    fs::create_symlink("/dev/full", dir.File(name));
    const std::set<std::string> before = FileNames(dir.path());
    const auto r = RunLogged(dir.path());
    const int code = r.exit_code;
    const std::string& log = r.out;
    const bool dialogs = name.find(".DLG") != std::string::npos;
    EXPECT_EQ(code, dialogs ? 2 : 1) << log;
    EXPECT_EQ(LastMessage(log), dialogs ? "Status is invalid" : "Error writing file " + name) << log;
    EXPECT_TRUE(fs::is_symlink(dir.File(name)));
    for (const std::string& other : *order_) {
      if (other == name) break;
      EXPECT_TRUE(dir.Read(other) == fresh_->at(other)) << other;
    }
    EXPECT_EQ(FileNames(dir.path()), before);
  }
}

TEST(OutputSafetyE2E, AnOutputThatIsAnInputIsRefusedAndTheInputKept) {
  const struct {
    const char* key;
    const char* value;
    const char* input;
  } cases[] = {
      {"LngOutput", "english.lng", "english.lng"},
      {"LngOutput", "./russian.lng", "russian.lng"},
      {"DlgOutput", "english.dlg", "english.dlg"},
      {"DlgOutput", "commands.pas", "commands.pas"},
      {"DlgOutput", "TARNOO.INI", "TARNOO.INI"},
      {"LngOutput", "defines.inc", "defines.inc"},
      {"DlgOutput", "link.dlg", "english.dlg"},  // a symbolic link to a source
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    ScratchDir dir;
    CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path());
    fs::create_symlink("english.dlg", dir.File("link.dlg"));
    std::string config = dir.Read("TARNOO.INI");
    const std::string key = std::string("\n") + c.key + "=";
    size_t at = config.find(key) + key.size();
    config.replace(at, config.find('\r', at) - at, c.value);
    dir.Write("TARNOO.INI", config);
    const std::string input = dir.Read(c.input);
    const auto r = RunLogged(dir.path());
    const int code = r.exit_code;
    const std::string& log = r.out;
    EXPECT_EQ(code, 1) << log;
    EXPECT_EQ(LastMessage(log), std::string("Output file ") + c.value + " is the same file as input file " + c.input)
        << log;
    EXPECT_EQ(dir.Read(c.input), input);
  }
}

TEST(OutputSafetyE2E, ALanguageListedTwiceWritesItsOutputsTwice) {
  ScratchDir dir;
  CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path());
  std::string config = dir.Read("TARNOO.INI");
  config.replace(config.find("Languages=English Russian"), 25, "Languages=English English");
  dir.Write("TARNOO.INI", config);
  const std::set<std::string> inputs = FileNames(dir.path());
  const auto r = RunLogged(dir.path());
  ASSERT_EQ(r.exit_code, 0);
  const std::string& log = r.out;
  for (const std::string line : {"Writing ENG.LNG\n", "\rWriting ENG.DLG\n"}) {
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(line, first + 1), std::string::npos) << log;
  }
  std::set<std::string> expected = inputs;
  expected.insert({"ENG.LNG", "ENG.DLG"});
  EXPECT_EQ(FileNames(dir.path()), expected);
}

}  // namespace

namespace {

// The outputs of the example, by name.
std::map<std::string, std::string> OutputsIn(const ScratchDir& dir) {
  std::map<std::string, std::string> outputs;
  for (const char* name : {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"}) outputs[name] = dir.Read(name);
  return outputs;
}

TEST(SideBySide, TwoConfigurationsWithTheSameOutputsLeaveTheSetOfOneRun) {
  // The W configuration names the same outputs; W32 instead of OS2 makes
  // every one of them differ from the O run's.
  ScratchDir dir, side;
  CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path());
  const std::vector<std::string> w = {"W", "W32"};
  ASSERT_EQ(Wait(StartRescomp(dir.path(), w, side.File("w.log"))), 0);
  const std::map<std::string, std::string> byW = OutputsIn(dir);
  ASSERT_EQ(Wait(StartRescomp(dir.path(), {}, side.File("o.log"))), 0);
  const std::map<std::string, std::string> byO = OutputsIn(dir);
  for (const auto& [name, bytes] : byO) ASSERT_NE(bytes, byW.at(name)) << name;
  const std::set<std::string> files = FileNames(dir.path());

  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const char* jobs = round % 2 ? "1" : "8";
    pid_t o = StartRescomp(dir.path(), {}, side.File("o.log"), -1, 0, jobs);
    pid_t wrun = StartRescomp(dir.path(), w, side.File("w.log"), -1, 0, jobs);
    EXPECT_EQ(Wait(o), 0);
    EXPECT_EQ(Wait(wrun), 0);
    const std::map<std::string, std::string> left = OutputsIn(dir);
    EXPECT_TRUE(left == byO || left == byW) << "the outputs mix the two runs";
    EXPECT_EQ(FileNames(dir.path()), files);
  }
}

}  // namespace
