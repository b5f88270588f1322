/*
 * Short-string text operations that step through a string by 1-based position, mapping and
 * classifying bytes through the shared compile-time character tables. The word functions rest on
 * two scanners, one passing blanks and one passing words: finding a word alternates them, and
 * extracting or deleting it cuts at the positions they return. Searches give 0 for absent, and
 * replacement repeats such a search, moving its start forward each time. Number parsing reports
 * failure separately from the value, and the shorter conversion folds failure into 0.
 */
#include "base/text_utils.h"

#include <array>
#include <cstdint>

#include "platform/system.h"

namespace {

constexpr const text_detail::CharTables& Tables() { return text_detail::kCharTables; }

}  // namespace

size_t SkipBlanks(const ShortString& s, size_t pos) {
  // Position 0 is raised to 1, since At1(0) would read before the buffer.
  if (pos < 1) pos = 1;
  while (pos <= s.size() && IsBlank(s.At1(pos))) ++pos;
  return pos;
}

size_t SkipWord(const ShortString& s, size_t pos) {
  if (pos < 1) pos = 1;
  while (pos <= s.size() && !IsBlank(s.At1(pos))) ++pos;
  return pos;
}

// Each pass starts at a word's end or at the string's start. For "ab  cd" and n = 2, the first
// word is counted at 1, SkipWord gives 3, SkipBlanks gives 5, and 5 is returned.
size_t WordPosition(const ShortString& s, int n) {
  if (n < 1) return 0;
  size_t pos = 1;
  int count = 0;
  for (;;) {
    pos = SkipBlanks(s, pos);
    if (pos > s.size()) return 0;
    if (++count == n) return pos;
    pos = SkipWord(s, pos);
    if (pos > s.size()) return 0;
  }
}

ShortString ExtractWord(const ShortString& s, int n) {
  size_t p = WordPosition(s, n);
  if (p == 0) return {};
  size_t end = SkipWord(s, p);
  return s.Substr(p - 1, end - p);
}

ShortString DeleteWord(const ShortString& s, int n) {
  size_t p = WordPosition(s, n);
  if (p == 0) return s;
  // Blanks before the word stay. In "a b c" with n = 2, p is 3 and rest is 5, giving "a " + "c".
  // After a last word, rest is length + 1 and the second Substr is empty.
  size_t rest = SkipBlanks(s, SkipWord(s, p));
  return s.Substr(0, p - 1) + s.Substr(rest - 1);
}

ShortString TrimLeft(const ShortString& s) { return ShortString(TrimLeftView(s.view())); }

ShortString TrimRight(const ShortString& s) { return ShortString(TrimRightView(s.view())); }

ShortString TrimLeadingSpaces(const ShortString& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.Substr(i);
}

ShortString TrimSpaces(const ShortString& s) {
  ShortString t = TrimLeadingSpaces(s);
  size_t n = t.size();
  while (n > 0 && t[n - 1] == ' ') --n;
  t.Truncate(n);
  return t;
}

void UpperCaseBytes(const char* src, char* dst, size_t n) {
  const auto& up = Tables().up;
  for (size_t i = 0; i < n; ++i) dst[i] = static_cast<char>(up[static_cast<unsigned char>(src[i])]);
}

void UpStr(ShortString& s) { UpperCaseBytes(s.data(), s.MutableData(), s.size()); }

ShortString UpperCase(const ShortString& s) {
  ShortString t;
  UpperCaseBytes(s.data(), t.MutableData(), s.size());
  // The length is set separately because filling through MutableData leaves it at 0.
  t.SetSize(s.size());
  return t;
}

void LowStr(ShortString& s) {
  const auto& low = Tables().low;
  for (size_t i = 0; i < s.size(); ++i) s.Set(i, low[s[i]]);
}

size_t CharPos(unsigned char c, const ShortString& s) {
  size_t i = s.view().find(static_cast<char>(c));
  return i == std::string_view::npos ? 0 : i + 1;
}

size_t TextPos(std::string_view what, const ShortString& s, size_t from) {
  if (from < 1) from = 1;
  if (what.empty() || from > s.size()) return 0;
  size_t i = s.view().find(what, from - 1);
  return i == std::string_view::npos ? 0 : i + 1;
}

bool ReplaceAll(ShortString& s, std::string_view search, std::string_view replacement) {
  if (s.empty() || search.empty()) return false;
  bool replaced = false;
  size_t start = 1;
  for (;;) {
    size_t a = TextPos(search, s, start);
    if (a == 0) break;
    s.Erase(a - 1, search.size());
    s.Insert(a - 1, replacement);
    replaced = true;
    // Continues after the inserted text, so a replacement that contains the search text is not
    // matched again and the loop ends.
    start = a + replacement.size();
  }
  return replaced;
}

void SqueezeSpaces(ShortString& s) { s.SetSize(SqueezeSpaces(s.MutableData(), s.size())); }

size_t SqueezeSpaces(char* p, size_t n) {
  size_t start = std::string_view(p, n).find("  ");
  if (start == std::string_view::npos) return n;
  // Compacts in place from the first double space on; the quote state there
  // is the parity of the quotes before it.
  bool quoted = false;
  for (size_t i = 0; i < start; ++i)
    if (p[i] == '"') quoted = !quoted;
  // The first space of the pair at start is kept, so writing begins just after it. For "a  b",
  // start is 1, the space at 2 is dropped, b moves to 2, and 3 is returned.
  char prev = ' ';
  size_t out = start + 1;
  for (size_t i = start + 1; i < n; ++i) {
    char c = p[i];
    if (c == '"') quoted = !quoted;
    bool drop = !quoted && c == ' ' && prev == ' ';
    prev = c;
    if (!drop) p[out++] = c;
  }
  return out;
}

size_t CStrLen(std::string_view text) {
  size_t marks = 0;
  for (char c : text) marks += c == '~';
  return text.size() - marks;
}

ShortString IntToStr(int32_t value) { return ShortString(std::to_string(value)); }

// Only leading spaces are skipped; a trailing one fails. The value is written on success alone.
bool ParseNumber(std::string_view text, int32_t* value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t v = 0;
  if (i < text.size() && text[i] == '$') {
    ++i;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
      int d = HexDigit(static_cast<unsigned char>(text[i]));
      if (d < 0) return false;
      v = v * 16 + static_cast<uint64_t>(d);
      // Checked at every digit, so v cannot overflow 64 bits. "$FFFFFFFF" passes and becomes -1.
      if (v > 0xFFFFFFFFull) return false;
    }
  } else {
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (!IsDigit(c)) return false;
      v = v * 10 + (c - '0');
      if (v > 2147483647ull) return false;
    }
  }
  uint32_t bits = static_cast<uint32_t>(v);
  // Unsigned negation wraps without overflow: "-5" gives 0xFFFFFFFB, which is -5.
  if (negative) bits = 0u - bits;
  *value = static_cast<int32_t>(bits);
  return true;
}

int32_t StrToInt(std::string_view text) {
  int32_t v = 0;
  return ParseNumber(text, &v) ? v : 0;
}

std::optional<int> DecimalNumber(std::string_view text) {
  // Six digits keep n at 999999 or less, within int.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string WithDirSeparator(std::string folder) {
  if (folder.empty() || folder.back() != platform::kDirSeparator) folder += platform::kDirSeparator;
  return folder;
}
