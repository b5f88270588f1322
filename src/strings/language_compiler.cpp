#include "strings/language_compiler.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/text_utils.h"
#include "pascal/define_list.h"
#include "pascal/ident_table.h"
#include "platform/file.h"
#include "platform/text_file.h"
#include "streams/disk_outputs.h"
#include "streams/output_streams.h"
#include "streams/stream.h"
#include "streams/stream_registry.h"
#include "strings/pseudo_text.h"
#include "strings/str_list.h"
#include "strings/string_access.h"
#include "strings/string_observer.h"

namespace {

// The classes of source characters, looked up once per character: IsBlank's
// blanks end a word, and the marks are the only characters the value rules
// act on outside quotes.
enum : uint8_t { kPlain = 0, kBlank = 1, kMark = 2 };
constexpr std::array<uint8_t, 256> kCharClass = [] {
  std::array<uint8_t, 256> t{};
  for (int c : {0, 9, 10, 12, 13, 32}) t[static_cast<size_t>(c)] = kBlank;
  for (int c : {'\'', '^', '#'}) t[static_cast<size_t>(c)] = kMark;
  return t;
}();
inline uint8_t ClassOf(char c) { return kCharClass[static_cast<unsigned char>(c)]; }

// A source line as a short string holds it: its first 255 bytes.
std::string_view LineView(std::string_view line) {
  return line.substr(0, ShortString::kMaxLength);
}

// Whether the define list's filter takes a line, and the line left-trimmed,
// without copying it: only a directive line (";$" after leading spaces) goes
// through the filter, which applies it and takes nothing of it.
inline bool TakeLine(std::string_view line, TDefineList& defines, std::string_view& text) {
  if (IsSourceDirective(line)) {
    defines.FilterSourceLine(ShortString(line));
    return false;
  }
  if (!defines.IsActive()) return false;
  text = TrimLeftView(line);
  return true;
}

// Scans one line of a value by the quote, ^ and # rules; the quote state
// carries over to continuation lines.
void ScanValue(std::string_view s, bool& quoted, ShortString& value) {
  const size_t len = s.size();
  size_t i = 0;
  while (i < len) {
    if (quoted) {
      // A quoted run goes in whole, up to its closing quote.
      const void* found = std::memchr(s.data() + i, '\'', len - i);
      if (!found) {
        value.Append(std::string_view(s.data() + i, len - i));
        return;
      }
      size_t q = static_cast<size_t>(static_cast<const char*>(found) - s.data());
      value.Append(std::string_view(s.data() + i, q - i));
      if (q + 1 < len && s[q + 1] == '\'') {
        value.Append('\'');
        i = q + 2;
      } else {
        quoted = false;
        i = q + 1;
      }
      continue;
    }
    // Outside quotes only the marks count.
    while (i < len && ClassOf(s[i]) != kMark) ++i;
    if (i == len) return;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\'') {
      quoted = true;
    } else if (c == '^') {
      if (i + 1 < len) value.Append(static_cast<unsigned char>(UpCase(static_cast<unsigned char>(s[++i])) - 64));
    } else if (c == '#') {
      if (i + 1 < len) {
        size_t start = ++i;
        while (i + 1 < len && s[i + 1] >= '0' && s[i + 1] <= '9') ++i;
        value.Append(static_cast<unsigned char>(StrToInt(s.substr(start, i - start + 1))));
      }
    }
    ++i;
  }
}

// The value of a definition line given as a view, into value (empty on
// entry); continuation lines are read from source, so the line must not be
// used after this returns. The first skip bytes of the trimmed line hold no
// mark: the scan starts after them.
void ParseValue(std::string_view line, size_t skip, platform::TextSource& source, TDefineList& defines,
                ShortString& value) {
  bool quoted = false;
  std::string_view s = TrimLeftView(line);
  while (!s.empty()) {
    ScanValue(std::string_view(s.data() + skip, s.size() - skip), quoted, value);
    skip = 0;
    if (s.back() != '+') break;
    s = {};
    std::string_view next;
    while (source.NextLine(&next)) {
      std::string_view raw = LineView(next);
      if (raw.empty()) break;  // an empty line ends the value
      if (!TakeLine(raw, defines, s)) continue;  // a directive or a line left out by one
      break;
    }
  }
  if (!value.empty() && value[0] == 26) value = TrimLeft(value.Substr(1));
}

