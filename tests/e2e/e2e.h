// Shared pieces of the end-to-end tests.
#pragma once

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/test_support.h"

namespace e2e {

inline testing_support::RunResult Rescomp(const testing_support::ScratchDir& dir,
                                          const std::vector<std::string>& args = {},
                                          const std::map<std::string, std::optional<std::string>>& env = {}) {
  auto full_env = env;
  full_env.try_emplace("KV2", std::nullopt);
  full_env.try_emplace("KVDLG", std::nullopt);
  full_env.try_emplace("KVLNG", std::nullopt);
  full_env.try_emplace("RESCOMP_DEPFILE", std::nullopt);
  return testing_support::RunProgram(RESCOMP_BIN, args, dir.path(), full_env);
}

/// The banner every run prints first.
inline std::string Banner() {
  return "\rResource Compiler for Kavra 1.51.07a+  Version 1.08\n"
         "Turns language and dialog sources into string lists and resource files.\n"
         "Written from scratch by the rescomp developers.\n";
}

/// Writes a configuration file with CR LF line ends from lines given with "\n".
inline void WriteIni(const testing_support::ScratchDir& dir, const std::string& name, const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  dir.Write(name, out);
}

}  // namespace e2e
