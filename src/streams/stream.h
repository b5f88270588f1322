// Byte streams with a sticky status: once an operation fails, reads deliver
// zeros and writes, seeks and truncations do nothing until Reset. Streams never
// print and never stop the program; callers test Status.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/short_string.h"
#include "platform/file.h"
#include "streams/object.h"

// Stream status codes.
constexpr int32_t stOk = 0;
constexpr int32_t stError = -1;      // access error
constexpr int32_t stInitError = -2;
constexpr int32_t stReadError = -3;
constexpr int32_t stWriteError = -4;
constexpr int32_t stGetError = -5;
constexpr int32_t stSeekError = -7;
constexpr int32_t stOpenError = -8;

// Open modes of file streams.
constexpr uint16_t smCreate = 65535;
constexpr uint16_t smOpenRead = 64;
constexpr uint16_t smOpenDenyWrite = 32;

/// The stored byte order of a 16- and a 32-bit value: least significant first.
inline std::array<uint8_t, 2> LittleEndian16(uint16_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}
inline std::array<uint8_t, 4> LittleEndian32(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

class StreamRegistry;
/// What the object layer keeps while the subviews of groups load; its own.
struct ObjectLoadContext;

class TStream : public TObject {
 public:
  int32_t Status = 0;
  int32_t ErrorInfo = 0;
  int32_t Size = 0;
  int32_t Position = 0;
  /// The types Get and Put know; without one, no object is read or written.
  StreamRegistry* Registry = nullptr;
  /// Kept by the objects stored and loaded on this stream: the group whose
  /// subviews are being stored, and the groups being loaded, innermost first.
  const TObject* StoringGroup = nullptr;
  ObjectLoadContext* Loading = nullptr;

  /// Records a failure; from then on every write takes WriteSlow (an
  /// override must call this one).
  virtual void Error(int32_t code, int32_t info);
  virtual void Flush() {}
  /// Position, or -1 while Status is not 0.
  virtual int32_t GetPos();
  /// Size, or -1 while Status is not 0.
  virtual int32_t GetSize();
  virtual void Read(void* buf, int32_t count) = 0;
  virtual void Seek(int32_t pos) = 0;
  virtual void Truncate() = 0;
  virtual void Open(uint16_t /*mode*/) {}
  virtual void Close() {}
  /// Makes what was written final: flushes and, for a file, closes it and
  /// puts it in place. False when this or any earlier step failed.
  virtual bool Commit() {
    Flush();
    return Status == stOk;
  }
  /// The bytes written that Flush has yet to pass on; 0 for a stream that
  /// passes every write on at once.
  virtual int32_t PendingBytes() const { return 0; }
  /// Forgets those bytes, for a stream whose data is thrown away.
  virtual void DropPending() {}

  /// Clears the status.
  void Reset();

  uint8_t ReadU8();
  uint16_t ReadU16();
  int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
  uint32_t ReadU32();
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  /// Writes the bytes: copied into the buffer when they fit in its room,
  /// otherwise through WriteSlow; the effect is the same either way. A count
  /// of 0 or less always goes to WriteSlow (on a closed file it is an error).
  void WriteBytes(const void* buf, int32_t count) {
    if (count > 0 && count <= bufLimit_ - BufPtr)
      std::memcpy(Claim(count), buf, static_cast<size_t>(count));
    else
      WriteSlow(buf, count);
  }
  void Write(const void* buf, int32_t count) { WriteBytes(buf, count); }
  void WriteU8(uint8_t v) { WriteBytes(&v, 1); }
  void WriteU16(uint16_t v) { WriteBytes(LittleEndian16(v).data(), 2); }
  void WriteU32(uint32_t v) { WriteBytes(LittleEndian32(v).data(), 4); }
  void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteBool(bool v) { WriteU8(v ? 1 : 0); }

  /// Reads a length byte and that many bytes; an empty string stands for null.
  ShortString ReadStr();
  /// Writes a length byte and the bytes; null and empty are the single byte 0.
  void WriteStr(const ShortString& s) {
    const int32_t len = static_cast<int32_t>(s.size());
    if (len + 1 <= bufLimit_ - BufPtr) {
      uint8_t* dest = Claim(len + 1);
      dest[0] = static_cast<uint8_t>(len);
      std::memcpy(dest + 1, s.data(), static_cast<size_t>(len));
    } else {
      WriteStrSlow(s);
    }
  }
  /// Copies count bytes from another stream, as if in chunks of at most 32768
  /// read from the source and written here.
  void CopyFrom(TStream& source, int32_t count);

  /// Reads a type id and loads an object of that type; null for id 0 or failure.
  std::unique_ptr<TObject> Get();
  /// Writes an object's type id and stored form; a null object is the id 0.
  void Put(const TObject* object);

 protected:
  /// CopyFrom's work for a source that gives all count bytes however they
  /// are asked for: a stream with a buffer of its own may read them straight
  /// into it, to the same effect as writing them. False when it does not,
  /// and then nothing has happened.
  virtual bool CopyIntoBuffer(TStream& /*source*/, int32_t /*count*/) { return false; }

  /// Writes what the buffer has no room for: all of every write to a stream
  /// without a buffer; for a buffered one the way into writing, where a
  /// full buffer goes to the file and is filled again.
  virtual void WriteSlow(const void* buf, int32_t count) = 0;

  /// Bytes in the buffer of a buffered stream: where the next byte written
  /// goes (or, reading, comes from). Never negative.
  int32_t BufPtr = 0;

  /// Lets a write of at most limit - BufPtr bytes land at buf + BufPtr and add
  /// its length to BufPtr, Position and (past the end) Size without
  /// WriteSlow. Set it only while WriteSlow would do exactly that for such a
  /// write, and end it as soon as it would not; Error ends it too.
  void SetWriteBuffer(uint8_t* buf, int32_t limit) {
    buf_ = buf;
    bufLimit_ = limit;
  }
  void EndWriteBuffer() { bufLimit_ = 0; }

 private:
  void WriteStrSlow(const ShortString& s);
  /// Takes count bytes of the buffer's room, as WriteSlow accounts for them,
  /// and returns where they go.
  uint8_t* Claim(int32_t count) {
    uint8_t* dest = buf_ + BufPtr;
    BufPtr += count;
    Position += count;
    if (Position > Size) Size = Position;
    return dest;
  }

  uint8_t* buf_ = nullptr;
  int32_t bufLimit_ = 0;  // 0: no room, every write takes WriteSlow
};

/// Gathers a run of fixed-size fields in a 64-byte block of its own and hands
/// them to the stream with one WriteBytes: when the next field would not fit,
/// on Flush and when it goes out of scope. The stream receives the same bytes
/// in the same order as from its own WriteU8/U16/U32, but the buffer's room
/// and the stream's counters are touched once a block, not once a field.
/// Write nothing else to the stream while fields are pending.
class FieldBlock {
 public:
  explicit FieldBlock(TStream& s) : s_(s) {}
  ~FieldBlock() { Flush(); }
  FieldBlock(const FieldBlock&) = delete;
  FieldBlock& operator=(const FieldBlock&) = delete;

  void U8(uint8_t v) { Add(&v, 1); }
  void U16(uint16_t v) { Add(LittleEndian16(v).data(), 2); }
  void U32(uint32_t v) { Add(LittleEndian32(v).data(), 4); }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Bool(bool v) { U8(v ? 1 : 0); }

  /// Hands the pending fields to the stream; with none pending, the stream
  /// is not touched.
  void Flush() {
    if (used_) s_.WriteBytes(bytes_, used_);
    used_ = 0;
  }

 private:
  void Add(const uint8_t* b, int32_t n) {
    if (used_ + n > kCapacity) Flush();
    std::memcpy(bytes_ + used_, b, static_cast<size_t>(n));
    used_ += n;
  }

  static constexpr int32_t kCapacity = 64;
  TStream& s_;
  uint8_t bytes_[kCapacity];
  int32_t used_ = 0;
};

/// How a file stream comes to its file, besides opening by mode.
enum class FileCreation {
  kByMode,
  /// Replaces the named file only when Commit succeeds; until then, and for
  /// good when it fails or the stream goes without it, the file stays as it
  /// was. The mode is smCreate.
  kReplacement,
  /// A private temporary file in the folder the name gives, gone with the
  /// stream. The mode is smCreate.
  kTemporary,
};

/// A stream on an operating-system file, unbuffered.
class TFileStream : public TStream {
 public:
  TFileStream(const ShortString& fileName, uint16_t mode, FileCreation how = FileCreation::kByMode);
  ~TFileStream() override;

  int32_t Handle() const { return file_.Handle(); }
  /// The folder of the file written (for a replacement, of the file it replaces).
  const std::string& Folder() const { return file_.Folder(); }
  uint16_t Mode = 0;

  void Read(void* buf, int32_t count) override;
  void Seek(int32_t pos) override;
  void Truncate() override;
  void Open(uint16_t mode) override;
  /// Closes the file; a failure to close is recorded as a write error.
  void Close() override;
  bool Commit() override;

 protected:
  void WriteSlow(const void* buf, int32_t count) override;
  bool IsOpen() const { return file_.IsOpen(); }
  /// Opens or creates the file for the mode; returns the system's error code.
  int OpenFile(uint16_t mode, FileCreation how = FileCreation::kByMode);
  /// Moves the system's file position; true on success.
  bool FileSeek(int32_t pos, int* error);

  platform::File file_;
  ShortString fileName_;
};

/// A file stream with a transfer buffer: a full buffer reaches the file only
/// when more bytes arrive, on Flush, or on destruction.
class TBufStream : public TFileStream {
 public:
  TBufStream(const ShortString& fileName, uint16_t mode, int32_t bufSize, FileCreation how = FileCreation::kByMode);
  ~TBufStream() override;

  void Flush() override;
  void Read(void* buf, int32_t count) override;
  void Seek(int32_t pos) override;
  void Truncate() override;
  void Open(uint16_t mode) override;
  void Close() override;
  bool Commit() override;
  int32_t PendingBytes() const override { return LastMode == 2 ? BufPtr : 0; }
  void DropPending() override;

  int32_t BufSize = 0;
  using TStream::BufPtr;
  int32_t BufEnd = 0;
  uint8_t LastMode = 0;  // 0 none yet, 1 read, 2 write

 protected:
  void WriteSlow(const void* buf, int32_t count) override;
  bool CopyIntoBuffer(TStream& source, int32_t count) override;

 private:
  std::unique_ptr<uint8_t[]> buffer_;
};

/// A stream kept in memory blocks of BlkSize bytes.
class TMemoryStream : public TStream {
 public:
  /// blockSize 0 means 8192.
  TMemoryStream(int32_t initialSize, int32_t blockSize);

  void Read(void* buf, int32_t count) override;
  void Seek(int32_t pos) override;
  void Truncate() override;

  int32_t BlkCount() const { return static_cast<int32_t>(blocks_.size()); }
  int32_t BlkSize = 0;
  int32_t MemSize() const { return BlkCount() * BlkSize; }

 protected:
  void WriteSlow(const void* buf, int32_t count) override;

 private:
  bool SetBlockCount(int64_t count);
  std::vector<std::unique_ptr<uint8_t[]>> blocks_;
};
