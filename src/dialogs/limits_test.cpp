// Dialog sources far beyond anything written by hand: very deep menus, very
// many controls, very long lines. Each must end in a defined way, quickly.
#include <gtest/gtest.h>

#include <string>

#include "support/dialog_test_support.h"
#include "views/static_text.h"
#include "views/window.h"

namespace {

using dialog_testing::DialogRun;
using dialog_testing::FixedKeys;

// The last message the run printed (after its last carriage return).
const std::string kTenMegabytes(10 << 20, 'x');

TEST(DialogLimitsTest, AMenuNestedTwoHundredThousandDeepIsStoredAndReleased) {
  // Storing and releasing such a menu level by level on the call stack would
  // overflow it long before the last level.
  constexpr int kLevels = 200000;
  DialogRun run(FixedKeys({{"mnMain", 0}}));
  std::string source = "MENU mnMain\n";
  source.reserve(kLevels * 16 + 64);
  for (int i = 0; i < kLevels; ++i) source += "SUBMENU 'S',0\n";
  source += "MENUITEM 'X','',0,cmQuit,0\n";
  for (int i = 0; i < kLevels; ++i) source += "END\n";
  source += "END\n";
  ASSERT_EQ(run.Compile(source), 0) << run.LastMessage();
  // Type id and view form, then per level a submenu item (marker, name, four
  // numbers and the disabled flag), the item X with its parameter, and one
  // closing 0 byte per menu.
  constexpr size_t kSubmenuItem = 1 + 2 + 4 + 1 + 4 + 4;
  constexpr size_t kCommandItem = kSubmenuItem + 1;
  EXPECT_EQ(run.ObjectBytes(0).size(), 4 + 34 + kLevels * kSubmenuItem + kCommandItem + (kLevels + 1));
}

TEST(DialogLimitsTest, FortyThousandControlsInOneDialog) {
  constexpr int kPairs = 20000;
  DialogRun run(FixedKeys({{"dlgMany", 0}}));
  std::string source = "DIALOG dlgMany, 80, 25, 'Many'\n";
  for (int i = 0; i < kPairs; ++i) {
    source += "BUTTON 1,1,10,3,'~B~" + std::to_string(i) + "',cmOK\n";
    source += "LABEL 1,0,'~L~abel'\n";  // linked to the button before it
  }
  source += "SELECTFORWARD\nEND\n";
  ASSERT_EQ(run.Compile(source), 0) << run.LastMessage();
  auto dialog = run.LoadAs<TDialog>(0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Count(), 2 * kPairs + 1);  // and the frame
  auto* firstLabel = dynamic_cast<TLabel*>(dialog->First());
  ASSERT_NE(firstLabel, nullptr);
  EXPECT_EQ(firstLabel->Link, dialog->At(2));  // the last button, inserted just before it
}

TEST(DialogLimitsTest, TenMegabyteLinesAreCutAt255) {
  struct Case {
    const char* name;
    std::string source;
    int code;
    std::string message;  // the last one printed
  } cases[] = {
      {"title", "DIALOG dlgA, 10, 5, '" + kTenMegabytes + "\nEND\n", 0, "\rWriting out.dlg\n"},
      {"comment", ";" + kTenMegabytes + "\nDIALOG dlgA, 10, 5, ''\nEND\n", 0, "\rWriting out.dlg\n"},
      {"text", "DIALOG dlgA, 10, 5, ''\nSTATICTEXT 1,1,9,2,'" + kTenMegabytes + "'\nEND\n", 0,
       "\rWriting out.dlg\n"},
      {"unknown keyword", "DIALOG dlgA, 10, 5, ''\n" + kTenMegabytes + "\nEND\n", 1,
       "\rUnknown identifier in line 2\n"},
      {"argument", "DIALOG dlgA, 10, 5, ''\nHELPCTX " + kTenMegabytes + "\nEND\n", 1,
       // the message, like every short string, keeps its first 255 characters
       "\r" + ("Unknown identifier (" + std::string(255 - 8, 'x') + ") in line 2").substr(0, 255) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRun run(FixedKeys({{"dlgA", 0}}));
    EXPECT_EQ(run.Compile(c.source), c.code);
    EXPECT_EQ(run.LastMessage(), c.message);
  }
  DialogRun run(FixedKeys({{"dlgA", 0}}));
  ASSERT_EQ(run.Compile("DIALOG dlgA, 10, 5, ''\nSTATICTEXT 1,1,9,2,'" + kTenMegabytes + "'\nEND\n"), 0);
  auto dialog = run.LoadAs<TDialog>(0);
  ASSERT_NE(dialog, nullptr);
  auto* text = dynamic_cast<TStaticText*>(dialog->First());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text.str(), std::string(255 - 20, 'x'));  // the line's first 255 characters
}

TEST(DialogLimitsTest, DirectivesNestedTooDeepStopWithAMessage) {
  std::string source;
  for (int i = 0; i < 21; ++i) source += ";$IFNDEF NOPE\n";
  DialogRun run(FixedKeys());
  EXPECT_EQ(run.Compile(source + "DIALOG dlgA, 10, 5, ''\nEND\n"), 1);
  EXPECT_EQ(run.LastMessage(), "\rConditional directives nested deeper than 20 levels\n");
}

}  // namespace