// The value of the commonest definition, one quoted run with no doubled quote
// and no mark after it, taken straight from the line: the value rules give
// exactly the run's text. False for any other line (a continuation, a run
// starting with character 26), which the rules must read in full.
bool SingleQuotedRun(std::string_view line, size_t start, std::string_view& text) {
  const size_t len = line.size();
  if (len == 0 || line[len - 1] == '+') return false;
  size_t i = start;
  while (i < len && ClassOf(line[i]) != kMark) ++i;
  if (i == len || line[i] != '\'') return false;
  const char* open = line.data() + i + 1;
  const char* close = static_cast<const char*>(std::memchr(open, '\'', static_cast<size_t>(line.data() + len - open)));
  if (!close) return false;
  for (const char* p = close + 1; p != line.data() + len; ++p)
    if (ClassOf(*p) == kMark) return false;
  text = std::string_view(open, static_cast<size_t>(close - open));
  return text.empty() || text[0] != 26;
}

// UpCase of the plain characters; the blanks and marks map to a value no
// character equals, so one comparison also tells that a character is plain.
constexpr uint16_t kNotPlain = 0x100;
const std::array<uint16_t, 256> kPlainUpper = [] {
  std::array<uint16_t, 256> t{};
  for (size_t c = 0; c < 256; ++c) t[c] = kCharClass[c] == kPlain ? UpCaseTable()[c] : kNotPlain;
  return t;
}();

// The first word of a definition line, read in one pass.
struct FirstWord {
  std::string_view text;  // up to the first blank after leading blanks
  bool marked = false;    // whether anything up to its end holds a mark (blanks never do)
  // The identifier: the word upper-cased, trailing commas removed (no
  // character upper-cases to a comma, so the order does not matter).
  char ident[ShortString::kMaxLength];
  size_t identLength = 0;

  explicit FirstWord(std::string_view line) {
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p != end && ClassOf(*p) == kBlank) ++p;
    const char* const start = p;
    char* out = ident;
    uint8_t seen = 0;
    for (; p != end; ++p) {
      unsigned char c = static_cast<unsigned char>(*p);
      uint8_t k = kCharClass[c];
      if (k == kBlank) break;
      seen |= k;
      *out++ = static_cast<char>(UpCaseTable()[c]);
    }
    text = std::string_view(start, static_cast<size_t>(p - start));
    marked = seen != 0;
    while (out != ident && out[-1] == ',') --out;
    identLength = static_cast<size_t>(out - ident);
  }
  std::string_view Ident() const { return std::string_view(ident, identLength); }
};

// What the first word of a definition line names.
struct Definition {
  std::string_view word;     // as written, for the messages
  TIdent* member = nullptr;  // null when the group has no such member
  size_t valueStart = 0;     // no mark stands before this index of the line
};

// Reads the first word of each line and finds the member it names. Language
// files define the strings in the enumeration's order, so the line is first
// matched against the member after the last one found; any other word is
// upper-cased and looked up by the group's binary search. Names are unique in
// a group, so both ways find the same member.
class DefinitionReader {
 public:
  explicit DefinitionReader(TIdentGroup& group)
      : group_(group), defined_(group), byValue_(static_cast<size_t>(group.Count)) {
    byName_.reserve(static_cast<size_t>(group.Count));
    group.ForEach([this, count = group.Count](void* item) {
      TIdent* member = static_cast<TIdent*>(item);
      byName_.push_back(member);
      if (member->Value >= 0 && member->Value < count && !byValue_[static_cast<size_t>(member->Value)])
        byValue_[static_cast<size_t>(member->Value)] = member;
    });
  }

  /// Every member, in name order.
  const std::vector<TIdent*>& Members() const { return byName_; }
  /// Whether the file has defined the member so far.
  bool Defined(const TIdent* member) const { return defined_.Defined(member); }
  void Define(const TIdent* member) { defined_.Define(member); }

