// The dialog compiler: turns a dialog source file of DIALOG, MENU, STATUSLINE,
// COLORDIALOG and EDITOR COMMANDS blocks into a resource file of stored views.
#pragma once

#include <cstdint>

#include "base/short_string.h"

class DialogObserver;
class LanguageStrings;
class MessageSink;
class OutputStreams;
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
  /// Where the resource file and its temporary data go; null for the file
  /// DlgOutput and a private temporary file beside it.
  OutputStreams* Outputs = nullptr;
  /// Told where each block, view and item came from; null when nobody asks.
  DialogObserver* Observer = nullptr;
};

/// Compiles DlgInput into DlgOutput; every error stops the run. With
/// Outputs, DlgOutput is the name of an output there, and no file is made.
void CompileDialogs(const DialogCompileInput& input);

/// The buffer a resource file is written through: large, to keep the system
/// calls few; the bytes written do not depend on it.
constexpr int32_t kResourceOutputBufferSize = 32768;

/// How the run stops when the resource file cannot be made, or its output
/// did not all get written.
[[noreturn]] void FailCreateResources(const ShortString& name);
[[noreturn]] void FailWriteResources();
