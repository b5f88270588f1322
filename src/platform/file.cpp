#include "platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <poll.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>
#include <filesystem>
#include <tuple>

#include <pthread.h>

namespace platform {
namespace {

// How long a FIFO opened for reading may go without a writer before it is
// refused: long enough for a program started beside the run to open it,
// short of hanging the run.
constexpr int kWriterWaitMs = 2000;

FaultHook g_faultHook = nullptr;

int Fault(FileOp op, const std::string& path, bool writable) {
  return g_faultHook ? g_faultHook(op, path, writable) : 0;
}

// Files of ours that must not outlive the process: replacements not yet
// committed, and temporary files whose removal failed. A signal handler
// reads the table, so a slot is filled before it is marked ready and the
// paths are fixed arrays.
enum SlotState : int { kFree, kFilling, kReady };
struct StraySlot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
StraySlot g_stray[16];

StraySlot* RegisterStray(const std::string& path) {
  if (path.size() >= PATH_MAX) return nullptr;
  for (StraySlot& slot : g_stray) {
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.state.store(kReady);
    return &slot;
  }
  return nullptr;  // not watched; still removed on every ordinary way out
}

void ForgetStray(const std::string& path) {
  for (StraySlot& slot : g_stray)
    if (slot.state.load() == kReady && path == slot.path) {
      slot.state.store(kFree);
      return;
    }
}

// A crash signal sent from outside may reach a thread other than the one
// whose file is coming to be or changing its name: the handler then waits
// for that change to end, and no new one starts once it has begun.
std::atomic<int> g_changing{0};
thread_local int t_changing = 0;  // those of this thread, which can't wait for itself
std::atomic<bool> g_ending{false};

void OnEndingSignal(int sig) {
  // Only async-signal-safe calls from here on.
  g_ending.store(true);
  while (g_changing.load() > t_changing) {
  }
  for (StraySlot& slot : g_stray)
    if (slot.state.load() == kReady) ::unlink(slot.path);
  // The handler was reset on entry: the signal, raised again, ends the
  // process as it would have without us once this handler returns.
  ::raise(sig);
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The signals whose handler removes our files: every one whose default
// action ends the process and that another process, a limit or a timer
// sends. While a file of ours comes to be or changes its name, they wait,
// so that the table always names exactly the files that are ours. A
// file-size limit is not among them: it is ignored, so that the write
// fails and is reported.
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
    SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGABRT,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Those the process raises on itself by a fault: a fault while one is
// blocked ends the process at once, so they are held only in the few
// calls that make a file ours or not, and their handler removes what it
// can.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
  return set;
}

// The ending signals and the crash signals: what a handler of ours, and the
// calls that make a file ours or not, hold off.
sigset_t HandlerMask() {
  sigset_t mask = EndingSignals();
  for (int crash : kCrashSignals) sigaddset(&mask, crash);
  return mask;
}

class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    const sigset_t set = HandlerMask();
    ::pthread_sigmask(SIG_BLOCK, &set, &old_);
    g_changing.fetch_add(1);
    if (g_ending.load()) {
      // Another thread is removing our files and ends the process.
      g_changing.fetch_sub(1);
      for (;;) ::pause();
    }
    ++t_changing;
  }
  ~EndingSignalsHeld() {
    --t_changing;
    g_changing.fetch_sub(1);
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t old_;
};

// A stack of the thread's own for the handler, so that a stack overflow
// still removes our files. A thread that has one already (a sanitizer's
// run-time gives each thread its own, and frees it as its own) keeps it.
void GiveThreadASignalStack() {
  stack_t current;
  if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  alignas(16) static thread_local char stack[64 * 1024];
  stack_t ss;
  std::memset(&ss, 0, sizeof ss);
  ss.ss_sp = stack;
  ss.ss_size = sizeof stack;
  ::sigaltstack(&ss, nullptr);
}

// One call a signal: the handler goes in and the old action comes back,
// and one that was ignored is ignored again. The caller blocks the ending
// signals meanwhile, so that none arrives between the two; putting back the
// ignoring drops one that came.
void HandleEnding(int sig, const sigset_t& mask) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnEndingSignal;
  sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
  // A second signal waits for the first one's clean-up.
  sa.sa_mask = mask;
  struct sigaction old;
  if (::sigaction(sig, &sa, &old) == 0 && old.sa_handler == SIG_IGN) ::sigaction(sig, &old, nullptr);
}

