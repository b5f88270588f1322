/*
 * Compares the bytes a control stores with bytes put together field by field, so a change in a
 * field's order, width or default shows as a mismatch. The dialog test instead follows Current
 * while views are inserted, and the table test also reads the entries, which never reach the
 * stream.
 */
#include "views/fm_controls.h"

#include <gtest/gtest.h>

#include "support/fm_test_support.h"
#include "views/list_viewer.h"
#include "views/static_text.h"
#include "views/window.h"

namespace {

using namespace views_testing;

using FmControlsTest = RegisteredViewsTest;

TEST_F(FmControlsTest, ColorPointIsOneCellWhateverTheSecondCorner) {
  // The second corner lies beyond, on and before the first; the stored size stays 1 x 1 each time.
  for (TRect bounds : {TRect(5, 5, 20, 9), TRect(5, 5, 5, 5), TRect(5, 5, 0, 0)}) {
    TColorPoint point(bounds, 0x1E);
    EXPECT_BYTES(ViewForm({.ox = 5, .oy = 5, .sx = 1, .sy = 1}).u8(0x1E).vec(), StoredForm(point));
  }
}

TEST_F(FmControlsTest, MouseScrollBarRangeFollowsItsWidth) {
  TMouseScrollBar wide(TRect(2, 10, 22, 11));
  Bytes expected = ViewForm({.ox = 2, .oy = 10, .sx = 20, .sy = 1, .grow = 0x0E, .options = 0x0001});
  // Value 0, minimum 0, maximum 19 (20 columns less one), page step 3, arrow step 1.
  expected.i32(0).i32(0).i32(19).i32(3).i32(1).raw("\x11\x10\xB1\xFE\xB2");
  EXPECT_BYTES(expected.vec(), StoredForm(wide));

  // One column wide: vertical, and the range still comes from the width.
  TMouseScrollBar narrow(TRect(30, 2, 31, 12));
  expected = ViewForm({.ox = 30, .oy = 2, .sx = 1, .sy = 10, .grow = 0x0D, .options = 0x0001});
  // The maximum is 1 - 1 = 0, although the bar is 10 rows high.
  AppendVBarTail(expected, 0, 3, 1);
  EXPECT_BYTES(expected.vec(), StoredForm(narrow));
}

TEST_F(FmControlsTest, MouseScrollBarIsCurrentUntilAListBoxTakesIt) {
  TDialog d(TRect(0, 0, 40, 14), "");
  TMouseScrollBar* bar = d.Insert(std::make_unique<TMouseScrollBar>(TRect(20, 2, 21, 12)));
  EXPECT_EQ(d.Current, bar);
  d.Insert(std::make_unique<TStaticText>(TRect(1, 1, 9, 2), "Text"));
  EXPECT_EQ(d.Current, bar);

  TListBox* box = d.Insert(std::make_unique<TListBox>(TRect(2, 2, 20, 12), 1, bar));
  EXPECT_EQ(d.Current, box);
  // No state bit is left, sfVisible included: taking the bar over has hidden it.
  EXPECT_EQ(bar->State, 0);
  EXPECT_EQ(bar->Max, 0);
  // The box is 10 rows high, and a page is one row less; this replaces the 3 set by the bar's
  // constructor.
  EXPECT_EQ(bar->PgStep, 9);
  EXPECT_EQ(bar->ArStep, 1);
  // Hidden, it is passed over when the selection moves.
  d.SelectNext(false);
  EXPECT_EQ(d.Current, box);
}

TEST_F(FmControlsTest, UpperTableStoresOnlyTheViewForm) {
  TUpperTable table(TRect(1, 2, 33, 10));
  EXPECT_BYTES(ViewForm({.ox = 1, .oy = 2, .sx = 32, .sy = 8, .options = 0x0001, .events = 0x021F}).vec(),
               StoredForm(table));
  for (size_t i = 0; i < table.Table.size(); ++i) ASSERT_EQ(table.Table[i], 128 + i) << i;
}

TEST_F(FmControlsTest, DriveCheckBoxesAreStoredAsCheckBoxesUnderTheirOwnId) {
  // The empty middle item must keep its place in the stored list.
  TDriveCheckBoxes drives(TRect(3, 4, 30, 6), NewSItem("~A~:", NewSItem("", NewSItem("~C~:", nullptr))));
  // PutBytes puts the type id before the object, which StoredForm leaves out.
  Bytes expected = Bytes().u32(15002);
  AppendClusterTail(AppendView(expected, ClusterView(3, 4, 27, 2)), {"~A~:", "", "~C~:"});
  EXPECT_BYTES(expected.vec(), PutBytes(&drives));
}

TEST_F(FmControlsTest, ScrollingViewStoresItsBarsAsPeersAndItsScrollState) {
  TGroup g(TRect(0, 0, 40, 20));
  TScrollBar* h = g.Insert(std::make_unique<TScrollBar>(TRect(0, 19, 39, 20)));
  TScrollBar* v = g.Insert(std::make_unique<TScrollBar>(TRect(39, 0, 40, 19)));
  TScrollingView* view = g.Insert(std::make_unique<TScrollingView>(TRect(0, 0, 39, 19), h, v));
  // Four different values, so that swapped fields would show in the bytes.
  view->ScrollPos = {3, -4};
  view->ScrollLimit = {50, 60};

  std::vector<uint8_t> bytes = StoredForm(g);
  // First to last: the view (1), the vertical bar (2), the horizontal bar (3).
  Bytes expected = ViewForm({.sx = 39, .sy = 19}).i32(3).i32(2).i32(3).i32(-4).i32(50).i32(60);
  // Skips what the group writes ahead of the first subview's own form.
  size_t at = 34 + 4 + 4;
  // Must hold before the copy below, whose iterators would otherwise run past the end of the
  // bytes.
  ASSERT_GE(bytes.size(), at + expected.size());
  EXPECT_BYTES(expected.vec(), std::vector<uint8_t>(bytes.begin() + static_cast<long>(at),
                                                    bytes.begin() + static_cast<long>(at + expected.size())));
  // Outside a group store the peers are lost.
  EXPECT_BYTES(ViewForm({.sx = 39, .sy = 19}).i32(0).i32(0).i32(3).i32(-4).i32(50).i32(60).vec(),
               StoredForm(*view));
}

}  // namespace
