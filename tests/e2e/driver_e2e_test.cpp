#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e/e2e.h"

namespace {

using e2e::Banner;
using e2e::Rescomp;
using testing_support::ScratchDir;

TEST(DriverE2E, PlatformArgumentAndConfigurationName) {
  ScratchDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string tail;
  } cases[] = {
      {{"os/2"}, "\rInvalid parameter \"OS/2\".\n"},
      {{"w32"}, "Using config file TARNOW.INI\n\rFile TARNOW.INI not found.\n"},
      {{}, "Using config file TARNOO.INI\n\rFile TARNOO.INI not found.\n"},
      {{""}, "Using config file TARNOO.INI\n\rFile TARNOO.INI not found.\n"},
      {{"D32"}, "Using config file TARNOD.INI\n\rFile TARNOD.INI not found.\n"},
      {{"x"}, "\rInvalid parameter \"X\".\n"},
      // Only the two exact spellings are options; the rest stay platforms or symbols.
      {{"--HELP"}, "\rInvalid parameter \"--HELP\".\n"},
      {{"-h"}, "\rInvalid parameter \"-H\".\n"},
      {{"--version="}, "\rInvalid parameter \"--VERSION=\".\n"},
      {{" --help"}, "\rInvalid parameter \" --HELP\".\n"},
      {{"w", "--help"}, "Using config file TARNOW.INI\n\rFile TARNOW.INI not found.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    auto r = Rescomp(dir, c.args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, Banner() + c.tail);
  }
}

TEST(DriverE2E, HomeDirectoryWarningComesFirst) {
  ScratchDir dir;
  auto r = Rescomp(dir, {}, {{"KV2", dir.File("no-such-dir")}});
  EXPECT_EQ(r.out.rfind("Warning! Path specified in KV2 environment variable does not exist!\n" + Banner(), 0), 0u)
      << r.out;
  auto quiet = Rescomp(dir, {}, {{"KV2", dir.path()}});
  EXPECT_EQ(quiet.out.rfind(Banner(), 0), 0u);
  auto empty = Rescomp(dir, {}, {{"KV2", ""}});
  EXPECT_EQ(empty.out.rfind(Banner(), 0), 0u);
}

TEST(DriverE2E, HelpAndVersionGoToStandardOutput) {
  ScratchDir dir;
  const auto help = Rescomp(dir, {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("usage: rescomp [platform [symbol ...]]\n", 0), 0u) << help.out;
  for (const char* name : {"KV2", "KVDLG", "KVLNG", "RESCOMP_DEPFILE", "RESCOMP_JOBS"})
    EXPECT_NE(help.out.find(name), std::string::npos) << name;
  // First, it is the option whatever follows; the configuration is not read.
  const auto before = Rescomp(dir, {"--help", "x", "--version"});
  EXPECT_EQ(before.exit_code, 0);
  EXPECT_EQ(before.out, help.out);
}

// One version from CMake: every program's --version and every page's footer.
TEST(DriverE2E, EveryProgramAndPageCarriesThePackageVersion) {
  ScratchDir dir;
  const struct {
    const char* program;
    const char* path;
  } programs[] = {{"rescomp", RESCOMP_BIN}, {"resdump", RESDUMP_BIN}, {"rescheck", RESCHECK_BIN}};
  for (const auto& p : programs) {
    SCOPED_TRACE(p.program);
    const auto r = testing_support::RunProgram(p.path, {"--version"}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, std::string(p.program) + " " RESCOMP_VERSION "\n"
                     "Copyright (C) 2027 the rescomp developers.\n"
                     "This is free software; see the source for copying conditions.\n");
    const std::string page = testing_support::ReadFile(std::string(RESCOMP_MAN_DIR "/") + p.program + ".1");
    EXPECT_NE(page.substr(0, page.find('\n')).find(" \"rescomp " RESCOMP_VERSION "\" "), std::string::npos)
        << page.substr(0, page.find('\n'));
  }
}

}  // namespace
