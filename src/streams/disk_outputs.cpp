#include "streams/disk_outputs.h"

#include "base/error.h"
#include "streams/resource_file.h"

namespace {

// A resource file gets every field of every view as a write of its own: a
// large buffer keeps the system calls few. A string list reaches the stream
// in four pieces (type id, size, string area, index), so a buffer would only
// add a copy of every byte. The bytes written depend on neither.
constexpr int32_t kResourceFileBufferSize = 32768;

// A string list read back is looked up a few strings at a time, mostly of
// runs that lie close together; one page of read-ahead serves several of
// them, and a lookup in the bytes already read costs no system call.
constexpr int32_t kReadBufferSize = 4096;

}  // namespace

std::unique_ptr<TStream> DiskOutputs::Create(const std::string& name, OutputKind kind) {
  const ShortString file(name);
  std::unique_ptr<TFileStream> out;
  if (kind == OutputKind::kResourceFile)
    out = std::make_unique<TBufStream>(file, smCreate, kResourceFileBufferSize, FileCreation::kReplacement);
  else
    out = std::make_unique<TFileStream>(file, smCreate, FileCreation::kReplacement);
  if (out->Status != stOk) FailCreateOutput(kind, file);
  folder_ = out->Folder();
  return out;
}

std::unique_ptr<TStream> DiskOutputs::OpenRead(const std::string& name) {
  auto in = std::make_unique<TBufStream>(ShortString(name), smOpenRead, kReadBufferSize);
  if (in->Status != stOk) return nullptr;
  return in;
}

std::unique_ptr<TStream> DiskOutputs::CreateTemporary() { return CreateTemporaryData(folder_); }

void FailCreateOutput(OutputKind kind, const ShortString& name) {
  if (kind == OutputKind::kResourceFile) Fatal("Could not create output file " + name);
  Fatal("Cannot create file " + name);
}

void FailWriteOutput(OutputKind kind, const ShortString& name) {
  if (kind == OutputKind::kResourceFile) FailWrite("Status is invalid");
  Fatal("Error writing file " + name);
}
