/*
 * Checks the dialog's layout and stored form byte by byte, then its behaviour with missing groups,
 * unusual label texts and damaged streams. Each test builds a dialog from the strings loaded by
 * the fixture, or reads a list from hand-made bytes. The helpers hold the view fields that several
 * parts have in common, so the expected bytes show what differs. Texts must be loaded before a
 * dialog is built, since its constructor reads them.
 */
#include "views/color_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "views/button.h"
#include "support/fm_test_support.h"

namespace {

using namespace views_testing;

const std::map<uint16_t, std::string> kTexts = {
    {75, "O~K~"},         {81, "Cancel"},         {100, "Text Text"},     {103, "~N~ormal"},
    {104, "~H~ighlight"}, {105, "~U~nderline"},   {106, "~I~nverse"},     {404, "Colors"},
    {405, "~T~ry"},       {406, "~B~ackground"},  {407, "~F~oreground"},  {408, "~I~tem"},
    {409, "~G~roup"},     {847, "Normal"},        {848, "Highlight"},     {849, "Underline"},
    {850, "Inverse"},     {851, "Attribute"},     {852, "~B~link"},       {853, "Cursor"},
    {854, "~D~efault"},   {855, "~S~ave"},        {856, "~P~alette"},
};

class ColorDialogTest : public LoadedStringsTest {
 protected:
  void SetUp() override {
    LoadedStringsTest::SetUp();
    LoadStrings(kTexts);
  }
  void LoadWith(uint16_t key, const std::string& text) {
    // Works on a copy, so each call starts from kTexts and replaces one text; an earlier change
    // does not carry over.
    std::map<uint16_t, std::string> texts = kTexts;
    texts[key] = text;
    LoadStrings(texts);
  }
};

/// Longest group name 10, longest item name 20; the second group has no
/// items and no name.
std::unique_ptr<TColorGroup> SampleGroups() {
  auto items = NewColorItem("ItemNameIsTwentyChar", 1, NewColorItem("B", 2, NewColorItem("C", 3, nullptr)));
  return NewColorGroup("Group12345", std::move(items),
                       NewColorGroup("", nullptr, NewColorGroup("Short", NewColorItem("x", 200, nullptr), nullptr)));
}

ViewFields Selector(int32_t x, int32_t y) {
  return {.ox = x, .oy = y, .sx = 12, .sy = 4, .options = 0x000D, .events = 0x0311};
}

// State 0x0002 lacks bit 0x0001, which OneLine's default for a visible label carries. Options
// differ by caller: 0x103D for the attribute selectors has bit 0x0008 on top of the 0x1035 of
// TColorMonoSelector.
ViewFields HiddenCluster(int32_t x, int32_t y, int32_t w, uint16_t options) {
  return {.ox = x, .oy = y, .sx = w, .sy = 4, .cx = 2, .state = 0x0002, .options = options, .events = 0x0311};
}

ViewFields OneLine(int32_t x, int32_t y, int32_t w, uint16_t state = 0x0001) {
  return {.ox = x, .oy = y, .sx = w, .sy = 1, .state = state, .options = 0x0030, .events = 0x0311};
}

// With W1 = 10 and W2 = 20: P = 44, Z = -9. Part k (in the order inserted)
// sits at index 23 - k, the frame at 23.
TEST_F(ColorDialogTest, StoresItsCompositionSizedToTheNames) {
  TColorDialog d(SampleGroups(), strings_);
  d.HelpCtx = 48045;
  Bytes e = ViewForm({.sx = 60, .sy = 22, .help = 48045, .state = 0x0009, .options = 0x1343, .events = 0xFFFF});
  // The 22 inserted parts and the frame. They are stored from the last inserted to the first, so
  // the buttons come before the lists.
  e.i32(23);
  AppendButton(e, 48, 19, 10, "Cancel", 11, 0x00);
  AppendButton(e, 38, 19, 10, "O~K~", 10, 0x01);
  AppendButton(e, 28, 19, 15, "~P~alette", 229, 0x04);
  AppendButton(e, 22, 19, 10, "~S~ave", 11300, 0x04);
  AppendButton(e, 13, 19, 9, "~D~efault", 11303, 0x04);
  AppendButton(e, 2, 19, 11, "~T~ry", 11301, 0x04);
  // "~B~link" has a shortcut: 7 + 12 + 6 columns.
  AppendClusterTail(AppendView(e.u32(15), ClusterView(4, 17, 21, 1)), {"~B~link", "Cursor"});
  AppendView(e.u32(23), {.ox = 42, .oy = 15, .sx = 16, .sy = 3, .events = 0x0311}).str(" Text Text");
  AppendLabel(e, OneLine(44, 8, 12), "~B~ackground", 11);
  AppendClusterTail(AppendView(e.u32(28), HiddenCluster(43, 9, 14, 0x103D)),
                    {"Normal", "Highlight", "Underline", "Inverse"});
  AppendView(e.u32(21), Selector(44, 9)).u8(0).u8(0);
  AppendLabel(e, OneLine(44, 2, 12, 0), "Attribute", 14);
  AppendLabel(e, OneLine(44, 2, 12), "~F~oreground", 16);
  AppendClusterTail(AppendView(e.u32(22), HiddenCluster(42, 3, 16, 0x1035)),
                    {"~N~ormal", "~H~ighlight", "~U~nderline", "~I~nverse"});
  AppendClusterTail(AppendView(e.u32(28), HiddenCluster(43, 3, 14, 0x103D)),
                    {"Normal", "Highlight", "Underline", "Inverse"});
  // Color starts at 0; the second byte is the selector type, 1 for foreground against 0 in the
  // background selector above.
  AppendView(e.u32(21), Selector(44, 3)).u8(0).u8(1);
  AppendLabel(e, OneLine(17, 2, 7), "~I~tem", 18);
  AppendView(e.u32(25), {.ox = 18, .oy = 3, .sx = 22, .sy = 13, .options = 0x0005, .events = 0x0311});
  // No horizontal bar, the vertical bar at index 19, one column, and at the end a range of 3 for
  // the first group's three items.
  e.i32(0).i32(19).i32(1).i32(0).i32(0).i32(3);
  AppendVBarTail(AppendView(e.u32(3), {.ox = 40, .oy = 3, .sx = 1, .sy = 13, .grow = 0x0D, .state = 0}), 2, 12, 1);
  AppendLabel(e, OneLine(2, 2, 9), "~G~roup", 21);
  AppendView(e.u32(24), {.ox = 3, .oy = 3, .sx = 12, .sy = 13, .options = 0x0005, .events = 0x0311});
  e.i32(0).i32(22).i32(1).i32(0).i32(0).i32(3);
  e.i32(3).str("Group12345").i32(3).str("ItemNameIsTwentyChar").u8(1).str("B").u8(2).str("C").u8(3);
  // The nameless, empty group still takes five bytes, a zero length and a zero count, which is the
  // least a group can take.
  e.str("").i32(0);
  e.str("Short").i32(1).str("x").u8(200);
  AppendVBarTail(AppendView(e.u32(3), {.ox = 15, .oy = 3, .sx = 1, .sy = 13, .grow = 0x0D, .state = 0}), 2, 12, 1);
  AppendFrame(e, 60, 22);
  e.i32(21);  // the group list
  AppendDialogTail(e, 60, 22, 23, "Colors");
  // In the order Store writes them: Display was inserted 15th, so 23 - 15 = 8 comes first, and
  // Switches, the 16th, gives the closing 7.
  for (int32_t index : {8, 21, 13, 16, 9, 11, 14, 12, 15, 10, 7}) e.i32(index);
  e.u8(0);  // empty palette
  EXPECT_BYTES(Bytes().u32(26).raw(e).vec(), PutBytes(&d));

  EXPECT_EQ(d.Current, d.GroupList);
  EXPECT_EQ(d.Display->ColorRef, &d.PaletteText[1]);  // index of the first group's first item
}

TEST_F(ColorDialogTest, WithoutGroupsTheListsAreEmptyAndTheDialogIs30Wide) {
  TColorDialog d(nullptr, strings_);
  EXPECT_EQ(d.Size.X, 30);
  EXPECT_EQ(d.GroupList->Groups, nullptr);
  EXPECT_EQ(d.GroupList->Range, 0);
  EXPECT_EQ(d.GroupList->VScrollBar->Max, 0);
  EXPECT_EQ(d.Display->ColorRef, nullptr);
  EXPECT_EQ(d.ForeSel->Origin.X, 14);
  EXPECT_EQ(d.Current, d.GroupList);
  std::vector<uint8_t> list = StoredForm(*d.GroupList);
  // A null tree still writes its group count, so the stored list ends in four zero bytes.
  EXPECT_BYTES(Bytes().i32(0).vec(), std::vector<uint8_t>(list.end() - 4, list.end()));
  // Z = -39: the buttons on the right move left, Z div 2 rounding toward zero.
  std::vector<TRect> buttons;
  d.ForEach([&](TView& v) {
    // ForEach visits the last inserted view first; putting each button at the front restores
    // insertion order, so index 3 is the fourth button built.
    if (dynamic_cast<TButton*>(&v)) buttons.insert(buttons.begin(), v.GetBounds());
  });
  ASSERT_EQ(buttons.size(), 6u);
  EXPECT_EQ(buttons[3], TRect(13, 19, 28, 21));
  EXPECT_EQ(buttons[4], TRect(8, 19, 18, 21));
  EXPECT_EQ(buttons[5], TRect(18, 19, 28, 21));
}

TEST_F(ColorDialogTest, EmptyFirstGroupLeavesTheItemListEmpty) {
  // The item list starts with the first group's items, so the item in "Full" gives no entry,
  // though its one-character name still counts in the width.
  TColorDialog d(NewColorGroup("Empty", nullptr, NewColorGroup("Full", NewColorItem("i", 9, nullptr), nullptr)), strings_);
  auto* items = dynamic_cast<TColorItemList*>(d.At(18));
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->GroupItems, nullptr);
  EXPECT_EQ(items->Range, 0);
  EXPECT_EQ(d.Display->ColorRef, nullptr);
  EXPECT_EQ(d.GroupList->Range, 2);
  EXPECT_EQ(d.GroupList->VScrollBar->Max, 1);
  EXPECT_EQ(d.Size.X, 5 + 1 + 30);
}

