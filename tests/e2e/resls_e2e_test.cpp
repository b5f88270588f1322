// resls as an editor starts it: a process reading the protocol on standard
// input, its exit status, and its command line.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/test_support.h"

namespace {

// The length counts only the bytes of the body, so the five bytes of "nope!" go under
// "Content-Length: 5". The blank line ends the header.
std::string Frame(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Requests carry an id and are answered under it. The exit message below has none, which makes it
// a JSON-RPC notification that gets no reply.
const std::string kInitialize = Frame(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})");
const std::string kShutdown = Frame(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})");
const std::string kExit = Frame(R"({"jsonrpc":"2.0","method":"exit"})");

// The shell is there only for the redirection. Its exec replaces it with the server, so the exit
// code returned is the server's own, and the escaped quotes keep a program path with spaces in one
// piece.
testing_support::RunResult Session(const testing_support::ScratchDir& dir, const std::string& input) {
  dir.Write("in", input);
  return testing_support::RunProgram("/bin/sh", {"-c", std::string("exec \"") + RESLS_BIN + "\" --stdio < in"}, dir.path());
}

// The status depends on whether shutdown was received, not on how the input stops: 0 after it even
// when exit never comes, 1 without it. A malformed body beforehand changes neither.
TEST(ReslsE2E, ExitStatusFollowsTheLifecycle) {
  testing_support::ScratchDir dir;
  struct Case {
    const char* name;
    std::string input;
    int status;
  };
  const Case cases[] = {
      {"shutdown, then exit", kInitialize + kShutdown + kExit, 0},
      {"exit without shutdown", kInitialize + kExit, 1},
      {"the input ends after shutdown", kInitialize + kShutdown, 0},
      {"the input ends", kInitialize, 1},
      {"garbage, then the lifecycle", "Content-Length: 5\r\n\r\nnope!" + kInitialize + kShutdown + kExit, 0},
  };
  for (const Case& c : cases) {
    const testing_support::RunResult r = Session(dir, c.input);
    EXPECT_EQ(r.exit_code, c.status) << c.name;
    // Searching backwards from position 0 can match only at the very start, so stray text before
    // the first header fails the case.
    EXPECT_EQ(r.out.rfind("Content-Length: ", 0), 0u) << c.name << ": " << r.out;
  }
  // The parse error comes first, with no id, and the server answers on.
  const testing_support::RunResult r = Session(dir, "Content-Length: 5\r\n\r\nnope!" + kInitialize + kShutdown + kExit);
  EXPECT_NE(r.out.find(R"("code":-32700)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"("capabilities")"), std::string::npos) << r.out;
  // The match is on exact text, key order included. Id 2 is the shutdown request, whose result is
  // null.
  EXPECT_NE(r.out.find(R"({"id":2,"jsonrpc":"2.0","result":null})"), std::string::npos) << r.out;
}

TEST(ReslsE2E, CommandLine) {
  testing_support::ScratchDir dir;
  const testing_support::RunResult version = testing_support::RunProgram(RESLS_BIN, {"--version"}, dir.path());
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "resls " RESCOMP_VERSION "\n"
                         "Copyright (C) 2027 the rescomp developers.\n"
                         "This is free software; see the source for copying conditions.\n");
  const testing_support::RunResult help = testing_support::RunProgram(RESLS_BIN, {"--help"}, dir.path());
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("usage: resls [--stdio]\n", 0), 0u) << help.out;
  // An unknown option has a status of its own, distinct from the 1 of a session ended without
  // shutdown.
  EXPECT_EQ(testing_support::RunProgram(RESLS_BIN, {"--tcp"}, dir.path()).exit_code, 2);
  const std::string page = testing_support::ReadFile(RESCOMP_MAN_DIR "/resls.1");
  // Only the first line of the manual page is searched, so the page's heading must carry the same
  // version as the program.
  EXPECT_NE(page.substr(0, page.find('\n')).find(" \"rescomp " RESCOMP_VERSION "\" "), std::string::npos);
}

}  // namespace
