/*
 * Checks how groups, dialogs and windows order, select, store and load their subviews. The storing
 * tests build a small tree, spell out the expected bytes field by field and compare them with the
 * stored form, so a changed width, default or order of fields fails them. The ordering and
 * selection tests call the list methods directly and look at positions and Current. Insertion
 * order matters throughout: a plain Insert goes in front, so the frame a dialog starts with ends
 * up last.
 */
#include "views/group.h"

#include <gtest/gtest.h>

#include <limits>

#include "views/button.h"
#include "views/history.h"
#include "views/input_line.h"
#include "views/static_text.h"
#include "support/view_test_support.h"
#include "views/window.h"

namespace {

using namespace views_testing;

// Goes into the first of the four 32-bit values after the window's bounds; the other three are
// written as zero.
constexpr int32_t kEmptyRect = std::numeric_limits<int32_t>::max();

/// The window part of a dialog with bounds (0, 0, w, h) and no number.
Bytes& AppendDialogTail(Bytes& b, int32_t w, int32_t h, int32_t frameIndex, std::string_view title) {
  // The first 16-bit value is the window number, here 0; the window test further down has 1 in
  // that place. The frame index counts from the front, so it grows with each control inserted
  // before the frame.
  return b.u8(0x05).i32(0).i32(0).i32(w).i32(h).i32(kEmptyRect).i32(0).i32(0).i32(0).i16(0).i16(3)
      .i32(frameIndex).str(title);
}

// The 2 is the type id written ahead of the subview. The group's current index follows the last
// subview, so callers append it after this.
Bytes& AppendFrame(Bytes& b, int32_t w, int32_t h) {
  return AppendView(b.u32(2), {.sx = w, .sy = h, .grow = 0x0C, .events = 0x0311});
}

ViewFields DialogView(int32_t w, int32_t h) {
  return {.sx = w, .sy = h, .state = 0x0009, .options = 0x1043, .events = 0xFFFF};
}

using GroupTest = RegisteredViewsTest;

TEST_F(GroupTest, FreshDialogHoldsOnlyItsFrame) {
  TDialog d(TRect(0, 0, 40, 12), "Find");
  EXPECT_EQ(d.DragMode, 0x20);
  ASSERT_EQ(d.Count(), 1);
  EXPECT_EQ(d.Frame, d.First());
  EXPECT_EQ(d.Frame->Owner, &d);

  // The count is 1 for the frame, yet the current index is 0: the frame cannot be selected, so a
  // dialog without controls has no current subview.
  Bytes expected = ViewForm(DialogView(40, 12));
  expected.i32(1);
  AppendFrame(expected, 40, 12).i32(0);
  AppendDialogTail(expected, 40, 12, 1, "Find");
  EXPECT_BYTES(expected.vec(), StoredForm(d));
}

// The title ends the form as a length byte and its characters. An empty one is a single 0 with the
// 4-byte frame index before it, whose low byte is therefore at size - 5. With 255 characters the
// length byte keeps its offset and the form grows by exactly 255.
TEST_F(GroupTest, EmptyTitleIsOneZeroByteAndLongTitleKeepsAll255) {
  TDialog empty(TRect(0, 0, 10, 5), "");
  std::vector<uint8_t> bytes = StoredForm(empty);
  EXPECT_EQ(bytes.back(), 0);
  EXPECT_EQ(bytes[bytes.size() - 5], 1);  // frame index just before it

  std::string title(255, 'T');
  TDialog full(TRect(0, 0, 10, 5), title);
  std::vector<uint8_t> long_bytes = StoredForm(full);
  EXPECT_EQ(long_bytes.size(), bytes.size() + 255);
  EXPECT_EQ(long_bytes[bytes.size() - 1], 255);
}

// Both numbers are written even when there is nothing to list, because IndexOf gives 0 for a null
// Current.
TEST_F(GroupTest, EmptyGroupStoresCountAndCurrentZero) {
  TGroup g(TRect(0, 0, 10, 5));
  EXPECT_EQ(g.Clip, TRect(0, 0, 10, 5));
  Bytes expected = ViewForm({.sx = 10, .sy = 5, .options = 0x0041, .events = 0xFFFF});
  expected.i32(0).i32(0);
  EXPECT_BYTES(expected.vec(), StoredForm(g));
}

// The label, input line and button example: inserted L, I, B, stored newest first.
TEST_F(GroupTest, DialogStoresSubviewsNewestFirstWithTheCurrentIndex) {
  TDialog d(TRect(0, 0, 30, 10), "T");
  d.Insert(std::make_unique<TLabel>(TRect(2, 2, 8, 3), "~N~ame", nullptr));
  auto* input = d.Insert(std::make_unique<TInputLine>(TRect(8, 2, 28, 3), 20));
  auto* button = d.Insert(std::make_unique<TButton>(TRect(10, 6, 20, 8), "OK", 10, bfDefault));
  EXPECT_EQ(d.Current, button);
  d.SelectNext(false);
  EXPECT_EQ(d.Current, input);
  EXPECT_TRUE(input->State & sfSelected);
  EXPECT_FALSE(button->State & sfSelected);

  Bytes expected = ViewForm(DialogView(30, 10));
  expected.i32(4);
  AppendView(expected.u32(12), {.ox = 10, .oy = 6, .sx = 10, .sy = 2, .options = 0x0035, .events = 0x0311})
      .str("OK").u16(10).u8(1).u8(1);
  // The input line is selected here, yet its state is stored as 0x0003. The selection is carried
  // by the current index 2 after the frame, not by the view's own state word.
  AppendView(expected.u32(11), {.ox = 8, .oy = 2, .sx = 20, .sy = 1, .state = 0x0003, .options = 0x1005})
      .i16(20).i16(0).i16(0).i16(0).i16(0).str("").u32(0);
  AppendView(expected.u32(18), {.ox = 2, .oy = 2, .sx = 6, .sy = 1, .options = 0x0030, .events = 0x0311})
      .str("~N~ame").i32(0);
  AppendFrame(expected, 30, 10).i32(2);
  AppendDialogTail(expected, 30, 10, 4, "T");
  EXPECT_BYTES(expected.vec(), StoredForm(d));
}

TEST_F(GroupTest, PeersAreStoredAsIndexesIntoTheGroupBeingStored) {
  TDialog d(TRect(0, 0, 40, 6), "");
  auto* input = d.Insert(std::make_unique<TInputLine>(TRect(8, 2, 28, 3), 5));
  d.Insert(std::make_unique<THistory>(TRect(28, 2, 31, 3), input, 7));
  d.Insert(std::make_unique<TLabel>(TRect(2, 2, 8, 3), "Name", input));

  Bytes expected = ViewForm(DialogView(40, 6));
  expected.i32(4);
  AppendView(expected.u32(18), {.ox = 2, .oy = 2, .sx = 6, .sy = 1, .options = 0x0030, .events = 0x0311})
      .str("Name").i32(3);
  AppendView(expected.u32(19), {.ox = 28, .oy = 2, .sx = 3, .sy = 1, .options = 0x0020, .events = 0x0311})
      .i32(3).u16(7);
  AppendView(expected.u32(11), {.ox = 8, .oy = 2, .sx = 20, .sy = 1, .state = 0x0003, .options = 0x1005})
      .i16(5).i16(0).i16(0).i16(0).i16(0).str("").u32(0);
  AppendFrame(expected, 40, 6).i32(3);
  AppendDialogTail(expected, 40, 6, 4, "");
  EXPECT_BYTES(expected.vec(), StoredForm(d));
}

TEST_F(GroupTest, PeerOutsideTheGroupBeingStoredIsZero) {
  // The linked view has index 1 in its own group. Written into the dialog's form, that number
  // would point at the label itself, so the link must become 0.
  TGroup elsewhere(TRect(0, 0, 10, 2));
  TView* foreign = elsewhere.Insert(std::make_unique<TView>(TRect(0, 0, 1, 1)));
  TDialog d(TRect(0, 0, 20, 4), "");
  TLabel* label = d.Insert(std::make_unique<TLabel>(TRect(1, 1, 4, 2), "L", foreign));

  std::vector<uint8_t> bytes = StoredForm(d);
  // count, label (id, view form, "L", link), frame ...
  size_t link = 34 + 4 + 4 + 34 + 2;
  // The link starts at byte 78: 34 for the dialog's view form, 4 for the count, 4 for the label's
  // type id, 34 for its view form and 2 for the length byte and letter of its text.
  EXPECT_BYTES(Bytes().i32(0).vec(), std::vector<uint8_t>(bytes.begin() + link, bytes.begin() + link + 4));
  // Stored on its own, with no group being stored, the link is lost too.
  std::vector<uint8_t> alone = StoredForm(*label);
  EXPECT_BYTES(Bytes().i32(0).vec(), std::vector<uint8_t>(alone.end() - 4, alone.end()));
}

// A group stored inside another answers for its own subviews only, and a
// store leaves nothing behind that a later change of order could spoil.
TEST_F(GroupTest, PeerIndexesFollowTheListAcrossStoresAndNestedGroups) {
  TGroup outer(TRect(0, 0, 40, 6));
  TView* target = outer.Insert(std::make_unique<TView>(TRect(0, 0, 1, 1)));
  auto* inner = outer.Insert(std::make_unique<TGroup>(TRect(0, 0, 10, 2)));
  inner->Insert(std::make_unique<TLabel>(TRect(0, 0, 2, 1), "I", target));
  outer.Insert(std::make_unique<TLabel>(TRect(0, 0, 2, 1), "O", target));

  // Builds the whole form for either order of the two front subviews. The closing index belongs to
  // the inner group, which is the current subview: 2 while the label is in front, 1 once the inner
  // group has moved there.
  auto expected = [](int32_t targetIndex, bool innerFirst) {
    const ViewFields group{.sx = 10, .sy = 2, .options = 0x0041, .events = 0xFFFF};
    const ViewFields label{.sx = 2, .sy = 1, .options = 0x0030, .events = 0x0311};
    Bytes innerForm = AppendView(Bytes().u32(6), group).i32(1);
    AppendView(innerForm.u32(18), label).str("I").i32(0).i32(0);  // the target is not one of its own
    Bytes outerLabel = AppendView(Bytes().u32(18), label).str("O").i32(targetIndex);
    Bytes b = ViewForm({.sx = 40, .sy = 6, .options = 0x0041, .events = 0xFFFF});
    b.i32(3).raw(innerFirst ? innerForm : outerLabel).raw(innerFirst ? outerLabel : innerForm);
    return AppendView(b.u32(1), {.sx = 1, .sy = 1}).i32(innerFirst ? 1 : 2);
  };
  // The first store sees label 1, inner group 2, target 3. MakeFirst swaps the first two and
  // leaves the target at 3, so the outer label's link must not change.
  EXPECT_BYTES(expected(3, false).vec(), StoredForm(outer));
  outer.MakeFirst(inner);
  EXPECT_EQ(outer.IndexOf(inner), 1);
  EXPECT_EQ(outer.IndexOf(target), 3);
  EXPECT_BYTES(expected(3, true).vec(), StoredForm(outer));
}

// In the first case (10 - 15) / 2 is -2, where rounding down would give -3; in the fourth (5 - 8)
// / 2 is -1. Views start at (7, 3), so an axis that is not centred still shows 7 or 3.
TEST_F(GroupTest, CentringUsesTheOwnersSizeRoundedTowardZero) {
  struct Case {
    int32_t groupW, groupH, viewW, viewH;
    uint16_t options;
    TPoint origin;
  } cases[] = {
      {10, 5, 15, 1, ofCenterX, {-2, 3}},
      {40, 5, 11, 1, ofCenterX, {14, 3}},
      {40, 12, 11, 3, ofCenterY, {7, 4}},
      {10, 5, 4, 8, ofCentered, {3, -1}},
      {40, 12, 11, 3, 0, {7, 3}},
  };
  for (const Case& c : cases) {
    TGroup g(TRect(0, 0, c.groupW, c.groupH));
    auto v = std::make_unique<TView>(TRect(7, 3, 7 + c.viewW, 3 + c.viewH));
    v->Options = c.options;
    TView* inserted = g.Insert(std::move(v));
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->Origin, c.origin) << c.groupW << " " << c.viewW << " " << c.options;
    EXPECT_EQ(inserted->Size, (TPoint{c.viewW, c.viewH}));
  }
}

