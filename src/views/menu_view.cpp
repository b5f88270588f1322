#include "views/menu_view.h"

#include <vector>

#include "streams/stream.h"

namespace {

constexpr uint8_t kItemFollows = 0xFF;

TRect ZeroSize(const TRect& bounds) { return TRect(bounds.A, bounds.A); }

// A submenu's items follow its item directly and end with their own 0 byte.
// The items still to write of each enclosing menu wait on a stack, so deep
// nesting costs no call depth.
void StoreMenu(TStream& s, const TMenu* menu) {
  std::vector<const TMenuItem*> resume;
  const TMenuItem* item = menu ? menu->Items.get() : nullptr;
  for (;;) {
    if (!item) {
      s.WriteU8(0);
      if (resume.empty()) return;
      item = resume.back();
      resume.pop_back();
      continue;
    }
    s.WriteU8(kItemFollows);
    s.WriteStr(item->Name);
    s.WriteU32(item->Command);
    s.WriteBool(item->Disabled);
    s.WriteU32(item->KeyCode);
    s.WriteU32(item->HelpCtx);
    const TMenuItem* next = item->Next.get();
    if (!item->Name.empty()) {
      if (item->Command == 0) {
        resume.push_back(next);
        const TMenu* sub = item->SubMenu.get();
        item = sub ? sub->Items.get() : nullptr;
        continue;
      }
      s.WriteStr(item->Param);
    }
    item = next;
  }
}

// The menus being read wait on a stack, each with the place where its next
// item goes, so deep nesting costs no call depth.
std::unique_ptr<TMenu> LoadMenu(TStream& s) {
  struct Open {
    std::unique_ptr<TMenu> menu;
    std::unique_ptr<TMenuItem>* tail;
  };
  std::vector<Open> open;
  auto begin = [&open]() {
    auto menu = std::make_unique<TMenu>();
    std::unique_ptr<TMenuItem>* tail = &menu->Items;
    open.push_back(Open{std::move(menu), tail});
  };
  begin();
  for (;;) {
    // A stream in error reads 0, which ends the list.
    if (s.ReadU8() == 0 || s.Status != stOk) {
      TMenu& done = *open.back().menu;
      done.Default = done.Items.get();
      if (open.size() == 1) return std::move(open.back().menu);
      std::unique_ptr<TMenu> sub = std::move(open.back().menu);
      open.pop_back();
      // The submenu's item is the last one appended to the enclosing menu.
      TMenuItem* owner = open.back().tail->get();
      owner->SubMenu = std::move(sub);
      open.back().tail = &owner->Next;
      continue;
    }
    auto item = std::unique_ptr<TMenuItem>(new TMenuItem);
    item->Name = s.ReadStr();
    item->Command = s.ReadU32();
    item->Disabled = s.ReadU8() != 0;
    item->KeyCode = s.ReadU32();
    item->HelpCtx = s.ReadU32();
    Open& into = open.back();
    *into.tail = std::move(item);
    TMenuItem& added = **into.tail;
    if (!added.Name.empty() && added.Command == 0) {
      begin();  // its tail moves past the item once the submenu is read
      continue;
    }
    if (!added.Name.empty()) added.Param = s.ReadStr();
    into.tail = &added.Next;
  }
}

}  // namespace

TMenuView::TMenuView(const TRect& bounds) : TView(ZeroSize(bounds)) { EventMask |= evBroadcast; }

TMenuView::TMenuView(TStream& s) : TView(s) {
  ownedMenu_ = LoadMenu(s);
  Menu = ownedMenu_.get();
}

void TMenuView::Store(TStream& s) const {
  TView::Store(s);
  StoreMenu(s, Menu);
}

TMenuBar::TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu) : TMenuView(bounds) {
  GrowMode = gfGrowHiX;
  ownedMenu_ = std::move(menu);
  Menu = ownedMenu_.get();
  Options |= ofPreProcess;
}

std::unique_ptr<TMenuBar> TMenuBar::Load(TStream& s) { return std::unique_ptr<TMenuBar>(new TMenuBar(s)); }

TMenuBox::TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parentMenu) : TMenuView(bounds) {
  State |= sfShadow;
  Options |= ofPreProcess;
  Menu = menu;
  ParentMenu = parentMenu;
  if (menu) TopMenuItem = menu->Items.get();
}

TMenuBox::TMenuBox(TStream& s) : TMenuView(s) {}

std::unique_ptr<TMenuBox> TMenuBox::Load(TStream& s) { return std::unique_ptr<TMenuBox>(new TMenuBox(s)); }

std::unique_ptr<TPopupMenu> TPopupMenu::Load(TStream& s) {
  return std::unique_ptr<TPopupMenu>(new TPopupMenu(s));
}
