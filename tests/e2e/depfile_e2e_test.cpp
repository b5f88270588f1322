// The dependency file a run writes when RESCOMP_DEPFILE names one: the
// outputs as targets, exactly the files the run read as prerequisites, and
// the previous file kept by a run that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "e2e/e2e.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileNames;
using testing_support::ReadFile;
using testing_support::ScratchDir;

// A folder name Make and Ninja need escaped: a space, "$" and "#".
const std::string kFolder = "my res $1 #2";
const std::string kEscapedFolder = "my\\ res\\ $$1\\ \\#2";

void CopyExample(const std::string& to) {
  fs::create_directories(to);
  testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", to);
}

// Changes the first match and leaves later ones. The ASSERT returns from this helper alone: the
// failure is recorded, but the caller goes on with the text unchanged.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The expected rule: names in the working folder given by their own name,
// others by their whole escaped path.
std::string Rule(const std::string& prefix, const std::vector<std::string>& targets,
                 const std::vector<std::string>& prerequisites) {
  std::string text;
  for (const std::string& t : targets) text += (text.empty() ? "" : " ") + prefix + t;
  text += ":";
  // A prerequisite that starts with "/" must come already escaped, as it is added without the
  // prefix. Each one goes on a continued line of its own, indented by two spaces.
  for (const std::string& p : prerequisites) text += " \\\n  " + (p[0] == '/' ? p : prefix + p);
  return text + "\n";
}

// RescompIn runs the program with one job and then with eight and compares the two, so the files a
// test reads afterwards come from the eight-job run.
testing_support::RunResult RunIn(const std::string& dir, const std::map<std::string, std::optional<std::string>>& env) {
  return e2e::RescompIn(dir, {}, env);
}

// Gives each test its own copy of the example in a folder whose name needs escaping. work is the
// plain path, for opening files; prefix is the same folder as the dependency file spells it, for
// the expected text.
class DepfileE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scratch folder's own name needs no escaping, so the expected text
    // is the escaped folder below it.
    ASSERT_EQ(scratch.path().find_first_of(" $#"), std::string::npos);
    work = scratch.File(kFolder);
    CopyExample(work);
    prefix = scratch.path() + "/" + kEscapedFolder + "/";
  }

  ScratchDir scratch;
  std::string work, prefix;
};

