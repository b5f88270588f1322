// Standard output. Everything the program prints goes through here, so tests
// can capture it. Each finished line is handed on at once, so a log keeps
// every line of a run that is killed; on a terminal, text without a line
// end (a progress counter) is shown at least ten times a second.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Console {
 public:
  /// Appends text; nothing is added.
  void Write(std::string_view text);
  /// Appends text and a line end.
  void WriteLine(std::string_view text);
  /// Hands buffered text to the operating system (or keeps it when capturing).
  void Flush();
  /// Starts collecting output in memory instead of writing it.
  void StartCapture();
  /// Returns and clears what was collected; capturing goes on.
  std::string TakeCaptured();
  /// Stops collecting; later output goes to the real standard output.
  void StopCapture();

 private:
  // Whether text without a line end is due to be shown.
  bool ProgressDue();

  std::string buffer_;
  bool capturing_ = false;
  int terminal_ = -1;  // -1 until asked
  long long lastFlushNs_ = 0;
};

/// The process-wide standard output.
Console& StdOut();

}  // namespace platform
