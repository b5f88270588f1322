// The short string: at most 255 bytes. Every operation that would build a
// longer text keeps the first 255 bytes, so no caller ever checks a length.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

class ShortString {
 public:
  static constexpr size_t kMaxLength = 255;

  ShortString() = default;
  ShortString(std::string_view text) : s_(text.substr(0, kMaxLength)) {}
  ShortString(const char* text) : ShortString(std::string_view(text)) {}
  ShortString(const std::string& text) : ShortString(std::string_view(text)) {}

  size_t size() const { return s_.size(); }
  bool empty() const { return s_.empty(); }
  /// Byte at a 0-based index.
  unsigned char operator[](size_t i) const { return static_cast<unsigned char>(s_[i]); }
  /// Byte at a 1-based position, as the text algorithms count.
  unsigned char At1(size_t pos) const { return static_cast<unsigned char>(s_[pos - 1]); }
  void Set(size_t i, unsigned char c) { s_[i] = static_cast<char>(c); }
  unsigned char back() const { return static_cast<unsigned char>(s_.back()); }

  std::string_view view() const { return s_; }
  const std::string& str() const { return s_; }
  const char* data() const { return s_.data(); }

  ShortString& Append(std::string_view text) {
    s_.append(text.substr(0, kMaxLength - s_.size()));
    return *this;
  }
  ShortString& Append(unsigned char c) {
    if (s_.size() < kMaxLength) s_.push_back(static_cast<char>(c));
    return *this;
  }
  ShortString& operator+=(std::string_view text) { return Append(text); }
  ShortString& operator+=(const ShortString& text) { return Append(text.view()); }
  ShortString& operator+=(char c) { return Append(static_cast<unsigned char>(c)); }

  /// Inserts at a 0-based index, cutting the result at 255 bytes.
  void Insert(size_t index, std::string_view text) {
    s_.insert(index < s_.size() ? index : s_.size(), text);
    if (s_.size() > kMaxLength) s_.resize(kMaxLength);
  }
  /// Removes up to count bytes from a 0-based index.
  void Erase(size_t index, size_t count = std::string::npos) {
    if (index < s_.size()) s_.erase(index, count);
  }
  /// Keeps the first n bytes.
  void Truncate(size_t n) {
    if (n < s_.size()) s_.resize(n);
  }
  void Clear() { s_.clear(); }
  ShortString Substr(size_t index, size_t count = std::string::npos) const {
    return index >= s_.size() ? ShortString() : ShortString(std::string_view(s_).substr(index, count));
  }
  bool StartsWith(std::string_view prefix) const { return view().starts_with(prefix); }

  friend bool operator==(const ShortString& a, const ShortString& b) { return a.s_ == b.s_; }
  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const ShortString& a, const char* b) { return a.view() == std::string_view(b); }
  friend std::strong_ordering operator<=>(const ShortString& a, const ShortString& b) {
    // Byte-wise unsigned comparison; std::string compares char_traits<char>,
    // which is unsigned-byte order as well.
    int c = a.s_.compare(b.s_);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater
                                                      : std::strong_ordering::equal;
  }

 private:
  std::string s_;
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
