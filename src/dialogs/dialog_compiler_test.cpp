/*
 * Compiles small dialog sources and checks what comes out: the exit code, the progress and error
 * text, and the objects loaded back by key. A new DialogRun is made for each source, with its own
 * TDlgIdx members, so no state passes from one compile to the next. Exit code 0 stands for
 * success, 1 for a fatal error or unresolved names, and 2 for a failed write. Loaded dialogs hold
 * their views in reverse order of the source, so At(1) comes from the last control line and the
 * frame stands at the end.
 */
#include "dialogs/dialog_compiler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/dialog_test_support.h"
#include "views/button.h"
#include "views/cluster.h"
#include "views/history.h"
#include "views/input_line.h"
#include "views/list_viewer.h"
#include "views/scroll_bar.h"
#include "views/static_text.h"
#include "views/window.h"

namespace {

using dialog_testing::DialogRun;
using dialog_testing::FixedKeys;
using testing_support::Bytes;

// True when the folder holds no file the compiler made for itself.
bool NothingOfOursLeft(const testing_support::ScratchDir& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().find("rescomp-") != std::string::npos) return false;
  return true;
}

TRect Bounds(const TView& v) { return v.GetBounds(); }

// The progress counter for top-level lines 1 to n.
std::string Progress(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += "\r(" + std::to_string(i) + ")";
  return out;
}

TEST(DialogCompilerTest, InputLinesLabelsAndHistory) {
  // FixedKeys has to bring a member for key 48 along with the names listed, since Finish stores
  // the saver dialog there.
  DialogRun run(FixedKeys({{"dlgFind", 0}}));
  ASSERT_EQ(run.Compile("DIALOG dlgFind, 40, 12, 'Find'\n"
                        "  INPUTLINE 3,2,30,9,80,0\n"
                        "  LABEL 2,1,'~N~ame'\n"
                        "  INPUTLINE 3,4,30,9,80,hsFind\n"
                        "END\n"),
            0)
      << run.Out();
  // Only top-level lines update the progress counter.
  EXPECT_EQ(run.Out(), "Reading in.dlg\n" + Progress(1, 1) + "\rWriting out.dlg\n");
  auto dialog = run.LoadAs<TDialog>(0);
  ASSERT_NE(dialog, nullptr);
  // First to last: history, second input, label, first input, frame.
  ASSERT_EQ(dialog->Count(), 5);
  auto* history = dynamic_cast<THistory*>(dialog->At(1));
  auto* second = dynamic_cast<TInputLine*>(dialog->At(2));
  auto* label = dynamic_cast<TLabel*>(dialog->At(3));
  auto* first = dynamic_cast<TInputLine*>(dialog->At(4));
  ASSERT_TRUE(history && second && label && first);
  // The source says 9 for the lower edge, yet the view ends at row 3, one row below its top.
  EXPECT_EQ(Bounds(*first), TRect(3, 2, 30, 3));
  EXPECT_EQ(first->MaxLen, 80);
  // Four visible letters plus two columns make a width of 6, from column 2 to 8; the two marks
  // around N take no room.
  EXPECT_EQ(Bounds(*label), TRect(2, 1, 8, 2));
  EXPECT_EQ(label->Link, first);
  // The hsFind argument brings this view: three columns wide, starting at the input line's right
  // edge, 30, and on its row.
  EXPECT_EQ(Bounds(*history), TRect(30, 4, 33, 5));
  EXPECT_EQ(history->Link, second);
  EXPECT_EQ(history->HistoryId, 5);
  EXPECT_EQ(dialog->Options & 0x0300, 0x0300);
  // SelectNext(false) after the last control makes the earliest input current.
  EXPECT_EQ(dialog->Current, first);
}

