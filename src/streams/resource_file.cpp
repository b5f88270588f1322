#include "streams/resource_file.h"

#include "driver/fatal.h"
#include "driver/text_utils.h"
#include "platform/file.h"

namespace {
// Large buffers keep the system calls few; the bytes written do not depend on them.
constexpr int32_t kTempBufferSize = 32768;
constexpr int kMaxKey = 127;

bool ValidKey(int key) { return key >= 0 && key <= kMaxKey; }
}  // namespace

TResourceFile::TResourceFile(std::unique_ptr<TStream> stream)
    : Stream(std::move(stream)),
      // A failed create shows up at the first Put.
      Temp(std::make_unique<TBufStream>(kResourceTempName, smCreate, kTempBufferSize)),
      // Slots are made as keys arrive: keys are one signed byte, so at most
      // 128 are used, and a table of every slot the format allows would be
      // 64 KiB of fresh memory to fill.
      Index() {}

TResourceFile::~TResourceFile() {
  // Bytes still in the temporary buffer never reach the disk, as when the
  // process stops before closing.
  if (Temp) Temp->BufPtr = 0;
}

bool TResourceFile::KeyFree(int key) const {
  return ValidKey(key) && (static_cast<size_t>(key) >= Index.size() || Index[static_cast<size_t>(key)] == -1);
}

void TResourceFile::Put(const TObject* object, int key) {
  if (!ValidKey(key) || !Temp) return;
  if (Count <= key) Count = static_cast<int16_t>(key + 1);
  if (Index.size() <= static_cast<size_t>(key)) Index.resize(static_cast<size_t>(key) + 1, -1);
  Index[static_cast<size_t>(key)] = Temp->GetPos();
  Temp->Put(object);
  if (Temp->Status != stOk) HaltWithLine(2, "Cannot write object #" + IntToStr(key));
}

bool TResourceFile::Close() {
  if (!Stream || !Temp) return false;
  const int32_t header = 4 * Count + 2;
  Stream->WriteI16(Count);
  for (int32_t k = 0; k < Count; ++k) {
    int32_t slot = Index[static_cast<size_t>(k)];
    Stream->WriteI32(slot == -1 ? -1 : slot + header);  // a gap stays -1
  }
  // Every write appended, so the position is the data size.
  int32_t size = Temp->GetPos();
  Temp->Seek(0);
  Stream->CopyFrom(*Temp, size);
  Stream->Flush();  // so that a failed final write is reported too
  bool ok = Stream->Status == stOk;
  Stream.reset();
  Temp.reset();
  Index.clear();
  Index.shrink_to_fit();
  platform::DeleteFile(kResourceTempName);  // a failure to delete is ignored
  return ok;
}
