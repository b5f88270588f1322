#include "platform/process.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ProcessTest, ArgumentsReachTheProgramAsTheyAreWithNoShell) {
  const ProcessResult r = RunProcess({"printf", "%s|", "a b", "$HOME", "*", "'", ""});
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "a b|$HOME|*|'||");
  EXPECT_EQ(r.err, "");
}

TEST(ProcessTest, HowTheChildEnded) {
  struct Case {
    const char* script;
    bool exited;
    int status;
    const char* out;
    const char* err;
  } const cases[] = {
      {"exit 3", true, 3, "", ""},
      {"echo out; echo err >&2", true, 0, "out\n", "err\n"},
      {"kill -TERM $$", false, 15, "", ""},
      {"cat; echo done", true, 0, "done\n", ""},  // its standard input is empty
  };
  for (const Case& c : cases) {
    const ProcessResult r = RunProcess({"/bin/sh", "-c", c.script});
    ASSERT_TRUE(r.started) << c.script;
    EXPECT_EQ(r.exited, c.exited) << c.script;
    EXPECT_EQ(r.status, c.status) << c.script;
    EXPECT_EQ(r.out, c.out) << c.script;
    EXPECT_EQ(r.err, c.err) << c.script;
  }
}

// More than a pipe holds on both outputs, the error first: read as they fill, neither waits.
TEST(ProcessTest, BothOutputsAreReadWholeOrUpToTheLimit) {
  const std::vector<std::string> argv = {"/bin/sh", "-c",
                                         "head -c 300000 /dev/zero >&2; head -c 200000 /dev/zero; exit 1"};
  ProcessResult r = RunProcess(argv);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.err.size(), 300000u);
  EXPECT_EQ(r.out.size(), 200000u);
  EXPECT_EQ(r.status, 1);
  r = RunProcess(argv, 10);
  EXPECT_EQ(r.err.size(), 10u);
  EXPECT_EQ(r.out.size(), 10u);
  EXPECT_TRUE(r.exited);  // the rest was read and dropped: the child was not stopped by a broken pipe
  EXPECT_EQ(r.status, 1);
}

TEST(ProcessTest, AProgramThatCannotBeRunSaysWhy) {
  for (const std::vector<std::string>& argv :
       {std::vector<std::string>{"no-such-program-here"}, {"/no/such/file"}, {}, {""}}) {
    const ProcessResult r = RunProcess(argv);
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.error.empty());
  }
}

}  // namespace
}  // namespace platform
