// The MENU and STATUSLINE blocks: a menu bar with its nested pull-down menus,
// and the status line's definitions with their items.
#include <memory>
#include <vector>

#include "dialogs/dialog_compiler_impl.h"
#include "base/error.h"
#include "base/text_utils.h"
#include "views/menu_view.h"
#include "views/menus.h"
#include "views/status_line.h"

namespace {

// One menu level being read; a SUBMENU line opens the next level.
struct MenuLevel {
  ListBuilder<TMenuItem> items;
  ShortString name;      // of the submenu item this level becomes
  uint32_t helpCtx = 0;
  SourcePlace header;    // of its SUBMENU line, while there is an observer
};

// Tells the observer of the item just appended.
void TellMenuItem(DialogObserver& observer, const ListBuilder<TMenuItem>& items, const SourcePlace& at) {
  observer.OnMenuItem(*items.last, items.count - 1, at.line, at.column);
}

}  // namespace

void DialogCompiler::CompileMenuBlock() {
  Pos = 4;
  uint8_t key = ResourceKey(Token(), "Unknown Resource ID - ");
  TellBlock(DialogBlockKind::kMenu, key);

  // Levels are kept on an explicit stack, so deep nesting costs no call depth.
  std::vector<MenuLevel> levels(1);
  std::unique_ptr<TMenu> root;
  auto close = [&]() {
    MenuLevel level = std::move(levels.back());
    levels.pop_back();
    std::unique_ptr<TMenu> menu = NewMenu(std::move(level.items.first));
    if (levels.empty()) root = std::move(menu);
    else if (levels.back().items.Append(NewSubMenu(level.name, level.helpCtx, std::move(menu), nullptr)) && observer_)
      TellMenuItem(*observer_, levels.back().items, level.header);
  };
  while (!levels.empty() && NextLine()) {
    if (Skippable()) continue;
    if (StartsWith("SUBMENU ")) {
      Pos = 7;
      MenuLevel level;
      level.name = Text();
      level.helpCtx = static_cast<uint32_t>(TokenValue(Token()));
      if (observer_) level.header = Here();
      levels.push_back(std::move(level));
    } else if (StartsWith("MENUITEM ")) {
      Pos = 8;
      ShortString name = Text();
      ShortString param = Text();
      uint32_t keyCode = static_cast<uint32_t>(Value());
      uint32_t command = static_cast<uint32_t>(Value());
      uint32_t helpCtx = static_cast<uint32_t>(Value());
      if (levels.back().items.Append(NewItem(name, param, keyCode, command, helpCtx, nullptr)) && observer_)
        TellMenuItem(*observer_, levels.back().items, Here());
    } else if (StartsWith("MENULINE")) {
      if (levels.back().items.Append(NewLine(nullptr)) && observer_)
        TellMenuItem(*observer_, levels.back().items, Here());
    } else if (LineIs("END")) {
      close();
    } else {
      UnknownLine();
    }
  }
  while (!levels.empty()) close();  // the end of the file closes every open menu

  TMenuBar bar(TRect(0, 0, 0, 0), std::move(root));
  StoreResource(key, bar);
}

void DialogCompiler::CompileStatusLineBlock() {
  TellBlock(DialogBlockKind::kStatusLine, kStatusLineKey);
  ListBuilder<TStatusDef> defs;
  ListBuilder<TStatusItem>* items = nullptr;  // of the latest definition
  std::vector<std::unique_ptr<ListBuilder<TStatusItem>>> itemLists;
  while (NextLine()) {
    if (Skippable()) continue;
    if (StartsWith("STATUSDEF ")) {
      Pos = 9;
      uint32_t min = static_cast<uint32_t>(Value());
      uint32_t max = static_cast<uint32_t>(Value());
      defs.Append(NewStatusDef(min, max, nullptr, nullptr));
      itemLists.push_back(std::make_unique<ListBuilder<TStatusItem>>());
      items = itemLists.back().get();
    } else if (StartsWith("STATUSITEM ")) {
      if (!items) Fatal("Could not make Status Item without Status Definition");
      Pos = 10;
      ShortString text = Text();
      uint32_t keyCode = static_cast<uint32_t>(Value());
      uint32_t command = static_cast<uint32_t>(Value());
      if (items->Append(NewStatusKey(text, keyCode, command, nullptr)) && observer_) {
        const SourcePlace at = Here();
        observer_->OnStatusItem(*items->last, items->count - 1, at.line, at.column);
      }
    } else if (StartsWith("END")) {
      break;
    } else {
      UnknownLine();
    }
  }
  // Hand each definition its items, in source order.
  size_t n = 0;
  for (TStatusDef* d = defs.first.get(); d; d = d->Next.get()) d->Items = std::move(itemLists[n++]->first);
  TStatusLine line(TRect(0, 0, 80, 1), std::move(defs.first));
  StoreResource(kStatusLineKey, line);
}
