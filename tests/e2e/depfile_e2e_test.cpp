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
// The same name as the dependency file has to spell it: a backslash before each space and before
// "#", and "$" doubled. It is written out by hand, so the two constants must be changed together.
const std::string kEscapedFolder = "my\\ res\\ $$1\\ \\#2";

// The target folder is created first, parents included, because the callers name folders below the
// scratch folder that do not exist yet.
void CopyExample(const std::string& to) {
  fs::create_directories(to);
  testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", to);
}

// Replaces the first match only, so an edit meant for one language has to carry its section
// header, as "[Russian]\r\nProcessDLs=YES" does. A missing text fails the test, but the assertion
// returns only from this helper: the caller goes on with the text unedited.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The expected rule: names in the working folder given by their own name,
// others by their whole escaped path.
std::string Rule(const std::string& prefix, const std::vector<std::string>& targets,
                 const std::vector<std::string>& prerequisites) {
  // With prefix "/s/", targets A and B and prerequisites c and /d, the text is "/s/A /s/B:", then
  // " \" and a new line with "  /s/c", then " \" and a new line with "  /d", and a final line
  // feed. Names are joined as given, so whatever needs escaping must come in escaped.
  std::string text;
  for (const std::string& t : targets) text += (text.empty() ? "" : " ") + prefix + t;
  text += ":";
  // A leading slash marks a whole path, which is taken as it stands; a bare name gets the prefix.
  for (const std::string& p : prerequisites) text += " \\\n  " + (p[0] == '/' ? p : prefix + p);
  return text + "\n";
}

// An entry without a value stands for a variable that is not set, which the tests keep apart from
// one set to empty text.
testing_support::RunResult RunIn(const std::string& dir, const std::map<std::string, std::optional<std::string>>& env) {
  return e2e::RescompIn(dir, {}, env);
}

// Gives each test its own copy of the example in a folder whose name needs escaping. Two spellings
// of that folder are kept: work is the plain path for opening files, prefix the escaped one, with
// its closing slash, for comparing with the dependency file's text.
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

// The order matters as much as the names: the expected rule is compared as exact text, and these
// stand between defines.inc and the language files.
const std::vector<std::string> kUnits = {"commands.pas", "helpctx.pas", "keys.pas",
                                         "options.pas",  "strindex.pas", "dlgindex.pas"};

// The first list is taken by value and extended, so kUnits stays unchanged and calls can be
// nested.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Runs the example once per case, with the edits applied to the original TARNOO.INI, and compares
// the whole dependency file. Outputs are not removed between cases: RUS.LNG from the first case is
// still there when Russian stops compiling its strings, and it must be absent from the targets all
// the same.
TEST_F(DepfileE2E, ListsTheOutputsAndEveryFileTheRunRead) {
  const std::string golden = ReadFile(RESCOMP_SOURCE_DIR "/tests/golden/rescomp.out");
  fs::create_directories(scratch.File("kv dlg"));
  fs::copy_file(RESCOMP_SOURCE_DIR "/tests/golden/ENG.LNG", scratch.File("kv dlg/English.LNG"));
  // Escaped by hand, and a whole path, so Rule adds no prefix to it. The space in the folder name
  // checks that a file found through KVDLG is escaped too.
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
      {"the list names of a language that compiles no strings are not its own",
       {{"[Russian]\r\nProcessDLs=YES", "[Russian]\r\nProcessDLs=no"}, {"LngOutput=RUS.LNG", "LngOutput=RUS|X.LNG"}},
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
    std::string edited = ini;
    for (const auto& [from, to] : c.edits) Replace(edited, from, to);
    testing_support::WriteFile(work + "/TARNOO.INI", edited);
    // The dependency file lies outside the working folder and is named by its whole path; the next
    // test covers a relative name.
    std::map<std::string, std::optional<std::string>> env = {{"RESCOMP_DEPFILE", scratch.File("out.d")}};
    if (c.fallback) env["KVDLG"] = scratch.File("kv dlg");
    auto r = RunIn(work, env);
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // Comparing the exact text also catches an extra, missing, repeated or reordered name.
    EXPECT_EQ(ReadFile(scratch.File("out.d")), Rule(prefix, c.targets, c.prerequisites));
    if (c.edits.empty()) {
      EXPECT_EQ(r.out, golden);  // the console is as without the variable
    }
  }
}

