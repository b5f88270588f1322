#include "streams/stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "streams/stream_registry.h"

namespace {
constexpr int32_t kClosedDetail = 103;
constexpr int32_t kCopyChunk = 32768;
constexpr int32_t kMaxBlocks = 33554432;

void ZeroFill(void* buf, int32_t count) {
  if (count > 0) std::memset(buf, 0, static_cast<size_t>(count));
}
}  // namespace

// ---------------------------------------------------------------------------
// TStream

void TStream::Error(int32_t code, int32_t info) {
  Status = code;
  ErrorInfo = info;
  EndWriteBuffer();
}

int32_t TStream::GetPos() { return Status == stOk ? Position : -1; }
int32_t TStream::GetSize() { return Status == stOk ? Size : -1; }

void TStream::Reset() {
  Status = stOk;
  ErrorInfo = 0;
}

uint8_t TStream::ReadU8() {
  uint8_t b = 0;
  Read(&b, 1);
  return b;
}

uint16_t TStream::ReadU16() {
  uint8_t b[2] = {0, 0};
  Read(b, 2);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t TStream::ReadU32() {
  uint8_t b[4] = {0, 0, 0, 0};
  Read(b, 4);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

ShortString TStream::ReadStr() {
  uint8_t len = ReadU8();
  char buf[256];
  Read(buf, len);
  return ShortString(std::string_view(buf, len));
}

void TStream::WriteStrSlow(const ShortString& s) {
  uint8_t len = static_cast<uint8_t>(s.size());
  WriteU8(len);
  if (len) WriteBytes(s.data(), len);
}

void TStream::CopyFrom(TStream& source, int32_t count) {
  // A source in order that holds every byte asked for gives the same bytes
  // and ends in the same state however the reads are cut; only then may a
  // buffered destination take them without the chunk. (A failed read fills
  // what it was asked for with zeros, so the cuts would show.)
  if (count > 0 && &source != this && source.Status == stOk &&
      static_cast<int64_t>(source.Position) + count <= source.Size && CopyIntoBuffer(source, count))
    return;
  // Not zeroed: a failed read fills what it was asked for with zeros.
  std::unique_ptr<uint8_t[]> chunk(new uint8_t[static_cast<size_t>(std::min(std::max(count, 0), kCopyChunk))]);
  while (count > 0) {
    int32_t n = std::min(count, kCopyChunk);
    source.Read(chunk.get(), n);
    Write(chunk.get(), n);
    count -= n;
  }
}

std::unique_ptr<TObject> TStream::Get() {
  uint32_t id = ReadU32();
  if (id == 0) return nullptr;
  const TStreamRec* rec = Registry ? Registry->Find(id) : nullptr;
  if (!rec || !rec->Load) {
    Error(stGetError, static_cast<int32_t>(id));
    return nullptr;
  }
  return rec->Load(*this);
}

void TStream::Put(const TObject* object) {
  if (!object) {
    WriteU32(0);
    return;
  }
  const TStreamRec* rec = Registry ? Registry->FindOf(*object) : nullptr;
  if (!rec || !rec->Store) return;
  WriteU32(rec->ObjType);
  rec->Store(*object, *this);
}

// ---------------------------------------------------------------------------
// TFileStream

TFileStream::TFileStream(const ShortString& fileName, uint16_t mode, FileCreation how)
    : Mode(how == FileCreation::kByMode ? mode : smCreate), fileName_(fileName) {
  int err = OpenFile(mode, how);
  if (err != 0) {
    Error(stInitError, err);
    return;
  }
  // A plain file's length is known from the opening; anything else is
  // measured by a seek to its end and back.
  int64_t end = file_.SizeAtOpen();
  if (end < 0) {
    int64_t start = 0;
    err = file_.SeekToEnd(&end);
    if (err == 0) err = file_.SeekFromStart(0, &start);
    // A pipe made to be written has no length and takes the bytes in order.
    if (err == ESPIPE && Mode == smCreate) err = 0, end = 0;
    if (err != 0) {
      Error(stInitError, err);
      return;
    }
  }
  Size = static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX));
  Position = 0;
}

TFileStream::~TFileStream() { file_.Close(); }

