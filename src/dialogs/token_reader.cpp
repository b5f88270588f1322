#include "dialogs/token_reader.h"

#include "base/text_utils.h"

ShortString ReadTokenInPieces(std::string_view line, size_t& pos) {
  ShortString result;
  bool quoted = false;
  bool bare = false;
  const size_t len = line.size();
  auto at = [line](size_t p) { return static_cast<unsigned char>(line[p - 1]); };
  if (pos < 1) pos = 1;
  while (pos <= len && at(pos) == ' ') ++pos;
  while (pos <= len) {
    unsigned char c = at(pos);
    if (c == '\'') {
      if (pos < len && at(pos + 1) == '\'' && quoted) {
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
      result.Append(static_cast<unsigned char>(UpCase(at(pos)) - 64));
    } else if (c == '#' && !quoted) {
      if (pos >= len) {
        ++pos;
        break;  // nothing after the # on this line
      }
      // The code is the character after the # and the digits that follow it.
      size_t first = pos + 1;
      do ++pos;
      while (pos < len && IsDigit(at(pos + 1)));
      result.Append(static_cast<unsigned char>(StrToInt(line.substr(first - 1, pos - first + 1))));
    } else {
      if (!quoted) quoted = bare = true;
      // Inside bare text only quotes and commas are special, inside quoted
      // text only quotes: the run up to the next one is taken at once.
      size_t end = pos;
      if (bare) {
        while (end < len && line[end] != '\'' && line[end] != ',') ++end;
      } else {
        end = line.find('\'', pos);
        if (end == std::string_view::npos) end = len;
      }
      result.Append(line.substr(pos - 1, end - pos + 1));
      pos = end;
    }
    ++pos;
  }
  ++pos;
  return result;
}

ShortString ReadToken(const ShortString& line, size_t& pos) { return ReadToken(line.view(), pos); }

bool ReadPlainToken(std::string_view line, size_t& pos, std::string_view& text) {
  const size_t len = line.size();
  size_t p = pos < 1 ? 1 : pos;
  while (p <= len && line[p - 1] == ' ') ++p;
  if (p > len || line[p - 1] == ',') {  // an empty argument
    text = {};
    pos = p + 1;
    return true;
  }
  unsigned char c = static_cast<unsigned char>(line[p - 1]);
  if (c == '\'' || c == '^' || c == '#') return false;
  // Bare text runs to the next comma; a quote inside it needs ReadToken.
  size_t end = line.find(',', p - 1);
  if (end == std::string_view::npos) end = len;
  std::string_view run = line.substr(p - 1, end - p + 1);
  if (run.find('\'') != std::string_view::npos) return false;
  text = run.substr(0, ShortString::kMaxLength);
  pos = end + 2;
  return true;
}