TEST_F(DepfileE2E, ARelativeNameIsInTheWorkingFolderAndNoneWithoutTheVariable) {
  // Taken before the first run, so it holds the example's own files and no outputs.
  const std::set<std::string> sources = FileNames(work);
  const std::set<std::string> outputs = {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"};
  struct Case {
    std::optional<std::string> value;
    std::string written;  // empty: none
  } cases[] = {{std::nullopt, ""}, {"", ""}, {"deps.d", "deps.d"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? "\"" + *c.value + "\"" : "(not set)");
    // Outputs of the previous case are removed, so finding them afterwards proves that this run
    // wrote them. Removing a file that is not there is no error.
    for (const std::string& out : outputs) fs::remove(fs::path(work) / out);
    if (!c.written.empty()) fs::remove(fs::path(work) / c.written);
    auto r = RunIn(work, {{"RESCOMP_DEPFILE", c.value}});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    std::set<std::string> expected = sources;
    expected.insert(outputs.begin(), outputs.end());
    if (!c.written.empty()) expected.insert(c.written);
    // Comparing the full set of names also shows that a run without the variable, or with an empty
    // one, leaves no additional file in the folder.
    EXPECT_EQ(FileNames(work), expected);
    if (!c.written.empty()) {
      // The 8 is the length of "ENG.LNG " with its space, so only the first target is compared
      // here; the full text is checked by the previous test.
      EXPECT_EQ(ReadFile(work + "/" + c.written).substr(0, prefix.size() + 8), prefix + "ENG.LNG ");
    }
  }
}

TEST_F(DepfileE2E, AFailedRunLeavesThePreviousFile) {
  // A rule that no run here could produce, so any rewriting of the file shows.
  const std::string old = "/old/ENG.DLG: /old/TARNOO.INI\n";
  const std::string ini = ReadFile(work + "/TARNOO.INI");
  struct Case {
    const char* name;
    std::pair<std::string, std::string> edit;  // in TARNOO.INI; empty: none
    std::string depfile;                        // in the working folder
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
    std::string depfile = work + "/" + c.depfile;
    // The link's target is relative to the link's own folder. For "nosuch/deps.d" neither branch
    // applies: its folder must stay missing for the write to fail.
    if (c.depfile == "units.pas") fs::create_symlink("TARNOO.INI", depfile);  // the same file by another name
    else if (fs::exists(fs::path(depfile).parent_path())) testing_support::WriteFile(depfile, old);
    auto r = RunIn(work, {{"RESCOMP_DEPFILE", c.depfile}});
    EXPECT_EQ(r.exit_code, 1);
    std::string out = r.out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    // With the trailing line feeds gone, the last remaining one ends the line before the message.
    // If there is none, npos + 1 wraps to 0 and the whole output is compared. The carriage return
    // stays part of the line, hence the "\r" in the expected texts.
    EXPECT_EQ(out.substr(out.rfind('\n') + 1), c.lastLine) << r.out;
    if (c.depfile == "units.pas") {
      // Writing through the link would have overwritten the input, so its contents are checked;
      // the remove below then takes away the link and not the file it points to.
      EXPECT_EQ(ReadFile(work + "/TARNOO.INI"), edited);
      fs::remove(depfile);
    } else if (fs::exists(fs::path(depfile).parent_path())) {
      EXPECT_EQ(ReadFile(depfile), old);
    }
    for (const std::string& name : FileNames(work)) EXPECT_EQ(name.find(".rescomp-"), std::string::npos) << name;
  }
}

}  // namespace

namespace {

// A shell command's exit code and output, standard error among it.
testing_support::RunResult Shell(const std::string& command) {
  // The command runs from the root folder and is parsed by the shell, so callers pass whole paths
  // and put them in single quotes.
  return testing_support::RunProgram("/bin/sh", {"-c", command + " 2>&1"}, "/");
}

bool Have(const char* tool) { return Shell(std::string("command -v ") + tool).exit_code == 0; }

// What Make's database holds for each target: "target: prerequisites".
void ExpectMakeReads(const std::string& depfile, const std::vector<std::string>& targets,
                     const std::vector<std::string>& prerequisites) {
  // -p prints the database, -q keeps Make from running recipes, and -r and -R leave out the
  // built-in rules and variables. With -q, exit code 1 only means that a target is out of date, so
  // 2, an error, is the one code refused.
  auto r = Shell("make -r -R -p -q -f '" + depfile + "'");
  ASSERT_NE(r.exit_code, 2) << r.out;
  std::string rule;
  for (const std::string& p : prerequisites) rule += (rule.empty() ? "" : " ") + p;
  // Make prints each target of the rule on a line of its own, with the escapes undone. The line
  // feeds on both sides make the whole line match, so an additional prerequisite fails as well.
  for (const std::string& t : targets) EXPECT_NE(r.out.find("\n" + t + ": " + rule + "\n"), std::string::npos) << t;
}

// What Ninja keeps in its log from the file, with deps = gcc.
void ExpectNinjaReads(const std::string& folder, const std::string& depfile,
                      const std::vector<std::string>& prerequisites) {
  fs::create_directories(folder);
  // The build step works on a copy because Ninja deletes the depfile once it has stored its
  // contents under deps = gcc; the file being tested stays in place.
  testing_support::WriteFile(folder + "/build.ninja",
                             "rule copy\n  command = cp '" + depfile + "' out.d && touch stamp\n"
                             "  depfile = out.d\n  deps = gcc\nbuild stamp: copy\n");
  // The first call builds and fills the log, the second prints what the log holds for stamp.
  auto r = Shell("ninja -C '" + folder + "' >/dev/null && ninja -C '" + folder + "' -t deps stamp");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  std::string expected;
  for (const std::string& p : prerequisites) expected += "    " + p + "\n";
  // Ninja indents each name by four spaces and ends the entry with an empty line. The expected
  // block is closed in on both sides, so it has to be the complete list in the same order.
  EXPECT_NE(r.out.find("\n" + expected + "\n"), std::string::npos) << r.out;
}

}  // namespace