int TFileStream::OpenFile(uint16_t mode, FileCreation how) {
  if (how == FileCreation::kReplacement) return file_.CreateReplacement(fileName_.str());
  if (how == FileCreation::kTemporary) return file_.CreateTemporary(fileName_.empty() ? "." : fileName_.str());
  if (mode == smCreate) return file_.Create(fileName_.str());
  // Sharing bits (4 to 6) restrict other processes only; this platform has no
  // such locks, so the access bits alone decide.
  int access = mode & 0x0F;
  platform::Access a = access == 1   ? platform::Access::kWrite
                       : access == 2 ? platform::Access::kReadWrite
                                     : platform::Access::kRead;
  return file_.Open(fileName_.str(), a);
}

bool TFileStream::FileSeek(int32_t pos, int* error) {
  int64_t got = -1;
  *error = file_.SeekFromStart(pos, &got);
  return *error == 0 && got == pos;
}

void TFileStream::Read(void* buf, int32_t count) {
  if (!IsOpen()) {
    Error(stReadError, kClosedDetail);
  } else if (static_cast<int64_t>(Position) + count > Size) {
    Error(stReadError, 0);
  } else if (Status == stOk && count > 0) {
    int32_t done = 0;
    int err = file_.Read(buf, count, &done);
    if (err != 0 || done != count) {
      Error(stReadError, err);
      ZeroFill(static_cast<uint8_t*>(buf) + done, count - done);
      Position += done;
      return;
    }
    Position += count;
    return;
  }
  if (Status != stOk) ZeroFill(buf, count);
}

void TFileStream::WriteSlow(const void* buf, int32_t count) {
  if (!IsOpen()) {
    Error(stWriteError, kClosedDetail);
    return;
  }
  if (Status != stOk || count <= 0) return;
  int32_t done = 0;
  int err = file_.Write(buf, count, &done);
  Position += done;
  if (Position > Size) Size = Position;
  if (err != 0 || done != count) Error(stError, err);
}

void TFileStream::Seek(int32_t pos) {
  if (Status != stOk) return;
  if (pos < 0) pos = 0;
  if (!IsOpen()) {
    Error(stSeekError, 3);
    return;
  }
  int err = 0;
  if (FileSeek(pos, &err)) {
    Position = pos;
  } else {
    Error(stSeekError, err);
  }
}

void TFileStream::Truncate() {
  if (Status != stOk) return;
  if ((Mode & 0x0F) == 0) {
    Error(stError, kClosedDetail);
    return;
  }
  int err = 0;
  if (IsOpen() && FileSeek(Position, &err) && file_.TruncateHere() == 0) {
    Size = Position;
  } else {
    Error(stError, 1);
  }
}

void TFileStream::Open(uint16_t mode) {
  if (Status != stOk) return;
  if (IsOpen()) {
    Error(stOpenError, 104);
    return;
  }
  Mode = mode;
  int err = OpenFile(mode);
  Position = 0;
  if (err != 0) Error(stOpenError, err);
}

void TFileStream::Close() {
  int err = file_.Close();
  if (err != 0 && Status == stOk) Error(stError, err);
  Position = 0;
}

bool TFileStream::Commit() {
  Flush();
  if (Status != stOk) {
    file_.Discard();
    return false;
  }
  if (int err = file_.Commit()) Error(stError, err);
  Position = 0;
  return Status == stOk;
}

// ---------------------------------------------------------------------------
// TBufStream

TBufStream::TBufStream(const ShortString& fileName, uint16_t mode, int32_t bufSize, FileCreation how)
    : TFileStream(fileName, mode, how) {
  if (bufSize <= 0) {
    Error(stInitError, 0);
    bufSize = 0;
  }
  BufSize = bufSize;
  // Not zeroed: only bytes read or written are ever looked at.
  buffer_.reset(new uint8_t[static_cast<size_t>(bufSize)]);
}

TBufStream::~TBufStream() {
  // A replacement that was never committed is thrown away: its bytes
  // would go nowhere.
  if (!file_.ReplacementPending()) Flush();
  file_.Close();
}