TEST_F(GroupTest, RefusedInsertionChangesNothingAndLeavesTheView) {
  TGroup g(TRect(0, 0, 10, 5));
  TGroup other(TRect(0, 0, 10, 5));
  TView* foreign = other.Insert(std::make_unique<TView>(TRect(0, 0, 1, 1)));

  EXPECT_EQ(g.Insert(std::unique_ptr<TView>()), nullptr);

  auto owned = std::make_unique<TView>(TRect(0, 0, 1, 1));
  // Set by hand to imitate a view that already has an owner. The other group does not hold it, so
  // the pointer is cleared again before the view is destroyed.
  owned->Owner = &other;
  EXPECT_EQ(g.Insert(std::move(owned)), nullptr);
  // std::move only passes a reference here. InsertBefore releases the pointer after its checks
  // have passed, so a refused view is still in the caller's unique_ptr.
  ASSERT_NE(owned, nullptr);
  owned->Owner = nullptr;

  auto v = std::make_unique<TView>(TRect(0, 0, 1, 1));
  // Centring before the target is checked would move X to 4, from (10 - 1) / 2.
  v->Options = ofCenterX;
  EXPECT_EQ(g.InsertBefore(std::move(v), foreign), nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Origin.X, 0);  // not centred either
  EXPECT_EQ(g.Count(), 0);
  EXPECT_EQ(other.Count(), 1);
}

