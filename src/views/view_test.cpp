/*
 * Checks views by comparing their stored bytes with a form built from the expected field values,
 * then checks scroll bar ranges, view storage and command availability. The stored-form tests put
 * a view in a known condition, store it and compare byte by byte, so a changed default or field
 * order shows up as a mismatch. The storage test keeps its blocks alive across rounds, because
 * reuse can go wrong only next to blocks still in use.
 */
#include "views/view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "views/commands.h"
#include "views/scroll_bar.h"
#include "views/view_storage.h"
#include "support/view_test_support.h"

namespace {

using namespace views_testing;

TEST(ViewTest, FreshViewStoresItsBoundsAndDefaults) {
  TView v(TRect(3, 4, 13, 6));
  // The form holds origin and size rather than two corners: 13 - 3 = 10 wide and 6 - 4 = 2 high.
  // Fields not named here stand for the defaults.
  EXPECT_BYTES(ViewForm({.ox = 3, .oy = 4, .sx = 10, .sy = 2}).vec(), StoredForm(v));

  v.Cursor = {1, 2};
  v.GrowMode = 0x1F;
  v.DragMode = 0xF0;
  v.HelpCtx = 0xBEEF;
  v.Options = 0x1234;
  v.EventMask = 0xFFFF;
  EXPECT_BYTES(ViewForm({.ox = 3, .oy = 4, .sx = 10, .sy = 2, .cx = 1, .cy = 2, .grow = 0x1F, .drag = 0xF0,
                         .help = 0xBEEF, .options = 0x1234, .events = 0xFFFF})
                   .vec(),
               StoredForm(v));
}

// The all-ones case pins the whole mask: 0xFFFF stores as 0xF78F, so 0x0870 is dropped, the four
// bits that the single-flag cases store as 0.
TEST(ViewTest, StoredStateDropsOnlyTheRunTimeBits) {
  struct Case {
    uint16_t state, stored;
  } cases[] = {
      {sfActive, 0},       {sfSelected, 0},   {sfFocused, 0},          {sfExposed, 0},
      {sfDisabled, 0x100}, {sfShadow, 0x008}, {sfCursorVis | sfCursorIns, 0x006},
      {0xFFFF, 0xF78F},
  };
  for (const Case& c : cases) {
    TView v(TRect(0, 0, 1, 1));
    v.State = c.state;
    EXPECT_BYTES(ViewForm({.sx = 1, .sy = 1, .state = c.stored}).vec(), StoredForm(v)) << c.state;
    EXPECT_EQ(v.State, c.state);  // storing never changes the object
  }
}

TEST(ViewTest, FrameGrowsWithItsOwnerAndHearsBroadcasts) {
  TFrame f(TRect(0, 0, 40, 12));
  EXPECT_BYTES(ViewForm({.sx = 40, .sy = 12, .grow = 0x0C, .events = 0x0311}).vec(), StoredForm(f));
}

TEST(ScrollBarTest, OneColumnWideIsVertical) {
  TScrollBar v(TRect(20, 2, 21, 12));
  Bytes expected = ViewForm({.ox = 20, .oy = 2, .sx = 1, .sy = 10, .grow = 0x0D});
  expected.i32(0).i32(0).i32(0).i32(1).i32(1).raw("\x1E\x1F\xB1\xFE\xB2");
  EXPECT_BYTES(expected.vec(), StoredForm(v));

  // Width 0 counts as horizontal too; being narrow is not enough.
  for (int width : {0, 2, 30}) {
    TScrollBar h(TRect(0, 0, width, 1));
    EXPECT_EQ(h.GrowMode, 0x0E) << width;
    EXPECT_EQ(h.Chars, (std::array<uint8_t, 5>{0x11, 0x10, 0xB1, 0xFE, 0xB2})) << width;
  }
}

// The range is settled before the value: for {7, 4, 2}, max 2 is raised to min 4, then 7 is cut to
// 4.
TEST(ScrollBarTest, SetParamsKeepsTheValueInsideTheRange) {
  struct Case {
    int32_t value, min, max;
    int32_t wantValue, wantMin, wantMax;
  } cases[] = {
      {5, 0, 10, 5, 0, 10},   // inside
      {-3, 0, 10, 0, 0, 10},  // below
      {12, 0, 10, 10, 0, 10}, // above
      {0, 0, -1, 0, 0, 0},    // empty range: max raised to min
      {7, 4, 2, 4, 4, 4},
  };
  for (const Case& c : cases) {
    TScrollBar b(TRect(0, 0, 1, 5));
    b.SetParams(c.value, c.min, c.max, 9, 2);
    EXPECT_EQ(b.Value, c.wantValue);
    EXPECT_EQ(b.Min, c.wantMin);
    EXPECT_EQ(b.Max, c.wantMax);
    EXPECT_EQ(b.PgStep, 9);
    EXPECT_EQ(b.ArStep, 2);
  }
  TScrollBar b(TRect(0, 0, 1, 5));
  b.SetParams(3, 1, 8, 1, 1);
  // Changing the steps must leave value and range as they were.
  b.SetStep(6, 4);
  EXPECT_EQ(b.Value, 3);
  EXPECT_EQ(b.Max, 8);
  EXPECT_EQ(b.PgStep, 6);
  EXPECT_EQ(b.ArStep, 4);
}

// Blocks live side by side in shared chunks and come back for reuse: none
// may overlap another live one, whatever the mix of sizes.
TEST(ViewStorageTest, LiveBlocksOfEverySizeAreAlignedAndApart) {
  const size_t sizes[] = {0, 1, 15, 16, 17, 264, 1000, 1024, 1025, 5000};
  std::vector<std::pair<unsigned char*, size_t>> live;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 200; ++i) {
      size_t size = sizes[static_cast<size_t>(i) % std::size(sizes)];
      auto* p = static_cast<unsigned char*>(view_storage::Allocate(size));
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
      // Each block is filled with the low byte of its index in live, so a write that strays into a
      // neighbour shows when the patterns are read back.
      std::memset(p, static_cast<int>(live.size() & 0xFF), size);
      live.emplace_back(p, size);
    }
    for (size_t i = 0; i < live.size(); ++i)
      for (size_t j = 0; j < live[i].second; ++j) ASSERT_EQ(live[i].first[j], i & 0xFF) << i;
    // Give back every other block, so the next round reuses them among live ones.
    std::vector<std::pair<unsigned char*, size_t>> kept;
    for (size_t i = 0; i < live.size(); ++i) {
      if (i % 2)
        view_storage::Release(live[i].first, live[i].second);
      else
        kept.push_back(live[i]);
    }
    live = std::move(kept);
    // Keeping every other block shifts the indexes: block 2 moves to place 1 but still holds 2.
    // Without this refill the next round's check would fail.
    for (size_t i = 0; i < live.size(); ++i) std::memset(live[i].first, static_cast<int>(i & 0xFF), live[i].second);
  }
  for (auto& [p, size] : live) view_storage::Release(p, size);
}

