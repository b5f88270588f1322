// Sources written in UTF-8, converted to the code page their texts are
// compiled into before any rule of the compilers sees them, so the rules see
// exactly the bytes of a file written in that code page.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

/// Where a text could not be converted, and why.
struct ConversionError {
  int line = 0;    // from 1
  int column = 0;  // from 1, in characters of the line
  std::string what;  // "character U+20AC is not in code page 866", "invalid UTF-8"
};

/// Converts UTF-8 text to code page codePage through the C library, a
/// byte-order mark at the start dropped. False with the place of the first
/// character that is not UTF-8 or has no place in the code page.
bool Utf8ToCodePage(std::string_view utf8, int codePage, std::string& out, ConversionError& error);

/// The length of the valid UTF-8 sequence at s[i] (1 for ASCII); 0 when the
/// bytes there are none: overlong forms, surrogates and values past U+10FFFF
/// are not UTF-8.
size_t Utf8SequenceLength(std::string_view s, size_t i);

/// Whether the C library converts UTF-8 to the code page; throws as
/// OpenConverter does.
bool CodePageKnown(int codePage);

/// What OpenConverter returns for a name the C library does not know.
inline const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

/// iconv_open, kNoConverter for a name the C library does not know. Running
/// out of memory throws std::bad_alloc, as allocating does; another failure
/// throws Error with the system's reason.
iconv_t OpenConverter(const std::string& to, const std::string& from);
