#include "views/draw.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "views/controls.h"
#include "views/fm_controls.h"
#include "views/validators.h"
#include "views/glyphs.h"
#include "views/menu_view.h"
#include "views/menus.h"
#include "views/status_line.h"
#include "views/window.h"

namespace drawing {
namespace {

// A dialog 20 x 7 centred on the 80 x 23 desktop below the menu row: its
// top left corner is at column (80 - 20) / 2 = 30, row 1 + (23 - 7) / 2 = 9.
constexpr int kX = 30, kY = 9;

class DrawTest : public ::testing::Test {
 protected:
  std::vector<Drawing> DrawKey(std::shared_ptr<const TObject> object, int key = 3) {
    return DrawObject(*object, key, *decoder_, nullptr);
  }

  std::unique_ptr<GlyphDecoder> decoder_ = GlyphDecoder::Open(866);
};

std::u32string Row(const Screen& s, int x, int y, int n) {
  std::u32string out;
  for (int i = 0; i < n; ++i) out += s.At(x + i, y).glyph;
  return out;
}

TEST_F(DrawTest, DialogGoesWhereTheFileManagerPutsIt) {
  auto dialog = std::make_shared<TDialog>(TRect(0, 0, 20, 7), "Test");
  dialog->Options |= ofCenterX | ofCenterY;
  dialog->Insert(std::make_unique<TButton>(TRect(2, 4, 12, 6), "~O~K", 10, bfDefault));
  auto* boxes = dialog->Insert(std::make_unique<TCheckBoxes>(
      TRect(7, 2, 19, 4), NewSItem("~A~b", NewSItem("Cd", nullptr))));
  dialog->Insert(std::make_unique<TLabel>(TRect(1, 1, 6, 2), "~C~hoose", boxes));  // 6 columns in a room of 4
  auto* hidden = dialog->Insert(std::make_unique<TStaticText>(TRect(13, 5, 19, 6), "hidden"));
  hidden->SetState(sfVisible, false);
  boxes->Value = 2;
  dialog->SetCurrent(boxes, SelectMode::Normal);

  std::vector<Drawing> drawings = DrawKey(dialog);
  ASSERT_EQ(drawings.size(), 1u);
  const Drawing& d = drawings[0];
  const Screen& s = d.screen;
  EXPECT_EQ(d.title, "TDialog \"Test\"");
  EXPECT_EQ(d.current, "subview 3, TCheckBoxes");  // each new subview goes in front

  // The frame, the close icon and the title centred in the room between the icons.
  EXPECT_EQ(Row(s, kX, kY, 20), U"╔═[■]══ Test ══════╗");
  EXPECT_EQ(s.At(kX + 19, kY + 6).glyph, U'╝');
  EXPECT_EQ(s.At(kX, kY).area, Area::kFrame);
  // The shadow: two columns on the right from the second row, one row below from the third column.
  EXPECT_EQ(s.At(kX + 20, kY + 1).area, Area::kShadow);
  EXPECT_EQ(s.At(kX + 21, kY + 7).area, Area::kShadow);
  EXPECT_EQ(s.At(kX + 1, kY + 7).area, Area::kDesktop);
  EXPECT_EQ(s.At(kX + 20, kY).area, Area::kDesktop);
  EXPECT_EQ(s.At(0, 0).area, Area::kBlank);

  // The button: a face of 9 columns, the title centred on it, the shadow beside and below.
  const int bx = kX + 2, by = kY + 4;
  EXPECT_EQ(Row(s, bx, by, 10), U"   OK    ▄");
  EXPECT_EQ(Row(s, bx, by + 1, 10), U" ▀▀▀▀▀▀▀▀▀");
  EXPECT_TRUE(s.At(bx + 3, by).hotkey);
  EXPECT_FALSE(s.At(bx + 4, by).hotkey);
  EXPECT_TRUE(s.At(bx + 3, by).isDefault);
  EXPECT_FALSE(s.At(bx + 3, by).selected);

  // The current cluster: its current item is marked, the second box is checked.
  EXPECT_EQ(Row(s, kX + 7, kY + 2, 8), U"►[ ] Ab ");
  EXPECT_EQ(Row(s, kX + 7, kY + 3, 8), U" [X] Cd ");
  EXPECT_TRUE(s.At(kX + 12, kY + 2).selected);
  EXPECT_FALSE(s.At(kX + 12, kY + 3).selected);

  // The label names the current control, so it shows selected; its text is cut and outlined.
  EXPECT_EQ(Row(s, kX + 1, kY + 1, 5), U" Choo");
  EXPECT_TRUE(s.At(kX + 2, kY + 1).selected);
  ASSERT_EQ(s.overflows.size(), 1u);
  EXPECT_EQ(s.overflows[0].Text(), "subview 2, TLabel \"~C~hoose\": needs 6 columns, has 4");
  EXPECT_EQ(s.At(kX + 2, kY + 1).overflow, 0);
  EXPECT_EQ(s.At(kX + 7, kY + 2).overflow, -1);

  // The hidden text is not drawn.
  EXPECT_EQ(Row(s, kX + 13, kY + 5, 6), U"      ");
}

TEST_F(DrawTest, OverflowsSayWhichTextTheyAre) {
  // A title, a button's text and a cluster's item, each too long, inside a nested group.
  auto dialog = std::make_shared<TDialog>(TRect(0, 0, 14, 7), "A title too long");
  auto* group = dialog->Insert(std::make_unique<TGroup>(TRect(1, 1, 13, 6)));
  group->Insert(std::make_unique<TButton>(TRect(0, 0, 4, 2), "~Y~es", 12, 0));
  group->Insert(std::make_unique<TCheckBoxes>(TRect(0, 3, 10, 5), NewSItem("Ok", NewSItem("Too long", nullptr))));
  const std::vector<Drawing> drawings = DrawKey(dialog);
  const std::vector<Overflow>& o = drawings[0].screen.overflows;
  ASSERT_EQ(o.size(), 3u);
  EXPECT_EQ(o[0].part, Overflow::Part::kTitle);
  EXPECT_TRUE(o[0].path.empty());
  // Drawn from the back: the button (the group's second subview) before the cluster (its first).
  EXPECT_EQ(o[1].part, Overflow::Part::kView);
  EXPECT_EQ(o[1].path, (std::vector<int>{1, 2}));
  EXPECT_EQ(o[2].part, Overflow::Part::kItem);
  EXPECT_EQ(o[2].path, (std::vector<int>{1, 1}));
  EXPECT_EQ(o[2].item, 1);
  EXPECT_EQ(o[2].Text(), "subview 1.1, TCheckBoxes item 2 \"Too long\": needs 8 columns, has 5");
}

TEST_F(DrawTest, MenuBarGivesOnePictureAPathToEachSubmenu) {
  auto menu = NewMenu(NewSubMenu(
      "~F~ile", 0,
      NewMenu(NewItem("~O~pen", "F3", 0, 100, 0,
                      NewLine(NewSubMenu("~R~ecent", 0, NewMenu(NewItem("~A~", "", 0, 101, 0, nullptr)), nullptr)))),
      NewSubMenu("~E~dit", 0, NewMenu(NewItem("~C~ut", "", 0, 102, 0, nullptr)), nullptr)));
  auto bar = std::make_shared<TMenuBar>(TRect(0, 0, 80, 1), std::move(menu));
  std::vector<Drawing> d = DrawKey(bar, 41);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].title, "TMenuBar");
  EXPECT_EQ(d[2].title, "TMenuBar, submenu \"~F~ile\" > \"~R~ecent\"");
  EXPECT_EQ(d[3].part, 3);
  const Screen& s = d[2].screen;
  EXPECT_EQ(Row(s, 0, 0, 14), U"  File  Edit  ");
  EXPECT_TRUE(s.At(2, 0).selected);
  EXPECT_FALSE(s.At(8, 0).selected);
  // The box opens below its bar item, as wide as its widest item and 4 more for frame and spaces.
  const int w = 6 + 2 + 1 + 4;  // "Recent" and the ► of a submenu, two apart
  EXPECT_EQ(Row(s, 1, 1, w), U"┌───────────┐");
  EXPECT_EQ(Row(s, 1, 2, w), U"│ Open   F3 │");
  EXPECT_EQ(Row(s, 1, 3, w), U"├───────────┤");
  EXPECT_EQ(Row(s, 1, 4, w), U"│ Recent  ► │");
  EXPECT_TRUE(s.At(3, 4).selected);
  // The submenu opens beside its item, its first item on the item's row.
  EXPECT_EQ(Row(s, 1 + w, 3, 5), U"┌───┐");
  EXPECT_EQ(Row(s, 1 + w, 4, 5), U"│ A │");
}

