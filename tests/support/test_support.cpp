#include "support/test_support.h"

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
    unsigned char c = static_cast<unsigned char>(bytes[i]);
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
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::Write(std::string_view name, std::string_view content) const {
  WriteFile(File(name), content);
}

std::string ScratchDir::Read(std::string_view name) const { return ReadFile(File(name)); }

bool ScratchDir::Exists(std::string_view name) const { return std::filesystem::exists(File(name)); }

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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, std::string_view content) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

}  // namespace testing_support
