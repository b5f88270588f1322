// Shared pieces of the end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/test_support.h"

namespace e2e {

/// Replaces the first occurrence of from in the file; fails when there is none.
inline void ReplaceIn(const testing_support::ScratchDir& dir, const std::string& file, const std::string& from,
                      const std::string& to) {
  std::string text = dir.Read(file);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
  text.replace(at, from.size(), to);
  dir.Write(file, text);
}

/// The 1-based number of the first line of the file holding the text.
inline int LineOf(const testing_support::ScratchDir& dir, const std::string& file, const std::string& text) {
  const std::string all = dir.Read(file);
  const size_t at = all.find(text);
  EXPECT_NE(at, std::string::npos) << text;
  return 1 + static_cast<int>(std::count(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

/// Runs rescomp in the folder twice from the same start: compiling one
/// language after another on the main thread (RESCOMP_JOBS=1) and with
/// eight workers. The console bytes, the exit code and every file left must
/// be the same both times. Returns the second run, whose files the folder
/// then holds. run(jobs) makes one run with RESCOMP_JOBS set to jobs.
template <class Run>
testing_support::RunResult WithOneAndEightJobs(const std::string& dir, Run run) {
  testing_support::ScratchDir keep;
  testing_support::CopyFolder(dir, keep.path());
  const testing_support::RunResult one = run("1");
  const testing_support::FolderSnapshot left = testing_support::Snapshot(dir);
  testing_support::Restore(dir, keep.path());
  testing_support::RunResult eight = run("8");
  EXPECT_EQ(one.out, eight.out) << "the console differs between one and eight jobs";
  EXPECT_EQ(one.exit_code, eight.exit_code) << "the exit code differs between one and eight jobs";
  EXPECT_EQ(testing_support::Differences(left, testing_support::Snapshot(dir)), "")
      << "the files left differ between one and eight jobs";
  return eight;
}

/// Runs rescomp in the folder with one and with eight jobs, as above; an env
/// that sets RESCOMP_JOBS runs once, with it.
inline testing_support::RunResult RescompIn(const std::string& dir, const std::vector<std::string>& args = {},
                                            const std::map<std::string, std::optional<std::string>>& env = {}) {
  auto full_env = env;
  for (const char* name : {"KV2", "KVDLG", "KVLNG", "RESCOMP_DEPFILE", "RESCOMP_QUIET"})
    full_env.try_emplace(name, std::nullopt);
  if (env.count("RESCOMP_JOBS")) return testing_support::RunProgram(RESCOMP_BIN, args, dir, full_env);
  return WithOneAndEightJobs(dir, [&](const char* jobs) {
    full_env["RESCOMP_JOBS"] = jobs;
    return testing_support::RunProgram(RESCOMP_BIN, args, dir, full_env);
  });
}

inline testing_support::RunResult Rescomp(const testing_support::ScratchDir& dir,
                                          const std::vector<std::string>& args = {},
                                          const std::map<std::string, std::optional<std::string>>& env = {}) {
  return RescompIn(dir.path(), args, env);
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