TEST(DialogCompilerTest, LabelWidthLeavesOutTheHighlightMarks) {
  // Titles around a word's length, marks at either end of a word and in the
  // bytes the last word shares with the one before.
  struct Case {
    std::string title;
    int32_t visible;
  } cases[] = {
      {"", 0},          {"~", 0},          {"1234567", 7},          {"~234567~", 6},        {"123456789", 9},
      {"1234567~9", 8}, {"~2~45678~", 6},  {"12345678~", 8},        {"~~~~~~~~~~~~~~~~", 0}, {"1234567~~~~~~~~x", 8},
      {"1234567~1234567~~", 14}, {"~bcdefghijklmnopqrstuvwx~", 23},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    DialogRun run(FixedKeys({{"dlgA", 0}}));
    ASSERT_EQ(run.Compile("DIALOG dlgA, 40, 12, 'A'\nLABEL 3,1,'" + c.title + "'\nEND\n"), 0) << run.Out();
    auto dialog = run.LoadAs<TDialog>(0);
    ASSERT_NE(dialog, nullptr);
    auto* label = dynamic_cast<TLabel*>(dialog->At(1));
    ASSERT_NE(label, nullptr);
    // The width is the visible characters plus two: ~234567~ shows six, so the right edge is 3 + 2
    // + 6 = 11, and an empty title still ends at 5.
    EXPECT_EQ(Bounds(*label), TRect(3, 1, 3 + 2 + c.visible, 2));
  }
}

TEST(DialogCompilerTest, ButtonsFlagsAndTrailingOptions) {
  DialogRun run(FixedKeys({{"dlgA", 0}}));
  ASSERT_EQ(run.Compile("DIALOG dlgA, 40, 12, 'A'\n"
                        "HELPCTX hcDialog\n"
                        "BUTTON 2,8,12,10,'~O~K',cmOK,bfDefault,ofFramed\n"
                        "HELPCTX hcButton\n"
                        "BUTTON 14,8,24,10,'Off',cmDisabled,bfBroadcast,bfLeftJust,1\n"
                        // Flags in any case, quoted or after spaces.
                        "BUTTON 2,11,12,13,'C',cmOK,bfgrabfocus,'BFNormal',  BFDEFAULT\n"
                        "END\n"),
            0)
      << run.Out();
  auto dialog = run.LoadAs<TDialog>(0);
  ASSERT_NE(dialog, nullptr);
  // HELPCTX applies to what came last before it: the first one, ahead of the controls, reaches the
  // dialog, and the second reaches the OK button.
  EXPECT_EQ(dialog->HelpCtx, 100);
  auto* c = dynamic_cast<TButton*>(dialog->At(1));
  auto* off = dynamic_cast<TButton*>(dialog->At(2));
  auto* ok = dynamic_cast<TButton*>(dialog->At(3));
  ASSERT_TRUE(ok && off && c);
  // The flags are found in lower case, in quotes and after blanks alike; BFNormal adds no bit to
  // the result.
  EXPECT_EQ(c->Flags, bfGrabFocus | bfDefault);
  EXPECT_EQ(ok->Flags, bfDefault);
  EXPECT_TRUE(ok->AmDefault);
  // The trailing ofFramed contributes the 0x0008 to the options the button has anyway.
  EXPECT_EQ(ok->Options, 0x0035 | 0x0008);
  EXPECT_EQ(ok->HelpCtx, 200);
  EXPECT_EQ(ok->Command, 10);
  EXPECT_EQ(off->Flags, bfBroadcast | bfLeftJust);  // the one-character argument is ignored
  EXPECT_EQ(off->State & sfDisabled, sfDisabled);
}

