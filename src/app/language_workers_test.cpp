// The workers hand the records over in language order, keep within their
// window ahead of the caller, let a language wait for an earlier one, and
// stop a compile in progress when the run no longer wants it.
#include "app/language_workers.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

TEST(LanguageWorkersTest, RecordsComeInOrderAndTheWorkersKeepToTheirWindow) {
  constexpr size_t kLanguages = 24;
  constexpr int kWorkers = 3;
  std::atomic<size_t> letGo{0}, furthest{0};
  LanguageWorkers workers(kLanguages, kWorkers, [&](size_t i, LanguageRecord& record) {
    size_t seen = furthest.load();
    while (i > seen && !furthest.compare_exchange_weak(seen, i)) {
    }
    // Languages take different times, so that they end out of order.
    std::this_thread::sleep_for(std::chrono::microseconds(100 * ((i * 7) % 5)));
    record.Write(std::to_string(i));
    record.End(nullptr, {}, false);
  });
  for (size_t i = 0; i < kLanguages; ++i) {
    CollectedMessages out;
    DiskOutputs disk;
    workers.Wait(i).Replay(out, disk);
    EXPECT_EQ(out.Text(), std::to_string(i));
    // No language was taken up past the window of the ones let go.
    EXPECT_LT(furthest.load(), letGo.load() + 2 * kWorkers);
    letGo = i + 1;
    workers.LetGo(i);
  }
}

TEST(LanguageWorkersTest, ALanguageWaitsForAnEarlierOne) {
  LanguageWorkers workers(2, 2, [&](size_t i, LanguageRecord& record) {
    if (i == 1) {
      // The lender's record has ended when the wait returns.
      EXPECT_EQ(workers.Wait(0).Failure(), nullptr);
      record.Write("borrowed");
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      record.Write("lent");
    }
    record.End(nullptr, {}, false);
  });
  CollectedMessages out;
  DiskOutputs disk;
  workers.Wait(0).Replay(out, disk);
  workers.Wait(1).Replay(out, disk);
  EXPECT_EQ(out.Text(), "lentborrowed");
}

TEST(LanguageWorkersTest, StoppingEndsACompileAtItsNextLine) {
  std::atomic<bool> started{false};
  std::exception_ptr error;
  {
    LanguageWorkers workers(1, 1, [&](size_t, LanguageRecord& record) {
      started = true;
      try {
        for (;;) record.Write("(1)");  // a line counter that never ends
      } catch (...) {
        error = std::current_exception();
      }
      record.End(error, {}, false);
    });
    while (!started) std::this_thread::yield();
  }  // going out of scope stops and joins the workers
  ASSERT_NE(error, nullptr);
  EXPECT_THROW(std::rethrow_exception(error), LanguageRecord::Cancelled);
}

// In a child that may run no further thread (a user other than root, who
// is held to the limit): no worker starts, and the workers go away cleanly
// instead of ending the process.
TEST(LanguageWorkersTest, WorkersThatCannotStartAreLeftOut) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(77);
    const rlimit one{1, 1};
    if (setrlimit(RLIMIT_NPROC, &one) != 0) _exit(78);
    {
      LanguageWorkers workers(3, 4, [](size_t, LanguageRecord& record) { record.End(nullptr, {}, false); });
      if (workers.Started() != 0) _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == 77 || WEXITSTATUS(status) == 78) GTEST_SKIP() << "no user to limit";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
