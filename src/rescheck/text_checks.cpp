/*
 * Compares translated strings with their base-language texts and inspects the bytes of source
 * files, returning each problem as a Finding that the caller prints. CheckStrings drives the
 * per-string path: it looks a string up by key in a TextsByKey index and hands the matched pair to
 * the hotkey-count, placeholder and untranslated checks. It does not run CheckHotkeyMarkers, so a
 * caller that wants odd markers reported calls that one itself. CheckStale and CheckConsistency
 * work on whole lists, CheckEncoding on one file. ParseFormatSpecifiers feeds both the placeholder
 * comparison and HasLetter, which skips specifiers when it looks for words.
 */
#include "rescheck/text_checks.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/text_utils.h"
#include "base/utf8_text.h"

namespace rescheck {

namespace {

Note BaseNote(const SourceString& base) { return Note{base.place, "the base language's text"}; }


// ---------------------------------------------------------------------------
// Hotkeys

size_t CountTildes(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '~')); }


// ---------------------------------------------------------------------------
// Format specifiers

bool IsFormatType(unsigned char c) {
  // Folding the case first lets "%D" pass as "%d".
  switch (LoCase(c)) {
    case 'd': case 's': case 'x': case 'f': case 'n':
    case 'm': case 'u': case 'e': case 'g': case 'p':
      return true;
    default:
      return false;
  }
}

// Reads a specifier whose "%" is at `at`; nullopt when the bytes after it
// make none.
std::optional<FormatSpecifier> ReadSpecifier(std::string_view text, size_t at) {
  // For "%1:-5.2F" the cursor i passes index 1, the '-', width 5, the '.' and precision 2, and
  // stops on the type, stored as 'f'.
  FormatSpecifier spec;
  spec.offset = at;
  size_t i = at + 1;
  // Returns the first position that is not a digit, which is `from` itself when there are none;
  // that is what makes every number here optional.
  auto digits = [&](size_t from) {
    size_t j = from;
    while (j < text.size() && IsDigit(static_cast<unsigned char>(text[j]))) ++j;
    return j;
  };
  // Digits and a colon are the index; digits without one are the width.
  size_t end = digits(i);
  // In "%5d" the digits end at 'd', so i stays before the 5 and the width step reads it again. In
  // "%:d" there are no digits, the colon is left in place and the type test rejects it.
  if (end > i && end < text.size() && text[end] == ':') {
    spec.index = 0;
    // The cap holds the index at 1048576 or less, so the next multiplication by ten still fits an
    // int however many digits follow. Indices above the cap become equal.
    for (size_t j = i; j < end; ++j) spec.index = std::min(spec.index * 10 + (text[j] - '0'), 1 << 20);
    i = end + 1;
  }
  if (i < text.size() && text[i] == '-') ++i;
  // A star is counted because it uses up an argument; written digits are just stepped over and
  // survive in spec.text alone.
  if (i < text.size() && text[i] == '*') {
    ++spec.stars;
    ++i;
  } else {
    i = digits(i);
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (i < text.size() && text[i] == '*') {
      ++spec.stars;
      ++i;
    } else {
      i = digits(i);
    }
  }
  // The length test comes first, so a text ending in "%5" gives nullopt instead of a read past the
  // end.
  if (i >= text.size() || !IsFormatType(static_cast<unsigned char>(text[i]))) return std::nullopt;
  spec.type = static_cast<char>(LoCase(static_cast<unsigned char>(text[i])));
  // The size of this text is the number of bytes consumed. ParseFormatSpecifiers and HasLetter
  // both advance by it, so it has to stay the exact source slice.
  spec.text = std::string(text.substr(at, i + 1 - at));
  return spec;
}

std::string SpecifierList(const std::vector<FormatSpecifier>& specs) {
  std::string out;
  for (const FormatSpecifier& s : specs) out += (out.empty() ? "" : " ") + s.text;
  return out;
}

// The two wordings share one sentence: the text's side names the noun, "1 format specifier (%d)",
// and the base's side leaves it out, "2 (%d %s)".
std::string CountPhrase(const std::vector<FormatSpecifier>& specs, bool base) {
  if (specs.empty()) return base ? "none" : "no format specifier";
  std::string n = base ? std::to_string(specs.size()) : Plural(specs.size(), "format specifier", "format specifiers");
  return n + " (" + SpecifierList(specs) + ")";
}

