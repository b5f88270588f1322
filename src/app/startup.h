// The home directory of the run: the program's own directory, or the one the
// KV2 environment variable names when that exists. Both end with a separator.
#pragma once

#include <string>

class HomeDirectory {
 public:
  /// Reads KV2; returns the warning line to print, or empty.
  std::string Init();
  /// The home directory; the program's own is worked out only when asked for.
  const std::string& Get();

 private:
  std::string home_;
  bool known_ = false;
};

/// The directory of the running program, with a trailing separator.
std::string ProgramDirectory();