// The order counts: Rule joins the names as given and the result is compared as one string.
const std::vector<std::string> kUnits = {"commands.pas", "helpctx.pas", "keys.pas",
                                         "options.pas",  "strindex.pas", "dlgindex.pas"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The folder is not cleared between cases, so ENG.LNG and RUS.LNG from the first case are still
// there when a later case leaves one of them out of its targets. The targets are thus what the run
// writes, not what the folder holds.
TEST_F(DepfileE2E, ListsTheOutputsAndEveryFileTheRunRead) {
  const std::string golden = ReadFile(RESCOMP_SOURCE_DIR "/tests/golden/rescomp.out");
  fs::create_directories(scratch.File("kv dlg"));
  fs::copy_file(RESCOMP_SOURCE_DIR "/tests/golden/ENG.LNG", scratch.File("kv dlg/English.LNG"));
  // This folder is not below prefix, so the path is escaped by hand and given to Rule whole.
  const std::string kvdlg = scratch.path() + "/kv\\ dlg/English.LNG";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits;  // in TARNOO.INI
    std::vector<std::string> targets, prerequisites;
    bool fallback = false;  // KVDLG names the folder with a compiled English list
  } cases[] = {
      {"the example",
       {},
       {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"},
       Join(Join({"TARNOO.INI", "defines.inc"}, kUnits), {"english.lng", "english.dlg", "russian.lng", "russian.dlg"})},
      {"files that cannot be opened were not read",
       {{"Defines=defines.inc", "Defines=nosuch.inc defines.inc"}, {"Indexes=", "Indexes=nosuch.pas "}},
       {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"},
       Join(Join({"TARNOO.INI", "defines.inc"}, kUnits), {"english.lng", "english.dlg", "russian.lng", "russian.dlg"})},
      {"a language that does not compile its strings reads the list just written",
       {{"[Russian]\r\nProcessDLs=YES", "[Russian]\r\nProcessDLs=no"}},
       {"ENG.LNG", "ENG.DLG", "RUS.DLG"},
       Join(Join({"TARNOO.INI", "defines.inc"}, kUnits), {"english.lng", "english.dlg", "russian.dlg"})},
      {"a list the fallback loads",
       {{"[English]\r\nProcessDLs=YES", "[English]\r\nProcessDLs=NO"}},
       {"ENG.DLG", "RUS.LNG", "RUS.DLG"},
       Join(Join({"TARNOO.INI", "defines.inc"}, kUnits), {"english.dlg", kvdlg, "russian.lng", "russian.dlg"}),
       true},
  };
  const std::string ini = ReadFile(work + "/TARNOO.INI");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case edits the original text, so the changes of one case do not carry over to the next.
    std::string edited = ini;
    for (const auto& [from, to] : c.edits) Replace(edited, from, to);
    testing_support::WriteFile(work + "/TARNOO.INI", edited);
    std::map<std::string, std::optional<std::string>> env = {{"RESCOMP_DEPFILE", scratch.File("out.d")}};
    if (c.fallback) env["KVDLG"] = scratch.File("kv dlg");
    auto r = RunIn(work, env);
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(ReadFile(scratch.File("out.d")), Rule(prefix, c.targets, c.prerequisites));
    if (c.edits.empty()) {
      EXPECT_EQ(r.out, golden);  // the console is as without the variable
    }
  }
}

TEST_F(DepfileE2E, ARelativeNameIsInTheWorkingFolderAndNoneWithoutTheVariable) {
  const std::set<std::string> sources = FileNames(work);
  const std::set<std::string> outputs = {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"};
  struct Case {
    std::optional<std::string> value;
    std::string written;  // empty: none
  } cases[] = {{std::nullopt, ""}, {"", ""}, {"deps.d", "deps.d"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? "\"" + *c.value + "\"" : "(not set)");
    // Without this, outputs left by the case before would satisfy the name check below even if
    // this run wrote nothing.
    for (const std::string& out : outputs) fs::remove(fs::path(work) / out);
    if (!c.written.empty()) fs::remove(fs::path(work) / c.written);
    auto r = RunIn(work, {{"RESCOMP_DEPFILE", c.value}});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    std::set<std::string> expected = sources;
    expected.insert(outputs.begin(), outputs.end());
    if (!c.written.empty()) expected.insert(c.written);
    EXPECT_EQ(FileNames(work), expected);
    if (!c.written.empty()) {
      // "ENG.LNG " is eight characters, hence the 8: the check covers the first target with its
      // escaped folder and the space before the next one.
      EXPECT_EQ(ReadFile(work + "/" + c.written).substr(0, prefix.size() + 8), prefix + "ENG.LNG ");
    }
  }
}

TEST_F(DepfileE2E, AFailedRunLeavesThePreviousFile) {
  const std::string old = "/old/ENG.DLG: /old/TARNOO.INI\n";
  const std::string ini = ReadFile(work + "/TARNOO.INI");
  struct Case {
    const char* name;
    std::pair<std::string, std::string> edit;  // in TARNOO.INI; empty: none
    std::string depfile;                        // in the working folder
    // The message starts with "\r", which stays in the compared text because the last line is cut
    // at "\n" alone.
    std::string lastLine;
  } cases[] = {
      {"the second language fails after the first one's outputs",
       {"LngInput=russian.lng", "LngInput=nosuch.lng"}, "deps.d", "\rCannot open file nosuch.lng"},
      {"the dependency file cannot be written", {}, "nosuch/deps.d", "\rCannot write dependency file nosuch/deps.d"},
      {"the dependency file is an input", {}, "units.pas",
       "\rOutput file units.pas is the same file as input file TARNOO.INI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string edited = ini;
    if (!c.edit.first.empty()) Replace(edited, c.edit.first, c.edit.second);
    testing_support::WriteFile(work + "/TARNOO.INI", edited);
    // For "nosuch/deps.d" the parent folder does not exist, so no earlier file is planted and none
    // is compared after the run.
    std::string depfile = work + "/" + c.depfile;
    if (c.depfile == "units.pas") fs::create_symlink("TARNOO.INI", depfile);  // the same file by another name
    else if (fs::exists(fs::path(depfile).parent_path())) testing_support::WriteFile(depfile, old);
    auto r = RunIn(work, {{"RESCOMP_DEPFILE", c.depfile}});
    EXPECT_EQ(r.exit_code, 1);
    std::string out = r.out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    // Trailing line ends are gone by now, so the last "\n" is the one before the final message;
    // with none at all, npos + 1 is 0 and the whole text is taken.
    EXPECT_EQ(out.substr(out.rfind('\n') + 1), c.lastLine) << r.out;
    if (c.depfile == "units.pas") {
      EXPECT_EQ(ReadFile(work + "/TARNOO.INI"), edited);
      fs::remove(depfile);
    } else if (fs::exists(fs::path(depfile).parent_path())) {
      EXPECT_EQ(ReadFile(depfile), old);
    }
    // A failed run must not leave a temporary file behind either; ".rescomp-" marks their names.
    for (const std::string& name : FileNames(work)) EXPECT_EQ(name.find(".rescomp-"), std::string::npos) << name;
  }
}

}  // namespace
