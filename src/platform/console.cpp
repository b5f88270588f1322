/*
 * Collects text in a buffer and writes it to descriptor 1 when a line ends, when 64 KiB are
 * waiting or, on a terminal, when a tenth of a second has passed since the last flush.
 */
#include "platform/console.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace platform {
namespace {
constexpr size_t kFlushAt = 1 << 16;
// A tenth of a second: a counter that moves slower looks stuck.
constexpr long long kProgressIntervalNs = 100000000LL;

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
  // Asked once, at the first text that nothing else flushes; until then Flush keeps no time.
  if (terminal_ < 0) terminal_ = ::isatty(1) ? 1 : 0;
  return terminal_ && NowNs() - lastFlushNs_ >= kProgressIntervalNs;
}

void Console::Flush() {
  if (terminal_ == 1) lastFlushNs_ = NowNs();
  size_t done = 0;
  // A write may take only part of the text, so the loop goes on from what was accepted.
  while (done < buffer_.size()) {
    ssize_t n = ::write(1, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;  // nowhere to report a broken standard output
    }
    done += static_cast<size_t>(n);
  }
  // Also drops text that could not be written, so a broken output cannot make the buffer grow.
  buffer_.clear();
}

Console& StdOut() {
  static Console console;
  return console;
}

}  // namespace platform
