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

  bool Commit() override {
    Flush();
    const int32_t size = Size;
    const bool ok = Status == stOk;
    const HeldBytes bytes = TakeBytes();
    Close();
    if (!ok) {
      file_.Discard();
      return false;
    }
    if (!platform::CommitWith(file_, std::string_view(bytes.get(), static_cast<size_t>(size)))) Error(stWriteError, 0);
    return Status == stOk;
  }

 private:
  platform::File file_;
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
