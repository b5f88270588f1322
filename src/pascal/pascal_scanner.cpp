#include "pascal/pascal_scanner.h"

#include <memory>
#include <string_view>

#include "driver/text_utils.h"
#include "pascal/ident_table.h"
#include "platform/console.h"
#include "platform/text_file.h"

namespace {

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsIdentStart(unsigned char c) { return IsLetter(c) || c == '_'; }
bool IsIdentChar(unsigned char c) { return IsIdentStart(c) || IsDigit(c); }

int HexValue(unsigned char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// What to do after examining the line.
enum class Next { kReadLine, kExamine };

class UnitScanner {
 public:
  explicit UnitScanner(TIdentTable& table) : table_(table) {}

  void Scan(platform::TextSource& source) {
    while (!source.Eof()) {
      line_ = ShortString(source.ReadLine());
      while (Examine() == Next::kExamine) {
      }
    }
  }

 private:
  Next Examine();
  bool RemoveComment();
  Next InComment();
  Next InSkip();
  Next InConst();
  Next InSeekType();
  Next ConstantDeclaration();
  Next TypeDeclaration();
  Next EnumerationMember();
  ShortString TakeIdentifier();
  void Drop(size_t count) {
    line_.Erase(0, count);
    upper_.Erase(0, count);
  }

  TIdentTable& table_;
  TParseMode mode_ = pmSkip;
  TParseMode savedMode_ = pmSkip;
  std::string_view closer_;
  ShortString line_;
  ShortString upper_;
  TIdentGroup* group_ = nullptr;
  int32_t counter_ = 0;
};

Next UnitScanner::Examine() {
  line_ = TrimSpaces(line_);
  SqueezeSpaces(line_);
  if (line_.empty()) return Next::kReadLine;
  upper_ = UpperCase(line_);
  if (RemoveComment()) return Next::kExamine;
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

// Removes the first comment opener with its comment, or only the opener when
// the comment goes on past the line. Openers count anywhere, also inside an
// open comment and inside string literals.
bool UnitScanner::RemoveComment() {
  if (size_t p = CharPos('{', line_)) {
    if (size_t q = TextPos("}", line_, p + 1)) {
      line_.Erase(p - 1, q - p + 1);
    } else {
      line_.Erase(p - 1, 1);
      savedMode_ = mode_;
      mode_ = pmComment;
      closer_ = "}";
    }
    return true;
  }
  if (size_t p = TextPos("(*", line_)) {
    if (size_t q = TextPos("*)", line_, p + 1)) {
      line_.Erase(p - 1, q - p + 2);
    } else {
      line_.Erase(p - 1, 2);
      savedMode_ = mode_;
      mode_ = pmComment;
      closer_ = "*)";
    }
    return true;
  }
  return false;
}

Next UnitScanner::InComment() {
  size_t q = TextPos(closer_, line_);
  if (q == 0) return Next::kReadLine;
  line_.Erase(0, q - 1 + closer_.size());
  mode_ = savedMode_;
  return Next::kExamine;
}

Next UnitScanner::InSkip() {
  if (upper_.StartsWith("CONST")) {
    Drop(5);
    mode_ = pmConst;
    return Next::kExamine;
  }
  if (upper_.StartsWith("TYPE")) {
    Drop(4);
    mode_ = pmStartType;
    return Next::kExamine;
  }
  return Next::kReadLine;
}

Next UnitScanner::InConst() {
  if (upper_.StartsWith("TYPE")) {
    Drop(4);
    mode_ = pmStartType;
    return Next::kExamine;
  }
  if (upper_.StartsWith("CONST")) {
    Drop(5);
    return Next::kExamine;
  }
  if (CharPos('=', line_) == 0) {
    mode_ = pmSkip;
    return Next::kReadLine;
  }
  return ConstantDeclaration();
}

Next UnitScanner::InSeekType() {
  mode_ = upper_.StartsWith("CONST") || upper_.StartsWith("TYPE") ? pmSkip : pmStartType;
  return Next::kExamine;
}

ShortString UnitScanner::TakeIdentifier() {
  if (line_.empty() || !IsIdentStart(line_[0])) return {};
  size_t end = 1;
  while (end < line_.size() && IsIdentChar(line_[end])) ++end;
  ShortString name = line_.Substr(0, end);
  while (end < line_.size() && line_[end] == ' ') ++end;
  line_.Erase(0, end);
  upper_ = UpperCase(line_);
  return name;
}

Next UnitScanner::ConstantDeclaration() {
  ShortString name = TakeIdentifier();
  TIdentGroup* group = table_.ConstGroupFor(name);
  if (!group) return Next::kReadLine;
  line_ = TrimLeadingSpaces(line_.Substr(CharPos('=', line_)));
  upper_ = UpperCase(line_);
  int32_t value = EvaluateConstant(table_, upper_);
  group->Add(NewIdent(name, value));
  upper_ = TrimLeadingSpaces(upper_);
  if (!upper_.empty() && upper_[0] == ';') upper_.Erase(0, 1);
  line_ = line_.Substr(line_.size() - upper_.size());
  return Next::kExamine;
}

Next UnitScanner::TypeDeclaration() {
  ShortString name = TakeIdentifier();
  TIdentGroup* group = table_.TypeGroupFor(name);
  if (!group) {
    mode_ = pmSeekType;
    return Next::kReadLine;
  }
  group_ = group;
  counter_ = 0;
  mode_ = pmType;
  // In "Name = (" this takes the "= (" after the name.
  line_.Erase(0, name.size());
  return Next::kExamine;
}

Next UnitScanner::EnumerationMember() {
  ShortString name = TakeIdentifier();
  if (!name.empty()) {
    group_->Add(NewIdent(name, counter_));
    ++counter_;
    if (!line_.empty() && line_[0] == ',') {
      line_.Erase(0, 1);
      return Next::kExamine;
    }
  }
  if (CharPos(')', line_) != 0) {
    mode_ = pmSeekType;
    return Next::kReadLine;
  }
  // Without a name nothing was consumed: the rest of the line is skipped so
  // that the scan cannot stall (a lone "(" below the type's name, say).
  return name.empty() ? Next::kReadLine : Next::kExamine;
}

}  // namespace

int32_t EvaluateConstant(TIdentTable& table, ShortString& text) {
  size_t n = text.size();
  size_t i = 0;
  bool negative = false;
  uint32_t v = 0;  // wraps around in 32 bits
  while (i < n) {
    unsigned char c = text[i];
    if (IsDigit(c)) {
      for (; i < n && IsDigit(text[i]); ++i) v = v * 10 + static_cast<uint32_t>(text[i] - '0');
      break;
    }
    if (c == '$') {
      for (++i; i < n && HexValue(text[i]) >= 0; ++i) v = v * 16 + static_cast<uint32_t>(HexValue(text[i]));
      break;
    }
    if (IsIdentStart(c)) {
      size_t end = i + 1;
      while (end < n && IsIdentChar(text[end])) ++end;
      ShortString name = text.Substr(i, end - i);
      int32_t found = 0;
      if (table.LookupIdent(name, found)) {
        v = static_cast<uint32_t>(found);
      } else {
        platform::StdOut().WriteLine("Undefined variable " + name.str());
      }
      i = end;
      break;
    }
    // A sign applies to the value of the text after it.
    if (c == '-') negative = !negative;
    ++i;  // blanks, "+", and every other character ("(", "[", "#", "'") are skipped
  }
  text = text.Substr(i);
  return static_cast<int32_t>(negative ? 0u - v : v);
}

void ScanPascalUnit(TIdentTable& table, const ShortString& fileName, platform::TextFileOpener& files) {
  std::unique_ptr<platform::TextSource> source = files.Open(fileName.str());
  if (!source) return;
  UnitScanner(table).Scan(*source);
}