// Whether the program asked for the signals to be handled, and the handling
// of those that end it from outside set up: only once a file of ours is
// made, since until then there is nothing to remove and such a signal ends
// the run as it would anyway.
std::atomic<bool> g_handlingWanted{false};
std::once_flag g_handlingInstalled;

void InstallEndingHandlers() {
  const sigset_t ending = EndingSignals(), mask = HandlerMask();
  sigset_t old;
  ::pthread_sigmask(SIG_BLOCK, &ending, &old);
  for (int sig : kEndingSignals) HandleEnding(sig, mask);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) HandleEnding(sig, mask);
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void HandleSignalsIfWanted() {
  if (g_handlingWanted.load()) std::call_once(g_handlingInstalled, InstallEndingHandlers);
}

// The file a name finally stands for once symbolic links are followed; a
// link to nothing stands for the file it names.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return path;
    std::string link(buf, static_cast<size_t>(n));
    if (link[0] == '/') {
      path = link;
    } else {
      std::string folder = FolderOf(path);
      path = folder == "." ? link : folder + "/" + link;
    }
  }
  return path;  // a loop: the open reports it
}

// Six characters that make a name no other run is likely to pick; the
// exclusive create decides.
std::string UniqueSuffix() {
  static std::atomic<uint64_t> counter{0};
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t x = (static_cast<uint64_t>(::getpid()) << 32) ^ static_cast<uint64_t>(ts.tv_nsec) ^
               (static_cast<uint64_t>(ts.tv_sec) << 20) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s;
  for (int i = 0; i < 6; ++i, x /= 62) s += kChars[x % 62];
  return s;
}

