/*
 * Builds and releases the linked records of menus and status lines. Each builder takes ownership
 * of the rest of a list and returns the new head, so nested calls build a list from its last item
 * forward, and a refused item hands the rest back unchanged. Because each record owns its
 * successor, the destructors take lists apart in loops.
 */
#include "views/menus.h"

#include <vector>

#include "views/commands.h"

namespace {
// Destroys a list iteratively, so that a long list cannot exhaust the stack.
template <class T>
void UnlinkChain(std::unique_ptr<T>& head) {
  // The move assignment below empties Next before it deletes the old record, so that record's own
  // destructor finds no list to release.
  std::unique_ptr<T> rest = std::move(head);
  while (rest) rest = std::move(rest->Next);
}

ShortString Cut(const ShortString& s) {
  ShortString out = s;
  out.Truncate(kMenuTextLength);
  return out;
}
}  // namespace

// The rest of the list and every submenu below are moved onto a work list
// first, so that neither a long list nor deep nesting is released recursively.
TMenuItem::~TMenuItem() {
  std::vector<std::unique_ptr<TMenuItem>> pending;
  auto detach = [&pending](TMenuItem& item) {
    if (item.Next) pending.push_back(std::move(item.Next));
    // An empty submenu is passed over, because the loop below dereferences every entry. The TMenu
    // itself stays with the item, with nothing left to release.
    if (item.SubMenu && item.SubMenu->Items) pending.push_back(std::move(item.SubMenu->Items));
  };
  detach(*this);
  while (!pending.empty()) {
    // The item leaves the vector before detach runs, since detach may push and so move the
    // vector's storage. It is then destroyed with nothing attached, so its own destructor stops at
    // once.
    std::unique_ptr<TMenuItem> item = std::move(pending.back());
    pending.pop_back();
    detach(*item);
  }
}
TStatusItem::~TStatusItem() { UnlinkChain(Next); }
TStatusDef::~TStatusDef() { UnlinkChain(Next); }

std::unique_ptr<TMenuItem> NewItem(const ShortString& name, const ShortString& param, uint32_t keyCode,
                                   uint32_t command, uint32_t helpCtx, std::unique_ptr<TMenuItem> next) {
  ShortString cutName = Cut(name);
  if (cutName.empty() || command == 0) return next;
  // Not make_unique: its value-initialisation would zero both text buffers.
  auto item = std::unique_ptr<TMenuItem>(new TMenuItem);
  item->Next = std::move(next);
  item->Name = cutName;
  item->Command = command;
  item->Disabled = !CommandEnabled(static_cast<int32_t>(command));
  item->KeyCode = keyCode;
  item->HelpCtx = helpCtx;
  item->Param = Cut(param);
  return item;
}

std::unique_ptr<TMenuItem> NewSubMenu(const ShortString& name, uint32_t helpCtx, std::unique_ptr<TMenu> subMenu,
                                      std::unique_ptr<TMenuItem> next) {
  ShortString cutName = Cut(name);
  if (cutName.empty() || !subMenu) return next;
  auto item = std::unique_ptr<TMenuItem>(new TMenuItem);
  item->Next = std::move(next);
  item->Name = cutName;
  // Command keeps its 0, which tells StoreMenu to write the submenu in place of a parameter text.
  item->HelpCtx = helpCtx;
  item->SubMenu = std::move(subMenu);
  return item;
}

std::unique_ptr<TMenuItem> NewLine(std::unique_ptr<TMenuItem> next) {
  auto item = std::unique_ptr<TMenuItem>(new TMenuItem);
  item->Next = std::move(next);
  return item;
}

std::unique_ptr<TMenu> NewMenu(std::unique_ptr<TMenuItem> items) {
  auto menu = std::make_unique<TMenu>();
  menu->Items = std::move(items);
  // Read from the menu, since items is null after the move; an empty menu gets a null default.
  menu->Default = menu->Items.get();
  return menu;
}

std::unique_ptr<TStatusDef> NewStatusDef(uint32_t min, uint32_t max, std::unique_ptr<TStatusItem> items,
                                         std::unique_ptr<TStatusDef> next) {
  auto def = std::make_unique<TStatusDef>();
  def->Next = std::move(next);
  def->Min = min;
  def->Max = max;
  def->Items = std::move(items);
  return def;
}

std::unique_ptr<TStatusItem> NewStatusKey(const ShortString& text, uint32_t keyCode, uint32_t command,
                                          std::unique_ptr<TStatusItem> next) {
  auto item = std::unique_ptr<TStatusItem>(new TStatusItem);
  item->Next = std::move(next);
  // The text is kept uncut, unlike a menu item's name.
  item->Text = text;
  item->KeyCode = keyCode;
  item->Command = command;
  return item;
}