TEST(DialogCompilerTest, ArgumentValues) {
  // The stored names keep 30 characters; a longer argument is looked up by its first 30.
  const std::string longName = "hcTheLongestNameTheTableKeeps1";
  ASSERT_EQ(longName.size(), 30u);
  // Help contexts hold 16 bits, so a larger value keeps its low half: 123456789 is 0x075BCD15 and
  // gives 0xCD15, 1234567890 is 0x499602D2 and gives 0x02D2, and -1 gives 0xFFFF.
  struct Case {
    std::string argument;
    uint16_t helpCtx;
  } cases[] = {
      {"7", 7},           {"  7", 7},           {"7  ", 7},          {"7,", 7},
      {"12,", 12},        {"1 ,", 1},           {"1,,", 1},          {"123,", 123},
      {"0007", 7},        {"123456789", 0xCD15}, {"1234567890", 0x02D2}, {"$1F", 31},
      {"-1", 0xFFFF},     {"+5", 5},            {"hcButton", 200},   {"HCBUTTON ", 200},
      {"cmOK", 10},       {"ofValidate", 0x400}, {longName + "More", 77},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    DialogRun run(FixedKeys({{"dlgA", 0}}));
    run.Idents().FindGroup(ShortString(std::string_view("hc\0", 3)))->Add(NewIdent(ShortString(longName), 77));
    // A name in several groups takes its value from the command group, which comes first.
    run.Idents().FindGroup(ShortString(std::string_view("of\0", 3)))->Add(NewIdent(ShortString("cmOK"), 99));
    // The keyword in lower case cannot match by plain equality, so it goes through the
    // upper-casing comparison.
    ASSERT_EQ(run.Compile("DIALOG dlgA, 40, 12, 'A'\nhelpctx " + c.argument + "\nEND\n"), 0) << run.Out();
    auto dialog = run.LoadAs<TDialog>(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->HelpCtx, c.helpCtx);
  }
}

TEST(DialogCompilerTest, ScrollBarSharedByTwoListBoxes) {
  DialogRun run(FixedKeys({{"dlgL", 0}}));
  ASSERT_EQ(run.Compile("DIALOG dlgL, 40, 16, 'L'\n"
                        "SCROLLBAR 20,2,21,12\n"
                        "LISTBOX 2,2,20,12,1\n"
                        "LISTBOX 22,2,38,12,2\n"
                        "END\n"),
            0)
      << run.Out();
  auto dialog = run.LoadAs<TDialog>(0);
  ASSERT_NE(dialog, nullptr);
  auto* second = dynamic_cast<TListBox*>(dialog->At(1));
  auto* first = dynamic_cast<TListBox*>(dialog->At(2));
  auto* bar = dynamic_cast<TScrollBar*>(dialog->At(3));
  ASSERT_TRUE(first && second && bar);
  // The bar is linked to both list boxes written after it. The first would set a page step of 10
  // rows times 1 column, so the 20 below shows that the second replaced it.
  EXPECT_EQ(first->VScrollBar, bar);
  EXPECT_EQ(second->VScrollBar, bar);
  EXPECT_EQ(bar->State, 0);  // hidden by the list boxes
  EXPECT_EQ(bar->PgStep, 20);  // the later list box's steps: 10 rows, 2 columns
  EXPECT_EQ(bar->ArStep, 10);
}