// What each argument is taken as: its number, and the sorted kinds ("*" for
// a width or precision, else the type letter) of every use. Specifiers
// without an index take the argument after the previous one.
std::map<int, std::string> ArgumentUses(const std::vector<FormatSpecifier>& specs) {
  std::map<int, std::string> uses;
  int next = 0;
  for (const FormatSpecifier& s : specs) {
    // An index also moves the arguments after it: in "%1:s %d" the string is argument 1 and the
    // number argument 2, so argument 0 has no entry.
    if (s.index >= 0) next = s.index;
    // Stars are taken before the value, so "%*d" reads its width from argument 0 and its number
    // from argument 1.
    for (int k = 0; k < s.stars; ++k) uses[next++] += '*';
    uses[next++] += s.type;
  }
  // Sorting makes the order of uses irrelevant: "%0:s %0:d" and "%0:d %0:s" both give "ds" for
  // argument 0.
  for (auto& [arg, kinds] : uses) std::sort(kinds.begin(), kinds.end());
  return uses;
}

std::string KindsPhrase(const std::string& kinds) {
  if (kinds.empty()) return "";
  std::string out;
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (i) out += " and ";
    out += kinds[i] == '*' ? std::string("* (a width or precision)") : std::string("%") + kinds[i];
  }
  return out;
}

// The first argument taken differently, as a message; empty when all agree.
std::string CompareArguments(const std::vector<FormatSpecifier>& text, const std::vector<FormatSpecifier>& base) {
  const std::map<int, std::string> mine = ArgumentUses(text), theirs = ArgumentUses(base);
  // The union of both sides' argument numbers. The map is ordered, so the lowest differing
  // argument is the one reported.
  std::map<int, bool> args;
  for (const auto& [arg, kinds] : mine) args[arg] = true;
  for (const auto& [arg, kinds] : theirs) args[arg] = true;
  for (const auto& [arg, unused] : args) {
    auto a = mine.find(arg), b = theirs.find(arg);
    // An entry made by ArgumentUses holds at least one kind, so an empty string can stand for an
    // argument that is not taken.
    const std::string ka = a == mine.end() ? "" : a->second, kb = b == theirs.end() ? "" : b->second;
    if (ka == kb) continue;
    std::string message = "argument " + std::to_string(arg);
    message += ka.empty() ? " is not taken" : " is taken as " + KindsPhrase(ka);
    message += kb.empty() ? ", the base language's text does not take it"
                          : ", the base language's text takes it as " + KindsPhrase(kb);
    return message;
  }
  return {};
}

// ---------------------------------------------------------------------------
// UTF-8

// Line and column (from 1) of a byte offset, lines ending at line feeds as
// the language and dialog readers split them.
Place PlaceOf(const std::string& file, std::string_view bytes, size_t offset) {
  Place p{file, 1, 1};
  size_t lineStart = 0;
  for (size_t i = 0; i < offset; ++i)
    if (bytes[i] == '\n') {
      ++p.line;
      lineStart = i + 1;
    }
  p.column = static_cast<int>(offset - lineStart + 1);
  return p;
}

}  // namespace

const char* ByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return "UTF-8";
  if (bytes.starts_with("\xFF\xFE")) return "UTF-16 (little-endian)";
  if (bytes.starts_with("\xFE\xFF")) return "UTF-16 (big-endian)";
  return nullptr;
}

namespace {

// Bytes outside a-z are left alone, whatever the locale, so keys that differ in the case of a
// non-ASCII letter stay different.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Bytes from 0x80 count as letters, since a code-page text may hold no ASCII letter at all. The
// parameter is unsigned because a plain char may be negative there, and the comparison would fail.
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80; }

// Whether a letter stands outside the format specifiers ("%s" is no word).
bool HasLetter(std::string_view text, const FormatSpecifiers& specs) {
  // Needs specs parsed from this same text, in rising offset order, as ParseFormatSpecifiers
  // appends them. "%s files" skips two bytes and a space, then stops at 'f'; "%d/%%" runs to the
  // end and returns false.
  size_t next = 0, i = 0;
  while (i < text.size()) {
    if (next < specs.specifiers.size() && specs.specifiers[next].offset == i) {
      i += specs.specifiers[next++].text.size();
      continue;
    }
    if (IsLetter(static_cast<unsigned char>(text[i]))) return true;
    ++i;
  }
  return false;
}

}  // namespace

std::vector<Finding> CheckHotkeyMarkers(std::string_view text, const Place& place) {
  const size_t n = CountTildes(text);
  if (n % 2 == 0) return {};
  return {MakeFinding(place, Level::kError, kHotkeyMarkerCheck,
                      "text has " + Plural(n, "'~' marker", "'~' markers") +
                          ": the markers come in pairs around the hotkey, as in ~X~")};
}

