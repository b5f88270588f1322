#include "pascal/pascal_scanner.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_utils.h"
#include "pascal/ident_table.h"
#include "base/error.h"
#include "platform/text_file.h"

namespace {

constexpr bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsIdentStart(unsigned char c) { return IsLetter(c) || c == '_'; }

// The identifier characters as a table: the scanner asks for every
// character of every name.
constexpr std::array<bool, 256> kIdentChars = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = IsIdentStart(static_cast<unsigned char>(c)) || IsDigit(static_cast<unsigned char>(c));
  return t;
}();
bool IsIdentChar(unsigned char c) { return kIdentChars[c]; }

// The value at the start of the text and the length of text it took; the
// value of an identifier comes from valueOf.
template <class ValueOf>
int32_t EvaluateValue(std::string_view text, size_t& used, ValueOf valueOf) {
  size_t n = text.size();
  size_t i = 0;
  bool negative = false;
  uint32_t v = 0;  // wraps around in 32 bits
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsDigit(c)) {
      for (; i < n && IsDigit(static_cast<unsigned char>(text[i])); ++i)
        v = v * 10 + static_cast<uint32_t>(text[i] - '0');
      break;
    }
    if (c == '$') {
      for (++i; i < n && HexDigit(static_cast<unsigned char>(text[i])) >= 0; ++i)
        v = v * 16 + static_cast<uint32_t>(HexDigit(static_cast<unsigned char>(text[i])));
      break;
    }
    if (IsIdentStart(c)) {
      size_t end = i + 1;
      while (end < n && IsIdentChar(static_cast<unsigned char>(text[end]))) ++end;
      v = static_cast<uint32_t>(valueOf(text.substr(i, end - i)));
      i = end;
      break;
    }
    // A sign applies to the value of the text after it.
    if (c == '-') negative = !negative;
    ++i;  // blanks, "+", and every other character ("(", "[", "#", "'") are skipped
  }
  used = i;
  return static_cast<int32_t>(negative ? 0u - v : v);
}

// The value of a known identifier; otherwise 0, with a message naming it.
int32_t IdentValue(TIdentTable& table, const ShortString& name, MessageSink& out) {
  int32_t value = 0;
  if (!table.LookupIdent(name, value)) out.WriteLine("Undefined variable " + name.str());
  return value;
}

// What to do after examining the line.
enum class Next { kReadLine, kExamine };

// The scanner works on a window [begin_, end_) of its copy of the line: taking
// text from the front only moves begin_, and the case of a keyword is folded
// where it is compared, so a line is copied once however often it is examined.
// Character 0 follows the window, so that a loop over identifier characters or
// spaces stops at its end without a length check.
class UnitScanner {
 public:
  UnitScanner(TIdentTable& table, MessageSink& out) : table_(table), out_(out) {}

  void Scan(platform::TextSource& source) {
    std::string_view line;
    while (source.NextLine(&line)) {
      size_t n = line.size() < ShortString::kMaxLength ? line.size() : ShortString::kMaxLength;
      if (n) std::memcpy(buf_, line.data(), n);
      begin_ = 0;
      SetEnd(n);
      const std::string_view text(buf_, n);
      quoted_ = text.find('"') != std::string_view::npos;
      plain_ = text.find('{') == std::string_view::npos && text.find('(') == std::string_view::npos;
      while (Examine() == Next::kExamine) {
      }
    }
    Commit();
  }

 private:
  Next Examine();
  void SqueezeSpaces();
  bool RemoveComment();
  Next InComment();
  Next InSkip();
  Next InConst();
  Next InSeekType();
  Next ConstantDeclaration(size_t eq);
  Next TypeDeclaration();
  Next EnumerationMember();
  std::string_view NameAtFront() const;
  std::string_view TakeIdentifier();
  TIdentGroup* ConstGroupFor(std::string_view name);
  void Store(TIdentGroup* group, std::string_view name, int32_t value);
  void Commit();

  std::string_view Text() const { return std::string_view(buf_ + begin_, end_ - begin_); }
  bool Empty() const { return begin_ == end_; }
  unsigned char Front() const { return static_cast<unsigned char>(buf_[begin_]); }
  size_t Find(char c) const { return Text().find(c); }
  void Drop(size_t count) { begin_ += count < end_ - begin_ ? count : end_ - begin_; }
  void SetEnd(size_t end) {
    end_ = end;
    buf_[end] = 0;
  }
  void Erase(size_t index, size_t count) {
    char* at = buf_ + begin_ + index;
    std::memmove(at, at + count, end_ - begin_ - index - count);
    SetEnd(end_ - count);
  }
  // The first index from pos on that holds no space: the window ends in
  // character 0.
  size_t SkipSpaces(size_t pos) const {
    while (buf_[pos] == ' ') ++pos;
    return pos;
  }
  // The first index from pos on that holds no identifier character: the
  // window ends in character 0.
  size_t IdentEnd(size_t pos) const {
    while (IsIdentChar(static_cast<unsigned char>(buf_[pos]))) ++pos;
    return pos;
  }
  // Whether the text begins with the (upper-case) keyword, letter case ignored.
  bool StartsWithKeyword(std::string_view keyword) const { return StartsWithIgnoreCase(Text(), keyword); }