TEST_F(GroupTest, InsertBeforeATargetOrAtTheEnd) {
  TGroup g(TRect(0, 0, 10, 5));
  // The list grows as a, then b a, then b c a, then b c a d. A null target means the end, not the
  // front.
  TView* a = g.Insert(std::make_unique<TView>(TRect(0, 0, 1, 1)));
  TView* b = g.Insert(std::make_unique<TView>(TRect(0, 0, 1, 1)));
  TView* c = g.InsertBefore(std::make_unique<TView>(TRect(0, 0, 1, 1)), a);
  TView* d = g.InsertBefore(std::make_unique<TView>(TRect(0, 0, 1, 1)), nullptr);
  // First to last: b, c, a, d.
  EXPECT_EQ(g.First(), b);
  EXPECT_EQ(g.Last(), d);
  EXPECT_EQ(g.IndexOf(c), 2);
  EXPECT_EQ(g.IndexOf(a), 3);
  EXPECT_EQ(g.At(4), d);
  EXPECT_EQ(g.At(5), b);  // the list is circular
  EXPECT_EQ(g.At(0), nullptr);
  EXPECT_EQ(d->NextView(), b);
  EXPECT_EQ(g.IndexOf(nullptr), 0);
  std::vector<TView*> order;
  g.ForEach([&order](TView& v) { order.push_back(&v); });
  EXPECT_EQ(order, (std::vector<TView*>{b, c, a, d}));
}

