// Stored texts as the screen shows them: the bytes of a code page decoded to
// characters, each with the display columns it takes, bytes below 32 drawn as
// the screen font's pictures, and the hotkey markers taken out.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// One character on the screen.
struct Glyph {
  char32_t c = U' ';
  uint8_t columns = 1;  // 0 for a combining mark, 2 for a wide character
  bool hotkey = false;  // between a pair of ~ markers
  uint8_t code = 0;     // the stored byte when it was a control byte (below 32, or 127), else 0
};

using GlyphText = std::vector<Glyph>;

class GlyphDecoder {
 public:
  /// Null when the C library knows no code page of that number.
  static std::unique_ptr<GlyphDecoder> Open(int codePage);
  ~GlyphDecoder();
  GlyphDecoder(const GlyphDecoder&) = delete;
  GlyphDecoder& operator=(const GlyphDecoder&) = delete;

  /// The text's characters. With hotkeys, each ~ starts or ends a marked
  /// run and shows nothing. A byte the code page leaves undefined is U+FFFD.
  GlyphText Decode(std::string_view bytes, bool hotkeys);

 private:
  explicit GlyphDecoder(iconv_t converter) : converter_(converter) {}
  void DecodeRun(std::string_view bytes, bool hotkey, GlyphText& out);
  iconv_t converter_;
};

/// The character the screen font shows for a control byte (below 32, or 127).
char32_t ScreenFontGlyph(uint8_t code);

/// The display columns of a character: 0, 1 or 2.
uint8_t DisplayColumns(char32_t c);

/// The display columns of a text.
int Columns(const GlyphText& text);

/// The longest start of the text that takes at most columns columns.
GlyphText Head(const GlyphText& text, int columns);
