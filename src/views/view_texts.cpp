/*
 * Finds the readable texts of an object by testing its class at run time, then walking the lists
 * or subviews that class holds. Menus and status lines are handled first and return early; other
 * views fall to the later tests, and groups recurse into their subviews. The visitor may change a
 * text in place but must not add or remove items, since the walk holds plain pointers to them.
 */
#include "views/view_texts.h"

#include <vector>

#include "views/controls.h"
#include "views/menu_view.h"
#include "views/menus.h"
#include "views/status_line.h"
#include "views/window.h"

void ForEachText(TObject& object, const std::function<void(ShortString&)>& visit) {
  auto text = [&](ShortString& s) {
    if (!s.empty()) visit(s);
  };
  if (auto* menu = dynamic_cast<TMenuView*>(&object)) {
    // The boxes wait on a stack, so deep nesting costs no call depth.
    std::vector<TMenuItem*> open;
    if (menu->Menu) open.push_back(menu->Menu->Items.get());
    while (!open.empty()) {
      TMenuItem* item = open.back();
      open.pop_back();
      if (!item) continue;
      // The next item is pushed before the submenu, so the submenu is popped first: File, then
      // Open inside it, then Quit. A null end of list is pushed too and dropped when popped.
      open.push_back(item->Next.get());
      text(item->Name);
      if (item->Command == 0 && item->SubMenu) open.push_back(item->SubMenu->Items.get());
    }
    return;
  }
  if (auto* line = dynamic_cast<TStatusLine*>(&object)) {
    for (TStatusDef* def = line->Defs.get(); def; def = def->Next.get())
      for (TStatusItem* item = def->Items.get(); item; item = item->Next.get()) text(item->Text);
    return;
  }
  auto* view = dynamic_cast<TView*>(&object);
  if (!view) return;
  // Not part of the chain below: a window is also a group, so its title comes first and its
  // subviews follow.
  if (auto* window = dynamic_cast<TWindow*>(view)) text(window->Title);
  if (auto* group = dynamic_cast<TGroup*>(view)) {
    group->ForEach([&](TView& sub) { ForEachText(sub, visit); });
  } else if (auto* label = dynamic_cast<TStaticText*>(view)) {
    text(label->Text);  // labels and parameter texts too
  } else if (auto* button = dynamic_cast<TButton*>(view)) {
    text(button->Title);
  } else if (auto* cluster = dynamic_cast<TCluster*>(view)) {
    for (int32_t i = 0; i < cluster->Strings.Count; ++i)
      if (auto* s = static_cast<ShortString*>(cluster->Strings.Items[static_cast<size_t>(i)])) text(*s);
  }
}

// The texts are only read: the walk is the one above.
void ForEachText(const TObject& object, const std::function<void(const ShortString&)>& visit) {
  ForEachText(const_cast<TObject&>(object), [&](ShortString& s) { visit(s); });
}
