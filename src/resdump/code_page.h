// Stored texts as a person reads them: the bytes of a code page decoded to
// UTF-8, with the characters that would make a listing ambiguous kept as #nn
// codes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "resdump/inspect.h"
#include "views/glyphs.h"

namespace inspect {

class CodePageText {
 public:
  /// Null when the C library knows no code page of that number.
  static std::unique_ptr<CodePageText> Open(int codePage);

  /// Characters of the code page become UTF-8; control characters, '"' and
  /// '#' become #nn (decimal) as in the raw form, and so does a digit right
  /// after such a code, or a byte the code page leaves undefined.
  std::string Show(std::string_view bytes);

 private:
  CodePageText() = default;
  // The UTF-8 of bytes 128 to 255, decoded once: the code pages shown here
  // have one byte a character. Empty for a byte the code page leaves undefined.
  std::array<std::string, 128> upper_;
};

/// Decodes every text of the value and the values in it.
void ShowValue(Value& value, CodePageText& form);

/// Decodes every text of the report, the objects' and the strings'.
void ShowTexts(Report& report, CodePageText& form);

}  // namespace inspect
