#include "platform/console.h"

#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {
constexpr size_t kFlushAt = 1 << 16;
}

void Console::Write(std::string_view text) {
  buffer_.append(text);
  if (!capturing_ && buffer_.size() >= kFlushAt) Flush();
}

void Console::WriteLine(std::string_view text) {
  Write(text);
  Write("\n");
}

void Console::Flush() {
  if (capturing_) return;
  size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t n = ::write(1, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;  // nowhere to report a broken standard output
    }
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
}

void Console::StartCapture() {
  Flush();
  capturing_ = true;
}

std::string Console::TakeCaptured() {
  std::string out;
  out.swap(buffer_);
  return out;
}

void Console::StopCapture() {
  buffer_.clear();
  capturing_ = false;
}

Console& StdOut() {
  static Console console;
  return console;
}

}  // namespace platform
