#include "streams/output_streams.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "base/error.h"
#include "platform/file.h"

namespace {
// The error detail of an operation on a closed stream, as for files.
constexpr int32_t kClosedDetail = 103;
}  // namespace

void RefuseOutputOverInput(const platform::InputFiles* inputs, const ShortString& output) {
  if (!inputs) return;
  if (const std::string* input = inputs->Find(output.str()))
    Fatal("Output file " + output + " is the same file as input file " + ShortString(*input));
}

void FreeBytes::operator()(char* p) const { std::free(p); }

ByteStream::ByteStream(Keeper keep, size_t room) : keep_(std::move(keep)) {
  if (room > 0) {
    Grow(std::min<size_t>(room, INT32_MAX));  // not zeroed: nothing is read before it is written
    OpenRoom();
  }
}

ByteStream::ByteStream(HeldBytes room, size_t roomSize) : room_(std::move(room)), roomSize_(room_ ? roomSize : 0) {
  if (!room_) Grow(std::min<size_t>(roomSize, INT32_MAX));
  OpenRoom();
}

void ByteStream::Grow(size_t size) {
  if (size <= roomSize_) return;
  // A large block grows where it is, its pages remapped rather than copied.
  void* grown = std::realloc(room_.get(), size);
  if (!grown) throw std::bad_alloc();
  (void)room_.release();
  room_.reset(static_cast<char*>(grown));
  roomSize_ = size;
}

ByteStream::ByteStream(std::shared_ptr<const std::string> bytes) : shared_(std::move(bytes)) {
  Size = static_cast<int32_t>(std::min<size_t>(shared_->size(), INT32_MAX));
}

void ByteStream::Read(void* buf, int32_t count) {
  if (closed_) {
    Error(stReadError, kClosedDetail);
  } else if (static_cast<int64_t>(Position) + count > Size) {
    Error(stReadError, 0);
  } else if (Status == stOk && count > 0) {
    std::memcpy(buf, Data() + Position, static_cast<size_t>(count));
    Position += count;
    BufPtr = Position;
    return;
  }
  // A read is all or nothing: at Position 8 of 10, asking for 4 bytes copies none, and once Status
  // is set the buffer is zeroed instead.
  if (Status != stOk && count > 0) std::memset(buf, 0, static_cast<size_t>(count));
}

void ByteStream::Seek(int32_t pos) {
  if (Status != stOk) return;
  if (closed_) {
    Error(stSeekError, 3);
    return;
  }
  // A negative position becomes 0; one past the end is accepted, and Size grows only when
  // something is written there.
  Position = std::max(pos, 0);
  BufPtr = Position;
  // A write at the new place must first zero a gap past the end.
  if (Position > Size) EndWriteBuffer();
  else OpenRoom();
}

void ByteStream::Truncate() {
  if (Status != stOk) return;
  if (closed_ || shared_) {
    Error(stError, kClosedDetail);
    return;
  }
  Size = Position;
}

void ByteStream::Close() {
  EndWriteBuffer();
  closed_ = true;
  Position = 0;
  BufPtr = 0;
}

bool ByteStream::Commit() {
  Flush();
  EndWriteBuffer();
  if (closed_ && Status == stOk) Error(stError, kClosedDetail);
  // The view points into room_, so the callback has to copy the bytes before the reset below.
  // After an earlier failure it is not called, and the previous output stays.
  if (Status == stOk && keep_ && !shared_) keep_(std::string_view(room_.get(), static_cast<size_t>(Size)));
  room_.reset();
  roomSize_ = 0;
  closed_ = true;
  Position = 0;
  BufPtr = 0;
  return Status == stOk;
}

HeldBytes ByteStream::Release(int32_t* size) {
  if (shared_ || closed_ || Status != stOk) return nullptr;
  *size = Size;
  HeldBytes bytes = TakeBytes();
  Close();
  return bytes;
}

HeldBytes ByteStream::TakeBytes(size_t* roomSize) {
  EndWriteBuffer();
  if (roomSize) *roomSize = roomSize_;
  roomSize_ = 0;
  return std::move(room_);
}

void ByteStream::OpenRoom() {
  if (Status == stOk && !closed_ && !shared_ && Position <= Size)
    SetWriteBuffer(reinterpret_cast<uint8_t*>(room_.get()), static_cast<int32_t>(roomSize_));
}

void ByteStream::WriteSlow(const void* buf, int32_t count) {
  if (closed_ || shared_) {
    Error(stWriteError, kClosedDetail);
    return;
  }
  if (Status != stOk || count <= 0) return;
  const int64_t end = static_cast<int64_t>(Position) + count;
  if (end > INT32_MAX) {
    Error(stWriteError, 0);
    return;
  }
  // Doubling keeps the moves few.
  if (roomSize_ < static_cast<size_t>(end))
    Grow(std::min<size_t>(INT32_MAX, std::max<size_t>({static_cast<size_t>(end), 2 * roomSize_, 4096})));
  // A write past the end leaves zeros in the gap, as in a file.
  if (Position > Size) std::memset(room_.get() + Size, 0, static_cast<size_t>(Position - Size));
  std::memcpy(room_.get() + Position, buf, static_cast<size_t>(count));
  Position = static_cast<int32_t>(end);
  BufPtr = Position;
  if (Position > Size) Size = Position;
  // Writes that fit in the room are copied by WriteBytes as this would copy them.
  OpenRoom();
}

bool ByteStream::CopyIntoBuffer(TStream& source, int32_t count) {
  if (closed_ || shared_ || Status != stOk) return false;
  const int64_t end = static_cast<int64_t>(Position) + count;
  if (end > INT32_MAX) return false;
  EndWriteBuffer();
  Grow(static_cast<size_t>(end));
  if (Position > Size) std::memset(room_.get() + Size, 0, static_cast<size_t>(Position - Size));
  source.Read(room_.get() + Position, count);
  Position = static_cast<int32_t>(end);
  BufPtr = Position;
  if (Position > Size) Size = Position;
  OpenRoom();
  return true;
}

std::unique_ptr<TStream> MemoryOutputs::Create(const std::string& name, OutputKind /*kind*/) {
  return std::make_unique<ByteStream>(
      [this, name](std::string_view bytes) { outputs_[name] = std::make_shared<const std::string>(bytes); });
}

std::unique_ptr<TStream> MemoryOutputs::OpenRead(const std::string& name) {
  auto it = outputs_.find(name);
  if (it == outputs_.end()) return nullptr;
  return std::make_unique<ByteStream>(it->second);
}

// With no callback, Commit simply drops the bytes, so they must be read back before it.
std::unique_ptr<TStream> MemoryOutputs::CreateTemporary() { return std::make_unique<ByteStream>(); }

const std::string* MemoryOutputs::Bytes(const std::string& name) const {
  auto it = outputs_.find(name);
  return it == outputs_.end() ? nullptr : it->second.get();
}

std::vector<std::string> MemoryOutputs::Names() const {
  std::vector<std::string> names;
  // The map iterates in key order, so the names come out sorted, not in order of commit.
  for (const auto& [name, bytes] : outputs_) names.push_back(name);
  return names;
}
