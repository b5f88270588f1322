// The argument reader of dialog sources: splits a line at commas, with quoted
// text, ^X control characters and #nn character codes.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "base/short_string.h"
#include "base/text_utils.h"

/// Reads the argument that starts at the 1-based position pos (leading spaces
/// skipped) and moves pos past it and past one following comma. Blanks do not
/// end an argument; a ^ or # at the very end of the line adds nothing.
inline ShortString ReadToken(std::string_view line, size_t& pos);
ShortString ReadToken(const ShortString& line, size_t& pos);
/// ReadToken character by character, for every form of argument.
ShortString ReadTokenInPieces(std::string_view line, size_t& pos);

/// ReadToken for an argument that is a plain run of the line (no quotes, ^X
/// or #nn): sets text to that run, moves pos as ReadToken would and returns
/// true. Returns false with pos unchanged when the argument needs ReadToken.
bool ReadPlainToken(std::string_view line, size_t& pos, std::string_view& text);

/// The text of a value argument: trailing blanks and one trailing comma removed.
inline std::string_view ValueText(std::string_view token);

inline std::string_view ValueText(std::string_view token) {
  std::string_view t = TrimRightView(token);
  if (!t.empty() && t.back() == ',') t.remove_suffix(1);
  return TrimRightView(t);
}

inline ShortString ReadToken(std::string_view line, size_t& pos) {
  // Most arguments are one quoted run with no quote inside, ended by a comma
  // or the line's end: the run is the argument, taken in one piece.
  size_t start = pos < 1 ? 0 : pos - 1;  // 0-based
  while (start < line.size() && line[start] == ' ') ++start;
  if (start < line.size() && line[start] == '\'') {
    size_t close = line.find('\'', start + 1);
    if (close != std::string_view::npos && (close + 1 == line.size() || line[close + 1] == ',')) {
      pos = close + 3;  // past the comma
      return ShortString(line.substr(start + 1, close - start - 1));
    }
  }
  return ReadTokenInPieces(line, pos);
}