std::vector<Finding> CheckHotkeyCount(const SourceString& text, const SourceString& base) {
  if (CountTildes(text.bytes) % 2 || CountTildes(base.bytes) % 2) return {};
  const std::vector<std::string> mine = Hotkeys(text.bytes), theirs = Hotkeys(base.bytes);
  // Just having a hotkey or not is compared, so another letter or a second pair is accepted. Past
  // this line exactly one list is non-empty, and the message takes front() of that one.
  if (mine.empty() == theirs.empty()) return {};
  std::string message = mine.empty() ? "text has no hotkey, the base language's text has " + theirs.front()
                                     : "text has the hotkey " + mine.front() + ", the base language's text has none";
  Finding f = MakeFinding(text.place, Level::kWarning, kHotkeyCountCheck, std::move(message));
  f.notes.push_back(BaseNote(base));
  return {std::move(f)};
}

FormatSpecifiers ParseFormatSpecifiers(std::string_view text) {
  FormatSpecifiers out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    // Tested before ReadSpecifier so that "%%d" is a percent sign and a letter, and "%%%s" a
    // percent sign and one specifier.
    if (i + 1 < text.size() && text[i + 1] == '%') {
      out.literalPercent = true;
      ++i;
    } else if (std::optional<FormatSpecifier> spec = ReadSpecifier(text, i)) {
      // One less than the length, because the loop adds one. This has to come before the move
      // below, which takes the text out of spec.
      i += spec->text.size() - 1;
      out.specifiers.push_back(std::move(*spec));
    } else {
      // The scan goes on at the very next byte, so in "%5%d" the first '%' is stray and "%d" is
      // still found.
      out.stray.push_back(i);
    }
  }
  return out;
}

std::vector<Finding> CheckPlaceholders(const SourceString& text, const SourceString& base) {
  const FormatSpecifiers mine = ParseFormatSpecifiers(text.bytes), theirs = ParseFormatSpecifiers(base.bytes);
  std::vector<std::string> messages;
  const auto& a = mine.specifiers;
  const auto& b = theirs.specifiers;
  // Different counts end the comparison of specifiers, so at most one message comes from this
  // block and one more from the stray test below.
  if (a.size() != b.size()) {
    messages.push_back("has " + CountPhrase(a, false) + ", the base language has " + CountPhrase(b, true));
  } else {
    const auto indexed = [](const FormatSpecifier& s) { return s.index >= 0; };
    // One index on either side is enough to compare by argument: "%1:d %0:s" agrees with "%s %d",
    // as both take 0 as a string and 1 as a number.
    if (std::any_of(a.begin(), a.end(), indexed) || std::any_of(b.begin(), b.end(), indexed)) {
      std::string m = CompareArguments(a, b);
      if (!m.empty()) messages.push_back(std::move(m));
    } else {
      // The sizes are equal here, so b[i] exists. Stars are compared too, since "%*d" takes two
      // arguments and "%d" one; the first difference ends the loop.
      for (size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].stars != b[i].stars) {
          messages.push_back("specifier " + std::to_string(i + 1) + " is " + a[i].text + ", the base language's is " +
                             b[i].text);
          break;
        }
    }
  }
  // The first stray '%' is the one named, counted from 1: offset 2 in "50% of" is character 3.
  if (!mine.stray.empty() && (!b.empty() || theirs.literalPercent))
    messages.push_back("the '%' at character " + std::to_string(mine.stray.front() + 1) +
                       " starts no format specifier, and the base language's text is a format string: "
                       "write %% for a percent sign");
  std::vector<Finding> findings;
  for (std::string& m : messages) {
    Finding f = MakeFinding(text.place, Level::kError, kPlaceholderCheck, std::move(m));
    f.notes.push_back(BaseNote(base));
    findings.push_back(std::move(f));
  }
  return findings;
}

std::vector<Finding> CheckUntranslated(const SourceString& text, const SourceString& base) {
  if (text.bytes != base.bytes || !HasLetter(text.bytes, ParseFormatSpecifiers(text.bytes))) return {};
  Finding f = MakeFinding(text.place, Level::kNote, kUntranslatedCheck, "text is the same as the base language's");
  f.notes.push_back(BaseNote(base));
  return {std::move(f)};
}

// The index keeps pointers into texts, so that vector must outlive it and must not grow or be
// reordered meanwhile.
TextsByKey::TextsByKey(const std::vector<SourceString>& texts) {
  // emplace leaves an existing entry alone, which is how the first of two equal keys wins.
  for (const SourceString& s : texts) byKey_.emplace(UpperAscii(s.key), &s);
}

