// rescheck on copies of the bundled example: quiet on the example itself,
// and each check firing on the smallest change that plants its finding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e.h"

namespace {

using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;

namespace fs = std::filesystem;

/// Standard error alone, where the findings go.
RunResult Rescheck(const ScratchDir& dir, const std::vector<std::string>& args = {}) {
  // The order of the redirections matters: standard error is first pointed at the captured output,
  // and only then is standard output discarded. The other way round both would be lost. The
  // program path arrives as $0 and its arguments as "$@", so they need no quoting, and exec makes
  // the exit code the program's own.
  std::vector<std::string> sh = {"-c", "exec \"$0\" \"$@\" 2>&1 >/dev/null", RESCHECK_BIN};
  sh.insert(sh.end(), args.begin(), args.end());
  return RunProgram("/bin/sh", sh, dir.path());
}

// Standard output, where the --json document goes, without the shell in between.
RunResult RescheckOut(const ScratchDir& dir, const std::vector<std::string>& args) {
  return RunProgram(RESCHECK_BIN, args, dir.path());
}

void CopyExample(const ScratchDir& dir) { testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path()); }

/// Replaces the first occurrence of from in the file; fails when there is none.
void ReplaceIn(const ScratchDir& dir, const std::string& file, const std::string& from, const std::string& to) {
  std::string text = dir.Read(file);
  const size_t at = text.find(from);
  // A failed ASSERT returns from this helper only, which is why the helper is void; the calling
  // test is marked as failed but runs on.
  ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
  text.replace(at, from.size(), to);
  dir.Write(file, text);
}

/// The 1-based number of the first line holding the text.
int LineOf(const ScratchDir& dir, const std::string& file, const std::string& text) {
  const std::string all = dir.Read(file);
  const size_t at = all.find(text);
  EXPECT_NE(at, std::string::npos) << text;
  return 1 + static_cast<int>(std::count(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Each test gets a fresh fixture, and so its own copy of the example, which it may change without
// affecting the others.
class RescheckE2E : public ::testing::Test {
 protected:
  void SetUp() override { CopyExample(dir); }
  void Replace(const std::string& file, const std::string& from, const std::string& to) {
    ReplaceIn(dir, file, from, to);
  }

  ScratchDir dir;
};

TEST_F(RescheckE2E, TheExamplePassesWithNoFindingAndWritesNoFile) {
  std::vector<std::string> before;
  for (const auto& e : fs::directory_iterator(dir.path())) before.push_back(e.path().filename().string());
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"W"}}) {
    RunResult r = Rescheck(dir, args);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "English: 0 errors, 0 warnings, 0 notes\nRussian: 0 errors, 0 warnings, 0 notes\n");
  }
  std::vector<std::string> after;
  for (const auto& e : fs::directory_iterator(dir.path())) after.push_back(e.path().filename().string());
  // A directory is listed in no fixed order, so both lists are sorted before they are compared.
  // Only names are compared, not contents.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
}

