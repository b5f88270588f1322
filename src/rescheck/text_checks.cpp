/*
 * Works on raw bytes: single texts, a text beside its base language counterpart, whole source
 * files, and the INI configuration. CheckStrings pairs strings by key and runs the comparing
 * checks on each pair; both the placeholder and the untranslated check read a text through
 * ParseFormatSpecifiers. CheckConfig splits the file into lines, tells the line-end faults, then
 * gives the lines to ConfigChecker, which rebuilds the sections and follows the Controls section
 * to the languages it lists. The lines are views, so the caller's bytes must stay alive during the
 * call.
 */
#include "rescheck/text_checks.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

#include "base/text_utils.h"
#include "base/utf8_text.h"

namespace rescheck {

namespace {

Finding MakeFinding(const Place& place, Level level, const char* check, std::string message) {
  Finding f;
  f.place = place;
  f.level = level;
  f.check = check;
  f.message = std::move(message);
  return f;
}

Note BaseNote(const SourceString& base) { return Note{base.place, "the base language's text"}; }

std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// ---------------------------------------------------------------------------
// Hotkeys

size_t CountTildes(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '~')); }


// ---------------------------------------------------------------------------
// Format specifiers

bool IsFormatType(unsigned char c) {
  // Folding the case first lets %D and %S count as specifiers too.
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
  // The parts are read in a fixed order: index, '-', width, '.', precision, type letter. In
  // "%1:-5.2d" the index is 1, then "-5" and ".2" are stepped over, and 'd' ends a specifier of
  // eight bytes.
  FormatSpecifier spec;
  spec.offset = at;
  size_t i = at + 1;
  auto digits = [&](size_t from) {
    size_t j = from;
    while (j < text.size() && IsDigit(static_cast<unsigned char>(text[j]))) ++j;
    return j;
  };
  // Digits and a colon are the index; digits without one are the width.
  size_t end = digits(i);
  // In "%5d" the digits end at 'd' and not at a colon, so i stays before the 5 and the width step
  // below reads it again.
  if (end > i && end < text.size() && text[end] == ':') {
    spec.index = 0;
    // The cap is applied after each digit, so a long run cannot overflow int: the largest value
    // reached on the way is 1048576 * 10 + 9.
    for (size_t j = i; j < end; ++j) spec.index = std::min(spec.index * 10 + (text[j] - '0'), 1 << 20);
    i = end + 1;
  }
  if (i < text.size() && text[i] == '-') ++i;
  if (i < text.size() && text[i] == '*') {
    // A '*' takes an argument of its own, so it is counted. A width written as digits takes none
    // and is only skipped, which makes "%5d" and "%d" equal to the checks.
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
  // Text that ends too early fails here as well: in "%5" the width uses up the last byte and no
  // type letter is left.
  if (i >= text.size() || !IsFormatType(static_cast<unsigned char>(text[i]))) return std::nullopt;
  spec.type = static_cast<char>(LoCase(static_cast<unsigned char>(text[i])));
  // The text keeps the case as written, for messages, while type is lower case for comparing. The
  // length of the text is also how far ParseFormatSpecifiers and HasLetter step.
  spec.text = std::string(text.substr(at, i + 1 - at));
  return spec;
}

std::string SpecifierList(const std::vector<FormatSpecifier>& specs) {
  std::string out;
  for (const FormatSpecifier& s : specs) out += (out.empty() ? "" : " ") + s.text;
  return out;
}

std::string CountPhrase(const std::vector<FormatSpecifier>& specs, bool base) {
  if (specs.empty()) return base ? "none" : "no format specifier";
  // The base's count follows "the base language has" in the message, so its noun is left out: "has
  // 2 format specifiers (%s %d), the base language has 1 (%s)".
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
    // An index also moves the count for what follows: "%1:d %s" takes argument 1 as d and argument
    // 2 as s. The stars come before the value, so "%*d" takes argument 0 as '*' and argument 1 as
    // d.
    if (s.index >= 0) next = s.index;
    for (int k = 0; k < s.stars; ++k) uses[next++] += '*';
    uses[next++] += s.type;
  }
  // Sorting makes the order of the uses irrelevant: "%0:d %0:s" and "%0:s %0:d" both give "ds" for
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
  // The argument numbers of both texts together, in rising order, so an argument used by only one
  // side is seen too and the lowest difference is the one told.
  std::map<int, bool> args;
  for (const auto& [arg, kinds] : mine) args[arg] = true;
  for (const auto& [arg, kinds] : theirs) args[arg] = true;
  for (const auto& [arg, unused] : args) {
    auto a = mine.find(arg), b = theirs.find(arg);
    const std::string ka = a == mine.end() ? "" : a->second, kb = b == theirs.end() ? "" : b->second;
    // Past this line at most one of the two is empty, since two empty ones are equal; the message
    // therefore names a use on at least one side.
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

// The byte-order mark the bytes start with, or null.
const char* ByteOrderMark(std::string_view bytes) {
  // The callers tell the UTF-8 mark from the UTF-16 ones by its first byte, EF, so a mark added
  // here needs a look at those tests.
  if (bytes.starts_with("\xEF\xBB\xBF")) return "UTF-8";
  if (bytes.starts_with("\xFF\xFE")) return "UTF-16 (little-endian)";
  if (bytes.starts_with("\xFE\xFF")) return "UTF-16 (big-endian)";
  return nullptr;
}

// ---------------------------------------------------------------------------
// Configuration

constexpr size_t kIniLineLimit = 255;  // the reader's lines are short strings

bool IsSpace32(char c) { return c == ' '; }

// Tabs stay: a line holding only a tab does not read as empty and so does not end a section.
std::string_view TrimSpaces32(std::string_view s) {
  while (!s.empty() && IsSpace32(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace32(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view TrimSpaceTab(std::string_view s) { return TrimRightView(TrimLeftView(s)); }

struct IniLine {
  // A view into the bytes given to SplitLines, which must outlive the line.
  std::string_view raw;  // cut at the reader's limit
  size_t length = 0;     // before the cut
  bool bareLineFeed = false;
};

// The lines as an editor shows them: a line ends at CR LF, CR or LF.
std::vector<IniLine> SplitLines(std::string_view bytes) {
  std::vector<IniLine> lines;
  size_t start = 0;
  // The index runs one past the last byte, so that a last line without a line end is stored too.
  for (size_t i = 0; i <= bytes.size(); ++i) {
    const bool end = i == bytes.size();
    if (!end && bytes[i] != '\r' && bytes[i] != '\n') continue;
    if (end && start == bytes.size()) break;  // no line after the last line end
    IniLine line;
    line.length = i - start;
    line.raw = bytes.substr(start, std::min(line.length, kIniLineLimit));
    line.bareLineFeed = !end && bytes[i] == '\n';
    lines.push_back(line);
    // Steps over the LF of a CR LF pair, which would otherwise give an extra empty line. In
    // "a\r\nb" the first line ends at 1 and the next starts at 3.
    if (!end && bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

// A stored line is empty when nothing but spaces is left of it.
bool ReadsAsEmpty(std::string_view raw) { return TrimSpaces32(raw).empty(); }

// A lone "[" is no header, as its one byte would have to be both brackets. A header thus has at
// least two bytes, and the size() - 2 used to cut out its name cannot wrap; "[]" has an empty
// name.
bool IsHeader(std::string_view raw) { return !raw.empty() && raw.front() == '[' && raw.back() == ']'; }

struct IniSection {
  bool hasHeader = false;
  std::string name;
  size_t first = 0;           // the header's line, or its first line
  // Indexes into the vector of lines, not copies, so a section means something only together with
  // the lines it was read from.
  std::vector<size_t> lines;  // the stored lines
};

// The sections as the configuration reader builds them: a header only where
// a section starts, a section's lines up to one that reads as empty, and
// the empty lines after that belonging to it.
std::vector<IniSection> ReadSections(const std::vector<IniLine>& lines) {
  std::vector<IniSection> sections;
  size_t i = 0;
  // Each round consumes at least one line, be it a header, a stored line or an empty one, so the
  // loop ends.
  while (i < lines.size()) {
    IniSection section;
    section.first = i;
    // Asked only at a section's first line: in "[A]", "x=1", "[B]" without a blank line, "[B]"
    // becomes a stored line of A.
    if (IsHeader(lines[i].raw)) {
      section.hasHeader = true;
      section.name = std::string(lines[i].raw.substr(1, lines[i].raw.size() - 2));
      ++i;
    }
    while (i < lines.size() && !ReadsAsEmpty(lines[i].raw)) section.lines.push_back(i++);
    // Consumes the line that ended the section; after it only lines of length zero are skipped. A
    // line of spaces there makes a section without header or lines, and a header below it still
    // starts its own.
    if (i < lines.size()) ++i;
    while (i < lines.size() && lines[i].raw.empty()) ++i;
    sections.push_back(std::move(section));
  }
  return sections;
}

// A piece of a line with the column, from 1, where it starts, so that a finding can point at the
// word itself.
struct Word {
  std::string text;
  int column = 0;
};

// One run over one configuration file. Line numbers inside the class count from 0 and become
// 1-based in At alone. The lookups take the first match, and a missing section or key ends only
// the checks that depend on it. canOpen is held by reference and must outlive the checker.
class ConfigChecker {
 public:
  ConfigChecker(const std::string& file, std::vector<IniLine> lines, const CanOpen& canOpen)
      : file_(file), lines_(std::move(lines)), sections_(ReadSections(lines_)), canOpen_(canOpen) {}

  void Run(std::vector<Finding>& out) {
    // Set before anything else, because the helper checks append through this pointer.
    out_ = &out;
    CheckLineLengths();
    const IniSection* controls = Find("Controls");
    if (!controls) {
      Finding f = Error(At(0, 1), "no [Controls] section: rescomp has nothing to compile");
      AddLookalikeNote(f, "Controls");
      out.push_back(std::move(f));
      return;
    }
    // Defines and Indexes are checked before Languages, so that their faults are told even when
    // the missing languages end the run below.
    CheckFiles(*controls, "Defines", "defines file");
    CheckFiles(*controls, "Indexes", "unit");
    const std::optional<size_t> languages = KeyLine(*controls, "Languages");
    if (!languages) {
      out.push_back(Error(At(controls->first, 1), "the Controls section has no Languages: rescomp compiles nothing"));
      return;
    }
    const std::vector<Word> names = Words(*languages);
    if (names.empty()) out.push_back(Error(At(*languages, 1), "Languages is empty: rescomp compiles nothing"));
    for (const Word& name : names) CheckLanguage(*languages, name);
  }

 private:
  Place At(size_t line, int column) const { return Place{file_, static_cast<int>(line) + 1, column}; }

  Finding Error(const Place& place, std::string message) const {
    return MakeFinding(place, Level::kError, kConfigCheck, std::move(message));
  }

  void CheckLineLengths() {
    for (size_t i = 0; i < lines_.size(); ++i)
      if (lines_[i].length > kIniLineLimit)
        out_->push_back(Error(At(i, static_cast<int>(kIniLineLimit) + 1),
                              "line is " + std::to_string(lines_[i].length) +
                                  " bytes long: the configuration reader keeps only the first 255"));
  }

  // The first section of the name, ignoring case, as the reader looks it up.
  const IniSection* Find(std::string_view name) const {
    for (const IniSection& s : sections_)
      if (EqualsIgnoreCase(s.name, name)) return &s;
    return nullptr;
  }

  // The first stored line of the section whose key is the name, ignoring case.
  std::optional<size_t> KeyLine(const IniSection& section, std::string_view key) const {
    for (size_t i : section.lines) {
      std::string_view raw = lines_[i].raw;
      size_t eq = raw.find('=');
      // A returned line is certain to hold a "=", which Value and Words rely on when they search
      // for it again.
      if (eq != std::string_view::npos && EqualsIgnoreCase(TrimSpaces32(raw.substr(0, eq)), key)) return i;
    }
    return std::nullopt;
  }

  // The value of a key line: everything after its first "=", spaces around
  // it removed; its column is that of its first byte.
  Word Value(size_t line) const {
    std::string_view raw = lines_[line].raw;
    // In "Name =  a b " the "=" is at 5 and from moves from 6 to 8, giving the text "a b" at
    // column 9. An empty value gives an empty text and the column just past the line's last byte.
    size_t from = raw.find('=') + 1;
    while (from < raw.size() && IsSpace32(raw[from])) ++from;
    return Word{std::string(TrimSpaces32(raw.substr(from))), static_cast<int>(from) + 1};
  }

  // The blank-separated words of a key line's value.
  std::vector<Word> Words(size_t line) const {
    std::string_view raw = lines_[line].raw;
    std::vector<Word> words;
    // In "Languages=English Russian" the scan starts at 10, so the words get the columns 11 and
    // 19. A value of nothing but blanks gives no words.
    size_t i = raw.find('=') + 1;
    while (i < raw.size()) {
      if (IsBlank(static_cast<unsigned char>(raw[i]))) {
        ++i;
        continue;
      }
      size_t start = i;
      while (i < raw.size() && !IsBlank(static_cast<unsigned char>(raw[i]))) ++i;
      words.push_back(Word{std::string(raw.substr(start, i - start)), static_cast<int>(start) + 1});
    }
    return words;
  }

  void CheckFiles(const IniSection& controls, const char* key, const char* what) {
    std::optional<size_t> line = KeyLine(controls, key);
    // An absent key is no fault here: Defines and Indexes may be left out, while the files they do
    // name must open.
    if (!line) return;
    for (const Word& w : Words(*line))
      if (!canOpen_(w.text)) out_->push_back(Error(At(*line, w.column), std::string(what) + " " + w.text + " cannot be opened"));
  }

  void CheckLanguage(size_t languagesLine, const Word& language) {
    const IniSection* section = Find(language.text);
    // Without its section nothing more can be said about this language, but Run goes on with the
    // next name.
    if (!section) {
      Finding f = Error(At(languagesLine, language.column),
                        "language " + language.text + " has no [" + language.text + "] section");
      AddLookalikeNote(f, language.text);
      out_->push_back(std::move(f));
      return;
    }
    bool strings = false;
    // Any value but YES, in either case, counts as no, and so does a missing key; the two Lng keys
    // are then not asked for.
    if (std::optional<size_t> line = KeyLine(*section, "ProcessDLs")) strings = EqualsIgnoreCase(Value(*line).text, "YES");
    if (strings) {
      RequireFile(*section, language.text, "LngInput", "language file");
      // A null kind marks an output: it must be named, but it is not tried for opening, since the
      // file need not exist yet.
      RequireFile(*section, language.text, "LngOutput", nullptr);
    }
    RequireFile(*section, language.text, "DlgInput", "dialog file");
    RequireFile(*section, language.text, "DlgOutput", nullptr);
  }

  // A key rescomp stops without; an input it names must open.
  void RequireFile(const IniSection& section, const std::string& language, const char* key, const char* input) {
    std::optional<size_t> line = KeyLine(section, key);
    Word value;
    if (line) value = Value(*line);
    // A missing key and a key without a value are the same fault. The finding points to the key's
    // line if there is one, else to the start of the section.
    if (value.text.empty()) {
      out_->push_back(Error(At(line.value_or(section.first), 1),
                            "language " + language + " has no " + key + ": rescomp stops at this language"));
      return;
    }
    if (input && !canOpen_(value.text))
      out_->push_back(Error(At(*line, value.column), std::string(input) + " " + value.text + " cannot be opened"));
  }

  // A line that looks like the section's header but is not read as one
  // explains why the section is missing.
  void AddLookalikeNote(Finding& f, std::string_view name) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
      // Trimmed both outside and inside the brackets, so that " [Controls]" and "[ Controls ]" are
      // found as well as a well-formed header in the wrong position.
      std::string_view raw = lines_[i].raw, trimmed = TrimSpaceTab(raw);
      if (!IsHeader(trimmed) || !EqualsIgnoreCase(TrimSpaceTab(trimmed.substr(1, trimmed.size() - 2)), name)) continue;
      // The reason for a line that is well formed and has the right name; the two tests below
      // replace it when the form is at fault. They go from the outside in: first bytes around the
      // brackets, then spaces within them.
      const char* why = "a section header must start the file or follow a blank line; this one is read as a line "
                        "of the section above";
      if (trimmed.size() != raw.size())
        why = "a section header starts with '[' and ends with ']', with nothing before or after them";
      else if (!EqualsIgnoreCase(raw.substr(1, raw.size() - 2), name))
        why = "the spaces between the brackets are part of the section's name";
      f.notes.push_back(Note{At(i, 1), std::string("not read as the section's header: ") + why});
      // One note is enough: the first lookalike ends the search.
      return;
    }
  }

  std::string file_;
  // Must stay declared before sections_, which the constructor builds from it; members are
  // initialized in the order of their declaration.
  std::vector<IniLine> lines_;
  std::vector<IniSection> sections_;
  const CanOpen& canOpen_;
  std::vector<Finding>* out_ = nullptr;
};

// Makes keys comparable without regard to case. Bytes outside a to z are left alone, so the result
// does not depend on a code page.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Every byte from 0x80 up counts as a letter, without asking which code page the text is in.
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80; }

// Whether a letter stands outside the format specifiers ("%s" is no word).
bool HasLetter(std::string_view text, const FormatSpecifiers& specs) {
  // The specifiers must come from this same text. They are stored by rising offset, so next keeps
  // step with i, and in "%s: %d" both are jumped over and no letter is found.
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
  // An even count passes, and that includes the empty pair "~~", which marks no hotkey.
  if (n % 2 == 0) return {};
  return {MakeFinding(place, Level::kError, kHotkeyMarkerCheck,
                      "text has " + Plural(n, "'~' marker", "'~' markers") +
                          ": the markers come in pairs around the hotkey, as in ~X~")};
}

std::vector<Finding> CheckHotkeyCount(const SourceString& text, const SourceString& base) {
  // With an odd number of markers it is unclear which ones form a pair, so such texts are not
  // compared.
  if (CountTildes(text.bytes) % 2 || CountTildes(base.bytes) % 2) return {};
  const std::vector<std::string> mine = Hotkeys(text.bytes), theirs = Hotkeys(base.bytes);
  // Despite the function's name only presence counts: two hotkeys against one is no finding, and
  // neither is a different letter.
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
    if (i + 1 < text.size() && text[i + 1] == '%') {
      out.literalPercent = true;
      // Skips the second percent sign, so that "%%d" is a literal percent and a plain d, not the
      // start of "%d".
      ++i;
    } else if (std::optional<FormatSpecifier> spec = ReadSpecifier(text, i)) {
      // Stops on the specifier's last byte; the loop's own step then moves past it.
      i += spec->text.size() - 1;
      out.specifiers.push_back(std::move(*spec));
    } else {
      // Only the percent sign itself is passed over, so in "% %d" the first is stray and "%d" is
      // still found at offset 2.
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
  // With different counts a comparison one by one would only repeat the same fault, so the counts
  // alone are told.
  if (a.size() != b.size()) {
    messages.push_back("has " + CountPhrase(a, false) + ", the base language has " + CountPhrase(b, true));
  } else {
    const auto indexed = [](const FormatSpecifier& s) { return s.index >= 0; };
    // One index on either side is enough to compare by argument number. A translation may then
    // reorder: "%1:s %0:d" agrees with "%d %s", as argument 0 is d and argument 1 is s in both.
    if (std::any_of(a.begin(), a.end(), indexed) || std::any_of(b.begin(), b.end(), indexed)) {
      std::string m = CompareArguments(a, b);
      if (!m.empty()) messages.push_back(std::move(m));
    } else {
      // Without indexes the position decides the argument, so types and stars must match in order.
      // Only the first difference is told, as one swap shows up at two positions.
      for (size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].stars != b[i].stars) {
          messages.push_back("specifier " + std::to_string(i + 1) + " is " + a[i].text + ", the base language's is " +
                             b[i].text);
          break;
        }
    }
  }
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
  // Equal bytes alone are not enough: "%d:%d" has nothing to translate, while "OK" does.
  if (text.bytes != base.bytes || !HasLetter(text.bytes, ParseFormatSpecifiers(text.bytes))) return {};
  // A note and not a warning, so LevelOf leaves it as it is even under -Werror.
  Finding f = MakeFinding(text.place, Level::kNote, kUntranslatedCheck, "text is the same as the base language's");
  f.notes.push_back(BaseNote(base));
  return {std::move(f)};
}

StringCheckResult CheckStrings(const std::vector<SourceString>& strings, const std::vector<SourceString>& base) {
  std::unordered_map<std::string, const SourceString*> byKey;
  // emplace keeps the first string of a key and ignores later ones. The map holds pointers into
  // base, which must not change while it is in use.
  for (const SourceString& s : base) byKey.emplace(UpperAscii(s.key), &s);
  StringCheckResult result;
  auto append = [&](std::vector<Finding> found) {
    for (Finding& f : found) result.findings.push_back(std::move(f));
  };
  for (const SourceString& s : strings) {
    auto it = byKey.find(UpperAscii(s.key));
    // A string the base lacks has nothing to be compared with; it is skipped and left out of the
    // compared count.
    if (it == byKey.end()) continue;
    ++result.compared;
    append(CheckHotkeyCount(s, *it->second));
    append(CheckPlaceholders(s, *it->second));
    std::vector<Finding> same = CheckUntranslated(s, *it->second);
    result.untranslated += same.size();
    append(std::move(same));
  }
  return result;
}

std::vector<Finding> CheckEncoding(const std::string& fileName, std::string_view bytes) {
  std::vector<Finding> findings;
  size_t from = 0;
  if (const char* bom = ByteOrderMark(bytes)) {
    findings.push_back(MakeFinding(Place{fileName, 1, 1}, Level::kError, kEncodingCheck,
                                   std::string("file starts with a ") + bom +
                                       " byte-order mark: the compiler stores its bytes as code-page text; "
                                       "save the file in the language's code page without one"));
    if (bytes[0] != '\xEF') return findings;  // UTF-16: nothing more to learn from the bytes
    // Starts after the mark, which is itself a valid multi-byte character and would make any
    // marked file look like UTF-8 text.
    from = 3;
  }
  // The readers stop at character 26: what follows it is no text.
  const std::string_view text = bytes.substr(0, std::min(bytes.size(), bytes.find('\x1A')));
  size_t first = std::string_view::npos, multiByte = 0;
  for (size_t i = from; i < text.size();) {
    size_t n = Utf8SequenceLength(text, i);
    // One byte that fits no UTF-8 sequence settles it: a lone 0x80 does, for instance. A finding
    // about the byte-order mark is still returned.
    if (n == 0) return findings;  // not UTF-8: code-page text
    if (n > 1) {
      if (first == std::string_view::npos) first = i;
      ++multiByte;
    }
    i += n;
  }
  // Plain ASCII reads the same either way, so a file without multi-byte characters has no fault of
  // this kind.
  if (first == std::string_view::npos) return findings;
  findings.push_back(MakeFinding(PlaceOf(fileName, bytes, first), Level::kError, kEncodingCheck,
                                 "file is UTF-8 throughout (" + Plural(multiByte, "multi-byte character", "multi-byte characters") +
                                     ", the first here), but its texts are stored as code-page bytes: "
                                     "convert it to the language's code page"));
  return findings;
}

std::vector<Finding> CheckConfig(const std::string& fileName, std::string_view bytes, const CanOpen& canOpen) {
  std::vector<Finding> findings;
  auto error = [&](int line, int column, std::string message) {
    findings.push_back(MakeFinding(Place{fileName, line, column}, Level::kError, kConfigCheck, std::move(message)));
  };
  if (const char* bom = ByteOrderMark(bytes)) {
    error(1, 1, std::string("file starts with a ") + bom +
                    " byte-order mark, which the reader takes as part of the first line: remove it");
    if (bytes[0] != '\xEF') return findings;
    // With the mark gone, a "[Controls]" on the first line is again recognized as a header.
    // Columns told for that line do not count the mark.
    bytes.remove_prefix(3);
  }
  // The reader ends lines at CR only; the other checks read the lines as the
  // author meant them, so that each fault is told once.
  std::vector<IniLine> lines = SplitLines(bytes);
  // No CR at all is told once for the whole file; telling it at each line would bury the other
  // findings.
  if (bytes.find('\r') == std::string_view::npos && bytes.find('\n') != std::string_view::npos) {
    error(1, 1, "lines end in LF only: the reader ends a line at CR, so it reads the whole file as one line "
                "with no sections and rescomp does nothing; save the file with CR LF line ends");
  } else {
    // Counts the lines that end in a lone LF and keeps the first. The finding's column uses the
    // length before the cut, so it points at the LF even on a line over the limit; with three such
    // lines the message adds "(and 2 more lines like it)".
    size_t bare = 0, firstBare = 0;
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].bareLineFeed && bare++ == 0) firstBare = i;
    if (bare)
      error(static_cast<int>(firstBare) + 1, static_cast<int>(lines[firstBare].length) + 1,
            "line ends in LF without CR: the reader joins it with the next line" +
                (bare > 1 ? " (and " + Plural(bare - 1, "more line", "more lines") + " like it)" : std::string()));
  }
  // The lines are moved away here, so this has to come after the loop over them.
  ConfigChecker(fileName, std::move(lines), canOpen).Run(findings);
  return findings;
}

std::vector<std::string> Hotkeys(std::string_view text) {
  std::vector<std::string> found;
  // The position of a marker still waiting for its partner, or npos. One left open at the end of
  // the text gives no hotkey.
  size_t open = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '~') continue;
    if (open == std::string_view::npos) {
      open = i;
    } else {
      // An empty pair is dropped but still uses up both markers. In "~~A~x~" the markers at 0 and
      // 1 cancel out, and those at 3 and 5 give "~x~", tildes included.
      if (i > open + 1) found.emplace_back(text.substr(open, i - open + 1));
      open = std::string_view::npos;
    }
  }
  return found;
}

}  // namespace rescheck
