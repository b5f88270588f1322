// Runs another program as a child process, without a shell, and gives back
// what it wrote and how it ended: for a tool that asks a version control
// program for old files.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ProcessResult {
  bool started = false;  // false: the program could not be run; error says why
  bool exited = false;   // it ended by itself; else a signal ended it
  int status = 0;        // its exit status, or the signal's number
  std::string out;       // its standard output
  std::string err;       // its standard error
  std::string error;     // why it could not be run
};

/// Runs argv[0], found through PATH when it holds no "/", with the
/// arguments as they are (no shell sees them). Its standard input is empty;
/// its standard output and error are read whole, each at most limit bytes
/// (the rest is read and dropped). Waits for it to end.
ProcessResult RunProcess(const std::vector<std::string>& argv, size_t limit = size_t(256) << 20);

}  // namespace platform
