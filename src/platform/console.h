// Standard output, for the programs; libraries write to the sink they are
// given instead. Each finished line is handed on at once, so a log keeps
// every line of a run that is killed; on a terminal, text without a line
// end (a progress counter) is shown at least ten times a second.
#pragma once

#include <cstdio>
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
  /// Hands buffered text, then text, to the operating system, allocating
  /// nothing: for the message that memory ran out.
  void WriteAtOnce(std::string_view text);

 private:
  // Whether text without a line end is due to be shown.
  bool ProgressDue();

  std::string buffer_;
  int terminal_ = -1;  // -1 until asked
  long long lastFlushNs_ = 0;
};

/// The program's standard output.
Console& StdOut();

/// Writes text to a C library stream, for the programs that print through
/// stdio, and flushes it when asked; the reason a write to standard output
/// failed is kept for CloseStandardOutput.
void WriteStdio(std::FILE* to, std::string_view text, bool flush = false);

/// Flushes and closes the C library's standard output: the error number
/// when some of what was written to it was lost, else 0.
int CloseStandardOutput();

}  // namespace platform