// Applies the same operations to the group and to a plain vector, then compares every position and
// both neighbours after each step, so a slot left stale by an insertion or move shows up at once.
TEST_F(GroupTest, PositionsFollowEveryKindOfInsertionAndMove) {
  TGroup g(TRect(0, 0, 10, 5));
  TGroup other(TRect(0, 0, 10, 5));
  TView* foreign = other.Insert(std::make_unique<TView>(TRect(0, 0, 1, 1)));
  std::vector<TView*> model;  // first to last
  enum class Op { Front, End, BeforeSecond, BeforeLast, MakeLastFirst, MakeThirdFirst };
  // The sequence keeps the model long enough for its fixed indexes: three views exist before
  // model[1] is used as a target and seven before the third is moved.
  const Op ops[] = {Op::Front,      Op::End,           Op::Front, Op::BeforeSecond,   Op::Front,
                    Op::BeforeLast, Op::MakeLastFirst, Op::End,   Op::MakeThirdFirst, Op::Front};
  for (Op op : ops) {
    // The two move operations do not use this view, which is then destroyed at the end of the
    // pass.
    auto v = std::make_unique<TView>(TRect(0, 0, 1, 1));
    TView* raw = v.get();
    switch (op) {
      case Op::Front:
        g.Insert(std::move(v));
        model.insert(model.begin(), raw);
        break;
      case Op::End:
        g.InsertBefore(std::move(v), nullptr);
        model.push_back(raw);
        break;
      case Op::BeforeSecond:
        g.InsertBefore(std::move(v), model[1]);
        model.insert(model.begin() + 1, raw);
        break;
      case Op::BeforeLast:
        g.InsertBefore(std::move(v), model.back());
        model.insert(model.end() - 1, raw);
        break;
      case Op::MakeLastFirst:
      case Op::MakeThirdFirst: {
        size_t from = op == Op::MakeLastFirst ? model.size() - 1 : 2;
        TView* moved = model[from];
        g.MakeFirst(moved);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(from));
        model.insert(model.begin(), moved);
        break;
      }
    }
    ASSERT_EQ(g.Count(), static_cast<int32_t>(model.size()));
    for (size_t i = 0; i < model.size(); ++i) {
      int32_t index = static_cast<int32_t>(i + 1);
      EXPECT_EQ(g.IndexOf(model[i]), index);
      EXPECT_EQ(g.At(index), model[i]);
      EXPECT_EQ(g.After(model[i]), model[(i + 1) % model.size()]);
      // Adding the size before taking 1 away keeps the unsigned index from wrapping at i = 0,
      // where the expected neighbour is the last view.
      EXPECT_EQ(g.Before(model[i]), model[(i + model.size() - 1) % model.size()]);
    }
    EXPECT_EQ(g.First(), model.front());
    EXPECT_EQ(g.Last(), model.back());
    EXPECT_EQ(g.IndexOf(foreign), 0);  // holds the same place in its own group
    EXPECT_EQ(g.After(foreign), nullptr);
  }
}

