#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// What can be read from fd now, without waiting for more.
std::string Available(int fd) {
  std::string got;
  char buf[256];
  pollfd p = {fd, POLLIN, 0};
  while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

// Runs steps in a child whose standard output is fd. The child exits
// without flushing, as a killed run would.
template <class Steps>
void InChild(int fd, Steps steps) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(fd, 1);
    steps();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ConsoleTest, EveryFinishedLineIsHandedOnAtOnce) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  InChild(fds[1], [] {
    platform::Console console;
    console.WriteLine("Reading a.dlg");
    console.Write("\r(1)\r(2)");  // the line counter waits for the next line end
    console.Write("\rWriting a.res\n");
    console.Write("\r(3)");
  });
  close(fds[1]);
  EXPECT_EQ(Available(fds[0]), "Reading a.dlg\n\r(1)\r(2)\rWriting a.res\n");
  close(fds[0]);
}

TEST(ConsoleTest, OnATerminalTheLineCounterIsShownWhileItMoves) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  InChild(slave, [] {
    platform::Console console;
    console.Write("\r(1)");
    // A tenth of a second later the next counter is due.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    console.Write("\r(2)");
  });
  EXPECT_EQ(Available(master), "\r(1)\r(2)");
  close(slave);
  close(master);
}

}  // namespace
