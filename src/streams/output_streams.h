// Where a compile writes its outputs and reads them back: files (see
// DiskOutputs), or, for a checker that compiles only to look at the
// results, memory, leaving the disk alone.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/short_string.h"
#include "streams/stream.h"

namespace platform {
class InputFiles;
}

/// Stops the run, before anything is written, when the output is the same
/// file as one of the inputs (none is checked while inputs is null).
void RefuseOutputOverInput(const platform::InputFiles* inputs, const ShortString& output);

/// What an output holds: a file of it is written to suit, and a failure to
/// make it is told in its own words.
enum class OutputKind : uint8_t {
  kStringList,    // a few large writes
  kResourceFile,  // many small writes, with temporary data (CreateTemporary)
};

class OutputStreams {
 public:
  virtual ~OutputStreams() = default;
  /// The stream the output of that name is written to, never null; one
  /// that cannot be made stops the run. What is written becomes the output
  /// only when Commit succeeds; until then an earlier output of that name
  /// stays as it was.
  virtual std::unique_ptr<TStream> Create(const std::string& name, OutputKind kind = OutputKind::kStringList) = 0;
  /// A stream reading the output of that name as last committed, from its
  /// start; null when there is none.
  virtual std::unique_ptr<TStream> OpenRead(const std::string& name) = 0;
  /// A stream for data a compile keeps for itself while it makes the output
  /// created last (written, then read back after a Seek); gone with the
  /// stream. One that cannot be made fails at its first write.
  virtual std::unique_ptr<TStream> CreateTemporary() = 0;
  /// Told after a resource file made through these streams has put an
  /// object under the key into its temporary data.
  virtual void ObjectPut(uint8_t /*key*/) {}
};

/// Bytes from the C heap, so that growing them may move no byte.
struct FreeBytes {
  void operator()(char* p) const;
};
using HeldBytes = std::unique_ptr<char[], FreeBytes>;

/// Bytes in memory with the failure rules of a file stream: a writing
/// stream owns its bytes and hands them over on Commit, a reading one shares
/// bytes committed before.
class ByteStream : public TStream {
 public:
  using Keeper = std::function<void(std::string_view bytes)>;
  /// Writes; Commit hands the bytes to keep (none: data of the compile's
  /// own, which goes with the stream). room: the bytes to make room for at once.
  explicit ByteStream(Keeper keep = nullptr, size_t room = 0);
  /// Reads bytes committed before.
  explicit ByteStream(std::shared_ptr<const std::string> bytes);
  /// Writes data of its own into a block of roomSize bytes used before, or
  /// (room null) into a new one of that size.
  ByteStream(HeldBytes room, size_t roomSize);

  void Read(void* buf, int32_t count) override;
  void Seek(int32_t pos) override;
  void Truncate() override;
  void Close() override;
  bool Commit() override;
  /// Hands over every byte written (*size gets how many), for a stream that
  /// takes them instead of a copy; the stream is closed then. Null, and
  /// nothing done, when the bytes are not this stream's own in memory or
  /// it failed.
  virtual HeldBytes Release(int32_t* size);

 protected:
  void WriteSlow(const void* buf, int32_t count) override;
  /// Reads the bytes straight into the room, made large enough at once.
  bool CopyIntoBuffer(TStream& source, int32_t count) override;
  /// Hands over the bytes written (Size of them), for a stream that keeps
  /// them past itself; none are left. *roomSize, when given, gets the
  /// size of the block they are in.
  HeldBytes TakeBytes(size_t* roomSize = nullptr);

 private:
  const char* Data() const { return shared_ ? shared_->data() : room_.get(); }
  /// Lets writes into the room take the fast way, as a file buffer does: a
  /// resource file kept in memory gets every field of every view this way.
  void OpenRoom();
  /// Makes the room at least size bytes; throws std::bad_alloc when it can't.
  void Grow(size_t size);

  Keeper keep_;
  // The bytes written, then room not written yet: its content is not
  // known, so a write past the end zeroes the gap first, as a file has it.
  HeldBytes room_;
  size_t roomSize_ = 0;
  std::shared_ptr<const std::string> shared_;
  bool closed_ = false;
};

/// Keeps every output's bytes in memory by name. Its writing streams must
/// not outlive it; a reading stream keeps the bytes it reads alive itself.
class MemoryOutputs : public OutputStreams {
 public:

  std::unique_ptr<TStream> Create(const std::string& name, OutputKind kind = OutputKind::kStringList) override;
  std::unique_ptr<TStream> OpenRead(const std::string& name) override;
  std::unique_ptr<TStream> CreateTemporary() override;

  /// The bytes last committed under the name, or null; valid until the name
  /// is committed again or this goes.
  const std::string* Bytes(const std::string& name) const;
  /// The names of the outputs committed, in order.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::shared_ptr<const std::string>> outputs_;
};
