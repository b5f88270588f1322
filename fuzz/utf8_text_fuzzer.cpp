// The conversion of UTF-8 sources into a code page, on any bytes and for a
// few code pages (the first byte picks one, and one that is not known): it
// must agree with the sequence reader on where the first
// byte that is not UTF-8 lies, and a text it converts has one byte per
// character, ASCII kept as it is.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "base/utf8_text.h"
#include "support/fuzz_support.h"

namespace {

constexpr int kCodePages[] = {866, 437, 850, 1251, 1252, 0};
bool g_known[std::size(kCodePages)] = {};

[[noreturn]] void Fail(int codePage, const char* what, const ConversionError& error) {
  std::fprintf(stderr, "utf8 (code page %d): %s; reported line %d column %d: %s\n", codePage, what, error.line,
               error.column, error.what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::Init(argc, argv);
  for (size_t i = 0; i < std::size(kCodePages); ++i) g_known[i] = CodePageKnown(kCodePages[i]);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Opening a conversion costs more than the rest of a run: one code page each.
  if (size == 0) return 0;
  const size_t page = data[0] % std::size(kCodePages);
  const int codePage = kCodePages[page];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string_view body = text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
  // Where the sequence reader finds the first byte that is not UTF-8: its
  // line and column, and the ASCII bytes and characters before it.
  int line = 1, column = 1;
  size_t characters = 0;
  std::string ascii;  // per character: the ASCII byte, or 0x80 for any other
  bool valid = true;
  for (size_t i = 0; i < body.size();) {
    const size_t n = Utf8SequenceLength(body, i);
    if (n == 0 || n > 4 || i + n > body.size()) {
      if (n != 0) std::abort();
      valid = false;
      break;
    }
    ascii += n == 1 ? body[i] : '\x80';
    if (body[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    ++characters;
    i += n;
  }
  {
    std::string out;
    ConversionError error;
    const bool known = g_known[page];
    if (Utf8ToCodePage(text, codePage, out, error)) {
      if (!known || !valid) Fail(codePage, "converted a text it should not", error);
      if (out.size() != characters) Fail(codePage, "a converted text is not one byte per character", error);
      for (size_t k = 0; k < out.size(); ++k)
        if (ascii[k] != '\x80' && out[k] != ascii[k]) Fail(codePage, "an ASCII byte was not kept", error);
      return 0;
    }
    if (error.line < 1 || error.column < 1) Fail(codePage, "a place before the start", error);
    if (!known) return 0;
    if (error.what == "invalid UTF-8") {
      if (valid || error.line != line || error.column != column)
        Fail(codePage, "invalid UTF-8 reported elsewhere than the sequence reader finds it", error);
    } else if (!valid && (error.line > line || (error.line == line && error.column >= column))) {
      Fail(codePage, "a character reported past the first invalid byte", error);
    }
  }
  return 0;
}