// Checks the escaping by what the tools understand and not by its text: one dependency file has to
// give both Make and Ninja the real names. The folder adds a space, "$" and "#" to the characters
// in the edited names.
TEST_F(DepfileE2E, NamesMakeAndNinjaReadSpeciallyAreEscaped) {
  if (!Have("make") || !Have("ninja")) GTEST_SKIP() << "make or ninja is not installed";
  fs::rename(work + "/english.dlg", work + "/eng 50%:a\\b.dlg");
  std::string ini = ReadFile(work + "/TARNOO.INI");
  Replace(ini, "DlgInput=english.dlg", "DlgInput=eng 50%:a\\b.dlg");
  Replace(ini, "DlgOutput=ENG.DLG", "DlgOutput=E:N%G #1.DLG");
  Replace(ini, "LngOutput=RUS.LNG", "LngOutput=r\\u$s%.LNG");
  testing_support::WriteFile(work + "/TARNOO.INI", ini);
  auto r = RunIn(work, {{"RESCOMP_DEPFILE", scratch.File("out.d")}});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  // Plain paths from work, not from prefix, since both tools report names after undoing the
  // escapes.
  std::vector<std::string> targets, prerequisites;
  for (const char* t : {"ENG.LNG", "E:N%G #1.DLG", "r\\u$s%.LNG", "RUS.DLG"}) targets.push_back(work + "/" + t);
  for (const std::string& p : Join(Join({"TARNOO.INI", "defines.inc"}, kUnits),
                                   {"english.lng", "eng 50%:a\\b.dlg", "russian.lng", "russian.dlg"}))
    prerequisites.push_back(work + "/" + p);
  ExpectMakeReads(scratch.File("out.d"), targets, prerequisites);
  ExpectNinjaReads(scratch.File("ninja"), scratch.File("out.d"), prerequisites);
}

