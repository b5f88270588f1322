/*
 * Pins down the exact bytes the file manager's dialogs store, and what the saver dialog holds when
 * its texts are missing. The expected streams are put together by hand and compared with what
 * PutBytes writes, which starts with the type's id; StoredForm gives the body without that id. The
 * saver tests take their texts from the strings the fixture loads, and one of them replaces these
 * with an empty set.
 */
#include "views/fm_dialogs.h"

#include <gtest/gtest.h>

#include "views/cluster.h"
#include "support/fm_test_support.h"

namespace {

using namespace views_testing;

class SaverDialogTest : public LoadedStringsTest {
 protected:
  void SetUp() override {
    LoadedStringsTest::SetUp();
    LoadStrings({{75, "O~K~"}, {81, "Cancel"}, {82, "~T~est"}, {388, "Savers"}, {389, "~A~vailable"},
                 {390, "~A~dd"}, {391, "~R~emove"}, {392, "~S~elected"}, {398, "~T~ime"}, {399, "~M~ouse"},
                 {982, "~H~elp"}});
  }
};

// Subview k (in the order inserted) sits at index 16 - k: each insertion goes
// in front, and the frame stays last.
TEST_F(SaverDialogTest, StoresItsFixedComposition) {
  TSaverDialog d(strings_);
  Bytes e = ViewForm({.sx = 57, .sy = 20, .help = 48039, .state = 0x0009, .options = 0x1743, .events = 0xFFFF});
  // Fifteen Insert calls in the constructor, and the frame.
  e.i32(16);
  // Subviews are written front to back, so the button inserted last comes first. Its width is 50 -
  // 40 = 10.
  AppendButton(e, 40, 17, 10, "~H~elp", 16, 0x00);
  AppendButton(e, 28, 17, 12, "~T~est", 9, 0x00);
  AppendButton(e, 17, 17, 11, "Cancel", 11, 0x00);
  AppendButton(e, 7, 17, 10, "O~K~", 10, 0x01);
  AppendClusterTail(AppendView(e.u32(15), ClusterView(20, 15, 35, 1)), {"~M~ouse"});
  // The last number is the index of the linked view: the input line is the ninth insertion, so 16
  // - 9 = 7.
  AppendLabel(e, {.ox = 2, .oy = 14, .sx = 16, .sy = 1, .options = 0x0030, .events = 0x0311}, "~T~ime", 7);
  AppendView(e.u32(11), {.ox = 2, .oy = 15, .sx = 16, .sy = 1, .state = 0x0003, .options = 0x1405});
  e.i16(3).i16(0).i16(0).i16(0).i16(0).u8(0);
  e.u32(82).u16(0).fill(5).u8(0x08).u8(0xFF).u8(0x03).fill(24).i32(1).i32(254);
  AppendLabel(e, {.ox = 37, .oy = 2, .sx = 17, .sy = 1, .options = 0x0030, .events = 0x0311}, "~S~elected", 9);
  AppendView(e.u32(16), {.ox = 37, .oy = 3, .sx = 17, .sy = 10, .options = 0x0005, .events = 0x0311});
  // The 10 is the index of this list's scroll bar, the sixth insertion: 16 - 6.
  e.i32(0).i32(10).i32(1).i32(0).i32(0).i32(0).u32(0);
  AppendVBarTail(AppendView(e.u32(3), {.ox = 54, .oy = 3, .sx = 1, .sy = 10, .grow = 0x0D, .state = 0}), 0, 9, 1);
  AppendButton(e, 20, 8, 16, "~R~emove", 13, 0x04);
  AppendButton(e, 20, 6, 16, "~A~dd", 12, 0x04);
  AppendLabel(e, {.ox = 2, .oy = 2, .sx = 16, .sy = 1, .options = 0x0030, .events = 0x0311}, "~A~vailable", 14);
  // This list has an id of its own, 15006, while the list of selected savers above is stored as a
  // plain list box, 16.
  AppendView(e.u32(15006), {.ox = 2, .oy = 3, .sx = 17, .sy = 10, .options = 0x0005, .events = 0x0311});
  e.i32(0).i32(15).i32(1).i32(0).i32(0).i32(0).u32(0);
  AppendVBarTail(AppendView(e.u32(3), {.ox = 19, .oy = 3, .sx = 1, .sy = 10, .grow = 0x0D, .state = 0}), 0, 9, 1);
  AppendFrame(e, 57, 20);
  e.i32(14);  // the list of available savers
  AppendDialogTail(e, 57, 20, 16, "Savers");
  EXPECT_BYTES(Bytes().u32(15005).raw(e).vec(), PutBytes(&d));
}

TEST_F(SaverDialogTest, MissingTextsGiveNullTitles) {
  LoadStrings({});
  TSaverDialog d(strings_);
  EXPECT_TRUE(d.Title.empty());
  std::vector<uint8_t> bytes = StoredForm(d);
  // The title is stored last, so an empty one leaves its zero length byte at the end.
  EXPECT_EQ(bytes.back(), 0);
  d.ForEach([](TView& v) {
    if (auto* boxes = dynamic_cast<TCheckBoxes*>(&v)) {
      EXPECT_EQ(boxes->Strings.Count, 1);  // the item stays, without a text
    }
  });
}

TEST_F(SaverDialogTest, DriveDialogIsStoredAsAPlainDialogAndAwakensToItsDrives) {
  TDriveDialog drive(TRect(0, 0, 40, 12), "Drives");
  TDialog plain(TRect(0, 0, 40, 12), "Drives");
  // Fills the run-time fields before storing, so the comparison below fails if they get into the
  // bytes.
  drive.Awaken();
  ASSERT_EQ(drive.Drives.size(), 26u);
  EXPECT_EQ(drive.Drives.front(), "A:");
  EXPECT_EQ(drive.Drives.back(), "Z:");
  Bytes expected = Bytes().u32(15001);
  for (uint8_t byte : StoredForm(plain)) expected.u8(byte);
  EXPECT_BYTES(expected.vec(), PutBytes(&drive));
}

}  // namespace
