// The COLORDIALOG block: the colour groups and items of the colour dialog.
#include <memory>

#include "dialogs/dialog_compiler_impl.h"
#include "base/error.h"
#include "views/color_dialog.h"
#include "views/color_groups.h"

namespace {
constexpr uint16_t kColorDialogHelpCtx = 48045;
}  // namespace

void DialogCompiler::CompileColorDialogBlock() {
  TellBlock(DialogBlockKind::kColorDialog, kColorDialogKey);
  ListBuilder<TColorGroup> groups;
  ListBuilder<TColorItem> items;  // of the latest group
  // Hands the collected items to the latest group and empties the builder, so the next group
  // starts its own list. Before the first group there is nothing to hand over.
  auto endGroup = [&] {
    if (groups.last) groups.last->Items = std::move(items.first);
    items = {};
  };
  while (NextLine()) {
    if (Skippable()) continue;
    if (StartsWith("COLORGROUP ")) {
      Pos = 10;
      endGroup();
      groups.Append(NewColorGroup(Text(), nullptr, nullptr));
    } else if (StartsWith("COLORITEM ")) {
      if (!groups.last) Fatal("Color group should be defined first");
      Pos = 9;
      // Read in a statement of its own because C++ does not fix the order in which arguments are
      // evaluated, and the name stands before the value.
      ShortString name = Text();
      items.Append(NewColorItem(name, static_cast<uint8_t>(Value()), nullptr));
    } else if (StartsWith("END")) {
      break;
    } else {
      UnknownLine();
    }
  }
  // No further COLORGROUP line follows the last group, so its items are attached here, before the
  // groups are moved into the dialog.
  endGroup();
  TColorDialog dialog(std::move(groups.first), in_.Strings);
  dialog.HelpCtx = kColorDialogHelpCtx;
  StoreResource(kColorDialogKey, dialog);
}
