#include "rescheck/dialog_checks.h"

#include <gtest/gtest.h>

#include <memory>

#include "views/controls.h"
#include "views/glyphs.h"
#include "views/menu_view.h"
#include "views/menus.h"
#include "views/window.h"

namespace rescheck {
namespace {

class DialogChecksTest : public ::testing::Test {
 protected:
  /// A dialog of buttons with these titles, on lines 2, 3, ...; hidden ones as asked.
  void Dialog(uint8_t key, const std::vector<const char*>& titles, int hidden = -1) {
    TDialog dialog(TRect(0, 0, 60, 10), "D");
    checks.OnBlock(DialogBlockKind::kDialog, key, 1, 1);
    int line = 2;
    for (size_t i = 0; i < titles.size(); ++i) {
      auto* b = dialog.Insert(std::make_unique<TButton>(TRect(1 + 12 * static_cast<int>(i), 1, 12 + 12 * static_cast<int>(i), 3),
                                                        titles[i], 10, 0));
      if (static_cast<int>(i) == hidden) b->SetState(sfVisible, false);
      checks.OnView(*b, line++, 3);
    }
    checks.OnStored(key, dialog);
  }

  std::vector<Finding> Of(const char* check) const {
    std::vector<Finding> out;
    for (const Finding& f : checks.findings)
      if (f.check == check) out.push_back(f);
    return out;
  }

  std::unique_ptr<GlyphDecoder> decoder = GlyphDecoder::Open(866);
  std::vector<SourceString> strings;
  DialogChecks checks{"x.dlg", *decoder, strings};
};

TEST_F(DialogChecksTest, TwoHotkeysOfOneDialogAreOneWarningOnTheLaterText) {
  Dialog(1, {"~a~dd", "~A~ll", "~B~ack"});
  const std::vector<Finding> f = Of(kHotkeyConflictCheck);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].place.line, 3);
  EXPECT_EQ(f[0].level, Level::kWarning);
  EXPECT_EQ(f[0].message, "hotkey \"A\" of \"~A~ll\" is already the hotkey of \"~a~dd\" in the same dialog");
  ASSERT_EQ(f[0].notes.size(), 1u);
  EXPECT_EQ(f[0].notes[0].place.line, 2);
}

TEST_F(DialogChecksTest, NearMissesStayQuiet) {
  Dialog(1, {"~A~dd", "~B~ack"});
  Dialog(2, {"~A~ll", "~B~ye"});        // the same letters in another dialog
  Dialog(3, {"~~A", "~A~ll"});          // "~~" marks nothing
  Dialog(4, {"~C~lose", "~C~opy"}, 0);  // a hidden view cannot be pressed
  EXPECT_TRUE(Of(kHotkeyConflictCheck).empty());
  // Code page 866 letters upper-case too: "а" and "А" are one hotkey.
  Dialog(5, {"~\xA0~", "~\x80~"});
  EXPECT_EQ(Of(kHotkeyConflictCheck).size(), 1u);
  // After an empty pair the next pair is the hotkey, as the text is drawn.
  Dialog(6, {"~~A~x~", "~X~tra"});
  EXPECT_EQ(Of(kHotkeyConflictCheck).size(), 2u);
}

TEST_F(DialogChecksTest, MenuBoxesAreCheckedEachOnItsOwn) {
  // The bar holds File and Edit; File's box holds Open and Options (both O), Edit's box holds Open again.
  auto menu = NewMenu(NewSubMenu(
      "~F~ile", 0, NewMenu(NewItem("~O~pen", "", 0, 100, 0, NewItem("~O~ptions", "", 0, 101, 0, nullptr))),
      NewSubMenu("~E~dit", 0, NewMenu(NewItem("~O~pen", "", 0, 102, 0, nullptr)), nullptr)));
  TMenuBar bar(TRect(0, 0, 80, 1), std::move(menu));
  checks.OnBlock(DialogBlockKind::kMenu, 41, 1, 1);
  int line = 2;
  for (const TMenuItem* top = bar.Menu->Items.get(); top; top = top->Next.get()) {
    for (const TMenuItem* item = top->SubMenu->Items.get(); item; item = item->Next.get())
      checks.OnMenuItem(*item, 0, line++, 5);
    checks.OnMenuItem(*top, 0, line++, 3);
  }
  checks.OnStored(41, bar);
  const std::vector<Finding> f = Of(kHotkeyConflictCheck);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].place.line, 3);
  EXPECT_NE(f[0].message.find("in the same menu box"), std::string::npos);
}

TEST_F(DialogChecksTest, TextsTooLongForTheirControlsPointAtTheirLines) {
  Dialog(1, {"~O~K", "A very long title"});
  const std::vector<Finding> f = Of(kTextOverflowCheck);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].place.line, 3);
  EXPECT_EQ(f[0].level, Level::kError);
  EXPECT_EQ(f[0].message, "subview 1, TButton \"A very long title\": needs 17 columns, has 8");
}

// Buttons give their titles their width less 3 columns. At +40 % a text of
// 23 columns needs 33 and at +39 % 32, so a room of 32 is the edge.
TEST_F(DialogChecksTest, RoomFindsTheTextsThatFitNowButNotOnceLonger) {
  auto room = [&](int growth) {
    checks.findings.clear();
    checks.roomGrowth = growth;
    TDialog dialog(TRect(0, 0, 78, 12), "");
    checks.OnBlock(DialogBlockKind::kDialog, 1, 1, 1);
    const struct {
      int width;
      const char* title;
    } buttons[] = {
        {11, "~E~xactly8"},                // 8 columns in 8
        {35, "Twenty-three columns ok"},   // 23 columns in 32
        {9, "Never fits here"},
    };
    int line = 2, y = 1;
    for (const auto& b : buttons) {
      auto* v = dialog.Insert(std::make_unique<TButton>(TRect(1, y, 1 + b.width, y + 2), b.title, 10, 0));
      checks.OnView(*v, line++, 3);
      y += 3;
    }
    checks.OnStored(1, dialog);
    return Of(kRoomCheck);
  };
  EXPECT_TRUE(room(-1).empty());
  EXPECT_TRUE(room(0).empty());
  std::vector<Finding> f = room(40);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].place.line, 2);
  EXPECT_EQ(f[0].level, Level::kWarning);
  EXPECT_EQ(f[0].message, "\"~E~xactly8\": needs 12 columns at +40 %, has 8");
  EXPECT_EQ(f[1].place.line, 3);
  EXPECT_EQ(f[1].message, "\"Twenty-three columns ok\": needs 33 columns at +40 %, has 32");
  // The text that never fits is a text-overflow already, and no room finding.
  EXPECT_EQ(Of(kTextOverflowCheck).size(), 1u);
  f = room(39);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].place.line, 2);
}

TEST(RoomFillerTest, GrowsByThePercentageRoundedUpAndAtLeastOneColumn) {
  struct Case {
    int columns, growth;
    size_t filler;
  } const cases[] = {{0, 40, 0}, {5, 0, 0}, {1, 40, 1}, {2, 1, 1}, {10, 40, 4}, {11, 40, 5}, {23, 39, 9}, {23, 40, 10},
                     {200, 1000, 255}};
  for (const Case& c : cases)
    EXPECT_EQ(RoomFiller(c.columns, c.growth).size(), c.filler) << c.columns << " at " << c.growth;
}

}  // namespace
}  // namespace rescheck
