/*
 * Decodes the bytes of a code page into glyphs through iconv and measures them in display columns.
 * Decode cuts the text at control bytes and, when asked, at ~ markers, and passes the runs between
 * them to DecodeRun, which appends to the same output so that the order holds. Each glyph gets its
 * width when it is made, so Columns and Head only add widths up.
 */
#include "views/glyphs.h"

#include <cerrno>

#include "base/utf8_text.h"

namespace {

// What the screen font shows for bytes 0 to 31: small pictures, not controls.
constexpr char32_t kLowGlyphs[32] = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

bool IsControl(unsigned char c) { return c < 32 || c == 127; }

}  // namespace

// Every code from 32 up gives U+2302, so call it only for bytes that pass IsControl.
char32_t ScreenFontGlyph(uint8_t code) { return code < 32 ? kLowGlyphs[code] : U'\u2302'; }

uint8_t DisplayColumns(char32_t c) {
  if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F)) return 0;
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
                    (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                    (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
                    (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
  return wide ? 2 : 1;
}

int Columns(const GlyphText& text) {
  int n = 0;
  for (const Glyph& g : text) n += g.columns;
  return n;
}

GlyphText Head(const GlyphText& text, int columns) {
  GlyphText out;
  int used = 0;
  for (const Glyph& g : text) {
    // A wide glyph is never split: widths 2, 2, 1 in 3 columns keep only the first. Zero-width
    // marks still join a full line.
    if (used + g.columns > columns) break;
    used += g.columns;
    out.push_back(g);
  }
  return out;
}

std::unique_ptr<GlyphDecoder> GlyphDecoder::Open(int codePage) {
  if (codePage <= 0) return nullptr;
  // Naming the byte order keeps a byte-order mark out of the output and fits the assembly in
  // DecodeRun.
  iconv_t converter = OpenConverter("UTF-32LE", "CP" + std::to_string(codePage));
  if (converter == kNoConverter) return nullptr;
  return std::unique_ptr<GlyphDecoder>(new GlyphDecoder(converter));
}

GlyphDecoder::~GlyphDecoder() { iconv_close(converter_); }

// A run without control bytes or markers; a code page of several bytes a
// character keeps its sequences together.
void GlyphDecoder::DecodeRun(std::string_view bytes, bool hotkey, GlyphText& out) {
  // Returns the converter to its initial state, so nothing carries over from the previous run.
  iconv(converter_, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    // Room for 16 characters; on E2BIG the loop goes round again, as iconv has already advanced in
    // and inLeft.
    unsigned char utf32[64];
    char* outPtr = reinterpret_cast<char*>(utf32);
    size_t outLeft = sizeof utf32;
    const size_t result = iconv(converter_, &in, &inLeft, &outPtr, &outLeft);
    const int error = result == static_cast<size_t>(-1) ? errno : 0;
    for (unsigned char* p = utf32; p + 4 <= reinterpret_cast<unsigned char*>(outPtr); p += 4) {
      const char32_t c = static_cast<char32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
      out.push_back(Glyph{c, DisplayColumns(c), hotkey, 0});
    }
    if (error == EILSEQ || error == EINVAL) {  // an undefined byte, or a sequence cut off at the end
      out.push_back(Glyph{U'\uFFFD', 1, hotkey, 0});
      // Skipping one byte guarantees progress, and decoding resumes at the next.
      ++in;
      --inLeft;
      iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    } else if (error != 0 && error != E2BIG) {
      break;
    }
  }
}

GlyphText GlyphDecoder::Decode(std::string_view bytes, bool hotkeys) {
  GlyphText out;
  out.reserve(bytes.size());
  bool hotkey = false;
  size_t start = 0;
  auto flush = [&](size_t end) {
    if (end > start) DecodeRun(bytes.substr(start, end - start), hotkey, out);
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (hotkeys && c == '~') {
      // Flush before toggling, since the bytes so far belong to the old state: "~F~ile" gives a
      // marked F, then a plain "ile".
      flush(i);
      hotkey = !hotkey;
      start = i + 1;
    } else if (IsControl(c)) {
      flush(i);
      out.push_back(Glyph{ScreenFontGlyph(c), 1, hotkey, c});
      start = i + 1;
    }
  }
  flush(bytes.size());
  return out;
}
