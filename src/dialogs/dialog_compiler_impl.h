// What the block readers of the dialog compiler share: the source lines with
// their counter, the argument reader with its value rule, and the storing of
// finished objects under their keys.
#pragma once

#include <memory>
#include <string_view>

#include "dialogs/dialog_compiler.h"
#include "driver/short_string.h"

class TIdentGroup;
class TObject;
class TResourceFile;
namespace platform {
class TextSource;
}

// Keys fixed by the compiler rather than named in the source.
constexpr uint8_t kColorDialogKey = 28;
constexpr uint8_t kStatusLineKey = 43;
constexpr uint8_t kDriveDialogKey = 45;
constexpr uint8_t kSaverDialogKey = 48;
constexpr uint8_t kEditorCommandsKey = 57;

class DialogCompiler {
 public:
  explicit DialogCompiler(const DialogCompileInput& input);
  ~DialogCompiler();

  void Run();

  // --- used by the block readers ---

  /// Reads the next physical line: filtered, counted, leading blanks removed,
  /// upper-cased copy made. False at the end of the source.
  bool NextLine();
  /// True when the current line is empty or a comment.
  bool Skippable() const;
  /// True when the upper-cased line begins with the keyword; the read
  /// position is set to the keyword's length either way.
  bool MatchKeyword(std::string_view keyword);
  /// True when the upper-cased line begins with text (position unchanged).
  bool StartsWith(std::string_view text) const;
  /// The next argument of the current line.
  ShortString Token();
  /// The value of the next argument.
  int32_t Value();
  /// The value of an argument text: a named constant or a number.
  int32_t TokenValue(const ShortString& token);
  /// True while at least two characters remain after the read position.
  bool MoreArguments() const;
  /// Stops with the unknown-line message for the current line.
  [[noreturn]] void UnknownLine() const;
  /// The key of a resource named in a header, or stops with prefix + name.
  uint8_t ResourceKey(const ShortString& name, std::string_view unknownPrefix);
  /// Puts a finished object under its key, once per TDlgIdx member.
  void StoreResource(uint8_t key, const TObject& object);

  ShortString Line;
  ShortString Upper;
  size_t Pos = 1;
  int32_t LineNumber = 0;

 private:
  void Prepare();
  void Finish();
  void CompileDialogBlock();
  void CompileMenuBlock();
  void CompileStatusLineBlock();
  void CompileColorDialogBlock();
  void CompileEditorCommandsBlock();

  const DialogCompileInput& in_;
  TIdentGroup* dlgIdx_ = nullptr;
  std::unique_ptr<TIdentGroup> constants_;
  std::unique_ptr<platform::TextSource> source_;
  std::unique_ptr<TResourceFile> resources_;
};
