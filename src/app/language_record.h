// What the compile of one language did, kept to be carried out later and
// on another thread: the text it wrote, each step it took on its outputs
// with the text written before it, and how it ended. Languages compile side
// by side into records, and the records are carried out one after another
// in language order, so that what a person or a build tool sees is exactly
// what compiling them one at a time shows, failures included.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "compile/compile_session.h"
#include "streams/disk_outputs.h"
#include "streams/output_streams.h"

/// Blocks of memory that the records' data go back to once carried out,
/// for the records compiled later: a run of many languages then touches
/// fresh pages for about as many records as are alive at once. Any thread.
class DataBlocks {
 public:
  /// A block of at least size bytes given back before (*got: its size), or null.
  HeldBytes Take(size_t size, size_t* got);
  void Give(HeldBytes block, size_t size);

 private:
  std::mutex mutex_;
  std::vector<std::pair<HeldBytes, size_t>> free_;
};

class LanguageRecord final : public MessageSink, public OutputStreams {
 public:
  /// What Write throws once the run no longer wants the language.
  struct Cancelled {};

  /// cancel: set when the run stops early (null: never); blocks: where its
  /// data's memory comes from and goes back to (null: its own).
  explicit LanguageRecord(const std::atomic<bool>* cancel = nullptr, DataBlocks* blocks = nullptr)
      : cancel_(cancel), blocks_(blocks) {}
  ~LanguageRecord() override;

  void Write(std::string_view text) override;
  void WriteLine(std::string_view text) override;
  void Progress(std::string_view text) override;
  void ProgressLine(std::string_view text) override;

  std::unique_ptr<TStream> Create(const std::string& name, OutputKind kind = OutputKind::kStringList) override;
  /// A string list this record committed last under the name, else one the
  /// record borrowed from did, else the file of that name on disk.
  std::unique_ptr<TStream> OpenRead(const std::string& name) override;
  std::unique_ptr<TStream> CreateTemporary() override;
  void ObjectPut(uint8_t key) override;

  /// The record of the language whose string list this one uses; it must
  /// be ended before this compile reads, and outlive this record's reads.
  void BorrowFrom(const LanguageRecord* lender) { lender_ = lender; }
  /// The name of the string list read from the lender; empty for none.
  const std::string& Borrowed() const { return borrowed_; }
  /// Whether an output of that name (or another spelling of it, such as
  /// "./X.LNG" for "X.LNG") was committed, and whether the last one was a
  /// string list.
  bool Committed(const std::string& name) const;
  bool LastCommitIsList(const std::string& name) const;

  /// Notes a file the compile read, for the dependency file.
  void NoteRead(const std::string& name) { reads_.push_back(name); }
  const std::vector<std::string>& Reads() const { return reads_; }

  /// Ends the record: how the compile ended (null: it went through), what
  /// its session carries on, and whether it looked for a fallback list.
  void End(std::exception_ptr error, const CarriedState& carried, bool fallbackTried);
  std::exception_ptr Failure() const { return error_; }
  const CarriedState& Carried() const { return carried_; }
  bool FallbackTried() const { return fallbackTried_; }

  /// Carries the record out: its text to out (its progress as progress) and
  /// its steps on the outputs as files (through files), each where it
  /// came. A file operation that fails stops the run as it would have
  /// stopped the compile; at the end, the compile's own error is thrown
  /// again. Frees the text and the data afterwards; the string lists stay
  /// for the records that borrow them.
  void Replay(MessageSink& out, OutputStreams& files);

 private:
  class OutputStream;
  class TemporaryStream;
  enum class StepKind : uint8_t { kCreate, kPut, kCommit };
  struct Step {
    StepKind kind;
    uint8_t key;       // kPut: the object's key
    uint32_t output;   // kCreate, kCommit: the output
    size_t textEnd;    // the text written before the step
    int32_t dataEnd;   // kPut: where the object ends in the data
  };
  struct Piece {
    int32_t start, end;
  };
  struct TextRange {
    size_t start, end;
  };
  struct Output {
    std::string name;
    OutputKind kind = OutputKind::kStringList;  // a resource file's data is data_
    std::shared_ptr<const std::string> bytes;   // a string list, once committed
    std::vector<Piece> pieces;                  // a string list: each write, in order
    bool Resources() const { return kind == OutputKind::kResourceFile; }
  };

  void AddStep(StepKind kind, uint32_t output, uint8_t key = 0, int32_t dataEnd = 0);
  /// Lets go of the data's block.
  void DropData();
  const Output* LastCommitted(const std::string& name) const;

  const std::atomic<bool>* cancel_;
  std::string text_;
  std::vector<TextRange> progress_;  // the parts of text_ written as progress, in order
  std::vector<Step> steps_;
  std::vector<Output> outputs_;
  HeldBytes data_;                     // the resource file's temporary data
  size_t dataRoom_ = 0;                // the size of its block
  DataBlocks* blocks_;
  TemporaryStream* temporary_ = nullptr;  // while the compile has it
  const LanguageRecord* lender_ = nullptr;
  std::string borrowed_;
  std::vector<std::string> reads_;
  DiskOutputs disk_;  // the files read when no record has them
  std::exception_ptr error_;
  CarriedState carried_;
  bool fallbackTried_ = false;
};
