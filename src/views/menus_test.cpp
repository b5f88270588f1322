/*
 * Checks the builders through the pointers they return and the views through the bytes they store.
 * Most tests build a list, hand it to a menu or status line and compare StoredForm with bytes
 * written out by hand. Raw pointers kept for comparison are taken before the list moves to its
 * owner; the move leaves the records at the same address.
 */
#include "views/menus.h"

#include <gtest/gtest.h>

#include "views/menu_view.h"
#include "views/status_line.h"
#include "support/view_test_support.h"

namespace {

using namespace views_testing;

using MenusTest = RegisteredViewsTest;

ViewFields MenuBarView() { return {.grow = 0x04, .options = 0x0010, .events = 0x0311}; }

/// Stored bytes after the 34-byte view form.
std::vector<uint8_t> AfterViewForm(const TView& v) {
  std::vector<uint8_t> bytes = StoredForm(v);
  return std::vector<uint8_t>(bytes.begin() + 34, bytes.end());
}

TEST_F(MenusTest, BuildersSkipItemsWithoutNameOrCommand) {
  struct Case {
    const char* name;
    uint32_t command;
    bool made;
  } cases[] = {{"~O~pen", 100, true}, {"", 100, false}, {"~O~pen", 0, false}};
  for (const Case& c : cases) {
    std::unique_ptr<TMenuItem> rest = NewLine(nullptr);
    TMenuItem* restPtr = rest.get();
    std::unique_ptr<TMenuItem> head = NewItem(c.name, "F3", 0x3D00, c.command, 7, std::move(rest));
    EXPECT_EQ(head.get() == restPtr, !c.made) << c.name << " " << c.command;
  }
  std::unique_ptr<TMenuItem> rest = NewLine(nullptr);
  TMenuItem* restPtr = rest.get();
  // A refusal gives back the same list, so rest can serve the next call too.
  rest = NewSubMenu("~F~ile", 1, nullptr, std::move(rest));
  EXPECT_EQ(rest.get(), restPtr);
  // Here the submenu exists and only the missing name causes the refusal.
  rest = NewSubMenu("", 1, NewMenu(nullptr), std::move(rest));
  EXPECT_EQ(rest.get(), restPtr);
}

TEST_F(MenusTest, MenuBarHasNoSizeAndStoresItsItemsInOrder) {
  auto items = NewItem("~O~pen", "F3", 0x3D00, 100, 7,
                       NewLine(NewSubMenu("~M~ore", 9, NewMenu(NewItem("~A~bout", "", 0, 45, 8, nullptr)),
                                          NewItem("E~x~it", "Alt-X", 0x2D00, 1000, 0, nullptr))));
  // The bounds are 80 by 1, yet the expected form has no size, since TMenuView keeps only the
  // corner A.
  TMenuBar bar(TRect(0, 0, 80, 1), NewMenu(std::move(items)));
  EXPECT_EQ(bar.Menu->Default, bar.Menu->Items.get());

  Bytes expected = ViewForm(MenuBarView());
  expected.u8(0xFF).str("~O~pen").u32(100).u8(0).u32(0x3D00).u32(7).str("F3");
  // The 13 zeros are Command (4), Disabled (1), KeyCode (4) and HelpCtx (4); a nameless item has
  // neither parameter nor submenu.
  expected.u8(0xFF).u8(0).fill(13);  // separator: no name, then zeros
  expected.u8(0xFF).str("~M~ore").u32(0).u8(0).u32(0).u32(9);
  expected.u8(0xFF).str("~A~bout").u32(45).u8(1).u32(0).u32(8).u8(0);  // disabled, empty param
  expected.u8(0);                                                       // end of the submenu
  // The 0 byte closed only the inner list, so the item after the submenu continues the bar's own
  // list.
  expected.u8(0xFF).str("E~x~it").u32(1000).u8(0).u32(0x2D00).u32(0).str("Alt-X");
  expected.u8(0);
  EXPECT_BYTES(expected.vec(), StoredForm(bar));
}

TEST_F(MenusTest, EmptyMenuIsOneZeroByte) {
  TMenuBar bar(TRect(5, 1, 80, 2), NewMenu(nullptr));
  Bytes expected = ViewForm({.ox = 5, .oy = 1, .grow = 0x04, .options = 0x0010, .events = 0x0311});
  EXPECT_BYTES(expected.u8(0).vec(), StoredForm(bar));
}

TEST_F(MenusTest, NamesAndParamsAreCutTo81Characters) {
  std::string name(100, 'n'), param(100, 'p');
  TMenuBar bar(TRect(0, 0, 0, 0), NewMenu(NewItem(name, param, 0, 1000, 0, nullptr)));
  Bytes expected;
  expected.u8(0xFF).str(name.substr(0, 81)).u32(1000).u8(0).u32(0).u32(0).str(param.substr(0, 81)).u8(0);
  EXPECT_BYTES(expected.vec(), AfterViewForm(bar));
}

TEST_F(MenusTest, ItemIsDisabledByThePlainRule) {
  struct Case {
    uint32_t command;
    bool disabled;
  } cases[] = {{45, true}, {4, true}, {3016, true}, {30, false}, {1000, false}, {3043, false}};
  for (const Case& c : cases) EXPECT_EQ(NewItem("x", "", 0, c.command, 0, nullptr)->Disabled, c.disabled) << c.command;
}

TEST_F(MenusTest, MenuBoxAndPopupStoreLikeTheBar) {
  auto menu = NewMenu(NewItem("~C~opy", "", 0, 300, 0, nullptr));
  // Box and popup borrow the same menu, which is declared first and so outlives both.
  TMenuBox box(TRect(2, 3, 30, 9), menu.get(), nullptr);
  TPopupMenu popup(TRect(2, 3, 30, 9), menu.get());
  EXPECT_EQ(box.TopMenuItem, menu->Items.get());
  Bytes expected = ViewForm({.ox = 2, .oy = 3, .state = 0x0009, .options = 0x0010, .events = 0x0311});
  // The last but one 0 is the empty parameter, the last one the end of the list.
  expected.u8(0xFF).str("~C~opy").u32(300).u8(0).u32(0).u32(0).u8(0).u8(0);
  EXPECT_BYTES(expected.vec(), StoredForm(box));
  EXPECT_BYTES(expected.vec(), StoredForm(popup));
}

TEST_F(MenusTest, StatusLineWithoutDefinitionsStoresCountZero) {
  TStatusLine line(TRect(0, 24, 80, 25), nullptr);
  // Unlike a menu bar, a status line keeps its size of 80 by 1.
  Bytes expected = ViewForm({.oy = 24, .sx = 80, .sy = 1, .grow = 0x0E, .options = 0x0010, .events = 0x0311});
  EXPECT_BYTES(expected.u16(0).vec(), StoredForm(line));
  EXPECT_EQ(line.Items, nullptr);
}

TEST_F(MenusTest, StatusLineStoresDefinitionsAndItemsInOrder) {
  auto defs = NewStatusDef(
      0, 10, NewStatusKey("~F1~ Help", 0x3B00, 20, NewStatusKey("", 0x4400, 21, nullptr)),
      NewStatusDef(11, 0xFFFF, nullptr, nullptr));
  TStatusItem* first = defs->Items.get();
  TStatusLine line(TRect(0, 0, 80, 1), std::move(defs));
  EXPECT_EQ(line.Items, first);  // help context 0 lies in the first range

  Bytes expected;
  // Both counts are 16 bits wide: 2 definitions, then the range 0 to 10 with 2 items. The second
  // item's empty text takes a single 0 byte.
  expected.u16(2).u32(0).u32(10).u16(2).str("~F1~ Help").u32(0x3B00).u32(20).u8(0).u32(0x4400).u32(21);
  expected.u32(11).u32(0xFFFF).u16(0);
  EXPECT_BYTES(expected.vec(), AfterViewForm(line));
}

TEST_F(MenusTest, StatusLineFindsTheDefinitionCoveringItsHelpContext) {
  // Help context 0 is outside 5 to 10, so the search must pass the first definition and settle on
  // 0 to 100.
  auto defs = NewStatusDef(5, 10, NewStatusKey("a", 0, 1, nullptr),
                           NewStatusDef(0, 100, NewStatusKey("b", 0, 2, nullptr), nullptr));
  TStatusItem* second = defs->Next->Items.get();
  TStatusLine line(TRect(0, 0, 80, 1), std::move(defs));
  EXPECT_EQ(line.Items, second);
}

}  // namespace
