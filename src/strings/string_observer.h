// Told where each compiled string of a language file came from, for tools
// that point a person at the source line of a string.
#pragma once

#include <cstdint>
#include <string_view>

class StringObserver {
 public:
  virtual ~StringObserver() = default;
  /// A string put into the list: its key (the TStrIdx value), the line its
  /// definition begins on (1-based, every line of the file counted,
  /// continuation lines and lines left out included), the 1-based byte
  /// column where its value begins on that line (the first character after
  /// the name and the blanks behind it, or one past the line's end), and
  /// its bytes as stored. The text is valid during the call only.
  virtual void OnString(uint16_t key, int32_t line, int32_t column, std::string_view text) = 0;
};
