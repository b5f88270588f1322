#include "app/language_workers.h"

#include <exception>
#include <new>
#include <system_error>
#include <utility>

#include "platform/file.h"

LanguageWorkers::LanguageWorkers(size_t count, int workers, Compile compile)
    : compile_(std::move(compile)), window_(2 * static_cast<size_t>(workers)), ended_(count, false) {
  records_.reserve(count);
  for (size_t i = 0; i < count; ++i) records_.push_back(std::make_unique<LanguageRecord>(&cancel_, &blocks_));
  threads_.reserve(static_cast<size_t>(workers));
  for (int i = 0; i < workers; ++i) {
    try {
      threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // No thread or no room for its stack: the run goes on with those it has.
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }
}

LanguageWorkers::~LanguageWorkers() {
  Stop();
  for (std::thread& thread : threads_) thread.join();
}

void LanguageWorkers::Work() {
  // The files of ours that a signal must remove are the main thread's.
  platform::KeepEndingSignalsAway();
  for (;;) {
    size_t language = 0;
    {
      std::unique_lock lock(mutex_);
      // With 3 workers the window is 6: languages 0 to 5 may start at once, and 6 waits until
      // LetGo(0) makes the limit 7.
      changed_.wait(lock, [this] { return stop_ || next_ >= records_.size() || next_ < letGo_ + window_; });
      if (stop_ || next_ >= records_.size()) return;
      language = next_++;
    }
    LanguageRecord& record = *records_[language];
    try {
      compile_(language, record);
    } catch (...) {
      // Compile ends its record itself; this is for what it could not catch.
      record.End(std::current_exception(), {}, false);
    }
    {
      std::lock_guard lock(mutex_);
      ended_[language] = true;
    }
    // Wakes all, since idle workers and callers of Wait share this variable with different
    // conditions.
    changed_.notify_all();
  }
}

LanguageRecord& LanguageWorkers::Wait(size_t language) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return ended_[language]; });
  return *records_[language];
}

void LanguageWorkers::LetGo(size_t language) {
  {
    std::lock_guard lock(mutex_);
    letGo_ = language + 1;
  }
  changed_.notify_all();
}

void LanguageWorkers::Stop() {
  cancel_.store(true, std::memory_order_relaxed);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
}
