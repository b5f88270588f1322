/*
 * Builds expected byte sequences, and sets up, records, copies and compares folders on disk. The
 * Bytes methods append and return the same object, so calls chain, and Hex turns bytes into text
 * that can be compared. ScratchDir and ChangeDir undo their work in their destructors. CopyFolder
 * makes the copy that Restore later puts back, while Snapshot and Differences tell whether two
 * states of a folder are the same.
 */
#include "support/test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

Bytes& Bytes::u8(uint8_t v) {
  b_.push_back(v);
  return *this;
}
Bytes& Bytes::u16(uint16_t v) {
  b_.push_back(static_cast<uint8_t>(v));
  b_.push_back(static_cast<uint8_t>(v >> 8));
  return *this;
}
Bytes& Bytes::u32(uint32_t v) {
  for (int i = 0; i < 4; ++i) b_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return *this;
}
// The length is one byte, so s may have at most 255 bytes; "ab" becomes 02 61 62.
Bytes& Bytes::str(std::string_view s) {
  b_.push_back(static_cast<uint8_t>(s.size()));
  return raw(s);
}
Bytes& Bytes::raw(std::string_view s) {
  b_.insert(b_.end(), s.begin(), s.end());
  return *this;
}
Bytes& Bytes::raw(const Bytes& other) {
  b_.insert(b_.end(), other.b_.begin(), other.b_.end());
  return *this;
}
Bytes& Bytes::fill(size_t n, uint8_t v) {
  b_.insert(b_.end(), n, v);
  return *this;
}

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Without the unsigned cast, a byte from 0x80 up could be negative and index before the
    // digits.
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    // Sixteen bytes go on a line: the separator before byte 16 is a newline, and the first byte
    // has none.
    if (i) out += (i % 16 == 0) ? '\n' : ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  return Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ScratchDir::ScratchDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "rescomp-test-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
  // buffer, and tmpl then holds the real path.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Gives the owner full rights again first, because a folder left without write permission could
  // not be emptied. The error codes keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::Write(std::string_view name, std::string_view content) const {
  WriteFile(File(name), content);
}

std::string ScratchDir::Read(std::string_view name) const { return ReadFile(File(name)); }

bool ScratchDir::Exists(std::string_view name) const { return std::filesystem::exists(File(name)); }

// The old directory is saved in the initializer list, before the body changes it.
ChangeDir::ChangeDir(const std::string& dir) : old_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(dir);
}

ChangeDir::~ChangeDir() {
  std::error_code ec;
  std::filesystem::current_path(old_, ec);
}

std::set<std::string> FileNames(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

FolderSnapshot Snapshot(const std::string& folder) {
  namespace fs = std::filesystem;
  FolderSnapshot snapshot;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    FolderEntry entry;
    // symlink_status looks at the link itself, so a link is recorded by its target text even when
    // that target does not exist.
    const fs::file_status status = e.symlink_status();
    entry.perms = static_cast<unsigned>(status.permissions());
    if (fs::is_symlink(status)) {
      entry.kind = 'l';
      entry.content = fs::read_symlink(e.path()).string();
    } else if (fs::is_directory(status)) {
      entry.kind = 'd';
    } else if (fs::is_fifo(status)) {
      entry.kind = 'p';
    } else {
      // What is left counts as a plain file and keeps the default kind f.
      entry.content = ReadFile(e.path().string());
    }
    snapshot[e.path().lexically_relative(folder).string()] = entry;
  }
  return snapshot;
}

void CopyFiles(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  for (const auto& e : fs::directory_iterator(from))
    if (e.is_regular_file()) fs::copy_file(e.path(), fs::path(to) / e.path().filename(), fs::copy_options::overwrite_existing);
}

void CopyFolder(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  // The iterator gives a folder before the things in it, so the target folder exists when its
  // contents are copied.
  for (const auto& e : fs::recursive_directory_iterator(from)) {
    const fs::path target = fs::path(to) / e.path().lexically_relative(from);
    const fs::file_status status = e.symlink_status();
    if (fs::is_symlink(status)) fs::copy_symlink(e.path(), target);
    else if (fs::is_directory(status)) fs::create_directory(target);
    else if (fs::is_fifo(status)) mkfifo(target.c_str(), 0600);
    else fs::copy_file(e.path(), target);
    // Sets the bits explicitly, since the umask can reduce those given at creation. Links are left
    // out because permissions would follow them and change the target.
    if (!fs::is_symlink(status)) fs::permissions(target, status.permissions());
  }
}

// Empties the folder before copying, so things added since are gone too. keep must lie outside
// folder, or it would be deleted before it is copied.
void Restore(const std::string& folder, const std::string& keep) {
  namespace fs = std::filesystem;
  for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
  CopyFolder(keep, folder);
}

// The first pass finds missing and changed paths, the second those that exist in b alone, so a
// changed path is listed once.
std::string Differences(const FolderSnapshot& a, const FolderSnapshot& b) {
  std::string out;
  for (const auto& [path, entry] : a) {
    auto it = b.find(path);
    if (it == b.end()) out += path + ": only in the first\n";
    else if (!(it->second == entry)) out += path + ": differs\n";
  }
  for (const auto& [path, entry] : b)
    if (!a.count(path)) out += path + ": only in the second\n";
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, std::string_view content) {
  std::filesystem::path p(path);
  // A bare file name has no parent path, and then there is no folder to create.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

}  // namespace testing_support