// Only the negative command here goes by its low byte: -211 is 0xFFFFFF2D, whose low byte 0x2D is
// 45, so it is refused like 45. 301 has the same low byte and is admitted.
TEST(CommandsTest, PlainAvailability) {
  struct Case {
    int32_t command;
    bool enabled;
  } cases[] = {
      {0, true},     {4, false},    {8, false},     {9, true},      {45, false},   {30, true},
      {255, true},   {122, false},  {173, false},   {209, false},   {3016, false}, {3067, false},
      {3239, false}, {11031, false}, {19026, false}, {3043, true},  {256, true},   {301, true},
      {1000, true},  {-211, false},  // low byte 45
      {3033, false}, {3034, false}, {3035, false}, {3036, true}, {3049, false}, {3055, false},
      {3056, false}, {11032, false}, {12183, false}, {12184, true}, {19015, false}, {19025, true},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandEnabled(c.command), c.enabled) << c.command;
}

TEST(CommandsTest, ViewLevelAlwaysAdmitsCommand30AndFollowsTheSwitch) {
  CommandState state = InitialCommandState();
  state.Set.reset(30);
  state.Admit3043 = false;
  EXPECT_FALSE(CommandEnabled(30, state));
  EXPECT_TRUE(TView::CommandEnabled(30, state));
  EXPECT_FALSE(CommandEnabled(3043, state));
  EXPECT_FALSE(TView::CommandEnabled(45, state));
  // The call without a state still admits 3043, so the changes above stayed in the local copy.
  EXPECT_TRUE(CommandEnabled(3043));
}

}  // namespace
