#include "streams/resource_file.h"

#include <algorithm>

#include "base/error.h"
#include "base/text_utils.h"
#include "streams/output_streams.h"

namespace {
// Large buffers keep the system calls few; the bytes written do not depend on them.
constexpr int32_t kTempBufferSize = 32768;
constexpr int kMaxKey = 127;

bool ValidKey(int key) { return key >= 0 && key <= kMaxKey; }
}  // namespace

namespace {

// The data is appended, then read back once from its start. Memory serves
// the usual sizes without a system call; past the bound the bytes so far
// move to a file and everything goes there.
class SpillStream final : public ByteStream {
 public:
  SpillStream(const std::string& folder, size_t bound)
      : ByteStream(Keeper(), std::min(bound, kRoom)), folder_(folder), bound_(bound) {}

  void Read(void* buf, int32_t count) override {
    if (!disk_) return ByteStream::Read(buf, count);
    disk_->Read(buf, count);
    Mirror();
  }
  void Seek(int32_t pos) override {
    if (!disk_) return ByteStream::Seek(pos);
    disk_->Seek(pos);
    Mirror();
  }
  void Truncate() override {
    if (!disk_) return ByteStream::Truncate();
    disk_->Truncate();
    Mirror();
  }
  void Close() override {
    if (!disk_) return ByteStream::Close();
    disk_->Close();
    Mirror();
  }
  void Flush() override {
    if (!disk_) return;
    disk_->Flush();
    Mirror();
  }
  int32_t PendingBytes() const override { return disk_ ? disk_->PendingBytes() : 0; }
  HeldBytes Release(int32_t* size) override { return disk_ ? nullptr : ByteStream::Release(size); }
  void DropPending() override {
    if (disk_) disk_->DropPending();
  }

 protected:
  void WriteSlow(const void* buf, int32_t count) override {
    if (!disk_ && Status == stOk && count > 0 && static_cast<size_t>(Position) + static_cast<size_t>(count) > bound_)
      Spill();
    if (!disk_) return ByteStream::WriteSlow(buf, count);
    disk_->Write(buf, count);
    Mirror();
  }

 private:
  // Room at once for the data of the usual resource file; a larger one
  // grows it by doubling. Not more: a run with little address space left
  // must still find it.
  static constexpr size_t kRoom = size_t{64} << 10;

  void Spill() {
    const int32_t size = Size, position = Position;
    const HeldBytes bytes = TakeBytes();
    // A failed create shows up at this write.
    disk_ = std::make_unique<TBufStream>(ShortString(folder_), smCreate, kTempBufferSize, FileCreation::kTemporary);
    if (size > 0) disk_->Write(bytes.get(), size);
    if (position != size) disk_->Seek(position);
    Mirror();
  }
  void Mirror() {
    Position = disk_->Position;
    Size = disk_->Size;
    if (disk_->Status != stOk && Status == stOk) Error(disk_->Status, disk_->ErrorInfo);
  }

  const std::string folder_;
  const size_t bound_;
  std::unique_ptr<TBufStream> disk_;
};

}  // namespace

std::unique_ptr<TStream> CreateTemporaryData(const std::string& folder, size_t bound) {
  return std::make_unique<SpillStream>(folder, bound);
}

TResourceFile::TResourceFile(std::unique_ptr<TStream> stream, const std::string& tempFolder)
    : TResourceFile(std::move(stream), CreateTemporaryData(tempFolder)) {}

TResourceFile::TResourceFile(std::unique_ptr<TStream> stream, std::unique_ptr<TStream> temp)
    : Stream(std::move(stream)),
      Temp(std::move(temp)),
      // Slots are made as keys arrive: keys are one signed byte, so at most
      // 128 are used, and a table of every slot the format allows would be
      // 64 KiB of fresh memory to fill.
      Index() {
  if (Stream && Temp) Temp->Registry = Stream->Registry;
}

TResourceFile::~TResourceFile() {
  // The temporary data is thrown away: what is still in its buffer need
  // not reach the disk first.
  if (Temp) Temp->DropPending();
}

bool TResourceFile::KeyFree(int key) const {
  return ValidKey(key) && (static_cast<size_t>(key) >= Index.size() || Index[static_cast<size_t>(key)] == -1);
}

bool TResourceFile::Begin(int key) {
  if (!ValidKey(key) || !Temp) return false;
  if (Count <= key) Count = static_cast<int16_t>(key + 1);
  if (Index.size() <= static_cast<size_t>(key)) Index.resize(static_cast<size_t>(key) + 1, -1);
  Index[static_cast<size_t>(key)] = Temp->GetPos();
  return true;
}

void TResourceFile::Put(const TObject* object, int key) {
  if (!Begin(key)) return;
  Temp->Put(object);
  if (Temp->Status != stOk) FailWrite("Cannot write object #" + IntToStr(key));
}

void TResourceFile::PutStored(int key, const char* bytes, int32_t count) {
  if (!Begin(key)) return;
  Temp->Write(bytes, count);
  if (Temp->Status != stOk) FailWrite("Cannot write object #" + IntToStr(key));
}

int TResourceFile::KeyAt(int32_t pos) const {
  int key = 0;
  int32_t start = -1;
  for (size_t k = 0; k < Index.size(); ++k)
    if (Index[k] != -1 && Index[k] <= pos && Index[k] > start) {
      start = Index[k];
      key = static_cast<int>(k);
    }
  return key;
}

bool TResourceFile::Close() {
  if (!Stream || !Temp) return false;
  // Every write appended, so the position is the data size.
  const int32_t size = Temp->GetPos();
  // The objects in the buffer have not reached the disk yet; should they
  // not get there, the first of them is the one lost.
  const int32_t firstPending = size - Temp->PendingBytes();
  Temp->Flush();
  if (Temp->Status != stOk) FailWrite("Cannot write object #" + IntToStr(KeyAt(firstPending)));
  Temp->Seek(0);

  const int32_t header = 4 * Count + 2;
  Stream->WriteI16(Count);
  for (int32_t k = 0; k < Count; ++k) {
    int32_t slot = Index[static_cast<size_t>(k)];
    Stream->WriteI32(slot == -1 ? -1 : slot + header);  // a gap stays -1
  }
  Stream->CopyFrom(*Temp, size);
  Temp->Close();
  // A failed read of the data zero-fills what it was asked for: the copy
  // is good only when the data came back whole.
  bool ok = Temp->Status == stOk && Stream->Commit();
  Stream.reset();
  Temp.reset();
  Index.clear();
  Index.shrink_to_fit();
  return ok;
}
