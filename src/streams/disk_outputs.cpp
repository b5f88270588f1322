#include "streams/disk_outputs.h"

#include <string_view>

#include "base/error.h"
#include "platform/file.h"
#include "streams/resource_file.h"

namespace {

// A string list read back is looked up a few strings at a time, mostly of
// runs that lie close together; one page of read-ahead serves several of
// them, and a lookup in the bytes already read costs no system call.
constexpr int32_t kReadBufferSize = 4096;

// An output kept in memory until its commit: one write then, of all of
// it, or none when the file there holds the same bytes. The replacement is
// made at once, so an output that cannot be made stops the run where it
// always did.
class ReplacementStream final : public ByteStream {
 public:
  explicit ReplacementStream(const std::string& name) {
    if (int error = file_.CreateReplacement(name)) Error(stInitError, error);
  }

  const std::string& Folder() const { return file_.Folder(); }

  void Read(void* buf, int32_t count) override {
    Rejoin();
    ByteStream::Read(buf, count);
  }
  void Seek(int32_t pos) override {
    Rejoin();
    ByteStream::Seek(pos);
  }
  void Truncate() override {
    Rejoin();
    ByteStream::Truncate();
  }

  bool Commit() override {
    if (Status == stOk) Flush();
    const int32_t size = Size - tailSize_;
    const bool ok = Status == stOk;
    const HeldBytes head = TakeBytes();
    Close();
    if (!ok) {
      file_.Discard();
      return false;
    }
    const std::string_view tail(tail_.get(), static_cast<size_t>(tailSize_));
    if (!platform::CommitWith(file_, std::string_view(head.get(), static_cast<size_t>(size)), tail))
      Error(stWriteError, 0);
    tail_.reset();
    return Status == stOk;
  }

 protected:
  // A resource file's data comes whole from its memory, after the index:
  // taken over rather than copied, and written after what came before.
  bool CopyIntoBuffer(TStream& source, int32_t count) override {
    auto* memory = dynamic_cast<ByteStream*>(&source);
    if (memory && !tail_ && Status == stOk && Position == Size && source.Position == 0 && count == source.Size) {
      int32_t size = 0;
      if (HeldBytes bytes = memory->Release(&size); bytes && size == count) {
        tail_ = std::move(bytes);
        tailSize_ = count;
        // Writes take WriteSlow, which puts the taken bytes back in line first.
        EndWriteBuffer();
        Position += count;
        Size = Position;
        return true;
      }
    }
    Rejoin();
    return ByteStream::CopyIntoBuffer(source, count);
  }
  void WriteSlow(const void* buf, int32_t count) override {
    Rejoin();
    ByteStream::WriteSlow(buf, count);
  }

 private:
  // Copies taken bytes behind the others, for a stream used further on.
  void Rejoin() {
    if (!tail_) return;
    const HeldBytes tail = std::move(tail_);
    const int32_t count = tailSize_;
    tailSize_ = 0;
    Position = Size = Size - count;
    ByteStream::WriteSlow(tail.get(), count);
  }

  platform::File file_;
  HeldBytes tail_;
  int32_t tailSize_ = 0;
};

}  // namespace

std::unique_ptr<TStream> DiskOutputs::Create(const std::string& name, OutputKind kind) {
  auto out = std::make_unique<ReplacementStream>(name);
  if (out->Status != stOk) FailCreateOutput(kind, ShortString(name));
  folder_ = out->Folder();
  return out;
}

std::unique_ptr<TStream> DiskOutputs::OpenRead(const std::string& name) {
  auto in = std::make_unique<TBufStream>(ShortString(name), smOpenRead, kReadBufferSize);
  if (in->Status != stOk) return nullptr;
  return in;
}

std::unique_ptr<TStream> DiskOutputs::CreateTemporary() { return CreateTemporaryData(folder_, spillBound_); }

void FailCreateOutput(OutputKind kind, const ShortString& name) {
  if (kind == OutputKind::kResourceFile) Fatal("Could not create output file " + name);
  Fatal("Cannot create file " + name);
}

void FailWriteOutput(OutputKind kind, const ShortString& name) {
  if (kind == OutputKind::kResourceFile) FailWrite("Status is invalid");
  Fatal("Error writing file " + name);
}
