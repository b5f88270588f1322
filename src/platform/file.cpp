#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

File::~File() { Close(); }

int File::Open(const std::string& name, Access access) {
  Close();
  int flags = access == Access::kRead ? O_RDONLY : access == Access::kWrite ? O_WRONLY : O_RDWR;
  fd_ = ::open(name.c_str(), flags | O_CLOEXEC);
  if (fd_ < 0) return errno;
  struct stat st;
  if (fstat(fd_, &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      Close();
      return EISDIR;
    }
    if (S_ISREG(st.st_mode)) sizeAtOpen_ = st.st_size;
  }
  return 0;
}

int File::Create(const std::string& name) {
  Close();
  // Emptying a file in place makes the file system give back its blocks
  // while we wait, and flush the new data early on close; a fresh file of
  // the same name costs a fraction of that. Only a plain file that is
  // ours alone is replaced so (same owner, one link, not a symbolic link),
  // with its permission bits; anything else is emptied in place.
  struct stat st;
  if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() &&
      st.st_gid == ::getegid() && (st.st_mode & S_IWUSR) && st.st_size > 0 && ::unlink(name.c_str()) == 0) {
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (fd_ >= 0) {
      ::fchmod(fd_, st.st_mode & 07777);  // the creation mask may have dropped bits
      sizeAtOpen_ = 0;
      return 0;
    }
  }
  fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd_ < 0 ? errno : 0;
}

int File::Read(void* dest, int32_t count, int32_t* done) {
  *done = 0;
  char* p = static_cast<char*>(dest);
  while (*done < count) {
    ssize_t n = ::read(fd_, p + *done, static_cast<size_t>(count - *done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    *done += static_cast<int32_t>(n);
    // A plain file gives all it has at once: a short read is its end, and
    // asking again would only cost a call that reads nothing.
    if (sizeAtOpen_ >= 0 && *done < count) break;
  }
  return 0;
}

int File::Write(const void* src, int32_t count, int32_t* done) {
  *done = 0;
  const char* p = static_cast<const char*>(src);
  while (*done < count) {
    ssize_t n = ::write(fd_, p + *done, static_cast<size_t>(count - *done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    *done += static_cast<int32_t>(n);
  }
  return 0;
}

int File::SeekFromStart(int64_t offset, int64_t* pos) {
  off_t r = ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET);
  if (r < 0) return errno;
  *pos = r;
  return 0;
}

int File::SeekToEnd(int64_t* pos) {
  off_t r = ::lseek(fd_, 0, SEEK_END);
  if (r < 0) return errno;
  *pos = r;
  return 0;
}

int File::TruncateHere() {
  off_t here = ::lseek(fd_, 0, SEEK_CUR);
  if (here < 0) return errno;
  return ::ftruncate(fd_, here) == 0 ? 0 : errno;
}

int File::Close() {
  sizeAtOpen_ = -1;
  if (fd_ < 0) return 0;
  int r = ::close(fd_);
  fd_ = -1;
  return r == 0 ? 0 : errno;
}

int DeleteFile(const std::string& name) { return ::unlink(name.c_str()) == 0 ? 0 : errno; }

int SetArchiveAttributeOnly(const std::string& name) {
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return errno;
  return ::chmod(name.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0 ? 0 : errno;
}

bool IsNotFound(int error) { return error == ENOENT || error == ENOTDIR; }
bool IsAccessDenied(int error) { return error == EACCES || error == EPERM; }

}  // namespace platform
