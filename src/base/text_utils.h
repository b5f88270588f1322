// Word, trim, case, search and number operations on short strings. Their
// character classes are part of every source format the program reads.
// Positions are 1-based, as the source formats count.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/short_string.h"

namespace text_detail {
// The character tables, built at compile time so that every lookup is one
// load the compiler can place in line.
struct CharTables {
  std::array<unsigned char, 256> up{};
  std::array<unsigned char, 256> low{};
  std::array<bool, 256> delimiter{};
  std::array<bool, 256> blank{};
  constexpr CharTables() {
    for (int i = 0; i < 256; ++i) up[i] = low[i] = static_cast<unsigned char>(i);
    for (int i = 0; i < 26; ++i) Pair('a' + i, 'A' + i);
    for (int i = 0; i < 16; ++i) Pair(160 + i, 128 + i);
    for (int i = 0; i < 16; ++i) Pair(224 + i, 144 + i);
    for (int i = 240; i <= 246; i += 2) Pair(i + 1, i);
    for (int c : {9, 10, 12, 13, 26}) delimiter[c] = true;
    for (int c = 32; c <= 38; ++c) delimiter[c] = true;
    for (int c = 40; c <= 47; ++c) delimiter[c] = true;
    for (int c = 58; c <= 64; ++c) delimiter[c] = true;
    for (int c = 91; c <= 94; ++c) delimiter[c] = true;
    for (int c = 123; c <= 125; ++c) delimiter[c] = true;
    for (int c : {0, 9, 10, 12, 13, 32}) blank[c] = true;
  }
  constexpr void Pair(int lower, int upper) {
    up[lower] = static_cast<unsigned char>(upper);
    low[upper] = static_cast<unsigned char>(lower);
  }
};
inline constexpr CharTables kCharTables;
}  // namespace text_detail

/// Blank: 0, tab, line feed, form feed, carriage return, space.
inline bool IsBlank(unsigned char c) { return text_detail::kCharTables.blank[c]; }
/// Characters that end a symbol or directive word in the directive filters.
inline bool IsDelimiter(unsigned char c) { return text_detail::kCharTables.delimiter[c]; }

/// Decimal digit: "0" to "9".
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
/// The value of a hexadecimal digit (either letter case), -1 for any other character.
constexpr int HexDigit(unsigned char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

/// Upper-case and lower-case mapping of one character (code page 866).
inline unsigned char UpCase(unsigned char c) { return text_detail::kCharTables.up[c]; }
inline unsigned char LoCase(unsigned char c) { return text_detail::kCharTables.low[c]; }
/// The whole upper-case mapping, for loops that map every byte.
inline const std::array<unsigned char, 256>& UpCaseTable() { return text_detail::kCharTables.up; }
/// Whether the text begins with the prefix when both are upper-cased.
inline bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  const auto& up = UpCaseTable();
  for (size_t i = 0; i < prefix.size(); ++i)
    if (up[static_cast<unsigned char>(text[i])] != up[static_cast<unsigned char>(prefix[i])]) return false;
  return true;
}
/// Whether the texts are equal when both are upper-cased.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithIgnoreCase(a, b);
}

/// First position at or after pos holding a non-blank, or length + 1.
size_t SkipBlanks(const ShortString& s, size_t pos);
/// First position at or after pos holding a blank, or length + 1.
size_t SkipWord(const ShortString& s, size_t pos);
/// Position of the first character of word n; 0 when there is none.
size_t WordPosition(const ShortString& s, int n);
/// Word n, or empty.
ShortString ExtractWord(const ShortString& s, int n);
/// The text without word n and the blanks after it.
ShortString DeleteWord(const ShortString& s, int n);
/// Calls action(word) for every blank-separated word of the list, in order.
template <class Action>
void ForEachWord(ShortString list, Action action) {
  for (ShortString word = ExtractWord(list, 1); !word.empty(); word = ExtractWord(list, 1)) {
    action(word);
    list = DeleteWord(list, 1);
  }
}

/// Space or tab: what the trims remove.
inline bool IsSpaceOrTab(unsigned char c) { return c == ' ' || c == '\t'; }
/// The text without its leading, or its trailing, spaces and tabs.
inline std::string_view TrimLeftView(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsSpaceOrTab(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}
inline std::string_view TrimRightView(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsSpaceOrTab(static_cast<unsigned char>(s[n - 1]))) --n;
  return s.substr(0, n);
}

/// Leading spaces and tabs removed.
ShortString TrimLeft(const ShortString& s);
/// Trailing spaces and tabs removed.
ShortString TrimRight(const ShortString& s);
/// Leading and trailing spaces (character 32 only) removed.
ShortString TrimSpaces(const ShortString& s);
/// Leading spaces (character 32 only) removed.
ShortString TrimLeadingSpaces(const ShortString& s);
/// Of eight ASCII bytes (none above 127), the high bit of each from "a" to
/// "z". Adding 0x1F sets a byte's high bit when it is at least "a", adding 5
/// when it is past "z"; no sum carries into the next byte.
inline uint64_t LowerAsciiLetters(uint64_t w) {
  return (w + 0x1F1F1F1F1F1F1F1Fu) & ~(w + 0x0505050505050505u) & 0x8080808080808080u;
}
/// Eight ASCII bytes upper-cased at once: those from "a" to "z" lose 32, and
/// the code page changes no other ASCII byte.
inline uint64_t UpperAsciiWord(uint64_t w) { return w - (LowerAsciiLetters(w) >> 2); }
/// Upper-cases n bytes from src into dst (they may be the same) through the
/// code page table.
void UpperCaseBytes(const char* src, char* dst, size_t n);
void UpStr(ShortString& s);
ShortString UpperCase(const ShortString& s);
void LowStr(ShortString& s);

/// Position of the first occurrence of c, 0 when absent.
size_t CharPos(unsigned char c, const ShortString& s);
/// Position of the first occurrence of a text at or after position from, 0 when absent.
size_t TextPos(std::string_view what, const ShortString& s, size_t from = 1);
/// Replaces every occurrence, left to right; true when anything was replaced.
bool ReplaceAll(ShortString& s, std::string_view search, std::string_view replacement);
/// Runs of two or more spaces outside double-quoted parts become one space.
void SqueezeSpaces(ShortString& s);
/// The same on n bytes in place; returns the new length.
size_t SqueezeSpaces(char* text, size_t n);
/// Length not counting the hot-key marks "~": the width of a title on screen.
size_t CStrLen(std::string_view text);
inline size_t CStrLen(const ShortString& s) { return CStrLen(s.view()); }

ShortString IntToStr(int32_t value);
/// Parses a decimal or $hexadecimal number; false when the text is not one.
bool ParseNumber(std::string_view text, int32_t* value);
/// The value of a number text, 0 when it is malformed.
int32_t StrToInt(std::string_view text);
/// A whole decimal number of one to six digits, as a setting or an option
/// gives one; nothing for any other text.
std::optional<int> DecimalNumber(std::string_view text);

/// A folder name that ends with the directory separator, ready for a file
/// name to be appended; an empty name becomes the separator alone.
std::string WithDirSeparator(std::string folder);
