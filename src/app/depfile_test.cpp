/*
 * Checks the escaping, the refusals and the finished rule, using names alone and files held in
 * memory. The first two tests call the free functions directly, and the later ones go through the
 * class that stores the names, where joining to the folder and normalising come into play. The
 * last test connects the recording opener to that class, so a file reaches the rule only by being
 * opened.
 */
#include "app/depfile.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "support/test_files.h"

namespace {

TEST(DepfileTest, EscapesWhatMakeAndNinjaReadSpecially) {
  struct Case {
    const char* name;
    const char* prerequisite;
    const char* target;
  } cases[] = {
      {"/w/ENG.DLG", "/w/ENG.DLG", "/w/ENG.DLG"},
      {"/my dir/a b.lng", "/my\\ dir/a\\ b.lng", "/my\\ dir/a\\ b.lng"},
      {"/w/$HOME/x", "/w/$$HOME/x", "/w/$$HOME/x"},
      {"/w/#1/x#", "/w/\\#1/x\\#", "/w/\\#1/x\\#"},
      {"/ $#$ x", "/\\ $$\\#$$\\ x", "/\\ $$\\#$$\\ x"},
      {"/w/a:b:c", "/w/a\\:b\\:c", "/w/a\\:b\\:c"},
      {"/w/50%/x%", "/w/50%/x%", "/w/50\\%/x\\%"},  // a pattern only in a target
      // A backslash stays, doubled where it stands before an escape.
      {"/w/a\\b\\\\c", "/w/a\\b\\\\c", "/w/a\\b\\\\c"},
      {"/w/a\\ b\\\\ c", "/w/a\\\\\\ b\\\\\\\\\\ c", "/w/a\\\\\\ b\\\\\\\\\\ c"},
      {"/w/a\\%", "/w/a\\%", "/w/a\\\\\\%"},
      {"/w/!(x)+,-.@]_{y}~\xE9", "/w/!(x)+,-.@]_{y}~\xE9", "/w/!(x)+,-.@]_{y}~\xE9"},
  };
  for (const Case& c : cases) {
    // Escaping does not check its name, so each row must first be shown to be one that may be
    // escaped.
    EXPECT_TRUE(MakeAndNinjaCarry(c.name)) << c.name;
    EXPECT_EQ(EscapedForMake(c.name), c.prerequisite) << c.name;
    EXPECT_EQ(EscapedForMake(c.name, true), c.target) << c.name;
  }
}

TEST(DepfileTest, RefusesWhatMakeOrNinjaWouldMisread) {
  for (char c : std::string("\x01\t\n\x0b\r\x1f\x7f\"&';<>^`|*?[=")) {
    const std::string name = std::string("/w/a") + c + "b";
    EXPECT_FALSE(MakeAndNinjaCarry(name)) << static_cast<int>(c);
  }
  // The last name is the exception that must pass: a colon is refused at the end or after a
  // backslash, not in the middle.
  for (const char* name : {"/w/a ", "/w/a:", "/w/a\\", "/w/a\\#b", "/w/a\\:b", "/w/a\\$b", "/w/a:/b"})
    EXPECT_EQ(MakeAndNinjaCarry(name), std::string(name) == "/w/a:/b") << name;
  // The bad character is in the folder and the added name is harmless, which shows that the joined
  // path is what gets checked.
  Dependencies deps("/w/a|b");
  EXPECT_THROW(deps.AddPrerequisite("TARNOO.INI"), Error);
  EXPECT_THROW(Dependencies("/w").AddTarget("ENG;X.DLG"), Error);
}

TEST(DepfileTest, TextHasEveryNameOnceAbsoluteInTheOrderFirstGiven) {
  Dependencies deps("/work/my res");
  deps.AddTarget("ENG.LNG");
  // Normalising drops "out/..", which leaves ENG.DLG directly in the folder.
  deps.AddTarget("./out/../ENG.DLG");
  deps.AddTarget("/work/my res/ENG.LNG");  // the same as the first
  deps.AddPrerequisite("TARNOO.INI");
  deps.AddPrerequisite("/abs/units/keys.pas");
  // One step up from "/work/my res" is "/work", hence "/work/shared/defines.inc" in the expected
  // text.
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
  // The prerequisite added before any target was kept, so it appears as soon as a target exists.
  deps.AddTarget("ENG.DLG");
  EXPECT_EQ(deps.Text(), "/w/ENG.DLG: \\\n  /w/TARNOO.INI\n");
}

TEST(DepfileTest, RecordsOnlyTheFilesThatOpened) {
  pascal_testing::MemoryFiles files;
  files.Add("keys.pas", "unit keys;");
  Dependencies deps("/w");
  // The callback holds a reference to deps, which is declared first and so outlives the opener.
  RecordingOpener opener(files, [&deps](const std::string& name) { deps.AddPrerequisite(name); });
  EXPECT_EQ(opener.Open("missing.pas"), nullptr);
  EXPECT_NE(opener.Open("keys.pas"), nullptr);
  deps.AddTarget("OUT");
  EXPECT_EQ(deps.Text(), "/w/OUT: \\\n  /w/keys.pas\n");
}

}  // namespace
