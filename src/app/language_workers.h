// Worker threads that compile the languages of a run, each into a record of
// its own, ahead of the main thread, which carries the records out in
// language order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/language_record.h"

class LanguageWorkers {
 public:
  /// Compiles one language into its record and ends the record; runs on a
  /// worker, for languages in order.
  using Compile = std::function<void(size_t language, LanguageRecord& record)>;

  /// Starts the workers on count languages. They keep at most twice their
  /// number of languages ahead of the first one the caller has not let go.
  /// A worker the system cannot start is left out; see Started.
  LanguageWorkers(size_t count, int workers, Compile compile);
  /// Stops and joins the workers; a language still compiling stops at its next line.
  ~LanguageWorkers();
  LanguageWorkers(const LanguageWorkers&) = delete;
  LanguageWorkers& operator=(const LanguageWorkers&) = delete;

  /// How many workers run; with none, Wait would never return.
  size_t Started() const { return threads_.size(); }
  /// The record of the language once it has ended. A worker may wait for a
  /// language before its own: that one was taken up before.
  LanguageRecord& Wait(size_t language);
  /// The record of a language that has ended, without waiting.
  const LanguageRecord& Record(size_t language) const { return *records_[language]; }
  /// The caller has carried out the languages up to this one: the workers may go on.
  void LetGo(size_t language);
  /// No further language is wanted: the workers stop after, or in, the one they compile.
  void Stop();

 private:
  void Work();

  const Compile compile_;
  const size_t window_;
  std::atomic<bool> cancel_{false};
  DataBlocks blocks_;  // before the records, which give their blocks back as they go
  std::vector<std::unique_ptr<LanguageRecord>> records_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> ended_;  // by language, under mutex_
  size_t next_ = 0;          // the next language to take up, under mutex_
  size_t letGo_ = 0;         // the languages the caller let go, under mutex_
  bool stop_ = false;        // under mutex_
  std::vector<std::thread> threads_;
};
