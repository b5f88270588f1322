// resdump diff on the golden outputs: its exit codes and lines, and the
// listing as git's text conversion for compiled files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e.h"

namespace {

using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string kGolden = RESCOMP_SOURCE_DIR "/tests/golden/";
const std::string kExample = RESCOMP_SOURCE_DIR "/example";

/// Standard error joins standard output, for the messages.
RunResult Resdump(const ScratchDir& dir, const std::vector<std::string>& args) {
  // sh takes the word after the script as $0 and the rest as $@, so the program's path and
  // arguments pass unsplit. exec replaces the shell, so the exit code is the program's own.
  std::vector<std::string> sh = {"-c", "exec \"$0\" \"$@\" 2>&1", RESDUMP_BIN};
  sh.insert(sh.end(), args.begin(), args.end());
  return RunProgram("/bin/sh", sh, dir.path());
}

// With no line end, find gives npos and the whole text is returned.
std::string FirstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

TEST(DiffE2E, ExitCodeSaysWhetherTheObjectsDiffer) {
  ScratchDir dir;
  RunResult same = Resdump(dir, {"diff", "--config", kExample, kGolden + "RUS.DLG", kGolden + "RUS.DLG"});
  EXPECT_EQ(same.exit_code, 0);
  EXPECT_EQ(same.out, "");

  // The expected line names the key dlgAbout because the example folder is given as --config; the
  // JSON run below gives none and expects a null name.
  RunResult text = Resdump(dir, {"diff", "--config", kExample, kGolden + "ENG.DLG", kGolden + "RUS.DLG"});
  EXPECT_EQ(text.exit_code, 1);
  EXPECT_EQ(FirstLine(text.out), R"(key 0 (dlgAbout): Title: "About" -> "О программе")");

  RunResult json = Resdump(dir, {"diff", "--json", kGolden + "ENG.LNG", kGolden + "RUS.LNG"});
  EXPECT_EQ(json.exit_code, 1);
  // rfind with position 0 matches at the start of the text or not at all. The expected start stops
  // at the first "~" of the new value.
  EXPECT_EQ(json.out.rfind(R"([
  {"key": 0, "name": null, "path": "", "before": "\"~Y~es\"", "after": "\"~)", 0), 0u) << FirstLine(json.out);
  EXPECT_EQ(json.out.substr(json.out.size() - 4), "}\n]\n");
}

// Exit code 2 keeps an error apart from 1, which means a difference. The whole output is compared,
// so nothing may be printed besides the message.
TEST(DiffE2E, FilesThatCannotBeComparedAreExitTwo) {
  ScratchDir dir;
  dir.Write("empty.DLG", "");
  struct Case {
    std::vector<std::string> files;
    std::string message;
  } cases[] = {
      {{kGolden + "ENG.LNG", kGolden + "ENG.DLG"},
       "resdump: the first file is a string list and the second a resource file: only files of one kind compare\n"},
      {{kGolden + "ENG.DLG", dir.File("empty.DLG")},
       "resdump: the second file: not a string list or resource file (0 bytes)\n"},
      {{kGolden + "ENG.DLG", dir.File("missing.DLG")}, "resdump: cannot read " + dir.File("missing.DLG") + "\n"},
  };
  for (const Case& c : cases) {
    RunResult r = Resdump(dir, {"diff", c.files[0], c.files[1]});
    EXPECT_EQ(r.exit_code, 2) << c.message;
    EXPECT_EQ(r.out, c.message);
  }
}

// What the README tells a reviewer to set up: git lists both sides with
// resdump and shows the lines that differ.
TEST(DiffE2E, GitShowsCompiledFilesThroughTheListing) {
  if (RunProgram("/bin/sh", {"-c", "command -v git"}, "/").exit_code != 0) GTEST_SKIP() << "no git";
  ScratchDir dir;
  // The && chain stops at the first failing step and passes on its exit code. git diff exits with
  // 0 even when it finds differences, so 0 means that each step worked.
  const std::string script =
      "git init -q . && git config user.email t@example.org && git config user.name t && "
      "printf '*.DLG diff=rescomp\\n*.LNG diff=rescomp\\n' > .gitattributes && "
      "git config diff.rescomp.textconv \"$RESDUMP\" && cp \"$GOLDEN/ENG.DLG\" A.DLG && "
      "git add . && git commit -qm a && cp \"$GOLDEN/RUS.DLG\" A.DLG && git diff";
  // HOME in the scratch folder and GIT_CONFIG_NOSYSTEM keep the machine's own git settings out,
  // and an external diff program would bypass the text conversion.
  RunResult r = RunProgram("/bin/sh", {"-c", script}, dir.path(),
                           {{"RESDUMP", RESDUMP_BIN},
                            {"GOLDEN", kGolden},
                            {"HOME", dir.path()},
                            {"GIT_CONFIG_NOSYSTEM", "1"},
                            {"GIT_PAGER", "cat"},
                            {"GIT_EXTERNAL_DIFF", std::nullopt}});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("\n-  Title: \"About\"\n"), std::string::npos) << r.out.substr(0, 2000);
  EXPECT_NE(r.out.find("\n+  Title: \"О программе\"\n"), std::string::npos) << r.out.substr(0, 2000);
  // git prints this instead of changed lines when it compares the files as binary.
  EXPECT_EQ(r.out.find("Binary files"), std::string::npos);
}

}  // namespace
