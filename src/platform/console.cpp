/*
 * Gathers text in a buffer and passes it to descriptor 1 once a line ends, enough has gathered or,
 * on a terminal, a tenth of a second has gone by. WriteStdio uses the C library's own buffer
 * instead and keeps its first error for CloseStandardOutput, which must come last because it
 * closes stdout.
 */
#include "platform/console.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {
constexpr size_t kFlushAt = 1 << 16;
// A tenth of a second: a counter that moves slower looks stuck.
constexpr long long kProgressIntervalNs = 100000000LL;

void WriteAll(std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(1, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;  // nowhere to report a broken standard output
    }
    // A write may take only part of the text; the loop goes on with the first byte left.
    done += static_cast<size_t>(n);
  }
}

// Why the first write to the C library's standard output failed; 0 while none has.
std::atomic<int> g_stdioOutError{0};

long long NowNs() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
}  // namespace

void Console::Write(std::string_view text) {
  buffer_.append(text);
  if (buffer_.size() >= kFlushAt || text.find('\n') != std::string_view::npos || ProgressDue()) Flush();
}

void Console::WriteLine(std::string_view text) {
  buffer_.append(text);
  buffer_.push_back('\n');
  Flush();
}

bool Console::ProgressDue() {
  if (terminal_ < 0) terminal_ = ::isatty(1) ? 1 : 0;
  return terminal_ && NowNs() - lastFlushNs_ >= kProgressIntervalNs;
}

void Console::Flush() {
  if (terminal_ == 1) lastFlushNs_ = NowNs();
  WriteAll(buffer_);
  buffer_.clear();
}

void Console::WriteAtOnce(std::string_view text) {
  Flush();
  WriteAll(text);
}

void WriteStdio(std::FILE* to, std::string_view text, bool flush) {
  const bool written = std::fwrite(text.data(), 1, text.size(), to) == text.size();
  if (!(written && (!flush || std::fflush(to) == 0)) && to == stdout) {
    int none = 0;
    // Swaps only while the value is 0, so the first failure's number stays.
    g_stdioOutError.compare_exchange_strong(none, errno ? errno : EIO);
  }
}

int CloseStandardOutput() {
  int error = g_stdioOutError.load();
  if (std::fflush(stdout) != 0 && error == 0) error = errno;
  // Read before fclose, after which the stream must not be used. The flag outlasts the failed
  // call, so a loss that left no number still gives EIO.
  const bool lost = std::ferror(stdout);
  if (std::fclose(stdout) != 0 && error == 0) error = errno;
  if (lost && error == 0) error = EIO;
  return error;
}

Console& StdOut() {
  static Console console;
  return console;
}

}  // namespace platform
