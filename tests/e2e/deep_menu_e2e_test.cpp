// Menus nested deep, end to end: the example with its main menu replaced by
// one chain of submenus, compiled, checked, listed, drawn, compared with
// itself and written back as source. The programs run with a stack far
// below the usual 8 MiB, so a walk that recurses per level fails clearly;
// 64 and 65 levels stand on either side of a depth limit resdump once had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e.h"

namespace {

using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;

// The main menu as one chain: each level a submenu item and, after its
// submenu's END, a command item; the deepest level holds one command item.
std::string DeepMenu(int depth) {
  std::string m = "MENU mnMain\n";
  for (int i = 0; i < depth; ++i) m += "SUBMENU '~L~evel',hcLeftMenu\n";
  m += "MENUITEM '~B~rief','',kbNoKey,cmPanelBrief,hcPanelMode\n";
  for (int i = 0; i < depth; ++i) m += "END\nMENUITEM '~F~ull','',kbNoKey,cmPanelFull,hcPanelMode\n";
  return m + "END\n";
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

class DeepMenuE2E : public ::testing::TestWithParam<int> {
 protected:
  // The example with the deep menu, compiled.
  void SetUp() override {
    testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path());
    std::string dlg = dir.Read("english.dlg");
    const size_t from = dlg.find("MENU mnMain\n");
    ASSERT_NE(from, std::string::npos);
    const size_t to = dlg.find("\nEND\n", from);  // the block's own END is not indented
    ASSERT_NE(to, std::string::npos);
    dlg.replace(from, to + 5 - from, DeepMenu(GetParam()));
    dir.Write("english.dlg", dlg);
    const RunResult compiled = Compile();
    ASSERT_EQ(compiled.exit_code, 0) << compiled.out.substr(0, 2000);
    eng = dir.Read("ENG.DLG");
  }

  RunResult Compile() { return e2e::Rescomp(dir, {}, {{"RESCOMP_JOBS", "1"}}); }

  // Runs a program on a small stack; errs: where standard error goes.
  RunResult Small(const std::string& program, const std::vector<std::string>& args, const char* errs = "2>&1") {
    std::vector<std::string> sh = {"-c", std::string("ulimit -s 256 && exec \"$0\" \"$@\" ") + errs, program};
    sh.insert(sh.end(), args.begin(), args.end());
    return RunProgram("/bin/sh", sh, dir.path());
  }

  ScratchDir dir;
  std::string eng;
};

TEST_P(DeepMenuE2E, EveryToolTakesTheMenu) {
  const int depth = GetParam();
  const RunResult check = Small(RESCHECK_BIN, {}, "2>&1 >/dev/null");
  EXPECT_EQ(check.exit_code, 0) << check.out.substr(0, 2000);
  EXPECT_EQ(check.out, "English: 0 errors, 0 warnings, 0 notes\nRussian: 0 errors, 0 warnings, 0 notes\n");

  const RunResult diff = Small(RESDUMP_BIN, {"diff", "ENG.DLG", "ENG.DLG"});
  EXPECT_EQ(diff.exit_code, 0) << diff.out.substr(0, 2000);
  EXPECT_EQ(diff.out, "");

  const RunResult render = Small(RESDUMP_BIN, {"--render", "ENG.DLG"}, "2>/dev/null");
  EXPECT_EQ(render.exit_code, 0);
  EXPECT_NE(render.out.find("submenu \"~L~evel\" > \"~L~evel\""), std::string::npos);

  // The listing and JSON indent each level further, so their size grows with
  // the square of the depth: they are read at the smaller depths only.
  if (depth <= 1000) {
    const RunResult list = Small(RESDUMP_BIN, {"ENG.DLG"}, "2>/dev/null");
    EXPECT_EQ(list.exit_code, 0);
    EXPECT_EQ(Count(list.out, "Name: \"~L~evel\"\n"), static_cast<size_t>(depth));
    EXPECT_EQ(list.out.find("error"), std::string::npos);
    const RunResult json = Small(RESDUMP_BIN, {"--json", "ENG.DLG"}, "2>/dev/null");
    EXPECT_EQ(json.exit_code, 0);
    EXPECT_EQ(Count(json.out, "\"Name\": \"~L~evel\""), static_cast<size_t>(depth));
    EXPECT_NE(json.out.find("\"errors\": []"), std::string::npos);
  }

  // The source written back compiles to the same bytes.
  const RunResult source = Small(RESDUMP_BIN, {"--source", "--config", ".", "ENG.DLG"}, ">english.dlg 2>&1");
  ASSERT_EQ(source.exit_code, 0) << source.out.substr(0, 2000);
  const RunResult again = Compile();
  ASSERT_EQ(again.exit_code, 0) << again.out.substr(0, 2000);
  EXPECT_TRUE(dir.Read("ENG.DLG") == eng) << "the decompiled menu compiles to other bytes";
}

INSTANTIATE_TEST_SUITE_P(Depths, DeepMenuE2E, ::testing::Values(64, 65, 1000, 50000),
                         [](const ::testing::TestParamInfo<int>& p) { return "Levels" + std::to_string(p.param); });

}  // namespace