  /// False for a line that defines nothing: no word, or a comment.
  bool Read(std::string_view line, Definition& d) {
    size_t next = static_cast<size_t>(last_ + 1);
    TIdent* expected = next < byValue_.size() ? byValue_[next] : nullptr;
    if (expected && MatchesWord(line, expected->Name.view(), d)) {
      d.member = expected;
    } else {
      FirstWord word(line);
      std::string_view ident = word.Ident();
      if (ident.empty() || ident[0] == ';') return false;
      d.word = word.text;
      d.valueStart = word.marked ? 0 : static_cast<size_t>(word.text.data() + word.text.size() - line.data());
      int32_t index = 0;
      d.member = group_.SearchName(ShortString(ident), index) ? group_.IdentAt(index) : nullptr;
    }
    if (d.member) last_ = d.member->Value;
    return true;
  }

 private:
  // Whether the line's first word is the name in any letter case, all plain
  // characters, with nothing but commas after it; the word then identifies
  // exactly this name. A name that is empty, a comment or ends in a comma
  // never names itself this way.
  static bool MatchesWord(std::string_view line, std::string_view name, Definition& d) {
    const size_t n = name.size();
    if (n == 0 || name[0] == ';' || name[n - 1] == ',') return false;
    size_t b = 0;
    while (b < line.size() && ClassOf(line[b]) == kBlank) ++b;
    if (line.size() - b < n) return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line.data() + b);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(name.data());
    for (size_t i = 0; i < n; ++i)
      if (kPlainUpper[p[i]] != q[i]) return false;
    size_t e = b + n;
    while (e < line.size() && line[e] == ',') ++e;
    if (e < line.size() && ClassOf(line[e]) != kBlank) return false;
    d.word = line.substr(b, e - b);
    d.valueStart = e;
    return true;
  }

  TIdentGroup& group_;
  DefinedMarks defined_;
  std::vector<TIdent*> byName_;
  std::vector<TIdent*> byValue_;  // a member of each value in 0 to Count - 1
  int64_t last_ = -1;             // the value of the last member found
};

// The 1-based column of a definition's value in the source line raw, of
// which line is the trimmed part: past the first word and the blanks after it.
int32_t ValueColumn(std::string_view raw, std::string_view line) {
  size_t i = 0;
  while (i < line.size() && ClassOf(line[i]) == kBlank) ++i;
  while (i < line.size() && ClassOf(line[i]) != kBlank) ++i;
  while (i < line.size() && ClassOf(line[i]) == kBlank) ++i;
  return static_cast<int32_t>(line.data() - raw.data()) + static_cast<int32_t>(i) + 1;
}

void TellString(StringObserver& observer, uint16_t key, int32_t line, int32_t column, std::string_view text) {
  observer.OnString(key, line, column, text.substr(0, ShortString::kMaxLength));
}

// Passes a source's lines on and counts them: an error and an observer are
// told the line.
class CountedSource : public platform::TextSource {
 public:
  explicit CountedSource(std::unique_ptr<platform::TextSource> source) : source_(std::move(source)) {}
  bool NextLine(std::string_view* line) override {
    if (!source_->NextLine(line)) return false;
    ++lines_;
    return true;
  }
  /// The number of the line read last, from 1.
  int32_t Line() const { return lines_; }
  /// Closes the source; the count stays.
  void Close() { source_.reset(); }

 private:
  std::unique_ptr<platform::TextSource> source_;
  int32_t lines_ = 0;
};

