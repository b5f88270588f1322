// Process environment: program arguments, the program's own path, environment
// variables and path tests. The only place that talks to the OS about them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

/// Records the command line once, at the start of main.
void SetArguments(int argc, char** argv);

/// Number of arguments after the program name.
int ArgCount();

/// Argument n (1-based); empty when there is no such argument.
std::string Arg(int n);

/// Full path of the running program.
std::string ProgramPath();

/// Value of an environment variable, or nothing when it is not set.
std::optional<std::string> GetEnv(const std::string& name);

/// The working folder as an absolute path; empty when it cannot be found.
std::string CurrentFolder();

/// The processors this process may run on (at least 1).
int ProcessorCount();

/// True when a file or directory of this name exists.
bool PathExists(const std::string& path);

/// The system's text for one of its error codes, as "Input/output error".
std::string ErrorText(int error);

/// The directory separator of this platform.
constexpr char kDirSeparator = '/';

}  // namespace platform
