// The argument scanner of dialog sources: splits a line at commas, with quoted
// text, ^X control characters and #nn character codes. Positions are 0-based
// offsets into the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/short_string.h"
#include "base/text_utils.h"

/// The shapes of an argument that ScanArgument takes in one step.
enum class ArgShape : uint8_t {
  kNumber,  // at most nine decimal digits, then a comma or the line's end
  kName,    // letters, digits and underscores, no digit first, then a comma or the line's end
  kRun,     // any other text that is a run of the line: bare text, or one quoted run
  kPieces,  // anything else: ReadTokenInPieces builds it
};

/// What ScanArgument found.
struct ArgScan {
  ArgShape shape = ArgShape::kPieces;
  uint32_t number = 0;    // kNumber: the value
  std::string_view text;  // kNumber, kName, kRun: the argument's text, a view of the line
  size_t next = 0;        // kNumber, kName, kRun: the offset past the argument and one comma
};

/// The argument that starts at the offset (leading spaces skipped), as
/// ReadTokenInPieces would read it; nothing moves.
inline ArgScan ScanArgument(std::string_view line, size_t at);
/// ScanArgument's number shape alone: true with the value and at moved past
/// the argument and one comma when the argument is one; else nothing moves.
inline bool ScanNumber(std::string_view line, size_t& at, uint32_t& value);
/// ScanArgument for an argument that is no short number.
ArgScan ScanTextArgument(std::string_view line, size_t at);

/// Reads the argument that starts at the offset (leading spaces skipped)
/// character by character, for every form of argument, and moves at past it
/// and past one following comma. Blanks do not end an argument; a ^ or # at
/// the very end of the line adds nothing.
ShortString ReadTokenInPieces(std::string_view line, size_t& at);

/// The argument at the offset as text, moving at as ReadTokenInPieces does.
inline ShortString ReadToken(std::string_view line, size_t& at) {
  const ArgScan scan = ScanArgument(line, at);
  if (scan.shape == ArgShape::kPieces) return ReadTokenInPieces(line, at);
  at = scan.next;
  return ShortString(scan.text);
}
inline ShortString ReadToken(const ShortString& line, size_t& at) { return ReadToken(line.view(), at); }

inline bool ScanNumber(std::string_view line, size_t& at, uint32_t& value) {
  // Most arguments are short numbers: they are read in line, the rest is not.
  const size_t len = line.size();
  size_t i = at;
  while (i < len && line[i] == ' ') ++i;
  if (i >= len) return false;
  uint32_t number = static_cast<unsigned char>(line[i]) - uint32_t{'0'};
  if (number > 9) return false;
  size_t end = i + 1;
  for (; end < len; ++end) {
    const uint32_t digit = static_cast<unsigned char>(line[end]) - uint32_t{'0'};
    if (digit > 9) break;
    number = number * 10 + digit;  // past nine digits it may wrap, but is not used
  }
  if (end - i > 9 || (end < len && line[end] != ',')) return false;
  value = number;
  at = end + 1;
  return true;
}

inline ArgScan ScanArgument(std::string_view line, size_t at) {
  ArgScan scan;
  const size_t start = at;
  if (!ScanNumber(line, at, scan.number)) return ScanTextArgument(line, at);
  scan.shape = ArgShape::kNumber;
  scan.next = at;
  // The digits: the argument less its comma, with the spaces before it skipped.
  scan.text = TrimLeftView(line.substr(start, at - 1 - start));
  return scan;
}

/// The text of a value argument: trailing blanks and one trailing comma removed.
inline std::string_view ValueText(std::string_view token) {
  std::string_view t = TrimRightView(token);
  if (!t.empty() && t.back() == ',') t.remove_suffix(1);
  return TrimRightView(t);
}
