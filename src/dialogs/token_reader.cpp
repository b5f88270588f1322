#include "dialogs/token_reader.h"

#include <array>

#include "base/text_utils.h"

namespace {

// The characters of a name: ASCII letters, digits and the underscore.
constexpr auto kNameChars = [] {
  std::array<bool, 256> chars{};
  for (int c = 0; c < 256; ++c)
    chars[static_cast<size_t>(c)] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  return chars;
}();

bool IsNameChar(unsigned char c) { return kNameChars[c]; }

}  // namespace

ArgScan ScanTextArgument(std::string_view line, size_t at) {
  const size_t len = line.size();
  size_t i = at;
  while (i < len && line[i] == ' ') ++i;
  ArgScan scan;
  if (i >= len || line[i] == ',') {  // an empty argument
    scan.shape = ArgShape::kRun;
    scan.next = i + 1;
    return scan;
  }
  const unsigned char c = static_cast<unsigned char>(line[i]);
  if (c == '\'') {
    // One quoted run with no quote inside, then a comma or the line's end.
    const size_t close = line.find('\'', i + 1);
    if (close != std::string_view::npos && (close + 1 == len || line[close + 1] == ',')) {
      scan.shape = ArgShape::kRun;
      scan.text = line.substr(i + 1, close - i - 1);
      scan.next = close + 2;
    }
    return scan;
  }
  if (c == '^' || c == '#') return scan;
  if (IsNameChar(c) && !IsDigit(c)) {
    size_t end = i;
    while (end < len && IsNameChar(static_cast<unsigned char>(line[end]))) ++end;
    if (end == len || line[end] == ',') {
      scan.shape = ArgShape::kName;
      scan.text = line.substr(i, end - i);
      scan.next = end + 1;
      return scan;
    }
  }
  // Bare text runs to the next comma; a quote inside it needs the pieces.
  size_t end = line.find(',', i);
  if (end == std::string_view::npos) end = len;
  const std::string_view run = line.substr(i, end - i);
  if (run.find('\'') != std::string_view::npos) return scan;
  scan.shape = ArgShape::kRun;
  scan.text = run.substr(0, ShortString::kMaxLength);
  scan.next = end + 1;
  return scan;
}

ShortString ReadTokenInPieces(std::string_view line, size_t& at) {
  ShortString result;
  bool quoted = false;
  bool bare = false;
  const size_t len = line.size();
  auto ch = [line](size_t i) { return static_cast<unsigned char>(line[i]); };
  size_t i = at;
  while (i < len && ch(i) == ' ') ++i;
  while (i < len) {
    unsigned char c = ch(i);
    if (c == '\'') {
      if (i + 1 < len && ch(i + 1) == '\'' && quoted) {
        ++i;
        result.Append('\'');
      } else {
        quoted = !quoted;
      }
    } else if (c == ',') {
      if (!quoted || bare) break;
      result.Append(',');
    } else if (c == '^' && !quoted) {
      ++i;
      if (i >= len) break;  // nothing after the ^ on this line
      result.Append(static_cast<unsigned char>(UpCase(ch(i)) - 64));
    } else if (c == '#' && !quoted) {
      if (i + 1 >= len) {
        ++i;
        break;  // nothing after the # on this line
      }
      // The code is the character after the # and the digits that follow it.
      const size_t first = i + 1;
      do ++i;
      while (i + 1 < len && IsDigit(ch(i + 1)));
      result.Append(static_cast<unsigned char>(StrToInt(line.substr(first, i - first + 1))));
    } else {
      if (!quoted) quoted = bare = true;
      // Inside bare text only quotes and commas are special, inside quoted
      // text only quotes: the run up to the next one is taken at once.
      size_t end = i + 1;
      if (bare) {
        while (end < len && line[end] != '\'' && line[end] != ',') ++end;
      } else {
        end = line.find('\'', i + 1);
        if (end == std::string_view::npos) end = len;
      }
      result.Append(line.substr(i, end - i));
      i = end - 1;
    }
    ++i;
  }
  at = i + 1;  // past the comma
  return result;
}
