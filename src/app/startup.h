// The home directory of the run: the program's own directory, or the one the
// KV2 environment variable names when that exists. Both end with a separator.
#pragma once

#include <string>

/// Works out the home directory; returns the warning line to print, or empty.
std::string InitHomeDirectory();

/// The home directory chosen by InitHomeDirectory.
const std::string& HomeDirectory();

/// The directory of the running program, with a trailing separator.
std::string ProgramDirectory();
