#include "strings/pseudo_text.h"

#include <algorithm>
#include <string>

#include "base/text_utils.h"
#include "base/utf8_text.h"

namespace {

// For each Latin letter, the characters that look like it, best first: the
// Cyrillic ones where there are any, then accented Latin ones, so a code
// page of either kind has some.
struct LookAlikes {
  char letter;
  const char* utf8[6];
};
constexpr LookAlikes kLookAlikes[] = {
    {'A', {"А", "Å", "À", "Á", "Ä", nullptr}}, {'B', {"В", nullptr}},
    {'C', {"С", "Ç", nullptr}},                {'E', {"Е", "É", "È", "Ê", "Ë", nullptr}},
    {'H', {"Н", nullptr}},                     {'I', {"І", "Í", "Ì", "Î", "Ï", nullptr}},
    {'J', {"Ј", nullptr}},                     {'K', {"К", nullptr}},
    {'M', {"М", nullptr}},                     {'N', {"Ñ", nullptr}},
    {'O', {"О", "Ö", "Ó", "Ò", "Ô", nullptr}}, {'P', {"Р", nullptr}},
    {'S', {"Ѕ", "Š", nullptr}},                {'T', {"Т", nullptr}},
    {'U', {"Ü", "Ú", "Ù", "Û", nullptr}},      {'X', {"Х", nullptr}},
    {'Y', {"Ү", "Ý", nullptr}},                {'Z', {"Ž", nullptr}},
    {'a', {"а", "å", "à", "á", "ä", nullptr}}, {'c', {"с", "ç", nullptr}},
    {'e', {"е", "é", "è", "ê", "ë", nullptr}}, {'i', {"і", "í", "ì", "î", "ï", nullptr}},
    {'j', {"ј", nullptr}},                     {'n', {"ñ", nullptr}},
    {'o', {"о", "ö", "ó", "ò", "ô", nullptr}}, {'p', {"р", nullptr}},
    {'s', {"ѕ", "š", nullptr}},                {'u', {"ü", "ú", "ù", "û", nullptr}},
    {'x', {"х", nullptr}},                     {'y', {"у", "ý", "ÿ", nullptr}},
    {'z', {"ž", nullptr}},
};

// The one byte the character is in the code page, or 0 when it has none.
unsigned char InCodePage(const char* utf8, int codePage) {
  std::string out;
  ConversionError error;
  if (!Utf8ToCodePage(utf8, codePage, out, error) || out.size() != 1) return 0;
  const auto byte = static_cast<unsigned char>(out[0]);
  return byte >= 0x80 ? byte : 0;
}

// A blank or a control character: nothing a reader sees as a letter.
bool IsUnread(char c) { return c == ' ' || static_cast<unsigned char>(c) < 0x20; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The digits, or a '*', from text[at] on.
size_t Count(std::string_view text, size_t at) {
  if (at < text.size() && text[at] == '*') return 1;
  size_t n = 0;
  while (at + n < text.size() && IsDigit(text[at + n])) ++n;
  return n;
}

// The length of the blank, control character, "^X" or "#nn" code at
// text[at]; 0 for anything else.
size_t CodeLength(std::string_view text, size_t at) {
  if (IsUnread(text[at])) return 1;
  if (text[at] == '^' && at + 1 < text.size()) return 2;
  if (text[at] != '#') return 0;
  size_t n = 1;
  while (at + n < text.size() && IsDigit(text[at + n])) ++n;
  return n > 1 ? n : 0;
}

}  // namespace

size_t PlaceholderLength(std::string_view text, size_t at) {
  if (at + 1 < text.size() && text[at + 1] == '%') return 2;
  size_t i = at + 1;
  const size_t index = Count(text, i);
  if (index && i + index < text.size() && text[i + index] == ':') i += index + 1;
  if (i < text.size() && text[i] == '-') ++i;
  i += Count(text, i);
  if (i < text.size() && text[i] == '.') i += 1 + Count(text, i + 1);
  return i < text.size() && IsLetter(text[i]) ? i + 1 - at : 1;
}

PseudoText::PseudoText(int growth, int codePage) : growth_(growth) {
  for (size_t c = 0; c < swap_.size(); ++c) swap_[c] = static_cast<unsigned char>(c);
  if (!CodePageKnown(codePage)) return;
  for (const LookAlikes& row : kLookAlikes)
    for (const char* const* candidate = row.utf8; *candidate; ++candidate)
      if (const unsigned char byte = InCodePage(*candidate, codePage)) {
        swap_[static_cast<unsigned char>(row.letter)] = byte;
        break;
      }
}

ShortString PseudoText::Apply(std::string_view text) const {
  // What begins or ends a text without being read stays where it is,
  // outside the brackets: blanks that align it, and the codes (a ^C that
  // centres a static text's line, a ^M that ends one) that only act there.
  size_t lead = 0, trail = 0;
  while (lead < text.size()) {
    const size_t code = CodeLength(text, lead);
    if (code == 0) break;
    lead += code;
  }
  if (lead == text.size()) return ShortString(text);
  while (IsUnread(text[text.size() - 1 - trail])) ++trail;
  const std::string_view core = text.substr(lead, text.size() - lead - trail);

  std::string body;
  bool hotkey = false;  // between two markers: the key that picks the control stays the letter it was
  for (size_t i = 0; i < core.size();) {
    const char c = core[i];
    size_t keep = 0;
    if (c == '~') {
      hotkey = !hotkey;
      keep = 1;
    } else if (c == '%') {
      keep = PlaceholderLength(core, i);
    } else if (const size_t code = CodeLength(core, i)) {
      keep = code;
    } else if (c == '#' || hotkey) {
      keep = 1;
    }
    if (keep) {
      body.append(core.substr(i, keep));
      i += keep;
    } else {
      body += static_cast<char>(swap_[static_cast<unsigned char>(c)]);
      ++i;
    }
  }

  const size_t columns = CStrLen(core);
  size_t filler = std::max<size_t>(1, (columns * static_cast<size_t>(growth_) + 99) / 100);
  const size_t fixed = text.size() + 2;  // the text's bytes and the brackets
  if (fixed > ShortString::kMaxLength) {
    ShortString plain(text.substr(0, lead));
    return plain.Append(body).Append(text.substr(lead + core.size()));
  }
  filler = std::min(filler, ShortString::kMaxLength - fixed);
  std::string out(text.substr(0, lead));
  out += '[';
  out += body;
  // A blank and marks: where the text ends and the room it was given begins.
  if (filler > 1) out += ' ';
  if (filler > 0) out.append(filler > 1 ? filler - 1 : 1, '!');
  out += ']';
  out += text.substr(lead + core.size());
  return ShortString(out);
}
