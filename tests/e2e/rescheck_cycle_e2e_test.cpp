// rescheck in a translator's cycle: room for longer texts before translating,
// and the translations the base language's changes left stale.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "e2e/e2e.h"

namespace {

using e2e::LineOf;
using e2e::ReplaceIn;

using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;

using Env = std::map<std::string, std::optional<std::string>>;

// git sees only the scratch folder, and no configuration of the machine's.
Env GitEnv(const ScratchDir& dir) {
  return {{"GIT_CEILING_DIRECTORIES", dir.path() + "/.."},
          {"GIT_CONFIG_GLOBAL", "/dev/null"},
          {"GIT_CONFIG_NOSYSTEM", "1"},
          {"GIT_AUTHOR_NAME", "t"},
          {"GIT_AUTHOR_EMAIL", "t@example.org"},
          {"GIT_COMMITTER_NAME", "t"},
          {"GIT_COMMITTER_EMAIL", "t@example.org"}};
}

/// Standard error alone, where the findings go.
RunResult Rescheck(const ScratchDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> sh = {"-c", "exec \"$0\" \"$@\" 2>&1 >/dev/null", RESCHECK_BIN};
  sh.insert(sh.end(), args.begin(), args.end());
  return RunProgram("/bin/sh", sh, dir.path(), GitEnv(dir));
}

void Git(const ScratchDir& dir, const std::string& script) {
  const RunResult r = RunProgram("/bin/sh", {"-c", script + " 2>&1"}, dir.path(), GitEnv(dir));
  ASSERT_EQ(r.exit_code, 0) << script << "\n" << r.out;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class RescheckCycleE2E : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path()); }
  ScratchDir dir;
};

