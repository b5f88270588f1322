// Stored texts as a person reads them: the bytes of a code page decoded to
// UTF-8 by the C library's converter, with the characters that would make a
// listing ambiguous kept as #nn codes.
#pragma once

#include <iconv.h>

#include <memory>
#include <string>
#include <string_view>

#include "resdump/inspect.h"

namespace inspect {

class CodePageText {
 public:
  /// Null when the C library knows no code page of that number.
  static std::unique_ptr<CodePageText> Open(int codePage);
  ~CodePageText();
  CodePageText(const CodePageText&) = delete;
  CodePageText& operator=(const CodePageText&) = delete;

  /// Characters of the code page become UTF-8; control characters, '"' and
  /// '#' become #nn (decimal) as in the raw form, and so does a digit right
  /// after such a code, or a byte the code page leaves undefined.
  std::string Show(std::string_view bytes);

 private:
  explicit CodePageText(iconv_t converter) : converter_(converter) {}
  iconv_t converter_;
};

/// Decodes every text of the report, the objects' and the strings'.
void ShowTexts(Report& report, CodePageText& form);

}  // namespace inspect