void TBufStream::Flush() {
  if (LastMode == 2 && BufPtr > 0) {
    if (!IsOpen()) {
      Error(stError, kClosedDetail);
    } else {
      int32_t done = 0;
      int err = file_.Write(buffer_.get(), BufPtr, &done);
      if (err != 0 || done != BufPtr) Error(stError, err);
    }
  }
  BufPtr = 0;
  BufEnd = 0;
}

void TBufStream::Read(void* buf, int32_t count) {
  uint8_t* dest = static_cast<uint8_t*>(buf);
  if (!IsOpen()) {
    Error(stReadError, kClosedDetail);
  } else if (static_cast<int64_t>(Position) + count > Size) {
    Error(stReadError, 0);
  } else {
    if (LastMode == 2) Flush();
    LastMode = 1;
    EndWriteBuffer();
    while (count > 0 && Status == stOk) {
      if (BufPtr == BufEnd) {
        int32_t n = std::min(BufSize, Size - Position);
        int32_t done = 0;
        int err = file_.Read(buffer_.get(), n, &done);
        if (err != 0 || done != n) {
          Error(stReadError, err);
        } else {
          BufPtr = 0;
          BufEnd = n;
        }
      }
      if (Status == stOk) {
        int32_t n = std::min(BufEnd - BufPtr, count);
        std::memcpy(dest, buffer_.get() + BufPtr, static_cast<size_t>(n));
        BufPtr += n;
        Position += n;
        dest += n;
        count -= n;
      }
    }
  }
  if (Status != stOk) ZeroFill(dest, count);
}

void TBufStream::WriteSlow(const void* buf, int32_t count) {
  const uint8_t* src = static_cast<const uint8_t*>(buf);
  if (!IsOpen()) {
    Error(stWriteError, kClosedDetail);
    return;
  }
  if (LastMode == 1) {
    // Drop the read-ahead and put the file position back where the data ends.
    Flush();
    int err = 0;
    if (Status == stOk && !FileSeek(Position, &err)) Error(stSeekError, err);
  }
  LastMode = 2;
  // From now on a write that fits is copied by WriteBytes as the loop below
  // would copy it.
  if (Status == stOk) SetWriteBuffer(buffer_.get(), BufSize);
  while (count > 0 && Status == stOk) {
    if (BufPtr == BufSize) {
      int32_t done = 0;
      int err = file_.Write(buffer_.get(), BufSize, &done);
      if (err != 0 || done != BufSize) Error(stError, err);
      BufPtr = 0;
    }
    if (Status == stOk) {
      int32_t n = std::min(BufSize - BufPtr, count);
      std::memcpy(buffer_.get() + BufPtr, src, static_cast<size_t>(n));
      BufPtr += n;
      Position += n;
      src += n;
      count -= n;
      if (Position > Size) Size = Position;
    }
  }
}

bool TBufStream::CopyIntoBuffer(TStream& source, int32_t count) {
  // Write's own way into write mode is left to Write.
  if (LastMode != 2 || Status != stOk || BufSize <= 0 || !IsOpen()) return false;
  while (count > 0) {
    // As in Write: a full buffer reaches the file when more bytes arrive,
    // and once that fails no byte is taken any more.
    if (Status == stOk && BufPtr == BufSize) {
      int32_t done = 0;
      int err = file_.Write(buffer_.get(), BufSize, &done);
      if (err != 0 || done != BufSize) Error(stError, err);
      BufPtr = 0;
    }
    bool taking = Status == stOk;
    // The source is read to the end either way, as the chunks would read it;
    // bytes not taken land where no byte is pending.
    int32_t at = taking ? BufPtr : 0;
    int32_t n = std::min(BufSize - at, count);
    source.Read(buffer_.get() + at, n);
    if (taking) {
      BufPtr += n;
      Position += n;
      if (Position > Size) Size = Position;
    }
    count -= n;
  }
  return true;
}

void TBufStream::Seek(int32_t pos) {
  if (Status != stOk || pos == Position) return;
  // A position inside the bytes last read only moves the pointer: readers
  // that go back to the same place (a string list asked for the strings of
  // one run) then cost no system calls. The file stays where the buffer
  // ends, which is where the next fill must read from.
  if (LastMode == 1 && pos >= 0) {
    const int64_t start = static_cast<int64_t>(Position) - BufPtr;
    if (pos >= start && pos <= start + BufEnd) {
      BufPtr = static_cast<int32_t>(pos - start);
      Position = pos;
      return;
    }
  }
  Flush();
  TFileStream::Seek(pos);
}

