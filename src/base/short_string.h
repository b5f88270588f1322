// The short string: at most 255 bytes. Every operation that would build a
// longer text keeps the first 255 bytes, so no caller ever checks a length.
// The bytes live inside the object: copying or building one never allocates.
#pragma once

#include <compare>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class ShortString {
 public:
  static constexpr size_t kMaxLength = 255;

  ShortString() {}
  ShortString(std::string_view text) { Assign(text); }
  ShortString(const char* text) : ShortString(std::string_view(text)) {}
  ShortString(const std::string& text) : ShortString(std::string_view(text)) {}
  ShortString(const ShortString& other) { Assign(other.view()); }
  ShortString& operator=(const ShortString& other) {
    if (this != &other) Assign(other.view());
    return *this;
  }

  size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  /// Byte at a 0-based index.
  unsigned char operator[](size_t i) const { return static_cast<unsigned char>(buf_[i]); }
  /// Byte at a 1-based position, as the text algorithms count.
  unsigned char At1(size_t pos) const { return static_cast<unsigned char>(buf_[pos - 1]); }
  void Set(size_t i, unsigned char c) { buf_[i] = static_cast<char>(c); }
  unsigned char back() const { return static_cast<unsigned char>(buf_[len_ - 1]); }

  std::string_view view() const { return std::string_view(buf_, len_); }
  std::string str() const { return std::string(buf_, len_); }
  const char* data() const { return buf_; }
  /// The bytes for filling in place; with SetSize for the length.
  char* MutableData() { return buf_; }
  /// Sets the length (at most 255) after filling through MutableData.
  void SetSize(size_t n) { len_ = static_cast<uint8_t>(n < kMaxLength ? n : kMaxLength); }

  ShortString& Append(std::string_view text) {
    size_t n = text.size() < kMaxLength - len_ ? text.size() : kMaxLength - len_;
    if (n) std::memmove(buf_ + len_, text.data(), n);
    len_ = static_cast<uint8_t>(len_ + n);
    return *this;
  }
  ShortString& Append(unsigned char c) {
    if (len_ < kMaxLength) buf_[len_++] = static_cast<char>(c);
    return *this;
  }
  ShortString& operator+=(std::string_view text) { return Append(text); }
  ShortString& operator+=(const ShortString& text) { return Append(text.view()); }
  ShortString& operator+=(char c) { return Append(static_cast<unsigned char>(c)); }

  /// Inserts at a 0-based index, cutting the result at 255 bytes.
  void Insert(size_t index, std::string_view text) {
    if (index > len_) index = len_;
    size_t n = text.size() < kMaxLength - index ? text.size() : kMaxLength - index;
    char inserted[kMaxLength];
    if (n) std::memcpy(inserted, text.data(), n);  // the text may lie inside this string
    size_t tail = len_ - index;
    if (tail > kMaxLength - index - n) tail = kMaxLength - index - n;
    if (tail) std::memmove(buf_ + index + n, buf_ + index, tail);
    if (n) std::memcpy(buf_ + index, inserted, n);
    len_ = static_cast<uint8_t>(index + n + tail);
  }
  /// Removes up to count bytes from a 0-based index.
  void Erase(size_t index, size_t count = std::string::npos) {
    if (index >= len_) return;
    if (count > len_ - index) count = len_ - index;
    std::memmove(buf_ + index, buf_ + index + count, len_ - index - count);
    len_ = static_cast<uint8_t>(len_ - count);
  }
  /// Keeps the first n bytes.
  void Truncate(size_t n) {
    if (n < len_) len_ = static_cast<uint8_t>(n);
  }
  void Clear() { len_ = 0; }
  ShortString Substr(size_t index, size_t count = std::string::npos) const {
    return index >= len_ ? ShortString() : ShortString(view().substr(index, count));
  }
  bool StartsWith(std::string_view prefix) const { return view().starts_with(prefix); }

  friend bool operator==(const ShortString& a, const ShortString& b) { return a.view() == b.view(); }
  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const ShortString& a, const char* b) { return a.view() == std::string_view(b); }
  friend std::strong_ordering operator<=>(const ShortString& a, const ShortString& b) {
    // Unsigned bytes, the shorter prefix first.
    int c = a.view().compare(b.view());
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater
                                                      : std::strong_ordering::equal;
  }

 private:
  void Assign(std::string_view text) {
    len_ = static_cast<uint8_t>(text.size() < kMaxLength ? text.size() : kMaxLength);
    if (len_) std::memmove(buf_, text.data(), len_);
  }

  uint8_t len_ = 0;
  char buf_[kMaxLength];
};

inline ShortString operator+(ShortString a, std::string_view b) { return a.Append(b); }
inline ShortString operator+(ShortString a, const ShortString& b) { return a.Append(b.view()); }
inline ShortString operator+(std::string_view a, const ShortString& b) {
  return ShortString(a).Append(b.view());
}
inline ShortString operator+(ShortString a, const char* b) { return a.Append(std::string_view(b)); }
inline ShortString operator+(ShortString a, const std::string& b) { return a.Append(b); }
inline ShortString operator+(const char* a, const ShortString& b) {
  return ShortString(a).Append(b.view());
}
inline ShortString operator+(const std::string& a, const ShortString& b) {
  return ShortString(a).Append(b.view());
}