  TIdentTable& table_;
  MessageSink& out_;
  TParseMode mode_ = pmSkip;
  TParseMode savedMode_ = pmSkip;
  std::string_view closer_;
  // The line, character 0 after the window, and room for the 32 bytes a
  // name's copy reads from its start.
  char buf_[ShortString::kMaxLength + 1 + 32] = {};
  size_t begin_ = 0;
  size_t end_ = 0;
  // Whether the line holds a double quote. Without one, squeezing the spaces
  // only shortens runs of them, and every step cuts the text at something it
  // finds (a keyword, an identifier, "=", a value, a comment's ends) and then
  // skips spaces: it does the same on the text as read. So only a line with
  // quotes is squeezed each time it is examined, and otherwise only the step
  // that counts characters, a type's name, squeezes first.
  bool quoted_ = false;
  // The window holds no comment opener; taking text from the front keeps
  // that true, so the rest needs no comment search when examined again.
  bool plain_ = false;
  TIdentGroup* group_ = nullptr;
  int32_t counter_ = 0;
  // The last prefix asked for and its CONST group (null: none).
  bool prefixKnown_ = false;
  char prefix_[2] = {};
  size_t prefixLength_ = 0;
  TIdentGroup* prefixGroup_ = nullptr;
};

Next UnitScanner::Examine() {
  begin_ = SkipSpaces(begin_);
  if (!Empty() && buf_[end_ - 1] == ' ') {
    size_t end = end_ - 1;
    while (end > begin_ && buf_[end - 1] == ' ') --end;
    SetEnd(end);
  }
  if (quoted_) SqueezeSpaces();
  if (Empty()) return Next::kReadLine;
  if (!plain_) {
    if (RemoveComment()) return Next::kExamine;
    plain_ = true;
  }
  switch (mode_) {
    case pmComment: return InComment();
    case pmSkip: return InSkip();
    case pmConst: return InConst();
    case pmStartType: return TypeDeclaration();
    case pmSeekType: return InSeekType();
    case pmType: return EnumerationMember();
  }
  return Next::kReadLine;
}

// The quote state starts outside quotes at the window's start.
void UnitScanner::SqueezeSpaces() { SetEnd(begin_ + ::SqueezeSpaces(buf_ + begin_, end_ - begin_)); }

// Removes the first comment opener with its comment, or only the opener when
// the comment goes on past the line. Openers count anywhere, also inside an
// open comment and inside string literals.
bool UnitScanner::RemoveComment() {
  std::string_view text = Text();
  if (size_t p = text.find('{'); p != std::string_view::npos) {
    if (size_t q = text.find('}', p + 1); q != std::string_view::npos) {
      Erase(p, q - p + 1);
    } else {
      Erase(p, 1);
      savedMode_ = mode_;
      mode_ = pmComment;
      closer_ = "}";
    }
    return true;
  }
  if (size_t p = text.find("(*"); p != std::string_view::npos) {
    // The closer is sought from the "*" of the opener: "(*)" is a whole comment.
    if (size_t q = text.find("*)", p + 1); q != std::string_view::npos) {
      Erase(p, q - p + 2);
    } else {
      Erase(p, 2);
      savedMode_ = mode_;
      mode_ = pmComment;
      closer_ = "*)";
    }
    return true;
  }
  return false;
}

Next UnitScanner::InComment() {
  size_t q = Text().find(closer_);
  if (q == std::string_view::npos) return Next::kReadLine;
  Drop(q + closer_.size());
  mode_ = savedMode_;
  return Next::kExamine;
}

Next UnitScanner::InSkip() {
  if (StartsWithKeyword("CONST")) {
    Drop(5);
    mode_ = pmConst;
    return Next::kExamine;
  }
  if (StartsWithKeyword("TYPE")) {
    Drop(4);
    mode_ = pmStartType;
    return Next::kExamine;
  }
  return Next::kReadLine;
}

Next UnitScanner::InConst() {
  if (StartsWithKeyword("TYPE")) {
    Drop(4);
    mode_ = pmStartType;
    return Next::kExamine;
  }
  if (StartsWithKeyword("CONST")) {
    Drop(5);
    return Next::kExamine;
  }
  size_t eq = Find('=');
  if (eq == std::string_view::npos) {
    mode_ = pmSkip;
    return Next::kReadLine;
  }
  return ConstantDeclaration(begin_ + eq);
}

