#include "dialogs/control_keywords.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/dialog_test_support.h"
#include "views/dialog.h"
#include "views/type_names.h"

namespace {

using dialog_testing::DialogRun;
using dialog_testing::FixedKeys;

// The arguments of one line of each keyword; narrow gives the control no
// width, where the line takes a box.
struct Sample {
  std::string_view word;
  std::string args;
  std::string narrow;
};
const Sample kSamples[] = {
    {"BUTTON ", "2,3,12,5,'B',cmOK", "2,3,2,5,'B',cmOK"},
    {"CHECKBOXES ", "2,3,12,5", "2,3,2,5"},
    {"COLORPOINT ", "2,3,5", ""},
    {"DRIVECHECKBOXES ", "2,3,12,5", "2,3,2,5"},
    {"HEXLINE ", "2,3,12,4", "2,3,2,4"},
    {"HISTORY ", "2,3,5", ""},
    {"INPUTLINE ", "2,3,12,4,20,0", "2,3,2,4,20,0"},
    {"LABEL ", "2,3,'L'", ""},
    {"LISTBOX ", "2,3,12,8,1", "2,3,2,8,1"},
    {"MOUSESCROLLBAR ", "2,3,12,4", "2,3,2,4"},
    {"PARAMTEXT ", "2,3,12,4,'P',1", "2,3,2,4,'P',1"},
    {"RADIOBUTTONS ", "2,3,12,5", "2,3,2,5"},
    {"STATICTEXT ", "2,3,12,4,'S'", "2,3,2,4,'S'"},
    {"SCROLLBAR ", "2,3,12,4", "2,3,2,4"},
    {"UPPERTABLE ", "2,3,12,4", "2,3,2,4"},
};

const Sample* SampleOf(std::string_view word) {
  for (const Sample& s : kSamples)
    if (s.word == word) return &s;
  return nullptr;
}

// Each row says what its line builds: a static text is the last control
// before the line, which ends in an option no row's defaults hold and is
// followed by a HELPCTX line; the row's flags tell which of the two controls
// each of them reaches.
TEST(ControlKeywordsTest, EachRowIsWhatItsLineBuilds) {
  for (const ControlKeyword& row : kControlKeywords) {
    SCOPED_TRACE(std::string(row.word));
    const Sample* sample = SampleOf(row.word);
    ASSERT_NE(sample, nullptr) << "no sample line";
    ASSERT_EQ(row.options & ofFramed, 0);
    for (const bool wide : {true, false}) {
      const std::string& args = wide ? sample->args : sample->narrow;
      if (args.empty()) continue;
      SCOPED_TRACE(wide ? "with a width" : "without a width");
      DialogRun run(FixedKeys({{"dlgA", 0}}));
      std::string source = "DIALOG dlgA, 40, 12, 'A'\n  STATICTEXT 1,1,10,2,'before'\n";
      source += "  " + std::string(row.word) + args + ",ofFramed\n";
      if (row.flags & kItemLines) source += "    ITEM 'x'\n  END\n";
      source += "  HELPCTX hcDialog\nEND\n";
      ASSERT_EQ(run.Compile(source), 0) << run.Out();
      auto dialog = run.LoadAs<TDialog>(0);
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->Count(), 3);  // the control, the static text and the frame
      const TView& control = *dialog->At(1);
      const TView& before = *dialog->At(2);
      EXPECT_EQ(TypeIdOf(control), row.type) << TypeNameOf(control);
      const bool own = row.flags & kOwnOptions;
      EXPECT_EQ(control.Options, DefaultOptions(row, wide) | (own ? ofFramed : 0));
      EXPECT_EQ(before.Options & ofFramed, own ? 0 : ofFramed);
      const bool last = row.flags & kLastControl;
      EXPECT_EQ(control.HelpCtx, last ? 100 : 0);
      EXPECT_EQ(before.HelpCtx, last ? 0 : 100);
    }
  }
}

}  // namespace
