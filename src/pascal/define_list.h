// Conditional symbols and the two directive filters: one for the defines files
// (Pascal comments and brace directives), one for the language and dialog
// sources (lines beginning with ";$"). One conditional state serves every
// file of a run and is never reset.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/short_string.h"
#include "streams/collection.h"

namespace platform {
class TextFileOpener;
}

/// Whether the defines-file filter is inside a comment begun on an earlier line.
enum class CommentKind : uint8_t { csNone, csBrace, csParenStar };

/// Index of the ";" when the line of a language or dialog source is a
/// directive (";$" after leading spaces), otherwise npos.
inline size_t SourceDirectiveStart(std::string_view line) {
  size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  return line.substr(start).starts_with(";$") ? start : std::string_view::npos;
}
inline bool IsSourceDirective(std::string_view line) { return SourceDirectiveStart(line) != std::string_view::npos; }

/// The deepest nesting of conditional directives.
constexpr int32_t kMaxConditionDepth = 20;

/// Where the conditional directives read so far have left the reading. A
/// source may end inside a condition, and the next one is read on from there.
struct ConditionState {
  CommentKind Comment = CommentKind::csNone;
  std::array<bool, kMaxConditionDepth + 1> Stack{};
  int32_t Depth = 0;
  friend bool operator==(const ConditionState&, const ConditionState&) = default;
};

/// The set of defined symbols, stored upper-cased, with the conditional state.
class TDefineList : public TStringCollection {
 public:
  /// An empty set.
  TDefineList();
  /// VER20, VIRTUALPASCAL, then OS2 when the first of the command-line symbols
  /// (program arguments 2 to the last) is absent or empty, otherwise all of them.
  explicit TDefineList(const std::vector<ShortString>& commandLineSymbols);

  CommentKind CommentState = CommentKind::csNone;
  std::array<bool, kMaxConditionDepth + 1> ConditionStack{};
  int32_t Depth = 0;

  /// Adds the upper-cased name unless it is empty or present.
  void Define(const ShortString& name);
  /// Removes the upper-cased name if present.
  void Undefine(const ShortString& name);
  /// Whether the upper-cased name is defined.
  bool IsDefined(const ShortString& name);

  /// Opens a nesting level for IFDEF (isIfdef) or IFNDEF; stops the run past 20 levels.
  void PushCondition(bool isIfdef, const ShortString& name);
  /// Inverts the current level within its parent.
  void ElseCondition();
  /// Closes the current level.
  void EndCondition();
  ConditionState Conditions() const { return {CommentState, ConditionStack, Depth}; }
  void SetConditions(const ConditionState& state);
  /// Makes this a copy of the other's symbols and conditions.
  void CopyFrom(const TDefineList& other);

  /// Whether lines are taken at the current level.
  bool IsActive() const { return ConditionStack[static_cast<size_t>(Depth)]; }

  /// Applies the file's {$DEFINE} and {$UNDEF} directives; a file that cannot
  /// be opened is skipped.
  void ReadDefinesFile(const ShortString& fileName, platform::TextFileOpener& files);
  /// The taken text of a defines-file line: comments and conditional
  /// directives removed, other directives kept.
  ShortString FilterDefinesLine(const ShortString& line);
  /// The line when it is taken and no directive; otherwise the empty string.
  ShortString FilterSourceLine(const ShortString& line);

 private:
  /// Handles the brace or parenthesis directive whose opener is at index start.
  size_t FilterDirective(const ShortString& line, size_t start, bool brace, ShortString& out);
  /// The directive word starting at index start: up to the first delimiter after its first character.
  static ShortString DirectiveWord(const ShortString& line, size_t start, size_t& end);
  /// Applies the ";$" directive of a language or dialog line that begins at index start.
  void ApplySourceDirective(const ShortString& line, size_t start);
  /// Applies IFDEF, IFNDEF, ELSE and ENDIF; true when the word is one of them.
  bool ApplyCondition(const ShortString& word, const ShortString& line, size_t& pos);
};
