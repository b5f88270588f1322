// What the block readers of the dialog compiler share: the source lines with
// their counter, the argument reader with its value rule, and the storing of
// finished objects under their keys.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "dialogs/constant_table.h"
#include "dialogs/dialog_compiler.h"
#include "dialogs/dialog_observer.h"
#include "dialogs/token_reader.h"
#include "base/error.h"
#include "base/short_string.h"
#include "base/text_utils.h"
#include "pascal/define_list.h"
#include "platform/text_file.h"

class TIdent;
class TIdentGroup;
class TObject;
class TResourceFile;

// Appends records to a singly linked list in source order.
template <class T>
struct ListBuilder {
  std::unique_ptr<T> first;
  T* last = nullptr;
  int32_t count = 0;
  /// The record appended, or null when the builder made none.
  T* Append(std::unique_ptr<T> item) {
    if (!item) return nullptr;  // a builder that made no record adds nothing
    T* raw = item.get();
    if (last) last->Next = std::move(item);
    else first = std::move(item);
    last = raw;
    ++count;
    return raw;
  }
};

/// A line of the source and the column of its first character that is no blank.
struct SourcePlace {
  int32_t line = 0;
  int32_t column = 0;
};

class DialogCompiler {
 public:
  /// Writes the resource file and its temporary data through outputs.
  DialogCompiler(const DialogCompileInput& input, OutputStreams& outputs);
  ~DialogCompiler();

  void Run();

  // --- used by the block readers ---

  /// Reads the next physical line: filtered, counted, leading blanks removed.
  /// False at the end of the source.
  bool NextLine() {
    if (!source_ || !source_->NextLine(&raw_)) return false;
    TakeLine(raw_);
    return true;
  }
  /// The first character of the line upper-cased; 0 for an empty line.
  unsigned char FirstUpper() const { return Line.empty() ? 0 : upper_[static_cast<unsigned char>(Line[0])]; }
  /// True when the current line is empty or a comment.
  bool Skippable() const { return Line.empty() || Line[0] == ';'; }
  /// True when the upper-cased line begins with the (non-empty) keyword;
  /// the read position is set to the keyword's last character either way.
  [[gnu::always_inline]] bool MatchKeyword(std::string_view keyword) {
    Pos = keyword.size() - 1;
    return StartsWith(keyword);
  }
  /// True when the upper-cased line begins with text (position unchanged).
  [[gnu::always_inline]] bool StartsWith(std::string_view text) const {
    return Line.size() >= text.size() && UpperEquals(Line.substr(0, text.size()), text);
  }
  /// True when the upper-cased line is text.
  bool LineIs(std::string_view text) const { return UpperIs(Line, text); }
  /// True when the text upper-cased is upper.
  bool UpperIs(std::string_view text, std::string_view upper) const {
    return text.size() == upper.size() && UpperEquals(text, upper);
  }
  /// The next argument of the current line.
  ShortString Token() { return ReadToken(Line, Pos); }
  /// The next argument as a text the user sees: in a pseudo-language, transformed.
  ShortString Text();
  /// The next argument's text: a view of the line, or of pieces when it has
  /// to be built there.
  std::string_view TokenText(ShortString& pieces) {
    const ArgScan scan = ScanArgument(Line, Pos);
    if (scan.shape == ArgShape::kPieces) {
      pieces = ReadTokenInPieces(Line, Pos);
      return pieces.view();
    }
    Pos = scan.next;
    return scan.text;
  }
  /// The value of the next argument.
  int32_t Value() {
    uint32_t number = 0;
    if (ScanNumber(Line, Pos, number)) return static_cast<int32_t>(number);
    return OtherValue();
  }
  /// The value of an argument text: a named constant or a number.
  int32_t TokenValue(std::string_view token);
  int32_t TokenValue(const ShortString& token) { return TokenValue(token.view()); }
  /// True while at least two characters remain from the read position on.
  bool MoreArguments() const { return Pos + 1 < Line.size(); }
  /// Stops with the unknown-line message for the current line.
  [[noreturn]] void UnknownLine() const;
  /// The key of a resource named in a header, or stops with prefix + name.
  uint8_t ResourceKey(const ShortString& name, std::string_view unknownPrefix);
  /// Puts a finished object under its key, once per TDlgIdx member.
  void StoreResource(uint8_t key, const TObject& object);

  /// The observer, or null.
  DialogObserver* Observer() const { return observer_; }
  /// Where the current line is.
  SourcePlace Here() const;
  /// The place of text of the current line, for an error: its own column
  /// when it lies in the line, else the line's.
  ErrorPlace PlaceOf(std::string_view text) const;
  /// Tells the observer of a block whose header is the current line.
  void TellBlock(DialogBlockKind kind, uint8_t key);

  /// The current line: a view of the source's line, or of a copy a block
  /// reader keeps while it reads further lines.
  std::string_view Line;
  size_t Pos = 0;  // the offset the next argument is read from
  int32_t LineNumber = 0;

 private:
  // Compares the text's characters upper-cased with upper, so no upper-cased
  // copy of the line is needed.
  [[gnu::always_inline]] bool UpperEquals(std::string_view text, std::string_view upper) const {
    // Sources mostly write keywords in capitals, which compare in a few words.
    if (text == upper) return true;
    const auto& up = upper_;
    for (size_t i = 0; i < upper.size(); ++i)
      if (up[static_cast<unsigned char>(text[i])] != static_cast<unsigned char>(upper[i])) return false;
    return true;
  }
  /// Takes in the line NextLine read. In line: it runs once a source line,
  /// and only directives and skipped lines need the filter.
  [[gnu::always_inline]] void TakeLine(std::string_view line) {
    const char* s = line.data();
    const size_t len = line.size() < ShortString::kMaxLength ? line.size() : ShortString::kMaxLength;
    const size_t blanks = LeadingBlanks(s, len);
    // The filter copies every line; a taken line that does not begin with a
    // semicolon is no directive, so it is the line itself.
    if (in_.Defines.IsActive() && (blanks == len || s[blanks] != ';')) {
      Line = std::string_view(s + blanks, len - blanks);
    } else {
      TakeFilteredLine(std::string_view(s, len), blanks);
    }
    ++LineNumber;
    Pos = 0;
  }
  /// TakeLine for a line the directive filter may change.
  void TakeFilteredLine(std::string_view raw, size_t blanks);
  /// The number of spaces and tabs that begin the text.
  static size_t LeadingBlanks(const char* s, size_t len) {
    size_t i = 0;
    while (i < len && (s[i] == ' ' || s[i] == '\t')) ++i;
    return i;
  }
  /// Value for an argument that is no short number.
  int32_t OtherValue();
  void Prepare();
  /// Every block of the source, line by line.
  void ReadBlocks();
  void Finish();
  void CompileDialogBlock();
  void CompileMenuBlock();
  void CompileStatusLineBlock();
  void CompileColorDialogBlock();
  void CompileEditorCommandsBlock();

  const DialogCompileInput& in_;
  OutputStreams& outputs_;
  DialogObserver* const observer_;
  const std::array<unsigned char, 256>& upper_ = UpCaseTable();
  TIdentGroup* dlgIdx_ = nullptr;
  std::optional<DefinedMarks> stored_;  // the TDlgIdx members stored so far
  TIdent* byKey_[128] = {};  // the first TDlgIdx member of each key
  ConstantTable constants_;
  ShortString filtered_;  // the line when the directive filter had to make it
  std::unique_ptr<platform::TextSource> source_;
  std::string_view raw_;  // the line last read, as it came: Here finds its column there
  std::unique_ptr<TResourceFile> resources_;
};
