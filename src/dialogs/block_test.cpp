// Menus, the status line, the colour dialog's groups and the editor commands.
#include <gtest/gtest.h>

#include <string>

#include "support/dialog_test_support.h"
#include "views/color_dialog.h"
#include "views/menu_view.h"

namespace {

using dialog_testing::DialogRun;
using dialog_testing::FixedKeys;
using testing_support::Bytes;

// The 34-byte view form.
Bytes ViewForm(int32_t ox, int32_t oy, int32_t sx, int32_t sy, uint8_t grow, uint16_t state, uint16_t options,
               uint16_t eventMask) {
  // Six 32-bit fields take 24 bytes, the two single bytes 2 and the four 16-bit words 8, which
  // makes the 34. The fields written as constants are the same for the menu and for the status
  // line, so they are no parameters.
  return Bytes().i32(ox).i32(oy).i32(sx).i32(sy).i32(0).i32(0).u8(grow).u8(0x20).u16(0).u16(state).u16(options).u16(
      eventMask);
}

// One stored menu item without its submenu or parameter.
Bytes Item(const std::string& name, uint32_t command, uint32_t keyCode, uint32_t helpCtx) {
  // The leading 0xFF says that an item follows; a lone 0 in its place ends the list. The caller
  // appends what comes next: the parameter string of a command item, or the items of a submenu up
  // to their own closing 0.
  return Bytes().u8(0xFF).str(name).u32(command).u8(0).u32(keyCode).u32(helpCtx);
}

// The layout of Item with an empty name: the 13 zero bytes are the command (4), the flag byte (1),
// the key code (4) and the help context (4). No parameter string follows.
Bytes Separator() { return Bytes().u8(0xFF).u8(0).fill(13); }

std::vector<uint8_t> Vec(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Menus are stored depth first, so a submenu's items stand between its own entry and the next item
// of its parent. 'Gone', whose command is 0, has no entry in the expected bytes. The source gives
// parameter, key, command and help context in that order, while the stored form puts the command
// first and the parameter last. An indented, lower-case "end" closes a level too.
TEST(MenuBlockTest, NestedMenusSeparatorsAndLeftOutItems) {
  DialogRun run(FixedKeys({{"mnMain", 0}}));
  ASSERT_EQ(run.Compile("MENU mnMain\n"
                        "  SUBMENU '~F~ile', hcNoContext\n"
                        "    MENULINE\n"
                        "    MENUITEM '~O~pen', 'F3', kbF1, cmAbout, hcButton\n"
                        "    MENUITEM 'Gone', '', 0, 0, 0\n"
                        "    SUBMENU 'More', 0\n"
                        "      SUBMENU 'Deep', 0\n"
                        "        MENUITEM 'X', '', 0, cmQuit, 0\n"
                        "      END\n"
                        "    end\n"
                        "    MENULINE trailing text is ignored\n"
                        "  END\n"
                        "  MENUITEM 'Quit', 'Alt-X', kbAltX, cmQuit, 0\n"
                        "  MENUITEM 'Off', '', 0, cmDisabled, 0\n"
                        "END\n"),
            0)
      << run.Out();
  Bytes expected;
  expected.u32(40).raw(ViewForm(0, 0, 0, 0, 0x04, 0x0001, 0x0010, 0x0311));
  expected.raw(Item("~F~ile", 0, 0, 0));
  expected.raw(Separator());
  expected.raw(Item("~O~pen", 1000, 0x3B00, 200)).str("F3");
  expected.raw(Item("More", 0, 0, 0));
  expected.raw(Item("Deep", 0, 0, 0));
  expected.raw(Item("X", 1, 0, 0)).str("");
  expected.u8(0);  // end of Deep
  expected.u8(0);  // end of More
  expected.raw(Separator());
  expected.u8(0);  // end of File
  expected.raw(Item("Quit", 1, 0x2D00, 0)).str("Alt-X");
  Bytes off = Item("Off", 45, 0, 0);
  std::vector<uint8_t> offBytes = off.vec();
  // Index 9 is the flag byte: it lies behind the marker (1), the length byte with "Off" (4) and
  // the command (4). Item writes it as 0, so the disabled item needs it patched.
  offBytes[1 + 4 + 4] = 1;  // command 45 is never enabled
  expected.raw(std::string(offBytes.begin(), offBytes.end())).str("");
  // Ends the outermost menu, as the zeros above end the submenus.
  expected.u8(0);
  EXPECT_BYTES(expected.vec(), Vec(run.ObjectBytes(0)));
}

// A trailing blank matters in both places. "END " does not close the menu but is read as an
// ordinary line and refused, and a blank after the header's name becomes part of the name, as the
// space behind MNMAIN in the message shows. An undefined command name is reported in its own
// spelling with its line.
TEST(MenuBlockTest, ClosingLineAndHeaderRules) {
  struct Case {
    std::string source;
    std::string message;
  } cases[] = {
      {"MENU mnMain\nMENUITEM 'a','',0,cmQuit,0\nEND \n", "\rUnknown identifier in line 3\n"},
      {"MENU mnMain \nEND\n", "\rUnknown Resource ID - MNMAIN \n"},
      {"MENU mnMain\nMENUITEM 'a','',0,cmNothing,0\nEND\n", "\rUnknown identifier (cmNothing) in line 2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    DialogRun run(FixedKeys({{"mnMain", 0}}));
    EXPECT_EQ(run.Compile(c.source), 1);
    EXPECT_EQ(run.LastMessage(), c.message);
  }
}

// Each SUBMENU line opens a level inside the previous one, so a compiler or writer that called
// itself once per level would go 5000 calls deep here. Just the result code is checked; the output
// shown on failure is cut to 200 characters.
TEST(MenuBlockTest, ThousandsOfLevelsNeedNoCallDepth) {
  DialogRun run(FixedKeys({{"mnMain", 0}}));
  std::string source = "MENU mnMain\n";
  for (int i = 0; i < 5000; ++i) source += "SUBMENU 'S', 0\n";
  source += "MENUITEM 'X', '', 0, cmQuit, 0\n";  // the end of the file closes every level
  EXPECT_EQ(run.Compile(source), 0) << run.Out().substr(0, 200);
}

// The word after STATUSLINE has no effect: the resource is stored under the key of dlgStatus, 43
// here. Items belong to the latest STATUSDEF, so the three definitions get two, one and no items.
TEST(StatusLineBlockTest, DefinitionsAndItems) {
  DialogRun run(FixedKeys({{"dlgStatus", 43}}));
  ASSERT_EQ(run.Compile("STATUSLINE anything\n"
                        "STATUSDEF 0, $FFFF\n"
                        "STATUSITEM '~F1~ Help', kbF1, cmQuit\n"
                        "STATUSITEM '', kbAltX, cmQuit\n"
                        "STATUSDEF hcDialog, hcButton\n"
                        "STATUSITEM 'x', 0, cmMenu\n"
                        "STATUSDEF 1, 2\n"
                        "ENDSTATUS\n"),
            0)
      << run.Out();
  Bytes expected;
  // The closing 16-bit 3 counts the definitions. Each of them is then its two range limits, its
  // own item count and its items as text, key code and command.
  expected.u32(42).raw(ViewForm(0, 0, 80, 1, 0x0E, 0x0001, 0x0010, 0x0311)).u16(3);
  expected.u32(0).u32(0xFFFF).u16(2).str("~F1~ Help").u32(0x3B00).u32(1).str("").u32(0x2D00).u32(1);
  expected.u32(100).u32(200).u16(1).str("x").u32(0).u32(3);
  // A definition without items is still stored, with a count of 0.
  expected.u32(1).u32(2).u16(0);
  EXPECT_BYTES(expected.vec(), Vec(run.ObjectBytes(43)));
}

// The second case fails because each STATUSLINE block is stored under the same key, whatever its
// header says, so a file can hold one.
TEST(StatusLineBlockTest, Errors) {
  struct Case {
    std::string source;
    std::string message;
  } cases[] = {
      {"STATUSLINE\nSTATUSITEM 'a', 0, cmQuit\nEND\n",
       "\rCould not make Status Item without Status Definition\n"},
      {"STATUSLINE\nEND\nSTATUSLINE\nEND\n", "\r\r*ERROR*: Duplicate definition for \"DLGSTATUS\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    DialogRun run(FixedKeys({{"dlgStatus", 43}}));
    EXPECT_EQ(run.Compile(c.source), 1);
    EXPECT_EQ(run.LastMessage(), c.message);
  }
}

// The longest group name has exactly 10 characters and the longest item name 20. The expected
// width of 60 and the columns below follow from these lengths, so editing either name means
// working the numbers out again.
TEST(ColorDialogBlockTest, LayoutFromTheLongestNames) {
  DialogRun run(FixedKeys({{"dlgColors", 28}}));
  ASSERT_EQ(run.Compile("COLORDIALOG\n"
                        "COLORGROUP 'Ten chars!'\n"
                        "COLORITEM 'Twenty characters!!!', 1\n"
                        "COLORITEM 'Short', 256\n"
                        "COLORGROUP 'Other'\n"
                        "COLORITEM 'x', $1F\n"
                        "END\n"),
            0)
      << run.Out();
  auto dialog = run.LoadAs<TColorDialog>(28);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Size.X, 60);
  EXPECT_EQ(dialog->HelpCtx, 48045);
  EXPECT_EQ(dialog->ForeSel->Origin.X, 44);
  EXPECT_EQ(dialog->BackSel->Origin.X, 44);
  // Gives the left edge and the edge just past the right one, so views that touch share a number:
  // 38 to 48 and 48 to 58.
  auto span = [&](int index) {
    const TView* v = dialog->At(index);
    return std::make_pair(v->Origin.X, v->Origin.X + v->Size.X);
  };
  EXPECT_EQ(span(3), std::make_pair(28, 43));  // the fourth bottom button
  EXPECT_EQ(span(2), std::make_pair(38, 48));
  EXPECT_EQ(span(1), std::make_pair(48, 58));
  // The pointers and the indexes in expected pair up by position. After loading, each member must
  // point at the very subview standing at that index of the dialog, not at a copy.
  const TView* parts[] = {dialog->Display, dialog->GroupList, dialog->ForeLabel, dialog->ForeSel,
                          dialog->BackLabel, dialog->BackSel, dialog->MonoSel, dialog->MonoLabel,
                          dialog->ForeMonoSel, dialog->BackMonoSel, dialog->Switches};
  const int expected[] = {8, 21, 13, 16, 9, 11, 14, 12, 15, 10, 7};
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(dialog->IndexOf(parts[i]), expected[i]) << i;
  // Index 21 is the group list, as in the table above, so that list is the current view once the
  // dialog is loaded.
  EXPECT_EQ(dialog->IndexOf(dialog->Current), 21);
  const TColorGroup* g = dialog->GroupList->Groups.get();
  // Stops the test before the lines below follow a null link: they need a second item in the first
  // group and a second group.
  ASSERT_TRUE(g && g->Items && g->Items->Next && g->Next);
  EXPECT_EQ(g->Items->Next->Index, 0);  // 256 taken modulo 256
  EXPECT_EQ(g->Next->Items->Index, 0x1F);
}

// The group that follows does not help: the check is made when the item's line is read.
TEST(ColorDialogBlockTest, ItemBeforeAnyGroup) {
  DialogRun run(FixedKeys({{"dlgColors", 28}}));
  EXPECT_EQ(run.Compile("COLORDIALOG\nCOLORITEM 'x', 1\nCOLORGROUP 'g'\nEND\n"), 1);
  EXPECT_EQ(run.LastMessage(), "\rColor group should be defined first\n");
}

// A stored entry is three 32-bit numbers and two texts of two bytes each, 16 bytes in all. The
// texts may be left out, which leaves four zero bytes, and numbers may be negative.
TEST(EditorCommandsBlockTest, CodesAndTheTableLimit) {
  DialogRun run(FixedKeys({{"dlgKeys", 57}}));
  ASSERT_EQ(run.Compile("EDITOR COMMANDS\n"
                        "COMMAND 1, cmQuit, $10, 'K', 'Kb'\n"
                        "COMMAND -1, 2, 3\n"
                        "END\n"),
            0)
      << run.Out();
  Bytes expected;
  expected.u32(12335).i16(2);
  // 'K' is padded with a zero byte to its two bytes. The explicit length of 4 is needed because a
  // string built from the literal alone would end at that zero.
  expected.i32(1).i32(1).i32(16).raw(std::string("K\0Kb", 4));
  expected.i32(-1).i32(2).i32(3).fill(4);
  EXPECT_BYTES(expected.vec(), Vec(run.ObjectBytes(57)));

  std::string full = "EDITOR COMMANDS\n";
  for (int i = 0; i < 200; ++i) full += "COMMAND " + std::to_string(i) + ",0,0,'ab','c'\n";
  DialogRun exact(FixedKeys({{"dlgKeys", 57}}));
  ASSERT_EQ(exact.Compile(full + "END\n"), 0) << exact.Out();
  // The 4-byte number and the 2-byte count come first, then 200 entries of 16 bytes, 3200
  // together.
  EXPECT_EQ(exact.ObjectBytes(57).size(), 4u + 2 + 3200);

  DialogRun over(FixedKeys({{"dlgKeys", 57}}));
  // The limit itself is accepted above; the 201st command stops the compile instead of being
  // dropped.
  EXPECT_EQ(over.Compile(full + "COMMAND 1,1,1,'',''\nEND\n"), 1);
  EXPECT_EQ(over.LastMessage(), "\rEditor Commands top limit (200) reached\n");
}

}  // namespace