// The selector labels are centred over ten columns; a "~" pair takes no room.
TEST_F(ColorDialogTest, SelectorLabelsAreCentredOverTheirSelectors) {
  struct Case {
    const char* text;
    int32_t left, right;  // relative to P
  } cases[] = {
      {"Something", 0, 11},       // L = 9: d = 0, o = 1
      {"~F~ore", 3, 9},           // L = 4: d = 3, o = 0
      {"~F~oreground", 0, 12},    // L = 10
      {"Foreground ++", -1, 12},  // L = 13: d = -3 div 2 = -1, o = 1
      {"", 5, 7},                 // L = 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LoadWith(407, c.text);
    TColorDialog d(SampleGroups(), strings_);
    const int32_t p = 44;
    EXPECT_EQ(d.ForeLabel->GetBounds(), TRect(p + c.left, 2, p + c.right, 3));
    // Loading again puts 407 back to its usual text, so this dialog tests the background label
    // alone.
    LoadWith(406, c.text);
    TColorDialog back(SampleGroups(), strings_);
    EXPECT_EQ(back.BackLabel->GetBounds(), TRect(p + c.left, 8, p + c.right, 9));
  }
}

TEST_F(ColorDialogTest, SwitchesWidthDependsOnAShortcutInTheFirstText) {
  LoadWith(852, "Blink");
  TColorDialog d(nullptr, strings_);
  // With no tilde the right edge is at column 25, the same as "~B~link" gives with 7 + 12 + 6.
  EXPECT_EQ(d.Switches->GetBounds(), TRect(4, 17, 5 + 14 + 6, 18));
  EXPECT_EQ(d.Switches->Value, 0u);
}

