/*
 * Checks the escaping, the rule text and the recording opener. Whole texts are compared, so the
 * order, the spaces and the line continuations are fixed along with the names. The folders need
 * not exist, because paths are put together as text and the opener reads from memory.
 */
#include "app/depfile.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_files.h"

namespace {

TEST(DepfileTest, EscapesWhatMakeAndNinjaReadSpecially) {
  struct Case {
    const char* name;
    const char* escaped;
  } cases[] = {
      {"/w/ENG.DLG", "/w/ENG.DLG"},
      {"/my dir/a b.lng", "/my\\ dir/a\\ b.lng"},
      {"/w/$HOME/x", "/w/$$HOME/x"},
      {"/w/#1/x#", "/w/\\#1/x\\#"},
      {"/ $#$ ", "/\\ $$\\#$$\\ "},
      {"/w/a:b\\c%", "/w/a:b\\c%"},  // not special in a prerequisite's name for these readers
  };
  for (const Case& c : cases) EXPECT_EQ(EscapedForMake(c.name), c.escaped) << c.name;
}

TEST(DepfileTest, TextHasEveryNameOnceAbsoluteInTheOrderFirstGiven) {
  Dependencies deps("/work/my res");
  deps.AddTarget("ENG.LNG");
  deps.AddTarget("./out/../ENG.DLG");
  deps.AddTarget("/work/my res/ENG.LNG");  // the same as the first
  deps.AddPrerequisite("TARNOO.INI");
  deps.AddPrerequisite("/abs/units/keys.pas");
  // The ".." takes away only the last folder, "my res", which leaves /work/shared and no space to
  // escape.
  deps.AddPrerequisite("../shared/defines.inc");
  deps.AddPrerequisite("TARNOO.INI");
  EXPECT_EQ(deps.Text(),
            "/work/my\\ res/ENG.LNG /work/my\\ res/ENG.DLG: \\\n"
            "  /work/my\\ res/TARNOO.INI \\\n"
            "  /abs/units/keys.pas \\\n"
            "  /work/shared/defines.inc\n");
}

TEST(DepfileTest, NoTargetGivesAnEmptyFile) {
  Dependencies deps("/w");
  deps.AddPrerequisite("TARNOO.INI");
  EXPECT_EQ(deps.Text(), "");
  // Prerequisites given before the first target are kept, so the same object now gives the whole
  // rule.
  deps.AddTarget("ENG.DLG");
  EXPECT_EQ(deps.Text(), "/w/ENG.DLG: \\\n  /w/TARNOO.INI\n");
}

TEST(DepfileTest, RecordsOnlyTheFilesThatOpened) {
  pascal_testing::MemoryFiles files;
  files.Add("keys.pas", "unit keys;");
  Dependencies deps("/w");
  RecordingOpener opener(files, [&deps](const std::string& name) { deps.AddPrerequisite(name); });
  EXPECT_EQ(opener.Open("missing.pas"), nullptr);
  EXPECT_NE(opener.Open("keys.pas"), nullptr);
  // Without a target the text would be empty whatever was noted, and could not show that
  // missing.pas was left out.
  deps.AddTarget("OUT");
  EXPECT_EQ(deps.Text(), "/w/OUT: \\\n  /w/keys.pas\n");
}

}  // namespace
