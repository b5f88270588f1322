// Standard output. Everything the program prints goes through here, so tests
// can capture it and the driver can flush it once before exiting.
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
  std::string buffer_;
  bool capturing_ = false;
};

/// The process-wide standard output.
Console& StdOut();

}  // namespace platform
