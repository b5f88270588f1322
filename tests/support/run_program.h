// Runs a built program in a directory and collects its standard output and
// exit code, for the end-to-end tests.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
  int exit_code = -1;
  std::string out;
};

/// Runs program with args in dir. env entries with a value set the variable,
/// entries without one remove it; limits are set (soft and hard) by resource,
/// as setrlimit takes them, just before the program starts.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                     const std::map<std::string, std::optional<std::string>>& env = {},
                     const std::map<int, unsigned long>& limits = {});

}  // namespace testing_support
