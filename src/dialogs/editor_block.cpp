// The EDITOR COMMANDS block: COMMAND lines into the editor's command table.
#include <cstring>

#include "dialogs/dialog_compiler_impl.h"
#include "views/editor_commands.h"
#include "base/error.h"
#include "base/text_utils.h"

namespace {

// Keeps the first two characters of a code, padding with zero bytes.
void CopyCode(const ShortString& text, uint8_t (&code)[2]) {
  code[0] = text.size() > 0 ? text[0] : 0;
  code[1] = text.size() > 1 ? text[1] : 0;
}

}  // namespace

void DialogCompiler::CompileEditorCommandsBlock() {
  TellBlock(DialogBlockKind::kEditorCommands, kEditorCommandsKey);
  // Large for the stack: the table holds every entry the format allows.
  auto commands = std::make_unique<TEditorCommands>();
  EditorCommandTable& table = commands->Table;
  while (NextLine()) {
    if (Skippable()) continue;
    if (StartsWith("COMMAND ")) {
      if (table.Count == kEditorCommandsLimit)
        Fatal("Editor Commands top limit (" + IntToStr(kEditorCommandsLimit) + ") reached");
      EditorCommand& entry = table.Entries[static_cast<size_t>(table.Count++)];
      Pos = 7;
      for (int32_t& v : entry.Values) v = Value();
      CopyCode(Token(), entry.Code1);
      CopyCode(Token(), entry.Code2);
    } else if (StartsWith("END")) {
      break;
    } else {
      UnknownLine();
    }
  }
  StoreResource(kEditorCommandsKey, *commands);
}