// Each case must end with exit code 1, its own message last on the console, and the folder exactly
// as before. The cases cover a dependency file that is also an output, one that cannot be written,
// and names of outputs, inputs or folders that are refused because of a character in them.
TEST_F(DepfileE2E, ADependencyFileThatCannotBeRightIsRefusedBeforeAnyOutput) {
  const std::string ini = ReadFile(work + "/TARNOO.INI");
  fs::create_directories(scratch.File("kv|dlg"));
  fs::copy_file(RESCOMP_SOURCE_DIR "/tests/golden/ENG.LNG", scratch.File("kv|dlg/English.LNG"));
  const std::string other = scratch.File("w=1");  // a working folder Make misreads
  CopyExample(other);
  struct Case {
    const char* name;
    std::string depfile;                                     // from the working folder
    std::vector<std::pair<std::string, std::string>> edits;  // in TARNOO.INI
    std::string message;  // after "\r"; "@" stands for the working folder
    std::string copyOf = {};  // english.dlg is also copied to this name
    // Sets KVDLG to the folder with the bar in its name, so the refused name is that of a list
    // outside the working folder.
    bool fallback = false;
    bool inOther = false;
  } cases[] = {
      {"an output", "ENG.LNG", {}, "Dependency file ENG.LNG is the same file as output file ENG.LNG"},
      {"an output by another spelling", "./RUS.DLG", {}, "Dependency file ./RUS.DLG is the same file as output file RUS.DLG"},
      {"an output through a link", "link.d", {}, "Dependency file link.d is the same file as output file ENG.DLG"},
      {"an output not written yet", "new/../NEW.DLG", {{"DlgOutput=RUS.DLG", "DlgOutput=NEW.DLG"}},
       "Dependency file new/../NEW.DLG is the same file as output file NEW.DLG"},
      {"a folder that is not there", "nosuch/deps.d", {}, "Cannot write dependency file nosuch/deps.d"},
      {"an output ending in a colon", "deps.d", {{"DlgOutput=RUS.DLG", "DlgOutput=RUS.DLG:"}}, "@/RUS.DLG:"},
      {"a semicolon", "deps.d", {{"DlgOutput=RUS.DLG", "DlgOutput=RUS;X.DLG"}}, "@/RUS;X.DLG"},
      {"a bar", "deps.d", {{"LngOutput=RUS.LNG", "LngOutput=RUS|X.LNG"}}, "@/RUS|X.LNG"},
      {"a tab", "deps.d", {{"DlgOutput=RUS.DLG", "DlgOutput=RUS\tX.DLG"}}, "@/RUS\tX.DLG"},
      {"a line feed", "deps.d", {{"DlgOutput=RUS.DLG", "DlgOutput=RUS\nX.DLG"}}, "@/RUS\nX.DLG"},
      {"quotes", "deps.d", {{"DlgOutput=RUS.DLG", "DlgOutput=R'U\"S.DLG"}}, "@/R'U\"S.DLG"},
      {"an equals sign", "deps.d", {{"DlgOutput=ENG.DLG", "DlgOutput=ENG=.DLG"}}, "@/ENG=.DLG"},
      {"an input of the last language", "deps.d", {{"DlgInput=russian.dlg", "DlgInput=rus*ian.dlg"}}, "@/rus*ian.dlg",
       "rus*ian.dlg"},
      {"a defines file", "deps.d", {{"Defines=defines.inc", "Defines=def?nes.inc"}}, "@/def?nes.inc", "def?nes.inc"},
      {"a list the fallback loads", "deps.d", {{"[English]\r\nProcessDLs=YES", "[English]\r\nProcessDLs=NO"}},
       scratch.File("kv|dlg/English.LNG"), "", true},
      {"the working folder", "deps.d", {}, other + "/TARNOO.INI", "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = c.inOther ? other : work;
    std::string edited = ini;
    for (const auto& [from, to] : c.edits) Replace(edited, from, to);
    testing_support::WriteFile(dir + "/TARNOO.INI", edited);
    // The previous outputs and dependency file.
    for (const char* out : {"ENG.LNG", "ENG.DLG", "RUS.LNG"}) testing_support::WriteFile(dir + "/" + out, "old");
    fs::remove(dir + "/RUS.DLG");  // one not there yet
    testing_support::WriteFile(dir + "/deps.d", "old: rule\n");
    // A link left by an earlier case would otherwise be part of this case's folder.
    fs::remove(dir + "/link.d");
    if (c.depfile == "link.d") fs::create_symlink("ENG.DLG", dir + "/link.d");
    // The input must exist under its new name: a file that cannot be opened counts as not read and
    // would not be listed at all.
    if (!c.copyOf.empty()) fs::copy_file(dir + "/english.dlg", dir + "/" + c.copyOf, fs::copy_options::overwrite_existing);
    // Taken after all the preparation and right before the run, so a difference can only come from
    // the run.
    const testing_support::FolderSnapshot before = testing_support::Snapshot(dir);
    std::map<std::string, std::optional<std::string>> env = {{"RESCOMP_DEPFILE", c.depfile}};
    if (c.fallback) env["KVDLG"] = scratch.File("kv|dlg");
    auto r = RunIn(dir, env);
    EXPECT_EQ(r.exit_code, 1);
    std::string message = c.message;
    // A message that starts with "@" or "/" is only a file name and is put into the full sentence:
    // "@/RUS|X.LNG" becomes the working folder followed by "/RUS|X.LNG". Other messages are
    // complete already, so they must not start with either character.
    if (message[0] == '@' || message[0] == '/')
      message = "Make or Ninja would misread the name of file " +
                (message[0] == '@' ? dir + message.substr(1) : message) + " in a dependency file";
    const std::string tail = "\r" + message + "\n";
    // Only the end of the output is compared, as other console text may come before it. The size
    // is tested first because the unsigned subtraction would wrap on a shorter output.
    EXPECT_TRUE(r.out.size() >= tail.size() && r.out.compare(r.out.size() - tail.size(), tail.size(), tail) == 0)
        << r.out;
    EXPECT_EQ(testing_support::Differences(before, testing_support::Snapshot(dir)), "");
    // Removed so that the next case does not start with this input in the folder.
    if (!c.copyOf.empty()) fs::remove(dir + "/" + c.copyOf);
  }
}