const SourceString* TextsByKey::Find(const std::string& key) const {
  // The key has to be folded exactly as in the constructor, or nothing would match.
  auto it = byKey_.find(UpperAscii(key));
  return it == byKey_.end() ? nullptr : it->second;
}

std::vector<Finding> CheckStale(const TextsThenAndNow& texts, const std::string& since, const std::string& baseName) {
  const TextsByKey then(texts.then), baseNow(texts.baseNow), baseThen(texts.baseThen);
  std::vector<Finding> findings;
  // Walking the present texts keeps the findings in their order.
  for (const SourceString& s : texts.now) {
    const SourceString* mine = then.Find(s.key);
    const SourceString* base = baseNow.Find(s.key);
    const SourceString* baseOld = baseThen.Find(s.key);
    // The null tests come first and guard the dereferences. Stale means "Da" then and now while
    // the base went from "Yes" to "Yes!"; moving a '~' in the base counts as a change too.
    if (!mine || !base || !baseOld || mine->bytes != s.bytes || baseOld->bytes == base->bytes) continue;
    Finding f = MakeFinding(s.place, Level::kWarning, kStaleCheck,
                            "the " + baseName + " text changed since " + since + ", this one did not");
    f.notes.push_back(Note{base->place, "the " + baseName + " text was \"" + baseOld->bytes + "\" in " + since +
                                            " and is \"" + base->bytes + "\" now"});
    findings.push_back(std::move(f));
  }
  return findings;
}

std::vector<Finding> CheckConsistency(const std::vector<Translation>& translations) {
  std::vector<Finding> findings;
  auto quoted = [](const SourceString& s) { return "\"" + s.bytes + "\""; };
  // The wording: where a dialog puts its hotkeys is its own choice.
  auto words = [](const SourceString* s) {
    std::string out = s->bytes;
    out.erase(std::remove(out.begin(), out.end(), '~'), out.end());
    return out;
  };
  // By the text on one side, the first translation of each way the other side is written.
  std::map<std::string, std::vector<const Translation*>> byBase, byText;
  for (const Translation& t : translations) {
    // One side without a letter drops the pair from both maps, so "%d" given as "%s" starts no way
    // of its own.
    if (!HasLetter(t.base->bytes, ParseFormatSpecifiers(t.base->bytes)) ||
        !HasLetter(t.text->bytes, ParseFormatSpecifiers(t.text->bytes)))
      continue;
    // A way not seen before, after another one: a finding against the first way.
    auto otherWay = [&](std::vector<const Translation*>& seen, const SourceString* Translation::*side) {
      // The member pointer picks the side to compare, so one lambda serves both directions. A way
      // already listed yields null; the cast gives both returns the same type.
      for (const Translation* s : seen)
        if (words(s->*side) == words(t.*side)) return static_cast<const Translation*>(nullptr);
      // Added before the size test, so the first way gives null and a third way is set against the
      // first, not the second.
      seen.push_back(&t);
      return seen.size() > 1 ? seen.front() : nullptr;
    };
    if (const Translation* first = otherWay(byBase[words(t.base)], &Translation::text)) {
      Finding f = MakeFinding(t.text->place, Level::kNote, kConsistencyCheck,
                              "base text " + quoted(*t.base) + " is translated as " + quoted(*t.text) +
                                  " here and as " + quoted(*first->text) + " elsewhere");
      f.notes.push_back(Note{first->text->place, "translated as " + quoted(*first->text) + " here"});
      findings.push_back(std::move(f));
    }
    // Independent of the test above: after A as x and B as y, the pair A as y gives two findings
    // at the same place.
    if (const Translation* first = otherWay(byText[words(t.text)], &Translation::base)) {
      Finding f = MakeFinding(t.text->place, Level::kNote, kConsistencyCheck,
                              "text " + quoted(*t.text) + " translates " + quoted(*t.base) + " here and " +
                                  quoted(*first->base) + " elsewhere");
      f.notes.push_back(Note{first->text->place, "translates " + quoted(*first->base) + " here"});
      findings.push_back(std::move(f));
    }
  }
  return findings;
}

StringCheckResult CheckStrings(const std::vector<SourceString>& strings, const std::vector<SourceString>& base) {
  const TextsByKey byKey(base);
  StringCheckResult result;
  auto append = [&](std::vector<Finding> found) {
    for (Finding& f : found) result.findings.push_back(std::move(f));
  };
  for (const SourceString& s : strings) {
    const SourceString* match = byKey.Find(s.key);
    // Strings without a base text are skipped and not counted as compared.
    if (!match) continue;
    ++result.compared;
    append(CheckHotkeyCount(s, *match));
    append(CheckPlaceholders(s, *match));
    std::vector<Finding> same = CheckUntranslated(s, *match);
    // Counted before the move, which may leave the vector empty.
    result.untranslated += same.size();
    append(std::move(same));
  }
  return result;
}

