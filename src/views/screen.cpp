#include "views/screen.h"

namespace drawing {

std::string Utf8(char32_t c) {
  // A surrogate or a value past the last code point has no encoding: show
  // the replacement character rather than bytes no reader accepts.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Utf8Text(const GlyphText& text) {
  std::string out;
  for (const Glyph& g : text) out += g.code ? std::string(1, static_cast<char>(g.code)) : Utf8(g.c);
  return out;
}

}  // namespace drawing