TEST_F(DrawTest, StatusLineLeavesOutWhatDoesNotFit) {
  const std::string wide(70, 'x');
  // Stored at row 0, as the compiler stores it, or anywhere else: drawn on the bottom row.
  for (int row : {0, 5, 24}) {
    auto line = std::make_shared<TStatusLine>(
        TRect(0, row, 80, row + 1),
        NewStatusDef(0, 0xFFFF,
                     NewStatusKey("~F1~ Help", 0x3B00, 9,
                                  NewStatusKey("", 0x2D00, 1, NewStatusKey(wide.c_str(), 0, 2, nullptr))),
                     nullptr));
    std::vector<Drawing> d = DrawKey(line, 43);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].title, "TStatusLine, help contexts 0 to 65535");
    const Screen& s = d[0].screen;
    EXPECT_EQ(Row(s, 0, 24, 12), U" F1 Help    ") << row;
    EXPECT_EQ(s.At(0, 24).area, Area::kStatus) << row;
    EXPECT_EQ(s.At(79, 24).area, Area::kStatus) << row;
    EXPECT_EQ(s.At(0, 0).area, Area::kBlank) << row;
    for (int y = 1; y < 24; ++y) EXPECT_EQ(s.At(1, y).area, Area::kDesktop) << row << " " << y;
    EXPECT_TRUE(s.At(1, 24).hotkey);
    EXPECT_FALSE(s.At(3, 24).hotkey);
    ASSERT_EQ(s.overflows.size(), 1u);
    EXPECT_EQ(s.overflows[0].needed, 70);
    EXPECT_EQ(s.overflows[0].available, 80 - 9 - 2);
  }
}

TEST_F(DrawTest, WhatIsNoPictureGivesNone) {
  EXPECT_TRUE(DrawKey(std::make_shared<TFilterValidator>(CharSet{})).empty());
  EXPECT_TRUE(DrawKey(std::make_shared<TUpperTable>(TRect(0, 0, 10, 10))).empty());
}

}  // namespace
}  // namespace drawing