// The example's "O~p~tions" label has 8 columns for a text of 7: one more
// column fits, two do not.
TEST_F(RescheckCycleE2E, RoomReportsTheBaseTextsOnlyAndCountsThemInTheStatistics) {
  const std::string options = "english.dlg:41:3: warning: \"O~p~tions\": needs 9 columns at +20 %, has 8 [room]\n";
  RunResult r = Rescheck(dir, {"--room=20", "--stats"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find(options), std::string::npos) << r.out;
  const size_t found = Count(r.out, "[room]");
  EXPECT_GT(found, 1u);
  EXPECT_EQ(Count(r.out, "russian.dlg:"), 0u);
  EXPECT_NE(r.out.find("; room " + std::to_string(found) + "\n"), std::string::npos) << r.out;
  r = Rescheck(dir, {"--room=10"});
  EXPECT_EQ(r.out.find("O~p~tions"), std::string::npos) << r.out;
  EXPECT_EQ(Rescheck(dir, {"--room=0"}).out, "English: 0 errors, 0 warnings, 0 notes\nRussian: 0 errors, 0 warnings, 0 notes\n");
  // As errors, they fail the run.
  EXPECT_EQ(Rescheck(dir, {"--room", "-Werror=room"}).exit_code, 1);
}

TEST_F(RescheckCycleE2E, ConsistencyIsOffByDefaultAndNotesBothPlaces) {
  EXPECT_EQ(Count(Rescheck(dir, {}).out, "[consistency]"), 0u);
  const RunResult r = Rescheck(dir, {"-Wconsistency"});
  EXPECT_EQ(r.exit_code, 0);
  const std::string save = "russian.dlg:" + std::to_string(LineOf(dir, "russian.dlg", "'~С~охранить'")) +
                           ":5: note: base text \"~S~ave\" is translated as \"~С~охранить\" here and as "
                           "\"~З~апись\" elsewhere [consistency]\n"
                           "russian.lng:" + std::to_string(LineOf(dir, "russian.lng", "'~З~апись'")) +
                           ":14: note: translated as \"~З~апись\" here\n";
  EXPECT_NE(r.out.find(save), std::string::npos) << r.out;
  EXPECT_EQ(Count(r.out, "english."), 0u);  // the base language is not compared with itself
}

// Buttons give their titles their width less 3 columns: 8 for 8 columns
// now, 32 for 23 (33 at +40 %, 32 at +39 %), and 6 for 15.
TEST_F(RescheckCycleE2E, RoomOnAFixtureDialogFromItsSource) {
  ReplaceIn(dir, "english.dlg", "  BUTTON 18,9,28,11,'~O~K',cmOK,bfDefault,ofCenterX\n",
          "  BUTTON 2,9,13,11,'~E~xactly8',cmOK,bfDefault\n"
          "  BUTTON 2,4,37,6,'Twenty-three columns ok',cmCancel,bfNormal\n"
          "  BUTTON 30,9,39,11,'Never fits here',cmCancel,bfNormal\n");
  const std::string exactly = std::to_string(LineOf(dir, "english.dlg", "'~E~xactly8'")),
                    edge = std::to_string(LineOf(dir, "english.dlg", "'Twenty-three")),
                    never = std::to_string(LineOf(dir, "english.dlg", "'Never fits here'"));
  // The findings of one check in the About dialog, the first block of the file.
  auto lines = [](const std::string& out, const std::string& check) {
    std::string kept;
    for (size_t at = 0, end; at < out.size(); at = end + 1) {
      end = out.find('\n', at);
      const std::string line = out.substr(at, end - at);
      if (line.find("[" + check + "]") != std::string::npos && line.rfind("english.dlg:", 0) == 0 &&
          std::stoi(line.substr(12)) < 30)
        kept += line + "\n";
    }
    return kept;
  };
  RunResult r = Rescheck(dir, {"--room"});
  EXPECT_EQ(r.exit_code, 1);  // the text that never fits is an error
  EXPECT_EQ(lines(r.out, "room"),
            "english.dlg:" + exactly + ":3: warning: \"~E~xactly8\": needs 12 columns at +40 %, has 8 [room]\n"
            "english.dlg:" + edge + ":3: warning: \"Twenty-three columns ok\": needs 33 columns at +40 %, has 32 [room]\n");
  EXPECT_EQ(lines(r.out, "text-overflow"),
            "english.dlg:" + never + ":3: error: subview 1, TButton \"Never fits here\": needs 15 columns, has 6 "
            "[text-overflow]\n");
  EXPECT_EQ(lines(Rescheck(dir, {"--room=39"}).out, "room"),
            "english.dlg:" + exactly + ":3: warning: \"~E~xactly8\": needs 12 columns at +39 %, has 8 [room]\n");
}

// Two English texts changed, and one of their Russian translations with
// them: the other is the one stale text.
TEST_F(RescheckCycleE2E, SinceFindsTheOneTranslationLeftBehind) {
  Git(dir, "git init -q && git add -A && git commit -qm before");
  ReplaceIn(dir, "english.lng", "'Do you want to quit?'", "'Do you really want to quit?'");
  ReplaceIn(dir, "english.lng", "'The disk is full'", "'The disk is full now'");
  ReplaceIn(dir, "russian.lng", "'Диск заполнен'", "'Диск полон'");
  Git(dir, "git commit -qam after");
  const int russian = LineOf(dir, "russian.lng", "dlQuitPrompt"), english = LineOf(dir, "english.lng", "dlQuitPrompt");
  const RunResult r = Rescheck(dir, {"--since", "HEAD~1"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out, "russian.lng:" + std::to_string(russian) +
                       ":15: warning: the English text changed since HEAD~1, this one did not [stale]\n"
                       "english.lng:" + std::to_string(english) +
                       ":15: note: the English text was \"Do you want to quit?\" in HEAD~1 and is "
                       "\"Do you really want to quit?\" now\n"
                       "English: 0 errors, 0 warnings, 0 notes\nRussian: 0 errors, 1 warning, 0 notes\n");
  // Against the commit that holds the change, nothing changed since.
  EXPECT_EQ(Count(Rescheck(dir, {"--since=HEAD"}).out, "[stale]"), 0u);
  // A dialog text is matched by its place: changed in English only, since the first commit.
  ReplaceIn(dir, "english.dlg", "'~C~opy',cmOK", "'~C~opy them',cmOK");
  const RunResult dialog = Rescheck(dir, {"--since", "HEAD~1", "-Werror=stale"});
  EXPECT_EQ(dialog.exit_code, 1);
  EXPECT_EQ(Count(dialog.out, "[stale]"), 2u) << dialog.out;
  EXPECT_NE(dialog.out.find("russian.dlg:" + std::to_string(LineOf(dir, "russian.dlg", "'~К~опировать',cmOK")) +
                            ":3: error: the English text changed"),
            std::string::npos)
      << dialog.out;
  // A string that code-built dialogs show too is one finding, at its line.
  Git(dir, "git commit -qam dialog");
  ReplaceIn(dir, "english.lng", "'Cancel'", "'Stop'");
  const RunResult shared = Rescheck(dir, {"--since", "HEAD"});
  EXPECT_EQ(Count(shared.out, "[stale]"), 1u) << shared.out;
}

TEST_F(RescheckCycleE2E, SinceOutsideAWorkTreeOrWithAnUnknownRevisionIsExitCode2) {
  RunResult r = Rescheck(dir, {"--since", "HEAD"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out.substr(0, r.out.find(" (")),
            "rescheck: --since needs a git work tree, and the current folder is not in one");
  Git(dir, "git init -q && git add -A && git commit -qm one");
  for (const char* revision : {"no-such-branch", "HEAD~5", "--all"}) {
    r = Rescheck(dir, {"--since", revision});
    EXPECT_EQ(r.exit_code, 2) << revision;
    EXPECT_EQ(r.out, std::string("rescheck: --since ") + revision + ": the git work tree has no such revision\n");
  }
}

RunResult RescheckOut(const ScratchDir& dir, const std::vector<std::string>& args) {
  return RunProgram(RESCHECK_BIN, args, dir.path());
}

TEST_F(RescheckCycleE2E, WhereListsWhatShowsAStringKeysText) {
  // Built in code from the string list, the key in another letter case.
  RunResult r = RescheckOut(dir, {"--where", "DLSAVERSTITLE"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "English: dlSaversTitle \"Screen savers\" at english.lng:426:16\n"
            "  key 48 dlgSavers, TSaverDialog \"Screen savers\": from the string list\n"
            "Russian: dlSaversTitle \"Хранители экрана\" at russian.lng:427:16\n"
            "  key 48 dlgSavers, TSaverDialog \"Хранители экрана\": from the string list\n");
  // Written out in a dialog file: changing the string does not change it.
  r = RescheckOut(dir, {"--where=dlYes"});
  EXPECT_EQ(r.out,
            "English: dlYes \"~Y~es\" at english.lng:12:8\n"
            "  key 39 dlgQuitConfirm, TDialog \"Quit\": the same text written out at english.dlg:715:3\n"
            "Russian: dlYes \"~Д~а\" at russian.lng:13:8\n"
            "  key 39 dlgQuitConfirm, TDialog \"Выход\": the same text written out at russian.dlg:715:3\n");
  // The colour dialog is a block of the dialog file whose buttons the compiler makes from strings.
  r = RescheckOut(dir, {"--where", "dlCancel"});
  EXPECT_NE(r.out.find("  key 28 dlgColors, TColorDialog \"Colors\": from the string list\n"), std::string::npos);
  EXPECT_EQ(RescheckOut(dir, {"--where", "dlColorSample"}).out,
            "English: dlColorSample \"Text Text Text\" at english.lng:122:16\n"
            "  no dialog, menu or status definition shows it\n"
            "Russian: dlColorSample \"Текст Текст Текст\" at russian.lng:123:16\n"
            "  no dialog, menu or status definition shows it\n");
  r = Rescheck(dir, {"--where", "dlNoSuchKey"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "rescheck: --where dlNoSuchKey: TStrIdx has no such member\n");
  // A language the compiler stops at lists short: what stopped it is said, and the run fails.
  ReplaceIn(dir, "english.dlg", "'~Y~es'", "'~Y~es' ,, x");
  r = Rescheck(dir, {"--where", "dlYes"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out.rfind("english.dlg:" + std::to_string(LineOf(dir, "english.dlg", "'~Y~es' ,, x")) +
                            ":3: error: rescomp stops here: ",
                        0),
            0u)
      << r.out;
}

// The page names under each drawing the string keys its texts come from,
// from the string list the configuration compiles with the file.
TEST_F(RescheckCycleE2E, ThePageNamesTheStringKeysOfEachDrawing) {
  ASSERT_EQ(e2e::Rescomp(dir, {}, {{"RESCOMP_JOBS", "1"}}).exit_code, 0);
  auto figure = [](const std::string& page, const std::string& id) {
    const size_t at = page.find("<figure class=\"drawing\" id=\"" + id + "\"");
    return at == std::string::npos ? std::string() : page.substr(at, page.find("</figure>", at) - at);
  };
  RunResult r = RunProgram(RESDUMP_BIN, {"--render=html", "--config", ".", "ENG.DLG", "RUS.DLG"}, dir.path());
  ASSERT_EQ(r.exit_code, 0);
  const std::string keys =
      "<p class=\"string-keys\">string keys: dlOK, dlCancel, dlHelp, dlSaversTitle, dlSaversAvail, dlSaversAdd, "
      "dlSaversRemove, dlSaversSelected, dlSaversTime, dlSaversUse, dlSaverTest</p>";
  for (const char* id : {"dlgSavers-part-0-file-1", "dlgSavers-part-0-file-2"})
    EXPECT_NE(figure(r.out, id).find(keys), std::string::npos) << id;
  // The same bytes as a string are named too: the about box's "~O~K" is dlOK's text.
  EXPECT_NE(figure(r.out, "dlgAbout-part-0-file-1").find("<p class=\"string-keys\">string keys: dlOK</p>"),
            std::string::npos);
  // A menu whose texts no string has names none.
  const std::string menu = figure(r.out, "mnMain-part-0-file-1");
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu.find("string-keys"), std::string::npos);
  // Without the list, or without the configuration, no drawing names any.
  dir.Write("ENG.LNG", "");
  r = RunProgram(RESDUMP_BIN, {"--render=html", "--config", ".", "ENG.DLG"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.find("string-keys"), std::string::npos);
  r = RunProgram(RESDUMP_BIN, {"--render=html", "RUS.DLG"}, dir.path());
  EXPECT_EQ(r.out.find("string-keys"), std::string::npos);
}

}  // namespace