// Each check, planted by the smallest change to a copy of the example.
TEST_F(RescheckE2E, EachCheckFiresOnItsPlantedFinding) {
  struct Case {
    const char* check;
    const char* file;
    const char* from;
    const char* to;
    // A printf format with at most one %d, which receives the line number; a literal percent sign
    // would have to be doubled.
    const char* expect;  // the start of the finding, line found from `to`
    int exitCode;
    std::vector<std::string> args;
  };
  // Errors give exit code 1 and warnings or notes 0. For hotkey-count, placeholder and
  // untranslated the finding is in russian.lng, because the translation is held against the
  // English text. The untranslated case replaces a text with itself: the example already holds
  // such findings, and only -Wuntranslated brings them out. In text-overflow the 18 columns are
  // the characters of "OK, all understood", without the tildes that mark the hotkey.
  const Case cases[] = {
      {"hotkey-marker", "english.lng", "dlYes, '~Y~es'", "dlYes, '~Yes'", "english.lng:%d:8: error: ", 1, {}},
      {"hotkey-count", "english.lng", "DLNO, '~N~o'", "DLNO, 'No'", "russian.lng:", 0, {}},
      {"placeholder", "english.lng", "dlCantOpen, 'Can''t open file %s'", "dlCantOpen, 'Can''t open file %s: %d'",
       "russian.lng:", 1, {}},
      {"text-overflow", "english.dlg", "'~O~K',cmOK,bfDefault,ofCenterX", "'~O~K, all understood',cmOK,bfDefault,ofCenterX",
       "english.dlg:%d:3: error: subview 1, TButton \"~O~K, all understood\": needs 18 columns, has 7", 1, {}},
      {"hotkey-conflict", "english.dlg", "  BUTTON 18,9,28,11,'~O~K',cmOK,bfDefault,ofCenterX\n",
       "  BUTTON 18,9,28,11,'~O~K',cmOK,bfDefault,ofCenterX\n  LABEL 2,9,'~O~wner'\n",
       "english.dlg:%d:3: warning: hotkey \"O\" of \"~O~wner\" is already the hotkey of \"~O~K\" in the same dialog", 0,
       {}},
      {"encoding", "english.lng", ";", "\xEF\xBB\xBF;", "english.lng:1:1: error: ", 1, {}},
      {"untranslated", "english.lng", "dlYes, '~Y~es'", "dlYes, '~Y~es'", "russian.lng:", 0, {"-Wuntranslated"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check);
    // A directory for each case, not the fixture's, so that one planted change cannot add findings
    // to the next case.
    ScratchDir planted;
    CopyExample(planted);
    ReplaceIn(planted, c.file, c.from, c.to);
    // The line of the change: the added line when one was added.
    const std::string to = c.to;
    const size_t added = to.find('\n');
    // In the hotkey-conflict case this is the LABEL line, one below the BUTTON line that `to`
    // starts with. Where `to` has no line break, the whole of it is looked up.
    const std::string mark = added != std::string::npos && added + 1 < to.size() ? to.substr(added + 1) : to;
    char expect[512];
    // A format without %d ignores the extra argument, but LineOf still checks that the change is
    // in the file.
    std::snprintf(expect, sizeof expect, c.expect, LineOf(planted, c.file, mark));
    RunResult r = Rescheck(planted, c.args);
    EXPECT_EQ(r.exit_code, c.exitCode) << r.out;
    const std::string tag = std::string("[") + c.check + "]\n";
    EXPECT_NE(r.out.find(tag), std::string::npos) << r.out;
    // The tag ends the finding's line, so the line starts just after the previous line break, or
    // at 0 when the finding is the first output.
    const size_t line = r.out.rfind('\n', r.out.find(tag));
    const std::string finding = r.out.substr(line == std::string::npos ? 0 : line + 1);
    EXPECT_EQ(finding.rfind(expect, 0), 0u) << finding;
  }
}

TEST_F(RescheckE2E, ConfigurationThatReadsAsEmptyIsAnError) {
  std::string ini = dir.Read("TARNOO.INI");
  std::string lf;
  for (char ch : ini)
    if (ch != '\r') lf += ch;
  dir.Write("TARNOO.INI", lf);
  RunResult r = Rescheck(dir);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out.rfind("TARNOO.INI:1:", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("[config]"), std::string::npos);
}

TEST_F(RescheckE2E, OptionsSilenceTurnOffAndRaiseFindings) {
  Replace("english.dlg", "  BUTTON 18,9,28,11,'~O~K',cmOK,bfDefault,ofCenterX\n",
          "  BUTTON 18,9,28,11,'~O~K',cmOK,bfDefault,ofCenterX\n  LABEL 2,9,'~O~wner'\n");
  // The planted conflict is a warning, so the exit code is 0 until an option raises it.
  // -Wno-error= exempts its check from a general -Werror, while -Wno- removes the finding itself.
  EXPECT_EQ(Rescheck(dir).exit_code, 0);
  EXPECT_EQ(Rescheck(dir, {"-Werror"}).exit_code, 1);
  EXPECT_EQ(Rescheck(dir, {"-Werror=hotkey-conflict"}).exit_code, 1);
  EXPECT_EQ(Rescheck(dir, {"-Werror", "-Wno-error=hotkey-conflict"}).exit_code, 0);
  EXPECT_EQ(Rescheck(dir, {"-Wno-hotkey-conflict"}).out.find("[hotkey-conflict]"), std::string::npos);
  // A comment line before the finding's line silences that check there.
  Replace("english.dlg", "  LABEL 2,9,'~O~wner'\n", "; rescheck: ignore hotkey-conflict\n  LABEL 2,9,'~O~wner'\n");
  // With -Werror a finding that was still reported would give exit code 1, so 0 shows that the
  // comment took effect.
  RunResult r = Rescheck(dir, {"-Werror"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out.find("[hotkey-conflict]"), std::string::npos);
}

TEST_F(RescheckE2E, JsonHoldsTheFindingsOfTheTextFormOneForOne) {
  // One finding in a string list and one in a dialog file, so that the comparison covers both
  // kinds of source.
  Replace("english.lng", "dlYes, '~Y~es'", "dlYes, '~Yes'");
  Replace("english.dlg", "'~O~K',cmOK,bfDefault,ofCenterX", "'~O~K, all understood',cmOK,bfDefault,ofCenterX");
  const RunResult text = Rescheck(dir);
  const RunResult json = RescheckOut(dir, {"--json"});
  EXPECT_EQ(json.exit_code, text.exit_code);
  // Written after both runs, so neither of them sees the report in its directory.
  dir.Write("report.json", json.out);
  // The standard library's parser turns the document back into the text form's lines.
  const std::string script =
      "import json,sys\n"
      "d=json.load(open(sys.argv[1]))\n"
      "for f in d['findings']:\n"
      "  print('%s:%d:%d: %s: %s [%s]' % (f['file'],f['line'],f['column'],f['level'],f['message'],f['check']))\n"
      "  for n in f['notes']: print('%s:%d:%d: note: %s' % (n['file'],n['line'],n['column'],n['message']))\n"
      "for s in d['statistics']:\n"
      "  print('%s: %d errors, %d warnings, %d notes' % (s['language'],s['errors'],s['warnings'],s['notes']))\n";
  dir.Write("back.py", script);
  // Needs python3 on the path; without it the assertion below ends the test.
  const RunResult back = RunProgram("/bin/sh", {"-c", "exec python3 back.py report.json"}, dir.path());
  ASSERT_EQ(back.exit_code, 0) << json.out.substr(0, 500);
  // The text form says "1 error" where the loop above says "1 errors".
  std::string expected = text.out;
  for (const char* one : {" 1 error,", " 1 warning,", " 1 note\n"}) {
    std::string s(one), plural = s;
    // The "s" goes in before the comma or line break: " 1 error," becomes " 1 errors,". The space
    // in front and the mark behind keep the match to a whole count, and the search resumes after
    // the replaced text.
    plural.insert(s.find_first_of(",\n"), "s");
    for (size_t at = expected.find(s); at != std::string::npos; at = expected.find(s, at + plural.size()))
      expected.replace(at, s.size(), plural);
  }
  EXPECT_EQ(back.out, expected);
}

TEST_F(RescheckE2E, WrongArgumentsAndAMissingConfigurationAreExitCode2) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Exit code 2 keeps a run that could not start checking apart from one with errors, which gives
  // 1. D is a valid platform, but it reads TARNOD.INI, which the example does not have; without a
  // platform the file is TARNOO.INI.
  const Case cases[] = {
      {{"-Wnonsense"}, "rescheck: unknown check 'nonsense' in -Wnonsense\n"},
      {{"--frobnicate"}, "rescheck: unknown option '--frobnicate'\n"},
      {{"X"}, "rescheck: invalid platform \"X\": use O, OS2, W, W32, D or D32\n"},
      {{"D"}, "rescheck: cannot read the configuration TARNOD.INI\n"},
      {{"--base", "Klingon"}, "rescheck: the base language Klingon is not in the Languages of TARNOO.INI\n"},
  };
  for (const Case& c : cases) {
    RunResult r = Rescheck(dir, c.args);
    EXPECT_EQ(r.exit_code, 2) << c.args[0];
    // The message must open the output, so nothing may be printed before it; what follows it is
    // left open.
    EXPECT_EQ(r.out.rfind(c.message, 0), 0u) << r.out;
  }
}

}  // namespace
