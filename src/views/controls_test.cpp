/*
 * Checks the stored bytes of dialog controls and the fields that construction, linking and
 * SetState leave behind. The storage tests compare StoredForm with a Bytes value: ViewForm gives
 * the 34 bytes common to views, and the control's own fields follow. Where just those fields
 * matter, the first 34 bytes are skipped. Tests with a dialog or group also depend on subview
 * numbers, which follow from the order of the Insert calls.
 */
#include <gtest/gtest.h>

#include "views/button.h"
#include "views/cluster.h"
#include "views/history.h"
#include "views/input_line.h"
#include "views/list_viewer.h"
#include "views/scroll_bar.h"
#include "views/static_text.h"
#include "views/validators.h"
#include "support/view_test_support.h"
#include "views/window.h"

namespace {

using namespace views_testing;

using ControlsTest = RegisteredViewsTest;

/// A list of item texts in the order given.
std::unique_ptr<TSItem> Items(std::initializer_list<const char*> texts) {
  // NewSItem takes the rest of the list, so the chain is built from the last text back to the
  // first. With no texts the result is null.
  std::unique_ptr<TSItem> head;
  std::vector<const char*> v(texts);
  for (auto it = v.rbegin(); it != v.rend(); ++it) head = NewSItem(*it, std::move(head));
  return head;
}

// Appends what a stored scroll bar has after its view part: the five numbers in this order, then
// five bytes that are alike for the bars tested here.
Bytes& AppendScrollBarTail(Bytes& b, int32_t value, int32_t min, int32_t max, int32_t pg, int32_t ar) {
  return b.i32(value).i32(min).i32(max).i32(pg).i32(ar).raw("\x1E\x1F\xB1\xFE\xB2");
}

TEST_F(ControlsTest, InputLineWithoutTextOrValidator) {
  TInputLine line(TRect(3, 2, 30, 3), 0);
  Bytes expected = ViewForm({.ox = 3, .oy = 2, .sx = 27, .sy = 1, .state = 0x0003, .options = 0x1005});
  expected.i16(0).i16(0).i16(0).i16(0).i16(0).u8(0).u32(0);
  EXPECT_BYTES(expected.vec(), StoredForm(line));
}

// The lowest options bit makes the difference. A size of zero on either axis clears it, while (9,
// 3) to (5, 2) gives sizes of -4 and -1, which are not zero and so keep it.
TEST_F(ControlsTest, InputLineWithoutAreaIsNotSelectable) {
  struct Case {
    TRect bounds;
    uint16_t options;
  } cases[] = {
      {TRect(5, 2, 5, 3), 0x1004},
      {TRect(5, 2, 9, 2), 0x1004},
      {TRect(5, 2, 9, 3), 0x1005},
      {TRect(9, 3, 5, 2), 0x1005},  // reversed corners still have an area here
  };
  for (const Case& c : cases) EXPECT_EQ(TInputLine(c.bounds, 8).Options, c.options);
}

TEST_F(ControlsTest, InputLineStoresItsValidatorAfterTheText) {
  TInputLine line(TRect(2, 15, 18, 16), 3);
  line.Data = "12";
  line.SetValidator(std::make_unique<TFilterValidator>(CharSet{}));
  line.SetValidator(std::make_unique<TRangeValidator>(1, 254));  // replaces the first

  // The 32 bytes are a set with one bit per character, lowest bit first. Byte 5 covers characters
  // 40 to 47, so 0x08 is character 43, the plus sign; 0xFF and 0x03 in the next two bytes are 48
  // to 57, the digits.
  Bytes digits = Bytes().fill(5).u8(0x08).u8(0xFF).u8(0x03).fill(24);
  Bytes expected = ViewForm({.ox = 2, .oy = 15, .sx = 16, .sy = 1, .state = 0x0003, .options = 0x1005});
  expected.i16(3).i16(0).i16(0).i16(0).i16(0).str("12").u32(82).u16(0).raw(digits).i32(1).i32(254);
  EXPECT_BYTES(expected.vec(), StoredForm(line));

  // A negative minimum must also admit the minus sign, character 45. That is bit 5 of byte 5,
  // which turns 0x08 into 0x28.
  TRangeValidator signed_range(-5, 5);
  EXPECT_TRUE(signed_range.ValidChars.Contains('-'));
  EXPECT_BYTES(Bytes().u32(82).u16(0).fill(5).u8(0x28).u8(0xFF).u8(0x03).fill(24).i32(-5).i32(5).vec(),
               PutBytes(&signed_range));
}

// Selecting moves CurPos from 3 to 0 and SelEnd to the text's length; clearing sfActive drops the
// selection again. SelEnd is then set to 2 by hand so that a change caused by sfFocused would
// show.
TEST_F(ControlsTest, InputLineSelectsItsWholeTextWhenSelected) {
  TInputLine line(TRect(0, 0, 10, 1), 20);
  line.Data = "hello";
  line.CurPos = 3;
  line.SetState(sfSelected, true);
  EXPECT_EQ(line.CurPos, 0);
  EXPECT_EQ(line.SelEnd, 5);
  line.SetState(sfActive, false);  // while selected
  EXPECT_EQ(line.SelEnd, 0);
  line.SelEnd = 2;
  line.SetState(sfFocused, true);  // other flags leave the selection
  EXPECT_EQ(line.SelEnd, 2);
}

TEST_F(ControlsTest, ButtonStoresTitleCommandFlagsAndDefault) {
  TButton ok(TRect(2, 19, 13, 21), "O~K~", 10, bfDefault | bfBroadcast);
  Bytes expected = ViewForm({.ox = 2, .oy = 19, .sx = 11, .sy = 2, .options = 0x0035, .events = 0x0311});
  expected.str("O~K~").u16(10).u8(0x05).u8(1);
  EXPECT_BYTES(expected.vec(), StoredForm(ok));

  TButton untitled(TRect(0, 0, 4, 2), "", 11, bfLeftJust);
  std::vector<uint8_t> bytes = StoredForm(untitled);
  EXPECT_BYTES(Bytes().u8(0).u16(11).u8(0x02).u8(0).vec(), std::vector<uint8_t>(bytes.begin() + 34, bytes.end()));
}

// Bit 0x0100 of the state is the disabled flag. 4 and 45 are outside the initial command set; 122
// and 3016 would pass the set and the range rule, so it is the fixed list that disables them; 1000
// is above 255 and enabled.
TEST_F(ControlsTest, ButtonOfAnUnavailableCommandIsStoredDisabled) {
  struct Case {
    uint16_t command;
    uint16_t state;
  } cases[] = {{4, 0x0101}, {45, 0x0101}, {3016, 0x0101}, {122, 0x0101}, {10, 0x0001}, {30, 0x0001}, {1000, 0x0001}};
  for (const Case& c : cases) {
    TButton b(TRect(0, 0, 8, 2), "X", c.command, bfNormal);
    std::vector<uint8_t> bytes = StoredForm(b);
    EXPECT_EQ(bytes[28] | (bytes[29] << 8), c.state) << c.command;
  }
}

// The empty text in the middle is stored as a single 0 and keeps its place, so the items after it
// keep their numbers. The last zero byte is not a text: it closes the form even when the cluster
// has no items.
TEST_F(ControlsTest, ClusterKeepsItsTextsInTheOrderGiven) {
  TRadioButtons radio(TRect(3, 4, 20, 7), Items({"zeta", "", "alpha"}));
  Bytes expected = ViewForm({.ox = 3, .oy = 4, .sx = 17, .sy = 3, .cx = 2, .state = 0x0003, .options = 0x1035});
  expected.u32(0).i16(0).u32(0xFFFFFFFF).i32(3).i32(3).i32(0).str("zeta").u8(0).str("alpha").u8(0);
  EXPECT_BYTES(expected.vec(), StoredForm(radio));

  TCheckBoxes empty(TRect(0, 0, 10, 1), nullptr);
  std::vector<uint8_t> bytes = StoredForm(empty);
  EXPECT_BYTES(Bytes().u32(0).i16(0).u32(0xFFFFFFFF).i32(0).i32(0).i32(0).u8(0).vec(),
               std::vector<uint8_t>(bytes.begin() + 34, bytes.end()));
}

// Whatever clusters came and went before, a cluster holds exactly one slot
// per text, all of them its own.
TEST_F(ControlsTest, ClustersBuiltAfterOthersHoldTheirOwnSlots) {
  // Text i has i letters, so the slot at index i must hold i + 1 of them. A slot left over from
  // another cluster would show as a wrong count or length.
  auto texts = [](int n) {
    std::unique_ptr<TSItem> head;
    for (int i = n; i > 0; --i) head = NewSItem(ShortString(std::string(static_cast<size_t>(i), 'x')), std::move(head));
    return head;
  };
  auto keep = std::make_unique<TCheckBoxes>(TRect(0, 0, 9, 9), texts(6));
  for (int n : {5, 2, 0, 7, 1, 40, 3}) {
    SCOPED_TRACE(n);
    if (n == 0) keep.reset();  // two clusters gone at once
    auto a = std::make_unique<TRadioButtons>(TRect(0, 0, 9, 9), texts(n));
    TCheckBoxes b(TRect(0, 0, 9, 9), texts(n + 1));
    for (TCluster* c : {static_cast<TCluster*>(a.get()), static_cast<TCluster*>(&b)}) {
      int32_t count = c == a.get() ? n : n + 1;
      EXPECT_EQ(c->Strings.Count, count);
      EXPECT_EQ(c->Strings.Limit, count);
      ASSERT_EQ(c->Strings.Items.size(), static_cast<size_t>(count));
      for (int32_t i = 0; i < count; ++i) EXPECT_EQ(c->Strings.StrAt(i).size(), static_cast<size_t>(i + 1));
    }
  }
}

// The item texts share one block; strings put in later are the caller's
// heap copies. Freeing either kind goes the right way (the sanitizer build
// reports a wrong or a missing release).
TEST_F(ControlsTest, ClusterTextsLiveBesideStringsAddedLater) {
  // After the two AtFree calls just "three" is left, still in the shared block, and the inserts
  // put a heap string on either side of it. The cluster then has both kinds to release when it is
  // destroyed.
  TCheckBoxes boxes(TRect(0, 0, 10, 3), Items({"one", "", "three"}));
  EXPECT_EQ(boxes.Strings.At(1), nullptr);
  boxes.Strings.AtFree(0);
  boxes.Strings.AtFree(0);  // the empty text
  boxes.Strings.AtInsert(0, NewStr("zero"));
  boxes.Strings.AtInsert(boxes.Strings.Count, NewStr("four"));
  ASSERT_EQ(boxes.Strings.Count, 3);
  EXPECT_EQ(boxes.Strings.StrAt(0), ShortString("zero"));
  EXPECT_EQ(boxes.Strings.StrAt(1), ShortString("three"));
  EXPECT_EQ(boxes.Strings.StrAt(2), ShortString("four"));
  std::vector<uint8_t> bytes = StoredForm(boxes);
  Bytes tail = Bytes().u32(0).i16(0).u32(0xFFFFFFFF).i32(3).i32(3).i32(0);
  EXPECT_BYTES(tail.str("zero").str("three").str("four").u8(0).vec(),
               std::vector<uint8_t>(bytes.begin() + 34, bytes.end()));
}

TEST_F(ControlsTest, MultiStateCheckBoxesAddTheirStates) {
  TMultiStateCheckBoxes m(TRect(0, 0, 10, 2), Items({"a"}), 3, 0x0203, " x*");
  m.Value = 0x21;
  std::vector<uint8_t> bytes = StoredForm(m);
  EXPECT_BYTES(Bytes().u32(0x21).i16(0).u32(0xFFFFFFFF).i32(1).i32(1).i32(0).str("a").u8(0).u8(3).u16(0x0203)
                   .str(" x*").vec(),
               std::vector<uint8_t>(bytes.begin() + 34, bytes.end()));
  EXPECT_EQ(m.DataSize(), 4);
}

// A list box hides the scroll bar it links to and rewrites the bar's values.
TEST_F(ControlsTest, ListBoxWithItsScrollBarInADialog) {
  // Insert puts a view in front of those already there, so the order is list box, free bar, linked
  // bar, frame, counted from 1. The list box therefore stores 3 for its bar and 0 for the one it
  // lacks. Linking overwrites what SetParams set: ten rows in one column give a PgStep of 9 and an
  // ArStep of 1, with value and range back at 0.
  TDialog d(TRect(0, 0, 30, 14), "");
  TScrollBar* bar = d.Insert(std::make_unique<TScrollBar>(TRect(20, 2, 21, 12)));
  bar->SetParams(5, 2, 40, 1, 1);
  TScrollBar* free_bar = d.Insert(std::make_unique<TScrollBar>(TRect(25, 2, 26, 12)));
  TListBox* box = d.Insert(std::make_unique<TListBox>(TRect(2, 2, 20, 12), 1, bar));
  EXPECT_EQ(d.Current, box);
  EXPECT_EQ(bar->State, 0);
  EXPECT_EQ(free_bar->State, sfVisible);

  std::vector<uint8_t> bytes = StoredForm(d);
  Bytes subviews;
  subviews.i32(4);
  AppendView(subviews.u32(16), {.ox = 2, .oy = 2, .sx = 18, .sy = 10, .options = 0x0005, .events = 0x0311})
      .i32(0).i32(3).i32(1).i32(0).i32(0).i32(0).u32(0);
  AppendScrollBarTail(AppendView(subviews.u32(3), {.ox = 25, .oy = 2, .sx = 1, .sy = 10, .grow = 0x0D}), 0, 0,
                      0, 1, 1);
  AppendScrollBarTail(
      AppendView(subviews.u32(3), {.ox = 20, .oy = 2, .sx = 1, .sy = 10, .grow = 0x0D, .state = 0}), 0, 0, 0, 9,
      1);
  std::vector<uint8_t> list(bytes.begin() + 34, bytes.begin() + 34 + static_cast<long>(subviews.size()));
  EXPECT_BYTES(subviews.vec(), list);
  // Current index after the frame: the list box.
  size_t current = 34 + subviews.size() + 4 + 34;
  EXPECT_BYTES(Bytes().i32(1).vec(), std::vector<uint8_t>(bytes.begin() + current, bytes.begin() + current + 4));
}

// With one column PgStep is the height less one, 10 - 1 = 9, and ArStep is 1. With other column
// counts, zero and negative ones included, PgStep is height times columns and ArStep the height.
// 0x40000000 times 10 is 0x280000000, whose low 32 bits are INT32_MIN.
TEST_F(ControlsTest, ListViewerStepsFollowItsSizeAndColumns) {
  struct Case {
    int32_t columns;
    int32_t pg, ar;
  } cases[] = {
      {1, 9, 1},
      {3, 30, 10},
      {2, 20, 10},
      {0, 0, 10},
      {65537, 655370, 10},
      {-3, -30, 10},
      // 10 rows times these wrap past 32 bits.
      {0x40000000, INT32_MIN, 10},
      {INT32_MAX, -10, 10},
      {INT32_MIN, 0, 10},
  };
  for (const Case& c : cases) {
    TScrollBar bar(TRect(20, 2, 21, 12));
    TListBox box(TRect(2, 2, 20, 12), c.columns, &bar);
    EXPECT_EQ(bar.PgStep, c.pg) << c.columns;
    EXPECT_EQ(bar.ArStep, c.ar) << c.columns;
    EXPECT_EQ(bar.Max, 0);
    EXPECT_EQ(box.NumCols, c.columns);
  }
  TScrollBar h(TRect(0, 12, 18, 13));
  TListViewer viewer(TRect(0, 0, 18, 10), 4, &h, nullptr);
  EXPECT_EQ(h.PgStep, 4);  // width divided by columns
  EXPECT_EQ(h.ArStep, 1);
}

// A horizontal bar's PgStep is width divided by columns, cut towards zero: 18 / -4 gives -4.
// INT32_MIN / -1 must wrap to INT32_MIN. In the vertical bar, INT32_MIN less one wraps to
// INT32_MAX, and three times INT32_MIN wraps to INT32_MIN.
TEST_F(ControlsTest, ListViewerStepsWrapAt32Bits) {
  struct Case {
    int32_t width, height, columns;
    int32_t hPg, vPg, vAr;
  } cases[] = {
      {18, 10, -4, -4, -40, 10},
      {18, 10, INT32_MIN, 0, 0, 10},
      {INT32_MIN, 10, -1, INT32_MIN, -10, 10},  // the one quotient past 32 bits
      {INT32_MIN, INT32_MIN, 1, INT32_MIN, INT32_MAX, 1},
      {18, INT32_MIN, 3, 6, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    TScrollBar h(TRect(0, 12, 18, 13));
    TScrollBar v(TRect(20, 0, 21, 10));
    TListViewer viewer(TRect(0, 0, c.width, c.height), c.columns, &h, &v);
    EXPECT_EQ(viewer.NumCols, c.columns);
    EXPECT_EQ(h.PgStep, c.hPg);
    EXPECT_EQ(h.ArStep, 1);
    EXPECT_EQ(v.PgStep, c.vPg);
    EXPECT_EQ(v.ArStep, c.vAr);
  }
}

TEST_F(ControlsTest, ListBoxWithoutScrollBarStoresZeroIndexes) {
  TListBox box(TRect(0, 0, 10, 5), 1, nullptr);
  std::vector<uint8_t> bytes = StoredForm(box);
  EXPECT_BYTES(Bytes().i32(0).i32(0).i32(1).i32(0).i32(0).i32(0).u32(0).vec(),
               std::vector<uint8_t>(bytes.begin() + 34, bytes.end()));
  EXPECT_EQ(box.DataSize(), 8);
}

// Activation reaches the list box through the dialog, and the list box shows the bar that linking
// had hidden. Hiding the list box takes the bar with it, although the bar is a subview of the
// dialog.
TEST_F(ControlsTest, ActiveListViewerShowsItsScrollBars) {
  TDialog d(TRect(0, 0, 30, 14), "");
  TScrollBar* bar = d.Insert(std::make_unique<TScrollBar>(TRect(20, 2, 21, 12)));
  TListBox* box = d.Insert(std::make_unique<TListBox>(TRect(2, 2, 20, 12), 1, bar));
  d.SetState(sfActive, true);
  EXPECT_TRUE(box->State & sfActive);
  EXPECT_EQ(bar->State & sfVisible, sfVisible);
  box->Hide();
  EXPECT_EQ(bar->State & sfVisible, 0);
}

// Subviews count from the last inserted, so target, inserted first, is number 5. The linked hex
// line stores that number, and a null link is stored as 0.
TEST_F(ControlsTest, TextsAndLinkedControls) {
  TGroup g(TRect(0, 0, 40, 10));
  TView* target = g.Insert(std::make_unique<TView>(TRect(0, 0, 1, 1)));
  TStaticText* text = g.Insert(std::make_unique<TStaticText>(TRect(1, 1, 9, 2), "Static"));
  TParamText* param = g.Insert(std::make_unique<TParamText>(TRect(1, 2, 9, 3), "%d of %d", 2));
  THexLine* hex = g.Insert(std::make_unique<THexLine>(TRect(1, 3, 9, 4), target));
  THexLine* unlinked = g.Insert(std::make_unique<THexLine>(TRect(1, 4, 9, 5), nullptr));
  EXPECT_EQ(param->DataSize(), 8);

  std::vector<uint8_t> bytes = StoredForm(g);
  auto form = [&bytes](size_t at, size_t n) { return std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + n); };
  // Subviews first to last: unlinked, hex, param, text, target.
  size_t at = 34 + 4;
  Bytes unlinkedForm = ViewForm({.ox = 1, .oy = 4, .sx = 8, .sy = 1, .options = 0x0021, .events = 0xFFFF});
  EXPECT_BYTES(Bytes().u32(29).raw(unlinkedForm).i32(0).vec(), form(at, 42));
  at += 42;
  Bytes hexForm = ViewForm({.ox = 1, .oy = 3, .sx = 8, .sy = 1, .options = 0x0021, .events = 0xFFFF});
  EXPECT_BYTES(Bytes().u32(29).raw(hexForm).i32(5).vec(), form(at, 42));
  at += 42;
  Bytes paramForm = ViewForm({.ox = 1, .oy = 2, .sx = 8, .sy = 1});
  EXPECT_BYTES(Bytes().u32(20).raw(paramForm).str("%d of %d").i16(2).vec(), form(at, 4 + 34 + 9 + 2));
  at += 4 + 34 + 9 + 2;
  EXPECT_BYTES(Bytes().u32(17).raw(ViewForm({.ox = 1, .oy = 1, .sx = 8, .sy = 1})).str("Static").vec(),
               form(at, 4 + 34 + 7));
  // The first hex line is current: selectable and inserted last.
  EXPECT_EQ(g.Current, unlinked);
  EXPECT_EQ(hex->Link, target);
  EXPECT_EQ(text->Text, "Static");
}

}  // namespace
