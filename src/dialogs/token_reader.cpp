#include "dialogs/token_reader.h"

#include "driver/text_utils.h"

namespace {
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
}  // namespace

ShortString ReadToken(const ShortString& line, size_t& pos) {
  ShortString result;
  bool quoted = false;
  bool bare = false;
  const size_t len = line.size();
  if (pos < 1) pos = 1;
  while (pos <= len && line.At1(pos) == ' ') ++pos;
  while (pos <= len) {
    unsigned char c = line.At1(pos);
    if (c == '\'') {
      if (pos < len && line.At1(pos + 1) == '\'' && quoted) {
        ++pos;
        result.Append('\'');
      } else {
        quoted = !quoted;
      }
    } else if (c == ',') {
      if (!quoted || bare) break;
      result.Append(',');
    } else if (c == '^' && !quoted) {
      ++pos;
      if (pos > len) break;  // nothing after the ^ on this line
      result.Append(static_cast<unsigned char>(UpCase(line.At1(pos)) - 64));
    } else if (c == '#' && !quoted) {
      if (pos >= len) {
        ++pos;
        break;  // nothing after the # on this line
      }
      std::string number;
      do {
        ++pos;
        number.push_back(static_cast<char>(line.At1(pos)));
      } while (pos < len && IsDigit(line.At1(pos + 1)));
      result.Append(static_cast<unsigned char>(StrToInt(number)));
    } else {
      if (!quoted) quoted = bare = true;
      result.Append(c);
    }
    ++pos;
  }
  ++pos;
  return result;
}

ShortString TrimValueToken(const ShortString& token) {
  ShortString t = TrimRight(token);
  if (!t.empty() && t.back() == ',') t.Truncate(t.size() - 1);
  return TrimRight(t);
}