// A damaged count must neither allocate for it nor read past the stream.
TEST_F(ColorDialogTest, GroupListRefusesCountsTheStreamCannotHold) {
  // A view and the six list viewer numbers, with no scroll bars; the group count of each case
  // follows directly.
  auto listPart = [] {
    return ViewForm({.options = 0x0005, .events = 0x0311}).i32(0).i32(0).i32(1).i32(0).i32(0).i32(0);
  };
  struct Case {
    const char* name;
    Bytes tree;
    int groupsKept;
  } cases[] = {
      {"huge group count", Bytes().i32(0x7FFFFFFF).str("g").i32(0), 0},
      {"negative group count", Bytes().i32(-1), 0},
      {"huge item count", Bytes().i32(2).str("a").i32(0).str("b").i32(0x40000000).str("i").u8(1), 2},
      {"cut inside the items", Bytes().i32(1).str("a").i32(3).str("i").u8(1).str("j"), 1},
  };
  // In the third case group b is linked before its item count is refused, so two groups stay. In
  // the last, three items need at least six bytes and five are left, so the count itself is
  // refused and group a stays without items.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = StreamOf(Bytes().u32(24).raw(listPart()).raw(c.tree).vec());
    std::unique_ptr<TObject> object = m->Get();
    auto* list = dynamic_cast<TColorGroupList*>(object.get());
    ASSERT_NE(list, nullptr);
    // The object is still delivered after the error; the stream's status tells that the read
    // failed.
    EXPECT_NE(m->Status, stOk);
    int groups = 0;
    for (const TColorGroup* g = list->Groups.get(); g; g = g->Next.get()) ++groups;
    EXPECT_EQ(groups, c.groupsKept);
  }
}

}  // namespace
