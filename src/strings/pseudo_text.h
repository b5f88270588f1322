// The texts of a pseudo-language: those of the language it copies, made
// longer, bracketed and written with look-alike letters, so a dialog laid
// out in the base language shows before any translation where a longer text
// will not fit, where a text is cut or glued to another, and which texts do
// not come from the compiled files at all.
#pragma once

#include <array>
#include <string_view>

#include "base/short_string.h"

class PseudoText {
 public:
  /// The growth is a percentage of a text's columns; the look-alikes are the
  /// letters the code page holds (none for a code page the C library does not know).
  PseudoText(int growth, int codePage);

  /// The text in the pseudo-language. Leading and trailing blanks and
  /// control characters, and leading "^X" and "#nn" codes, stay outside the
  /// brackets; hotkey markers and the letters between them, format
  /// placeholders ("%d", "%1:s", "%%"), codes and control characters inside
  /// are kept as they are. The filler adds the growth of the text's columns,
  /// at least one. An empty text, or one of only blanks and codes, stays as
  /// it is: there is nothing on screen to lengthen. A text is never made
  /// longer than a short string holds: the filler shrinks first, then the
  /// brackets go.
  ShortString Apply(std::string_view text) const;

 private:
  int growth_;
  std::array<unsigned char, 256> swap_;
};

/// The number of bytes of the format placeholder at text[at], a '%': two for
/// "%%", the whole of "%[index:][-][width][.precision]letter", else one.
size_t PlaceholderLength(std::string_view text, size_t at);