TEST(DialogCompilerTest, ListBoxKeepsAll32BitsOfItsColumns) {
  // A column count cut to 16 bits would turn 65537 into 1. The page step wraps: 0x40000000 times
  // 10 is 0x280000000, whose low 32 bits are 0x80000000, and 0x80000000 times 10 leaves 0.
  struct Case {
    const char* argument;
    int32_t columns;
    int32_t pg;  // 10 rows times the columns, wrapped to 32 bits
  } cases[] = {
      {"65537", 65537, 655370},
      {"-2", -2, -20},
      {"$40000000", 0x40000000, INT32_MIN},
      {"$80000000", INT32_MIN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    DialogRun run(FixedKeys({{"dlgL", 0}}));
    ASSERT_EQ(run.Compile(std::string("DIALOG dlgL, 40, 16, 'L'\nSCROLLBAR 20,2,21,12\nLISTBOX 2,2,20,12,") +
                          c.argument + "\nEND\n"),
              0)
        << run.Out();
    auto dialog = run.LoadAs<TDialog>(0);
    ASSERT_NE(dialog, nullptr);
    auto* box = dynamic_cast<TListBox*>(dialog->At(1));
    auto* bar = dynamic_cast<TScrollBar*>(dialog->At(2));
    ASSERT_TRUE(box && bar);
    EXPECT_EQ(box->NumCols, c.columns);
    EXPECT_EQ(bar->PgStep, c.pg);
    EXPECT_EQ(bar->ArStep, 10);
  }
}

TEST(DialogCompilerTest, ClustersReadTheirItemLists) {
  DialogRun run(FixedKeys({{"dlgC", 0}, {"dlgDrives", 45}}));
  // A cluster reads ITEM lines up to its own END, so a second END closes the dialog. The comment
  // between items is skipped, and text after an item's title changes nothing.
  ASSERT_EQ(run.Compile("DIALOG dlgC, 40, 16, 'C'\n"
                        "CHECKBOXES 2,2,20,5,ofFramed\n"
                        "  ITEM '~O~ne', ignored\n"
                        "  ; a comment\n"
                        "  ITEM ''\n"
                        "  ITEM 'Three'   \n"
                        "END\n"
                        "RADIOBUTTONS 2,6,20,7, ofFramed ,1\n"
                        "END\n"
                        "END\n"
                        "DIALOG dlgDrives, 30, 10, 'Drives'\n"
                        "DRIVECHECKBOXES 2,2,20,5\n"
                        "ITEM 'A:'\n"
                        "END\n"
                        "END\n"),
            0)
      << run.Out();
  auto dialog = run.LoadAs<TDialog>(0);
  ASSERT_NE(dialog, nullptr);
  auto* radio = dynamic_cast<TRadioButtons*>(dialog->At(1));
  auto* boxes = dynamic_cast<TCheckBoxes*>(dialog->At(2));
  ASSERT_TRUE(radio && boxes);
  EXPECT_EQ(radio->Strings.Count, 0);
  // Here the one-character option 1 counts and sets the 0x0001 bit, unlike the last argument of
  // the Off button above.
  EXPECT_EQ(radio->Options, 0x1035 | 0x0008 | 0x0001);
  // The empty title is an item of its own, which is why the count is 3.
  ASSERT_EQ(boxes->Strings.Count, 3);
  EXPECT_EQ(boxes->Strings.StrAt(0), ShortString("~O~ne"));
  EXPECT_EQ(boxes->Strings.StrAt(1), ShortString());
  EXPECT_EQ(boxes->Strings.StrAt(2), ShortString("Three"));
  EXPECT_EQ(boxes->Options, 0x1035 | 0x0008);  // trailing options on the header line
  // Key 45 is stored as the file manager's own dialog type, with drive boxes.
  std::string drives = run.ObjectBytes(45);
  EXPECT_BYTES(Bytes().u32(15001).vec(), std::vector<uint8_t>(drives.begin(), drives.begin() + 4));
  auto driveDialog = run.LoadAs<TDialog>(45);
  ASSERT_NE(driveDialog, nullptr);
  EXPECT_EQ(driveDialog->At(1)->Options, 0x1035 | 0x0020);
  EXPECT_EQ(driveDialog->At(1)->EventMask, 0x0311);
}

TEST(DialogCompilerTest, BodyLinesMayBeIndentedBySpacesAndTabs) {
  // LeadingBlanks counts spaces and tabs in any mix, so each indent must leave the same HELPCTX
  // and END lines.
  for (std::string indent : {"", " ", "       ", "        ", "          ", "\t", "   \t ", "         \t"}) {
    SCOPED_TRACE(testing_support::Hex(indent));
    DialogRun run(FixedKeys({{"dlgA", 0}}));
    ASSERT_EQ(run.Compile("DIALOG dlgA, 40, 12, 'A'\n" + indent + "HELPCTX 7\n" + indent + "END\n"), 0) << run.Out();
    auto dialog = run.LoadAs<TDialog>(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->HelpCtx, 7);
  }
}

TEST(DialogCompilerTest, MessagesNameThePhysicalLine) {
  struct Case {
    std::string source;
    std::string message;
  } cases[] = {
      {"DIALOG dlgA, 40, 12, 'A'\nBUTTON 2,8,12,10,'OK',cmOK,bfDefault \nEND\n",
       "\rUnknown identifier (BFDEFAULT) in line 2\n"},
      {";$IFDEF NOPE\n;$ENDIF\nDIALOG dlgA, 40, 12, 'A'\n\n  WIDGET 1\nEND\n", "\rUnknown identifier in line 5\n"},
      {"DIALOG dlgA , 40, 12, 'A'\nEND\n", "\rUnknown Resource ID: DLGA \n"},
      {"DIALOG dlgA, 40, 12, 'A'\nEND\nDIALOG dlgA, 40, 12, 'A'\nEND\n",
       "\r\r*ERROR*: Duplicate definition for \"DLGA\"\n"},
      {"DIALOG dlgA, 40, 12, 'A'\nLABEL 1,,'x'\nEND\n", "\rUnknown identifier () in line 2\n"},
      {"DIALOG dlgA, 40, 12, 'A'\nBUTTON 1,1,9,3,'B',cmOK\nSELECTFORWARD x\nEND\n",
       "\rUnknown identifier (D x) in line 3\n"},
      {"DIALOG dlgA, 40, 12, 'A'\nSCROLLBAR 1,1,2,9,ofFramed\nEND\n", "\rUnknown identifier in line 2\n"},
      {"DIALOG dlgA, 40, 12, 'A'\nHELPCTX hcDialog,ofFramed\nEND\n", "\rUnknown identifier in line 2\n"},
      {"DIALOG dlgA, 40, 12, 'A'\nCHECKBOXES 1,1,9,3\nITEM 'a'\nNOT AN ITEM\nEND\nEND\n",
       "\rUnknown identifier in line 4\n"},
      {"dialog\n", "\rUnknown identifier in line 1\n"},
      {"DIALOG dlgA, 40, 12, 'A'\nHISTOGRAM 1\nEND\n", "\rUnknown identifier in line 2\n"},
      {"DIALOG dlgA, 40, 12, 'A'\nHELPCTX 99999999999\nEND\n", "\rUnknown identifier (99999999999) in line 2\n"},
      {"DIALOG dlgA, 40, 12, 'A'\nHELPCTX 12x\nEND\n", "\rUnknown identifier (12x) in line 2\n"},
      // Spaces may come before a directive; a tab makes the line a comment.
      {"  ;$IFDEF NOPE\nWIDGET\n;$ENDIF\nDIALOG dlgA, 40, 12, 'A'\nEND\nWIDGET 2\n", "\rUnknown identifier in line 6\n"},
      {"\t;$IFDEF NOPE\nWIDGET\n;$ENDIF\n", "\rUnknown identifier in line 2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    DialogRun run(FixedKeys({{"dlgA", 0}}));
    EXPECT_EQ(run.Compile(c.source), 1);
    EXPECT_EQ(run.LastMessage(), c.message) << testing_support::Hex(run.Out());
    EXPECT_EQ(run.Output(), "");  // nothing reaches the output before it is closed
  }
}

TEST(DialogCompilerTest, AnEmptyFileStillStoresTheFixedDialog) {
  DialogRun run(FixedKeys({{"dlgB", 1}, {"dlgA", 0}}));
  EXPECT_EQ(run.Compile("; only a comment\n\n"), 1);
  // Both lines are counted although neither is compiled. Key 48 is missing from the list because
  // Finish stored it first, and DLGA comes before DLGB although dlgB was given first.
  EXPECT_EQ(run.Out(), "Reading in.dlg\n" + Progress(1, 2) +
                           "Unresolved identifier \"DLGA\"\nUnresolved identifier \"DLGB\"\n");
  EXPECT_EQ(run.Output(), "");
}

TEST(DialogCompilerTest, RequiredGroupsAndKeyRange) {
  {
    // 200 lies above the limit of 127, so Prepare stops before a line is read.
    DialogRun run({{"dlgSavers", 48}, {"dlgHuge", 200}});
    EXPECT_EQ(run.Compile(""), 1);
    EXPECT_NE(run.Out().find("DLGHUGE"), std::string::npos) << run.Out();
  }
  {
    // Here no member has the value 48, so the run gets as far as Finish and stops when the saver
    // dialog is to be stored.
    DialogRun run({{"dlgA", 0}});
    EXPECT_EQ(run.Compile(""), 1);
    EXPECT_NE(run.Out().find("*ERROR*: Index #48 out of range."), std::string::npos) << run.Out();
  }
}

TEST(DialogCompilerTest, OutputAndKeysOfAFullRun) {
  DialogRun run(FixedKeys({{"dlgA", 0}}));
  ASSERT_EQ(run.Compile("dialog dlgA, 20, 6, ''\n  end\n"), 0) << run.Out();
  ASSERT_EQ(run.Count(), 49);
  // The count is the highest key, 48, plus one. The first object therefore starts at 2 + 196 =
  // 198, right behind two bytes and a four-byte entry for each key.
  EXPECT_EQ(run.Offset(0), 2 + 4 * 49);  // the dialog came first
  // Keys between the two stored ones keep an entry, marked with -1.
  for (int k = 1; k < 48; ++k) EXPECT_EQ(run.Offset(k), -1) << k;
  EXPECT_GT(run.Offset(48), run.Offset(0));
  std::string saver = run.ObjectBytes(48);
  EXPECT_BYTES(Bytes().u32(15005).vec(), std::vector<uint8_t>(saver.begin(), saver.begin() + 4));
  EXPECT_TRUE(NothingOfOursLeft(run.Dir()));
}

TEST(DialogCompilerTest, ADamagedOutputEndsTheRunWithCode2) {
  DialogRun run(FixedKeys({{"dlgA", 0}}));
  // Every write to this output fails once the buffer is handed to the file.
  ASSERT_EQ(symlink("/dev/full", run.Dir().File("out.dlg").c_str()), 0);
  // Reading and compiling succeed; the failure shows when Finish closes the output, after the
  // Writing line, and gives 2 rather than the 1 of a fatal error.
  EXPECT_EQ(run.Compile("DIALOG dlgA, 20, 6, 'A'\nEND\n"), 2);
  EXPECT_EQ(run.Out(), "Reading in.dlg\n" + Progress(1, 1) + "\rWriting out.dlg\nStatus is invalid\n");
  EXPECT_TRUE(NothingOfOursLeft(run.Dir()));
  EXPECT_TRUE(std::filesystem::is_symlink(run.Dir().File("out.dlg")));  // a device is written in place
}

}  // namespace

namespace {

TEST(DialogCompilerTest, AFailedCompileLeavesThePreviousOutputAsItWas) {
  // The first source stops inside a block with the output already open, the second in Finish over
  // the unfilled key. Neither reaches Close, so the new file never takes the old one's place.
  const char* sources[] = {
      "DIALOG dlgA, 20, 6, 'A'\nNONSENSE\nEND\n",  // a fatal error half-way
      "",                                           // dlgA never defined
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    DialogRun run(FixedKeys({{"dlgA", 0}}));
    run.Dir().Write("out.dlg", "previous");
    EXPECT_EQ(run.Compile(source), 1) << run.Out();
    EXPECT_EQ(run.Dir().Read("out.dlg"), "previous");
    EXPECT_TRUE(NothingOfOursLeft(run.Dir()));
  }
}

}  // namespace
