// Byte files: the thin layer under the file streams. Every call returns an
// error code of the operating system (0 for success) instead of failing.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class Access { kRead, kWrite, kReadWrite };

/// An open file handle; -1 while closed. Not copyable, closes on destruction.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  /// Opens an existing file. Sharing restrictions have no meaning here and
  /// are accepted without effect.
  int Open(const std::string& name, Access access);
  /// Creates the file, or empties an existing one; read and write access.
  int Create(const std::string& name);
  /// Reads up to count bytes; *done receives the number read.
  int Read(void* dest, int32_t count, int32_t* done);
  /// Writes count bytes; *done receives the number written.
  int Write(const void* src, int32_t count, int32_t* done);
  /// Moves the file position to an offset from the start; *pos gets the new one.
  int SeekFromStart(int64_t offset, int64_t* pos);
  /// Moves to the end; *pos receives the file length.
  int SeekToEnd(int64_t* pos);
  /// Sets the file length to the current position.
  int TruncateHere();
  int Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Handle() const { return fd_; }
  /// The length at opening of a plain file, which a read that comes up
  /// short has reached the end of; -1 for anything else (a device, a pipe)
  /// or when it is not known.
  int64_t SizeAtOpen() const { return sizeAtOpen_; }

 private:
  int fd_ = -1;
  int64_t sizeAtOpen_ = -1;
};

/// Deletes a file; returns 0 or the system's error code.
int DeleteFile(const std::string& name);

/// Leaves only the archive attribute: here, makes the file writable by its owner.
int SetArchiveAttributeOnly(const std::string& name);

/// Error codes the callers tell apart.
bool IsNotFound(int error);
bool IsAccessDenied(int error);

}  // namespace platform