namespace {

// The one line that makes the compiler read a UTF-8 file as UTF-8.
std::string EncodingFix(const FileLanguage& language) {
  std::string where = language.section.empty() ? "the language's section" : "the [" + language.section + "] section";
  if (!language.config.empty()) where += " of " + language.config;
  return "add Encoding=UTF-8 to " + where;
}

// Whether the bytes after `from` are UTF-8 from end to end (up to character 26,
// where the readers stop), and how many multi-byte characters they hold and
// where the first one starts (npos when none).
bool AllUtf8(std::string_view bytes, size_t from, size_t& multiByte, size_t& first) {
  // Without a character 26, find gives npos and min picks the full size. The slice is a prefix, so
  // offsets in it are valid in bytes as well.
  const std::string_view text = bytes.substr(0, std::min(bytes.size(), bytes.find('\x1A')));
  multiByte = 0;
  first = std::string_view::npos;
  for (size_t i = from; i < text.size();) {
    const size_t n = Utf8SequenceLength(text, i);
    // Returning here also keeps the loop moving, since n is what advances i. The counts then cover
    // just the part before the bad byte, so callers use them on success alone.
    if (n == 0) return false;
    if (n > 1) {
      if (first == std::string_view::npos) first = i;
      ++multiByte;
    }
    i += n;
  }
  return true;
}

}  // namespace

std::vector<Finding> CheckEncoding(const std::string& fileName, std::string_view bytes, const FileLanguage& language) {
  std::vector<Finding> findings;
  const char* bom = ByteOrderMark(bytes);
  // A non-null bom guarantees that bytes[0] exists.
  const bool utf8Mark = bom && bytes[0] == '\xEF';
  size_t multiByte = 0, first = std::string_view::npos;
  // UTF-16 tells nothing more of itself; a UTF-8 mark is dropped when the file is declared UTF-8.
  const bool utf8 = (!bom || utf8Mark) && AllUtf8(bytes, utf8Mark ? 3 : 0, multiByte, first);
  if (bom) {
    findings.push_back(MakeFinding(
        Place{fileName, 1, 1}, Level::kError, kEncodingCheck,
        std::string("file starts with a ") + bom + " byte-order mark: the compiler stores its bytes as code-page text; " +
            (utf8 ? EncodingFix(language) + ", which drops the mark, or save the file without it"
                  : std::string("save the file in the language's code page without one"))));
  }
  // No multi-byte character means plain ASCII after any mark, so a file with a UTF-8 mark over
  // ASCII gets the mark finding alone.
  if (!utf8 || first == std::string_view::npos) return findings;
  std::string fix = EncodingFix(language);
  std::string converted;
  ConversionError error;
  // The second remedy depends on the code page: none when it is unknown, the first character to
  // change when the conversion fails, and the conversion itself when it succeeds.
  if (!CodePageKnown(language.codePage)) {
    // The configuration's own check tells of the code page.
  } else if (!Utf8ToCodePage(bytes, language.codePage, converted, error)) {
    fix += " once line " + std::to_string(error.line) + ", column " + std::to_string(error.column) +
           " is changed (" + error.what + ")";
  } else {
    fix += ", or convert the file to code page " + std::to_string(language.codePage);
  }
  findings.push_back(MakeFinding(PlaceOf(fileName, bytes, first), Level::kError, kEncodingCheck,
                                 "file is UTF-8 throughout (" +
                                     Plural(multiByte, "multi-byte character", "multi-byte characters") +
                                     ", the first here), which the language reads as code-page bytes: " + fix));
  return findings;
}

std::vector<std::string> Hotkeys(std::string_view text) {
  std::vector<std::string> found;
  size_t open = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '~') continue;
    if (open == std::string_view::npos) {
      open = i;
    } else {
      // "~Y~es" opens at 0 and closes at 2, giving the three bytes "~Y~". Markers side by side
      // fail the test.
      if (i > open + 1) found.emplace_back(text.substr(open, i - open + 1));
      // Reset whether or not the pair was kept, so the next '~' opens a new pair. One left open at
      // the end adds nothing.
      open = std::string_view::npos;
    }
  }
  return found;
}

}  // namespace rescheck