// Creates a new file of a name no file has yet, and lists it as ours; the
// permission bits are those of any new file (the creation mask applies).
int CreateUnique(const std::string& folder, const std::string& prefix, const std::string& suffix, int* fd,
                 std::string* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = (folder == "." ? std::string() : folder + "/") + prefix + UniqueSuffix() + suffix;
    if (int err = Fault(FileOp::kCreate, candidate, true)) return err;
    HandleSignalsIfWanted();
    EndingSignalsHeld held;
    *fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (*fd >= 0) {
      *name = candidate;
      RegisterStray(candidate);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

std::filesystem::path CurrentFolder() {
  std::error_code ignored;  // without one, relative names compare as they are
  return std::filesystem::current_path(ignored);
}

// The path as an absolute one with "." and ".." worked out, so that two
// spellings of one name compare equal.
std::string Normalized(const std::string& path, const std::filesystem::path& cwd) {
  std::string out = (cwd / path).lexically_normal().string();
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

File::~File() { Discard(); }

int File::Open(const std::string& name, Access access) {
  Discard();
  path_ = name;
  writable_ = access != Access::kRead;
  folder_ = FolderOf(name);
  if (int err = Fault(FileOp::kOpen, name, writable_)) return err;
  int flags = access == Access::kRead ? O_RDONLY : access == Access::kWrite ? O_WRONLY : O_RDWR;
  // Not blocking in the open: a FIFO without a writer would wait for one
  // for ever. It is given a while to find one, and refused without.
  const int noWait = access == Access::kRead ? O_NONBLOCK : 0;
  fd_ = ::open(name.c_str(), flags | noWait | O_CLOEXEC);
  if (fd_ < 0) return errno;
  struct stat st;
  const bool stated = fstat(fd_, &st) == 0;
  if (noWait) {
    int err = 0;
    if (stated && S_ISFIFO(st.st_mode)) {
      struct pollfd wait = {fd_, POLLIN, 0};
      int ready;
      do ready = ::poll(&wait, 1, kWriterWaitMs);
      while (ready < 0 && errno == EINTR);
      if (ready == 0) {
        // Nothing came: a read without waiting tells a writer that has not
        // written yet (waited for as usual) from no writer at all.
        unsigned char first;
        const ssize_t n = ::read(fd_, &first, 1);
        if (n == 1) pending_ = first;
        else if (n == 0) err = ENXIO;
        else if (errno != EAGAIN) err = errno;
      }
    }
    // A plain file reads the same either way: only anything else is set back to waiting.
    const bool plain = stated && S_ISREG(st.st_mode);
    if (!err && !plain && ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0) err = errno;
    if (err) {
      Close();
      return err;
    }
  }
  if (stated) {
    if (S_ISDIR(st.st_mode)) {
      Close();
      return EISDIR;
    }
    if (S_ISREG(st.st_mode)) sizeAtOpen_ = st.st_size;
  }
  return 0;
}

int File::Create(const std::string& name) {
  Discard();
  path_ = name;
  writable_ = true;
  folder_ = FolderOf(name);
  if (int err = Fault(FileOp::kCreate, name, true)) return err;
  fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) return errno;
  sizeAtOpen_ = 0;
  return 0;
}

int File::CreateReplacement(const std::string& name) {
  Discard();
  std::string target = FollowLinks(name);
  path_ = target;
  writable_ = true;
  folder_ = FolderOf(target);
  struct stat st;
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return EISDIR;
  // A file we may not write stays protected, as an in-place write would
  // have left it.
  if (exists && ::access(target.c_str(), W_OK) != 0) return errno;
  if (exists && !S_ISREG(st.st_mode)) {
    // Nothing of ours belongs beside a device: what goes with the output
    // goes where it was named.
    folder_ = FolderOf(name);
    if (int err = Fault(FileOp::kCreate, target, true)) return err;
    fd_ = ::open(target.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
    return fd_ < 0 ? errno : 0;
  }
  std::string temp;
  if (int err = CreateUnique(folder_, BaseName(target) + ".rescomp-", "", &fd_, &temp)) return err;
  path_ = temp;
  temp_ = temp;
  target_ = target;
  sizeAtOpen_ = 0;
  if (exists) {
    int err = Fault(FileOp::kChmod, temp_, true);
    if (err == 0 && ::fchmod(fd_, st.st_mode & 07777) != 0) err = errno;
    if (err != 0) {
      Discard();
      return err;
    }
  }
  return 0;
}

int File::CreateTemporary(const std::string& folder) {
  Discard();
  writable_ = true;
  folder_ = folder;
#ifdef O_TMPFILE
  // A file that never has a name, where the file system can make one.
  path_ = (folder == "." ? std::string() : folder + "/") + "(unnamed).tmp";
  int unnamedErr = Fault(FileOp::kCreate, path_, true);
  if (unnamedErr == 0) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      sizeAtOpen_ = 0;
      return 0;
    }
    unnamedErr = errno;
  }
  if (unnamedErr != EOPNOTSUPP && unnamedErr != EISDIR && unnamedErr != EINVAL) return unnamedErr;
#endif
  std::string temp;
  if (int err = CreateUnique(folder, "rescomp-", ".tmp", &fd_, &temp)) return err;
  path_ = temp;
  temp_ = temp;
  sizeAtOpen_ = 0;
  // Nameless from now on: not even a killed run leaves it behind. Should
  // that fail, it is removed when closed.
  RemoveTemp();
  return 0;
}

int File::Commit() {
  int err = CloseHandle();
  if (!ReplacementPending()) return err;
  if (err == 0) err = Fault(FileOp::kRename, temp_, true);
  if (err == 0) {
    EndingSignalsHeld held;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
      err = errno;
    } else {
      ForgetStray(temp_);
    }
  }
  if (err != 0) {
    Discard();
    return err;
  }
  temp_.clear();
  target_.clear();
  return 0;
}

void File::Discard() {
  CloseHandle();
  RemoveTemp();
  target_.clear();
}

bool File::KeepTargetIfSame(std::string_view head, std::string_view tail) {
  if (!ReplacementPending()) return false;
  if (Fault(FileOp::kOpen, target_, false) != 0) return false;
  const int fd = ::open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<uint64_t>(st.st_size) == head.size() + tail.size();
  char chunk[65536];
  for (std::string_view piece : {head, tail}) {
    for (size_t at = 0; same && at < piece.size();) {
      const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, piece.size() - at));
      if (n < 0 && errno == EINTR) continue;
      same = n > 0 && std::memcmp(chunk, piece.data() + at, static_cast<size_t>(n)) == 0;
      at += n > 0 ? static_cast<size_t>(n) : 0;
    }
  }
  same = same && ::futimens(fd, nullptr) == 0;
  ::close(fd);
  if (same) Discard();
  return same;
}

void File::RemoveTemp() {
  if (temp_.empty()) return;
  int err = Fault(FileOp::kRemove, temp_, true);
  if (err == 0) {
    EndingSignalsHeld held;
    if (::unlink(temp_.c_str()) != 0) err = errno;
    else ForgetStray(temp_);
  }
  // One that stays is tried again when the file is closed or goes, and
  // at the end of the run.
  if (err != 0) return;
  temp_.clear();
}

