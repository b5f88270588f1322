// The plain records of menus and status lines and the builders that link
// them. Lists are built back to front: each builder takes the rest of the
// list and returns the new head.
#pragma once

#include <cstdint>
#include <memory>

#include "base/short_string.h"
#include "views/view_storage.h"

struct TMenu;

struct TMenuItem {
  std::unique_ptr<TMenuItem> Next;
  ShortString Name;      // empty for a separator line
  uint32_t Command = 0;  // 0 for a submenu or a separator
  bool Disabled = false;
  uint32_t KeyCode = 0;
  uint32_t HelpCtx = 0;
  ShortString Param;                // the text beside the item, when Command is not 0
  std::unique_ptr<TMenu> SubMenu;   // when Command is 0

  ~TMenuItem();  // releases the rest and the submenus without recursion

  // Records are built and dropped by the dozen: see view_storage.h.
  static void* operator new(std::size_t size) { return view_storage::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { view_storage::Release(block, size); }
};

struct TMenu {
  std::unique_ptr<TMenuItem> Items;
  TMenuItem* Default = nullptr;  // not stored
};

struct TStatusItem {
  std::unique_ptr<TStatusItem> Next;
  ShortString Text;  // empty stands for no text
  uint32_t KeyCode = 0;
  uint32_t Command = 0;

  ~TStatusItem();

  // Records are built and dropped by the dozen: see view_storage.h.
  static void* operator new(std::size_t size) { return view_storage::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { view_storage::Release(block, size); }
};

struct TStatusDef {
  std::unique_ptr<TStatusDef> Next;
  uint32_t Min = 0;  // range of help contexts covered
  uint32_t Max = 0;
  std::unique_ptr<TStatusItem> Items;

  ~TStatusDef();
};

/// Longest name or parameter text a menu item keeps.
constexpr size_t kMenuTextLength = 81;

/// A command item in front of next; next itself when the name (cut to 81
/// characters) is empty or the command is 0. Disabled when the command is
/// not available (plain rule).
std::unique_ptr<TMenuItem> NewItem(const ShortString& name, const ShortString& param, uint32_t keyCode,
                                   uint32_t command, uint32_t helpCtx, std::unique_ptr<TMenuItem> next);
/// A submenu item in front of next; next itself when the name (cut to 81
/// characters) is empty or the submenu is null.
std::unique_ptr<TMenuItem> NewSubMenu(const ShortString& name, uint32_t helpCtx, std::unique_ptr<TMenu> subMenu,
                                      std::unique_ptr<TMenuItem> next);
/// A separator line in front of next.
std::unique_ptr<TMenuItem> NewLine(std::unique_ptr<TMenuItem> next);
/// A menu of the items, the first being the default.
std::unique_ptr<TMenu> NewMenu(std::unique_ptr<TMenuItem> items);
std::unique_ptr<TStatusDef> NewStatusDef(uint32_t min, uint32_t max, std::unique_ptr<TStatusItem> items,
                                         std::unique_ptr<TStatusDef> next);
std::unique_ptr<TStatusItem> NewStatusKey(const ShortString& text, uint32_t keyCode, uint32_t command,
                                          std::unique_ptr<TStatusItem> next);