// Starts each test with a dialog that holds only its frame. Buttons from Add go in front, so the
// list runs from the newest button to the frame.
class SelectionTest : public RegisteredViewsTest {
 protected:
  TButton* Add(uint16_t command) {
    return dialog.Insert(std::make_unique<TButton>(TRect(1, 1, 9, 3), "B", command, bfNormal));
  }
  TDialog dialog{TRect(0, 0, 40, 10), ""};
};

TEST_F(SelectionTest, NewestVisibleSelectableControlBecomesCurrent) {
  TButton* a = Add(10);
  TButton* disabled = Add(45);  // current although disabled
  EXPECT_EQ(dialog.Current, disabled);
  EXPECT_TRUE(disabled->State & sfDisabled);

  auto hidden = std::make_unique<TButton>(TRect(1, 1, 9, 3), "H", 11, bfNormal);
  // Cleared before insertion, while the button has no owner, so the group first meets it as a
  // hidden view and keeps its current subview.
  hidden->State &= ~sfVisible;
  dialog.Insert(std::move(hidden));
  EXPECT_EQ(dialog.Current, disabled);

  dialog.SelectNext(false);  // back past the frame to the earliest control
  EXPECT_EQ(dialog.Current, a);
  // The walk comes round to its starting point without a match, so FindNext gives null and the
  // selection stays.
  dialog.SelectNext(true);  // forwards passes the frame and skips the hidden and the disabled
  EXPECT_EQ(dialog.Current, a);
}

TEST_F(SelectionTest, ForwardsAndBackwardsWalkTheCircle) {
  TButton* a = Add(10);
  TButton* b = Add(11);
  TButton* c = Add(12);
  // The circle is c, b, a, frame. Forwards from a and backwards from c both pass over the frame.
  EXPECT_EQ(dialog.Current, c);
  dialog.SelectNext(true);
  EXPECT_EQ(dialog.Current, b);
  dialog.SelectNext(true);
  EXPECT_EQ(dialog.Current, a);
  dialog.SelectNext(true);
  EXPECT_EQ(dialog.Current, c);
  dialog.SelectNext(false);
  EXPECT_EQ(dialog.Current, a);
  EXPECT_TRUE(a->State & sfSelected);
  EXPECT_FALSE(c->State & sfSelected);
}

// With only the frame there is no current subview to start from; with one button the walk returns
// to it. Neither case may change Current.
TEST_F(SelectionTest, NothingToMoveTo) {
  dialog.SelectNext(false);  // no current subview
  EXPECT_EQ(dialog.Current, nullptr);
  TButton* only = Add(10);
  dialog.SelectNext(false);
  dialog.SelectNext(true);
  EXPECT_EQ(dialog.Current, only);
}

TEST_F(SelectionTest, HidingTheCurrentControlMovesTheSelection) {
  TButton* a = Add(10);
  TButton* b = Add(11);
  // Hiding b leaves a as the first visible selectable subview. b keeps its place in front
  // meanwhile, so showing it makes it current again.
  b->Hide();
  EXPECT_EQ(dialog.Current, a);
  b->Show();
  EXPECT_EQ(dialog.Current, b);
}