int File::Read(void* dest, int32_t count, int32_t* done) {
  *done = 0;
  if (int err = Fault(FileOp::kRead, path_, writable_)) return err;
  char* p = static_cast<char*>(dest);
  if (pending_ >= 0 && count > 0) {
    p[(*done)++] = static_cast<char>(pending_);
    pending_ = -1;
  }
  while (*done < count) {
    ssize_t n = ::read(fd_, p + *done, static_cast<size_t>(count - *done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    *done += static_cast<int32_t>(n);
    // A plain file gives all it has at once: a short read is its end, and
    // asking again would only cost a call that reads nothing.
    if (sizeAtOpen_ >= 0 && *done < count) break;
  }
  return 0;
}

int File::Write(const void* src, int32_t count, int32_t* done) {
  *done = 0;
  if (int err = Fault(FileOp::kWrite, path_, writable_)) return err;
  const char* p = static_cast<const char*>(src);
  while (*done < count) {
    ssize_t n = ::write(fd_, p + *done, static_cast<size_t>(count - *done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    *done += static_cast<int32_t>(n);
  }
  return 0;
}

int File::WriteAll(std::string_view head, std::string_view tail) {
  if (head.empty() && tail.empty()) return 0;
  if (int err = Fault(FileOp::kWrite, path_, writable_)) return err;
  struct iovec pieces[2] = {{const_cast<char*>(head.data()), head.size()}, {const_cast<char*>(tail.data()), tail.size()}};
  struct iovec* next = pieces;
  int left = 2;
  while (left > 0) {
    if (next->iov_len == 0) {
      ++next;
      --left;
      continue;
    }
    const ssize_t n = ::writev(fd_, next, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    // What a short write left out is written next.
    for (size_t done = static_cast<size_t>(n); done > 0 && left > 0;) {
      const size_t step = std::min(done, next->iov_len);
      next->iov_base = static_cast<char*>(next->iov_base) + step;
      next->iov_len -= step;
      done -= step;
      if (next->iov_len == 0) {
        ++next;
        --left;
      }
    }
  }
  return 0;
}

int File::SeekFromStart(int64_t offset, int64_t* pos) {
  if (int err = Fault(FileOp::kSeek, path_, writable_)) return err;
  off_t r = ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET);
  if (r < 0) return errno;
  *pos = r;
  return 0;
}

int File::SeekToEnd(int64_t* pos) {
  if (int err = Fault(FileOp::kSeek, path_, writable_)) return err;
  off_t r = ::lseek(fd_, 0, SEEK_END);
  if (r < 0) return errno;
  *pos = r;
  return 0;
}

int File::TruncateHere() {
  if (int err = Fault(FileOp::kTruncate, path_, writable_)) return err;
  off_t here = ::lseek(fd_, 0, SEEK_CUR);
  if (here < 0) return errno;
  return ::ftruncate(fd_, here) == 0 ? 0 : errno;
}

int File::Close() {
  int err = CloseHandle();
  // A replacement waits for Commit; a temporary file is done with.
  if (!ReplacementPending()) RemoveTemp();
  return err;
}

int File::CloseHandle() {
  sizeAtOpen_ = -1;
  pending_ = -1;
  if (fd_ < 0) return 0;
  int err = Fault(FileOp::kClose, path_, writable_);
  // The handle is given back whatever is reported.
  if (::close(fd_) != 0 && err == 0) err = errno;
  fd_ = -1;
  return err;
}

ReadResult ReadRegularFile(const std::string& name, uint64_t limit, std::string* bytes, int* readError) {
  bytes->clear();
  if (readError) *readError = 0;
  auto kindOf = [limit](const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return ReadResult::kDirectory;
    if (!S_ISREG(st.st_mode)) return ReadResult::kNotRegular;
    return static_cast<uint64_t>(st.st_size) > limit ? ReadResult::kTooLarge : ReadResult::kRead;
  };
  // Checked before opening: opening a FIFO without a writer would wait.
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return ReadResult::kUnreadable;
  if (ReadResult kind = kindOf(st); kind != ReadResult::kRead) return kind;
  // The path may have been replaced since: the non-blocking open and fstat
  // check what was really opened.
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ReadResult::kUnreadable;
  ReadResult result = ::fstat(fd, &st) != 0 ? ReadResult::kUnreadable : kindOf(st);
  if (result == ReadResult::kRead) {
    bytes->reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
      const int fault = Fault(FileOp::kRead, name, false);
      ssize_t n = fault ? (errno = fault, -1) : ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = ReadResult::kUnreadable;
        if (readError) *readError = errno;
      }
      if (n <= 0) break;
      bytes->append(chunk, static_cast<size_t>(n));
      if (bytes->size() > limit) {  // the file grew since it was checked
        result = ReadResult::kTooLarge;
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

bool IsSpecialFile(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

void InputFiles::Add(const std::string& name) {
  Input in;
  in.name = name;
  if (cwd_.empty()) cwd_ = CurrentFolder();
  in.path = Normalized(name, cwd_);
  struct stat st;
  if (::stat(name.c_str(), &st) == 0) {
    in.exists = true;
    in.device = st.st_dev;
    in.inode = st.st_ino;
  }
  inputs_.push_back(std::move(in));
}

const std::string* InputFiles::Find(const std::string& output) const {
  struct stat out;
  bool exists = ::stat(output.c_str(), &out) == 0;
  // Writing to a device or a pipe overwrites no source.
  if (exists && !S_ISREG(out.st_mode)) return nullptr;
  const std::string path = Normalized(output, cwd_.empty() ? CurrentFolder() : cwd_);
  for (const Input& in : inputs_) {
    if (in.path == path) return &in.name;
    if (exists && in.exists && in.device == out.st_dev && in.inode == out.st_ino) return &in.name;
  }
  return nullptr;
}

int FreeDescriptors(int wanted) {
  std::vector<int> held;
  while (static_cast<int>(held.size()) < wanted) {
    const int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) break;
    held.push_back(fd);
  }
  for (int fd : held) ::close(fd);
  return static_cast<int>(held.size());
}

bool ReplaceFileWith(const std::string& name, std::string_view bytes) {
  File file;
  return file.CreateReplacement(name) == 0 && CommitWith(file, bytes);
}

bool CommitWith(File& file, std::string_view bytes) { return CommitWith(file, bytes, {}); }

bool CommitWith(File& file, std::string_view head, std::string_view tail) {
  if (file.KeepTargetIfSame(head, tail)) return true;
  if (file.WriteAll(head, tail) != 0) {
    file.Discard();
    return false;
  }
  return file.Commit() == 0;
}

FolderLocks::FolderLocks(const std::vector<std::string>& files) {
  std::vector<std::string> names;
  for (const std::string& name : files) {
    const std::string target = FollowLinks(name);
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) continue;
    names.push_back(FolderOf(target));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  struct Folder {
    dev_t device;
    ino_t inode;
    int fd;
  };
  std::vector<Folder> folders;
  for (const std::string& name : names) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0) folders.push_back({st.st_dev, st.st_ino, fd});
    else ::close(fd);
  }
  std::sort(folders.begin(), folders.end(), [](const Folder& a, const Folder& b) {
    return std::tie(a.device, a.inode) < std::tie(b.device, b.inode);
  });
  for (size_t i = 0; i < folders.size(); ++i) {
    const Folder& f = folders[i];
    // One lock a folder, whatever its names: a second would wait for the first.
    if (i > 0 && f.device == folders[i - 1].device && f.inode == folders[i - 1].inode) {
      ::close(f.fd);
      continue;
    }
    int rc;
    do rc = ::flock(f.fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) fds_.push_back(f.fd);
    else ::close(f.fd);
  }
}

FolderLocks::~FolderLocks() {
  for (int fd : fds_) ::close(fd);
}

void KeepEndingSignalsAway() {
  const sigset_t set = EndingSignals();
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
  GiveThreadASignalStack();
}

void InstallSignalHandling() {
  ::signal(SIGXFSZ, SIG_IGN);
  GiveThreadASignalStack();
  // A crash's handler goes in at once: it can't wait to be blocked, and a
  // run-time that set one of its own (a sanitizer's) would otherwise end a
  // crash before the first file its own way.
  const sigset_t mask = HandlerMask();
  for (int sig : kCrashSignals) HandleEnding(sig, mask);
  g_handlingWanted.store(true);
}

void RemoveStrayFiles() {
  for (StraySlot& slot : g_stray)
    if (slot.state.load() == kReady && ::unlink(slot.path) == 0) slot.state.store(kFree);
}

void SetFaultHook(FaultHook hook) { g_faultHook = hook; }

}  // namespace platform