void TBufStream::Truncate() {
  Flush();
  TFileStream::Truncate();
}

void TBufStream::Open(uint16_t mode) {
  BufPtr = 0;
  BufEnd = 0;
  LastMode = 0;
  EndWriteBuffer();
  TFileStream::Open(mode);
}

void TBufStream::Close() {
  Flush();
  TFileStream::Close();
  LastMode = 0;
  EndWriteBuffer();
}

void TBufStream::DropPending() {
  if (LastMode != 2) return;
  BufPtr = 0;
  EndWriteBuffer();
}

bool TBufStream::Commit() {
  bool ok = TFileStream::Commit();
  BufPtr = 0;
  BufEnd = 0;
  LastMode = 0;
  EndWriteBuffer();
  return ok;
}

// ---------------------------------------------------------------------------
// TMemoryStream

TMemoryStream::TMemoryStream(int32_t initialSize, int32_t blockSize) {
  BlkSize = blockSize == 0 ? 8192 : blockSize;
  if (BlkSize < 0) BlkSize = 8192;
  int64_t blocks = (static_cast<int64_t>(std::max(initialSize, 0)) + BlkSize - 1) / BlkSize;
  if (!SetBlockCount(std::max<int64_t>(blocks, 1))) Error(stInitError, 0);
}

bool TMemoryStream::SetBlockCount(int64_t count) {
  if (count == BlkCount()) return true;
  if (count > kMaxBlocks || count < 0) return false;
  size_t n = static_cast<size_t>(count);
  if (n < blocks_.size()) {
    blocks_.resize(n);
    return true;
  }
  while (blocks_.size() < n) blocks_.push_back(std::make_unique<uint8_t[]>(static_cast<size_t>(BlkSize)));
  return true;
}

void TMemoryStream::Read(void* buf, int32_t count) {
  uint8_t* dest = static_cast<uint8_t*>(buf);
  if (static_cast<int64_t>(Position) + count > Size) {
    Error(stReadError, 0);
  } else {
    while (count > 0 && Status == stOk) {
      int32_t blk = Position / BlkSize, off = Position % BlkSize;
      int32_t n = std::min(BlkSize - off, count);
      std::memcpy(dest, blocks_[static_cast<size_t>(blk)].get() + off, static_cast<size_t>(n));
      Position += n;
      dest += n;
      count -= n;
    }
  }
  if (Status != stOk) ZeroFill(dest, count);
}

void TMemoryStream::WriteSlow(const void* buf, int32_t count) {
  if (Status != stOk || count <= 0) return;
  const uint8_t* src = static_cast<const uint8_t*>(buf);
  int64_t end = static_cast<int64_t>(Position) + count;
  if (end > INT32_MAX) {
    Error(stWriteError, 0);
    return;
  }
  if (end > MemSize()) {
    int64_t blocks = std::max<int64_t>((end + BlkSize - 1) / BlkSize, 1);
    if (!SetBlockCount(blocks)) {
      Error(stWriteError, 0);
      return;
    }
  }
  while (count > 0) {
    int32_t blk = Position / BlkSize, off = Position % BlkSize;
    int32_t n = std::min(BlkSize - off, count);
    std::memcpy(blocks_[static_cast<size_t>(blk)].get() + off, src, static_cast<size_t>(n));
    Position += n;
    src += n;
    count -= n;
  }
  if (Position > Size) Size = Position;
}

void TMemoryStream::Seek(int32_t pos) {
  if (Status != stOk) return;
  if (pos > Size) {
    Error(stSeekError, pos);
    return;
  }
  if (pos < 0) return;
  Position = pos;
}

void TMemoryStream::Truncate() {
  if (Status != stOk) return;
  int64_t blocks = std::max<int64_t>((static_cast<int64_t>(Position) + BlkSize - 1) / BlkSize, 1);
  if (SetBlockCount(blocks)) {
    Size = Position;
  } else {
    Error(stError, 0);
  }
}