TEST_F(SelectionTest, TopSelectMovesToTheFront) {
  TButton* a = Add(10);
  a->Options |= ofTopSelect;
  TButton* b = Add(11);
  EXPECT_EQ(dialog.IndexOf(a), 2);
  // Selecting a view with ofTopSelect also reorders the list: b, a, frame becomes a, b, frame.
  a->Select();
  EXPECT_EQ(dialog.First(), a);
  EXPECT_EQ(dialog.IndexOf(b), 2);
  EXPECT_EQ(dialog.Current, a);
}

TEST_F(GroupTest, WindowTakesTheLowestFreeNumber) {
  // Declared before the windows so that both outlive them: a window gives its number back when it
  // is destroyed.
  WindowNumbers numbers, other;
  auto w1 = std::make_unique<TWindow>(TRect(1, 1, 21, 11), "Win", &numbers);
  EXPECT_EQ(w1->Number, 1);
  {
    TWindow w2(TRect(0, 0, 5, 5), "", &numbers);
    EXPECT_EQ(w2.Number, 2);
    TWindow elsewhere(TRect(0, 0, 5, 5), "", &other);  // another desktop's numbers
    EXPECT_EQ(elsewhere.Number, 1);
  }
  EXPECT_FALSE(numbers.InUse(2));
  EXPECT_FALSE(other.InUse(1));
  TWindow none(TRect(0, 0, 5, 5), "", nullptr);
  EXPECT_EQ(none.Number, 0);
  EXPECT_FALSE(numbers.InUse(2));
  // Takes 2 to 9, which with the 1 held by w1 uses up all nine. The next window gets 0, just like
  // one without a WindowNumbers.
  for (int n = 2; n <= 9; ++n) numbers.Take();
  EXPECT_EQ(TWindow(TRect(0, 0, 5, 5), "", &numbers).Number, 0);  // all nine held

  // Origin (1, 1) and size (20, 10) describe the same rectangle as the bounds 1, 1, 21, 11 in the
  // window part.
  Bytes expected = ViewForm({.ox = 1, .oy = 1, .sx = 20, .sy = 10, .grow = 0x1F, .state = 0x0009,
                             .options = 0x0043, .events = 0xFFFF});
  expected.i32(1);
  AppendFrame(expected, 20, 10).i32(0);
  expected.u8(0x0F).i32(1).i32(1).i32(21).i32(11).i32(kEmptyRect).i32(0).i32(0).i32(0).i16(1).i16(0)
      .i32(1).str("Win");
  EXPECT_BYTES(expected.vec(), StoredForm(*w1));

  // Frees 1 while 2 to 9 stay taken, so the next window must get 1.
  w1.reset();
  TWindow again(TRect(0, 0, 5, 5), "", &numbers);
  EXPECT_EQ(again.Number, 1);
}

TEST_F(GroupTest, LoadRebuildsOrderCurrentFrameAndPeers) {
  TDialog d(TRect(0, 0, 40, 6), "");
  auto* input = d.Insert(std::make_unique<TInputLine>(TRect(8, 2, 28, 3), 5));
  d.Insert(std::make_unique<THistory>(TRect(28, 2, 31, 3), input, 7));
  d.Insert(std::make_unique<TLabel>(TRect(2, 2, 8, 3), "Name", input));
  auto m = StreamOf(PutBytes(&d));

  std::unique_ptr<TObject> object = m->Get();
  auto* loaded = dynamic_cast<TDialog*>(object.get());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(m->Status, stOk);
  ASSERT_EQ(loaded->Count(), 4);
  auto* label = dynamic_cast<TLabel*>(loaded->At(1));
  auto* history = dynamic_cast<THistory*>(loaded->At(2));
  auto* line = dynamic_cast<TInputLine*>(loaded->At(3));
  ASSERT_TRUE(label && history && line);
  // The label and the history are read before the input line at index 3. Their links can be
  // resolved only after the whole group is read, and must name the loaded line, not the one in d.
  EXPECT_EQ(label->Link, line);
  EXPECT_EQ(history->Link, line);
  EXPECT_EQ(loaded->Current, line);
  EXPECT_TRUE(line->State & sfSelected);
  EXPECT_EQ(loaded->Frame, loaded->Last());
  EXPECT_EQ(line->Owner, loaded);
}

}  // namespace
