// The dialog compiler: turns a dialog source file of DIALOG, MENU, STATUSLINE,
// COLORDIALOG and EDITOR COMMANDS blocks into a resource file of stored views.
#pragma once

#include "driver/short_string.h"

class TIdentTable;
class TDefineList;
namespace platform {
class TextFileOpener;
}

struct DialogCompileInput {
  TIdentTable& Idents;
  TDefineList& Defines;
  platform::TextFileOpener& Files;
  ShortString DlgInput;
  ShortString DlgOutput;
};

/// Compiles DlgInput into DlgOutput; every error stops the run.
void CompileDialogs(const DialogCompileInput& input);
