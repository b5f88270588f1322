// Views that show a menu tree: the bar along the top of the screen, the
// pull-down box and the pop-up menu. All three store the same form.
#pragma once

#include <memory>

#include "views/menus.h"
#include "views/view.h"

class TMenuView : public TView {
 public:
  /// A view of size (0, 0) at bounds.A; the real size is computed at run time.
  explicit TMenuView(const TRect& bounds);

  /// View form, then the menu as a list of items, each led by 0xFF (a
  /// submenu's items follow their item directly), ended by a 0 byte.
  void Store(TStream& s) const override;

  TMenuView* ParentMenu = nullptr;  // run time
  TMenu* Menu = nullptr;            // the menu shown
  TMenuItem* CurrentItem = nullptr; // run time

 protected:
  /// Reads the view form and the menu, which this view then owns.
  explicit TMenuView(TStream& s);

  std::unique_ptr<TMenu> ownedMenu_;  // what this view releases
};

class TMenuBar : public TMenuView {
 public:
  /// The bar owns its menu.
  TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu);
  static std::unique_ptr<TMenuBar> Load(TStream& s);

 protected:
  explicit TMenuBar(TStream& s) : TMenuView(s) {}
};

class TMenuBox : public TMenuView {
 public:
  /// A box shows a menu that it does not own (a loaded box owns what it read).
  TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parentMenu);
  static std::unique_ptr<TMenuBox> Load(TStream& s);

  TMenuItem* TopMenuItem = nullptr;  // run time

 protected:
  explicit TMenuBox(TStream& s);
};

class TPopupMenu : public TMenuBox {
 public:
  TPopupMenu(const TRect& bounds, TMenu* menu) : TMenuBox(bounds, menu, nullptr) {}
  static std::unique_ptr<TPopupMenu> Load(TStream& s);

 protected:
  explicit TPopupMenu(TStream& s) : TMenuBox(s) {}
};
