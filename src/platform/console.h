// Standard output, for the programs; libraries write to the sink they are
// given instead. Each finished line is handed on at once, so a log keeps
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
  /// Hands buffered text to the operating system.
  void Flush();

 private:
  // Whether text without a line end is due to be shown.
  bool ProgressDue();

  std::string buffer_;
  int terminal_ = -1;  // -1 until asked
  long long lastFlushNs_ = 0;
};

/// The program's standard output.
Console& StdOut();

}  // namespace platform