Next UnitScanner::InSeekType() {
  mode_ = StartsWithKeyword("CONST") || StartsWithKeyword("TYPE") ? pmSkip : pmStartType;
  return Next::kExamine;
}

// The identifier at the front; the view stays valid until the next line is
// read.
std::string_view UnitScanner::NameAtFront() const {
  if (!IsIdentStart(Front())) return {};  // also at the end, at character 0
  return std::string_view(buf_ + begin_, IdentEnd(begin_ + 1) - begin_);
}

// The identifier at the front with the spaces after it taken from the text.
std::string_view UnitScanner::TakeIdentifier() {
  std::string_view name = NameAtFront();
  if (!name.empty()) begin_ = SkipSpaces(begin_ + name.size());
  return name;
}

// The table's CONST group for the name; consecutive constants mostly share
// their prefix, and the groups do not change during a scan.
TIdentGroup* UnitScanner::ConstGroupFor(std::string_view name) {
  std::string_view prefix = name.substr(0, 2);
  bool same = prefixKnown_ && prefix.size() == prefixLength_ && (prefix.empty() || prefix[0] == prefix_[0]) &&
              (prefix.size() < 2 || prefix[1] == prefix_[1]);
  if (!same) {
    prefixKnown_ = true;
    prefixLength_ = prefix.size();
    if (!prefix.empty()) std::memcpy(prefix_, prefix.data(), prefix.size());
    prefixGroup_ = table_.ConstGroupFor(ShortString(prefix));
  }
  return prefixGroup_;
}

void UnitScanner::Store(TIdentGroup* group, std::string_view name, int32_t value) {
  TIdent* record = group->NewRecord();
  // A name is made of identifier characters, all ASCII, in the buffer.
  record->Lowered = record->Name.AssignAsciiUpperCase(name.data(), name.size());
  record->Value = value;
}

// The groups take the unit's records in one pass each, with the result of
// adding each at once; lookups meanwhile see the records not yet joined.
void UnitScanner::Commit() {
  for (int32_t i = 0; i < table_.Count; ++i) table_.GroupAt(i)->AddNewRecords();
}

Next UnitScanner::ConstantDeclaration(size_t eq) {
  std::string_view name = NameAtFront();
  TIdentGroup* group = ConstGroupFor(name);
  if (!group) return Next::kReadLine;
  // The value begins after the "=", which the name cannot hold: it is still
  // the first one. The spaces before it are skipped once, from there.
  begin_ = SkipSpaces(eq + 1);
  size_t used = 0;
  int32_t value = EvaluateValue(Text(), used, [this](std::string_view ident) {
    return IdentValue(table_, UpperCase(ShortString(ident)), out_);
  });
  Store(group, name, value);
  begin_ = SkipSpaces(begin_ + used);
  if (!Empty() && Front() == ';') Drop(1);
  return Next::kExamine;
}

Next UnitScanner::TypeDeclaration() {
  std::string_view name = TakeIdentifier();
  TIdentGroup* group = table_.TypeGroupFor(ShortString(name));
  if (!group) {
    mode_ = pmSeekType;
    return Next::kReadLine;
  }
  group_ = group;
  counter_ = 0;
  mode_ = pmType;
  // In "Name = (" this takes the "= (" after the name.
  if (!quoted_) SqueezeSpaces();
  Drop(name.size());
  return Next::kExamine;
}

Next UnitScanner::EnumerationMember() {
  std::string_view name = TakeIdentifier();
  if (!name.empty()) {
    Store(group_, name, counter_);
    ++counter_;
    if (!Empty() && Front() == ',') {
      Drop(1);
      return Next::kExamine;
    }
  }
  if (Find(')') != std::string_view::npos) {
    mode_ = pmSeekType;
    return Next::kReadLine;
  }
  // Without a name nothing was consumed: the rest of the line is skipped so
  // that the scan cannot stall (a lone "(" below the type's name, say).
  return name.empty() ? Next::kReadLine : Next::kExamine;
}

}  // namespace

int32_t EvaluateConstant(TIdentTable& table, ShortString& text, MessageSink& out) {
  size_t used = 0;
  int32_t value = EvaluateValue(text.view(), used,
                                [&](std::string_view name) { return IdentValue(table, ShortString(name), out); });
  text.Erase(0, used);
  return value;
}

void ScanPascalUnit(TIdentTable& table, const ShortString& fileName, platform::TextFileOpener& files,
                    MessageSink& out) {
  std::unique_ptr<platform::TextSource> source = files.Open(fileName.str());
  if (!source) return;
  UnitScanner(table, out).Scan(*source);
}
