/*
 * Runs rescomp in scratch folders that hold no configuration and compares the console text: the
 * argument picks the configuration name or is refused, and a KV2 folder that does not exist puts a
 * warning ahead of the banner.
 */
#include <gtest/gtest.h>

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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    auto r = Rescomp(dir, c.args);
    EXPECT_EQ(r.exit_code, 1);
    // Accepted arguments fail too, but only after naming the file they chose: "w32" gives
    // TARNOW.INI, while an empty argument gives TARNOO.INI, the same as none.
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

}  // namespace