void ReadDefinitions(const StringCompileInput& in, CountedSource& source, DefinitionReader& definitions,
                     TStrListMaker& maker) {
  std::string_view raw;
  while (source.NextLine(&raw)) {
    // The line stays in the source's buffer: a view, until the value is read.
    std::string_view line;
    if (!TakeLine(LineView(raw), in.Defines, line)) continue;
    Definition d;
    if (!definitions.Read(line, d)) continue;
    TIdent* member = d.member;
    if (!member) Fatal("Unknown identifier \"" + ShortString(d.word) + "\"");
    if (definitions.Defined(member)) Fatal("Duplicate identifier \"" + ShortString(d.word) + "\"");
    const uint16_t key = static_cast<uint16_t>(member->Value);
    // Continuation lines move the count and the view: the place is taken first.
    const int32_t first = source.Line();
    const int32_t column = in.Observer ? ValueColumn(raw, line) : 0;
    std::string_view run;
    ShortString value;
    bool stored;
    if (SingleQuotedRun(line, d.valueStart, run)) {
      if (in.Pseudo) {
        value = in.Pseudo->Apply(run.substr(0, ShortString::kMaxLength));
        run = value.view();
      }
      stored = maker.PutText(key, run);
    } else {
      ParseValue(line, d.valueStart, source, in.Defines, value);
      if (in.Pseudo) value = in.Pseudo->Apply(value.view());
      run = value.view();
      stored = maker.Put(key, value);
    }
    if (!stored) Fatal("Too many strings in file " + in.LngInput + ": they do not fit in one string list");
    if (in.Observer) TellString(*in.Observer, key, first, column, run);
    definitions.Define(member);
  }
}

// Compiles the list and writes it; gives its bytes when the output is a
// device or a pipe, from which they cannot be read back.
std::shared_ptr<const std::string> CompileSource(const StringCompileInput& in, OutputStreams& outputs) {
  TIdentGroup& group = RequireGroup(in.Idents, "TStrIdx");
  TStrListMaker maker(kStringAreaSize, kIndexSize);

  std::unique_ptr<platform::TextSource> source = in.Files.Open(in.LngInput.str());
  if (!source) Fatal("Cannot open file " + in.LngInput);
  in.Out.ProgressLine("Reading " + in.LngInput.str());

  CountedSource counted(std::move(source));
  DefinitionReader definitions(group);
  try {
    ReadDefinitions(in, counted, definitions, maker);
  } catch (Error& e) {
    e.PlaceAt(ErrorPlace{in.LngInput.str(), counted.Line()});
    throw;
  }
  counted.Close();

  std::vector<std::string> unresolved;
  for (TIdent* member : definitions.Members()) {
    if (definitions.Defined(member)) continue;
    in.Out.WriteLine("Unresolved identifier \"" + member->Name.str() + "\"");
    unresolved.push_back(member->Name.str());
  }
  if (!unresolved.empty()) StopUnresolved(unresolved, ErrorPlace{in.LngInput.str(), counted.Line()});

  RefuseOutputOverInput(in.Inputs, in.LngOutput);
  std::unique_ptr<TStream> out = outputs.Create(in.LngOutput.str(), OutputKind::kStringList);
  out->Registry = &in.Strings.Types();
  in.Out.ProgressLine("Writing " + in.LngOutput.str());
  std::shared_ptr<const std::string> kept;
  if (platform::IsSpecialFile(in.LngOutput.str())) {
    ByteStream bytes([&](std::string_view written) { kept = std::make_shared<const std::string>(written); });
    bytes.Registry = out->Registry;
    bytes.Put(&maker);
    bytes.Commit();
    out->Write(kept->data(), static_cast<int32_t>(kept->size()));
  } else {
    out->Put(&maker);
  }
  if (!out->Commit()) {
    out.reset();
    FailWriteOutput(OutputKind::kStringList, in.LngOutput);
  }
  return kept;
}

}  // namespace

void CompileStrings(bool compile, const StringCompileInput& input) {
  DiskOutputs disk;
  OutputStreams& outputs = input.Outputs ? *input.Outputs : disk;
  std::shared_ptr<const std::string> written;
  if (compile) written = CompileSource(input, outputs);
  std::unique_ptr<TStream> stream =
      written ? std::make_unique<ByteStream>(std::move(written)) : outputs.OpenRead(input.LngOutput.str());
  // The file is the complete list just written: it stays, whatever kept
  // it from being read back.
  if (!input.Strings.Load(std::move(stream)) && compile) Fatal("Error reading file " + input.LngOutput);
}
