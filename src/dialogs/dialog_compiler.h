// The dialog compiler: turns a dialog source file of DIALOG, MENU, STATUSLINE,
// COLORDIALOG and EDITOR COMMANDS blocks into a resource file of stored views.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"

class DialogObserver;
class LanguageStrings;
class MessageSink;
class OutputStreams;
class PseudoText;
class TIdentTable;
class TDefineList;
namespace platform {
class InputFiles;
class TextFileOpener;
}  // namespace platform

// Keys fixed by the compiler rather than named in the source.
constexpr uint8_t kColorDialogKey = 28;
constexpr uint8_t kStatusLineKey = 43;
constexpr uint8_t kDriveDialogKey = 45;
constexpr uint8_t kSaverDialogKey = 48;
constexpr uint8_t kEditorCommandsKey = 57;

/// The constant groups dialog sources may name, by their names in the
/// identifier table, in the order a name present in several of them is
/// taken from.
inline constexpr std::string_view kConstantGroups[] = {
    std::string_view("cm\0cd\0", 6), std::string_view("hc\0", 3), std::string_view("hs\0", 3),
    std::string_view("kb\0", 3), std::string_view("of\0", 3)};

struct DialogCompileInput {
  TIdentTable& Idents;
  TDefineList& Defines;
  platform::TextFileOpener& Files;
  MessageSink& Out;  // progress lines and the unresolved names
  LanguageStrings& Strings;  // the language's strings, and the compile's registry
  ShortString DlgInput;
  ShortString DlgOutput;
  /// The run's inputs, none of which the output may overwrite; null when
  /// nothing is to be checked.
  const platform::InputFiles* Inputs = nullptr;
  /// Where the resource file and its temporary data go; null for files (a
  /// DiskOutputs of the compile's own).
  OutputStreams* Outputs = nullptr;
  /// Told where each block, view and item came from; null when nobody asks.
  DialogObserver* Observer = nullptr;
  /// For a pseudo-language: what every text shown to the user (titles,
  /// labels, items, menu and status texts) becomes; null to keep them.
  const PseudoText* Pseudo = nullptr;
};

/// Compiles DlgInput into DlgOutput, the name of an output of Outputs;
/// every error stops the run.
void CompileDialogs(const DialogCompileInput& input);
