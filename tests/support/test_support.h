// Helpers shared by the tests: expected bytes built from the formats' own
// rules, scratch directories, and captured standard output.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// Builds expected byte sequences field by field, little-endian.
class Bytes {
 public:
  Bytes() = default;
  Bytes(std::initializer_list<uint8_t> bytes) : b_(bytes) {}
  Bytes& u8(uint8_t v);
  Bytes& u16(uint16_t v);
  Bytes& u32(uint32_t v);
  Bytes& i16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
  Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
  /// A stream string: length byte, then the bytes.
  Bytes& str(std::string_view s);
  /// Raw bytes.
  Bytes& raw(std::string_view s);
  Bytes& raw(const Bytes& other);
  /// n bytes of value v.
  Bytes& fill(size_t n, uint8_t v = 0);
  const std::vector<uint8_t>& vec() const { return b_; }
  std::string str_bytes() const { return std::string(b_.begin(), b_.end()); }
  size_t size() const { return b_.size(); }

 private:
  std::vector<uint8_t> b_;
};

/// Hex dump for readable failure messages.
std::string Hex(std::string_view bytes);
std::string Hex(const std::vector<uint8_t>& bytes);

/// A fresh empty directory below the system's temporary directory, removed
/// when the object goes away. The current directory is not changed.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }
  void Write(std::string_view name, std::string_view content) const;
  std::string Read(std::string_view name) const;
  bool Exists(std::string_view name) const;

 private:
  std::string path_;
};

/// Changes the current directory for the lifetime of the object.
class ChangeDir {
 public:
  explicit ChangeDir(const std::string& dir);
  ~ChangeDir();

 private:
  std::string old_;
};

/// The names of everything in a folder.
std::set<std::string> FileNames(const std::string& folder);

/// One thing in a folder: a file with its bytes, a link with its target,
/// a folder, a pipe; with its permission bits.
struct FolderEntry {
  char kind = 'f';  // f, l, d or p
  std::string content;
  unsigned perms = 0;
  friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};
/// Everything below a folder, by path from it.
using FolderSnapshot = std::map<std::string, FolderEntry>;
FolderSnapshot Snapshot(const std::string& folder);
/// Makes the folder hold exactly what the snapshot holds (whose files and
/// links were taken from the folder copied into keep).
void Restore(const std::string& folder, const std::string& keep);
/// Copies the files of a folder (not the folders in it) into another, over
/// files of the same name.
void CopyFiles(const std::string& from, const std::string& to);
/// Copies everything below a folder into another; links stay links.
void CopyFolder(const std::string& from, const std::string& to);
/// What differs between two snapshots, one line a path; empty when nothing.
std::string Differences(const FolderSnapshot& a, const FolderSnapshot& b);

/// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view content);

}  // namespace testing_support

#define EXPECT_BYTES(expected, actual) \
  EXPECT_EQ(::testing_support::Hex(expected), ::testing_support::Hex(actual))
