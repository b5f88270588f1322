/*
 * Checks which home directory each state of KV2 leads to, giving every case a fresh object after
 * the variable is set or removed. The expected fallback is worked out separately, from the
 * /proc/self/exe link.
 */
#include "compile/run_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/test_support.h"

namespace {

// The directory of this test program, as the system names it.
std::string OwnDirectory() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink adds no terminating zero, so its result gives the length. On failure the path is
  // empty, and npos + 1 wraps to 0, which gives an empty directory.
  std::string path(buf, n > 0 ? static_cast<size_t>(n) : 0);
  return path.substr(0, path.rfind('/') + 1);
}

TEST(RunFoldersTest, HomeIsTheProgramDirectoryUnlessKV2NamesAnExistingPath) {
  testing_support::ScratchDir dir;
  struct Case {
    const char* kv2;  // null: not set
    std::string home;
    std::string warning;
  };
  const std::string missing = dir.path() + "/missing";
  const Case cases[] = {
      {nullptr, OwnDirectory(), ""},
      {"", OwnDirectory(), ""},
      {dir.path().c_str(), dir.path() + "/", ""},
      {missing.c_str(), OwnDirectory(), "Warning! Path specified in KV2 environment variable does not exist!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kv2 ? c.kv2 : "(not set)");
    if (c.kv2) {
      setenv("KV2", c.kv2, 1);
    } else {
      unsetenv("KV2");
    }
    HomeDirectory home;
    EXPECT_EQ(home.Init(), c.warning);
    EXPECT_EQ(home.Get(), c.home);
    EXPECT_EQ(home.Get(), c.home);  // asked again, the same
  }
  unsetenv("KV2");
}

}  // namespace
