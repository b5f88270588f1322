// The COLORDIALOG block: the colour groups and items of the colour dialog.
#include <memory>

#include "dialogs/dialog_compiler_impl.h"
#include "base/error.h"
#include "views/color_dialog.h"
#include "views/color_groups.h"

void DialogCompiler::CompileColorDialogBlock() {
  std::unique_ptr<TColorGroup> first;
  TColorGroup* group = nullptr;
  TColorItem* item = nullptr;
  while (NextLine()) {
    if (Skippable()) continue;
    if (StartsWith("COLORGROUP ")) {
      Pos = 10;
      auto g = NewColorGroup(Token(), nullptr, nullptr);
      TColorGroup* raw = g.get();
      if (group) group->Next = std::move(g);
      else first = std::move(g);
      group = raw;
      item = nullptr;
    } else if (StartsWith("COLORITEM ")) {
      if (!group) Fatal("Color group should be defined first");
      Pos = 9;
      ShortString name = Token();
      auto i = NewColorItem(name, static_cast<uint8_t>(Value()), nullptr);
      TColorItem* raw = i.get();
      if (item) item->Next = std::move(i);
      else group->Items = std::move(i);
      item = raw;
    } else if (StartsWith("END")) {
      break;
    } else {
      UnknownLine();
    }
  }
  TColorDialog dialog(std::move(first), in_.Strings);
  dialog.HelpCtx = 48045;
  StoreResource(kColorDialogKey, dialog);
}
