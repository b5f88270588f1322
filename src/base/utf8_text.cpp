#include "base/utf8_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/error.h"
#include "platform/system.h"
#include "platform/memory.h"

namespace {

// The length of the UTF-8 sequence at s[i] and its code point; 0 when no
// valid sequence starts there (overlong forms and surrogates included).
size_t Sequence(std::string_view s, size_t i, char32_t& c) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  // The leading bits give the length: 0xE2 >> 4 is 14, so three bytes. A continuation byte such as
  // 0x80 matches no pattern and gives 0.
  size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < n; ++k) {
    const unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    c = (c << 6) | (t & 0x3F);
  }
  // Indexed by length, the smallest code point that needs it. C0 80 decodes to 0 with length 2,
  // below 0x80, and is refused as overlong.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

// More than a converter's module and the C library it links take to load.
constexpr size_t kConverterRoom = size_t{4} << 20;

iconv_t Open(int codePage) { return OpenConverter("CP" + std::to_string(codePage), "UTF-8"); }

}  // namespace

iconv_t OpenConverter(const std::string& to, const std::string& from) {
  const iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd != kNoConverter) return cd;
  const int error = errno;
  // The C library says EINVAL as well when the module of a name it knows
  // could not be mapped for want of memory.
  if (error == EINVAL && platform::RoomFor(kConverterRoom)) return kNoConverter;
  if (error == EINVAL || error == ENOMEM) throw std::bad_alloc();
  throw Error(ErrorKind::kFatal, "Cannot open the conversion from " + from + " to " + to + ": " + platform::ErrorText(error));
}

size_t Utf8SequenceLength(std::string_view s, size_t i) {
  char32_t c = 0;
  return Sequence(s, i, c);
}

bool CodePageKnown(int codePage) {
  if (codePage <= 0) return false;
  iconv_t cd = Open(codePage);
  if (cd == kNoConverter) return false;
  iconv_close(cd);
  return true;
}

bool Utf8ToCodePage(std::string_view utf8, int codePage, std::string& out, ConversionError& error) {
  out.clear();
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  iconv_t cd = Open(codePage);
  if (cd == kNoConverter) {
    error = {1, 1, "code page " + std::to_string(codePage) + " is not known here"};
    return false;
  }
  int line = 1, column = 1;
  bool ok = true;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    const size_t n = Sequence(utf8, i, c);
    if (n == 0) {
      error = {line, column, "invalid UTF-8"};
      ok = false;
      break;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);  // every code page here keeps ASCII
    } else {
      char in[4], converted[8];
      for (size_t k = 0; k < n; ++k) in[k] = utf8[i + k];
      char* inPtr = in;
      char* outPtr = converted;
      size_t inLeft = n, outLeft = sizeof converted;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // The C library drops some characters (the tags) instead of refusing them.
      if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
          outPtr == converted) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
        error = {line, column, std::string("character ") + name + " is not in code page " + std::to_string(codePage)};
        ok = false;
        break;
      }
      out.append(converted, static_cast<size_t>(outPtr - converted));
    }
    if (c == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    i += n;
  }
  iconv_close(cd);
  return ok;
}
