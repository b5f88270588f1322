/*
 * Runs the built programs in scratch folders and compares their console bytes, exit codes and the
 * files they leave with exact expectations. Most tests go through e2e::Rescomp, which clears the
 * variables rescomp reads unless a test sets them, runs once with one job and once with eight, and
 * returns the second result. Banner() supplies the fixed opening text, so a table needs to give
 * just what follows it. The quiet-run test also saves and restores the folder between runs, so
 * that both start from the same files.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e/e2e.h"

namespace {

using e2e::Banner;
using e2e::Rescomp;
using testing_support::ScratchDir;

TEST(DriverE2E, PlatformArgumentAndConfigurationName) {
  ScratchDir dir;
  // args is the command line and tail is all the output after the banner. The platform picks the
  // last letter of the configuration name: "w32" gives TARNOW.INI, "D32" gives TARNOD.INI, and no
  // argument or an empty one gives TARNOO.INI. A rejected argument is echoed in upper case.
  struct Case {
    std::vector<std::string> args;
    std::string tail;
  } cases[] = {
      {{"os/2"}, "\rInvalid parameter \"OS/2\".\n"},
      {{"w32"}, "Using config file TARNOW.INI\n\rFile TARNOW.INI not found.\n"},
      {{}, "Using config file TARNOO.INI\n\rFile TARNOO.INI not found.\n"},
      {{""}, "Using config file TARNOO.INI\n\rFile TARNOO.INI not found.\n"},
      {{"D32"}, "Using config file TARNOD.INI\n\rFile TARNOD.INI not found.\n"},
      {{"x"}, "\rInvalid parameter \"X\".\n"},
      // Only the two exact spellings are options; the rest stay platforms or symbols.
      {{"--HELP"}, "\rInvalid parameter \"--HELP\".\n"},
      {{"-h"}, "\rInvalid parameter \"-H\".\n"},
      {{"--version="}, "\rInvalid parameter \"--VERSION=\".\n"},
      {{" --help"}, "\rInvalid parameter \" --HELP\".\n"},
      {{"w", "--help"}, "Using config file TARNOW.INI\n\rFile TARNOW.INI not found.\n"},
  };
  for (const auto& c : cases) {
    // Indexing an empty vector is undefined, so the case without arguments gets its own label.
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    auto r = Rescomp(dir, c.args);
    // The scratch folder is empty, so even an accepted platform ends in failure, on its absent
    // configuration.
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, Banner() + c.tail);
  }
}

TEST(DriverE2E, HomeDirectoryWarningComesFirst) {
  ScratchDir dir;
  auto r = Rescomp(dir, {}, {{"KV2", dir.File("no-such-dir")}});
  // rfind with position 0 can match just at the start, so a result of 0 means the output begins
  // with this text. The rest of the output is not compared.
  EXPECT_EQ(r.out.rfind("Warning! Path specified in KV2 environment variable does not exist!\n" + Banner(), 0), 0u)
      << r.out;
  auto quiet = Rescomp(dir, {}, {{"KV2", dir.path()}});
  EXPECT_EQ(quiet.out.rfind(Banner(), 0), 0u);
  // Set but empty differs from unset, which the other tests cover; it must not cause the warning
  // either.
  auto empty = Rescomp(dir, {}, {{"KV2", ""}});
  EXPECT_EQ(empty.out.rfind(Banner(), 0), 0u);
}

TEST(DriverE2E, HelpAndVersionGoToStandardOutput) {
  ScratchDir dir;
  const auto help = Rescomp(dir, {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("usage: rescomp [platform [symbol ...]]\n", 0), 0u) << help.out;
  for (const char* name : {"KV2", "KVDLG", "KVLNG", "RESCOMP_DEPFILE", "RESCOMP_JOBS", "RESCOMP_QUIET"})
    EXPECT_NE(help.out.find(name), std::string::npos) << name;
  // First, it is the option whatever follows; the configuration is not read.
  const auto before = Rescomp(dir, {"--help", "x", "--version"});
  EXPECT_EQ(before.exit_code, 0);
  // Comparing the whole text shows that neither an error for "x" nor the version was added to the
  // help.
  EXPECT_EQ(before.out, help.out);
}

// One version from CMake: every program's --version and every page's footer.
TEST(DriverE2E, EveryProgramAndPageCarriesThePackageVersion) {
  ScratchDir dir;
  const struct {
    const char* program;
    const char* path;
  } programs[] = {{"rescomp", RESCOMP_BIN}, {"resdump", RESDUMP_BIN}, {"rescheck", RESCHECK_BIN}};
  for (const auto& p : programs) {
    SCOPED_TRACE(p.program);
    // Called directly because e2e::Rescomp can start just the one program.
    const auto r = testing_support::RunProgram(p.path, {"--version"}, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, std::string(p.program) + " " RESCOMP_VERSION "\n"
                     "Copyright (C) 2027 the rescomp developers.\n"
                     "This is free software; see the source for copying conditions.\n");
  }
  for (const char* name : {"rescomp.1", "resdump.1", "rescheck.1", "rescomp.5"}) {
    SCOPED_TRACE(name);
    const std::string page = testing_support::ReadFile(std::string(RESCOMP_MAN_DIR "/") + name);
    // Just the page's first line is searched. The closing quote and space keep a longer version
    // that begins with the same characters from matching.
    EXPECT_NE(page.substr(0, page.find('\n')).find(" \"rescomp " RESCOMP_VERSION "\" "), std::string::npos)
        << page.substr(0, page.find('\n'));
  }
}

// Replaces the first occurrence of from. When there is none the test fails but text comes back
// unchanged: the fatal ASSERT macros need a void function, so EXPECT is used. Without that check a
// case could run on the unedited example.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// RESCOMP_QUIET=1 leaves out the banner and the progress and nothing else:
// the warnings and errors as they are, the same exit code and files as a
// run without it, with one job and with eight (e2e::Rescomp compares them).
TEST(DriverE2E, QuietRunsKeepWarningsAndErrorsOnly) {
  const std::string units = testing_support::ReadFile(RESCOMP_SOURCE_DIR "/example/commands.pas");
  const std::string english = testing_support::ReadFile(RESCOMP_SOURCE_DIR "/example/english.lng");
  const std::string dialogs = testing_support::ReadFile(RESCOMP_SOURCE_DIR "/example/russian.dlg");
  const size_t mkdir = dialogs.find("DIALOG dlgMkDir");
  // Drops the block from "DIALOG dlgMkDir" up to the next "DIALOG". The search starts at mkdir + 1
  // so that it does not find the same block again, and another block must follow, since substr
  // throws on npos.
  const std::string withoutMkDir = dialogs.substr(0, mkdir) + dialogs.substr(dialogs.find("DIALOG", mkdir + 1));
  size_t line40 = 0;
  for (int n = 1; n < 40; ++n) line40 = dialogs.find('\n', line40) + 1;
  const std::string badLine = dialogs.substr(0, line40) + "NOT A BLOCK\n" + dialogs.substr(line40);
  const std::string unknownName = Edited(units, "cmQuit         = 1;", "cmQuit         = Nowhere;");
  const struct Case {
    const char* what;
    // Name and new content of the example files to overwrite before the run.
    std::vector<std::pair<std::string, std::string>> files;
    bool missingHome;  // KV2 names no folder
    std::string out;
  } cases[] = {
      {"the example", {}, false, ""},
      {"a home that does not exist", {}, true, "Warning! Path specified in KV2 environment variable does not exist!\n"},
      {"a unit's name that is not known", {{"commands.pas", unknownName}}, false,
       "Undefined variable NOWHERE\n"},
      {"a string missing in the first language",
       {{"english.lng", Edited(english, "dlcancel, 'Cancel'\n", "")}}, false, "Unresolved identifier \"DLCANCEL\"\n"},
      {"a dialog missing in the second language", {{"russian.dlg", withoutMkDir}}, false,
       "Unresolved identifier \"DLGMKDIR\"\n"},
      {"a warning, then a bad line in the second language's dialogs",
       {{"commands.pas", unknownName}, {"russian.dlg", badLine}}, true,
       "Warning! Path specified in KV2 environment variable does not exist!\n"
       "Undefined variable NOWHERE\n\rUnknown identifier in line 40\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir, start;
    testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path());
    for (const auto& [name, text] : c.files) dir.Write(name, text);
    // Taken after the edits and before the first run, so that restoring it removes what that run
    // wrote. Otherwise leftover outputs could hide a file the quiet run failed to write.
    testing_support::CopyFolder(dir.path(), start.path());
    const std::optional<std::string> home = c.missingHome ? std::optional<std::string>(dir.File("none")) : std::nullopt;
    const auto loud = Rescomp(dir, {}, {{"KV2", home}});
    // Searched for anywhere, because the KV2 warning can come before the banner.
    EXPECT_NE(loud.out.find(Banner()), std::string::npos);
    // Must be taken before the restore below, which discards the first run's files.
    const testing_support::FolderSnapshot left = testing_support::Snapshot(dir.path());
    testing_support::Restore(dir.path(), start.path());
    const auto quiet = Rescomp(dir, {}, {{"KV2", home}, {"RESCOMP_QUIET", "1"}});
    EXPECT_EQ(quiet.out, c.out);
    EXPECT_EQ(quiet.exit_code, loud.exit_code);
    EXPECT_EQ(testing_support::Differences(left, testing_support::Snapshot(dir.path())), "");
  }
}

// Only "1" is quiet; any other value is a run as without the variable.
TEST(DriverE2E, QuietOnlyForOne) {
  ScratchDir dir;
  // The quiet case loses the banner and the "Using config file" line but keeps the error with its
  // leading carriage return.
  const std::string loud = Banner() + "Using config file TARNOO.INI\n\rFile TARNOO.INI not found.\n";
  const struct {
    std::optional<std::string> value;
    std::string out;
  } cases[] = {
      {"1", "\rFile TARNOO.INI not found.\n"},
      {std::nullopt, loud}, {"", loud}, {"0", loud}, {"yes", loud}, {"01", loud}, {" 1", loud}, {"1 ", loud},
  };
  for (const auto& c : cases) {
    // The added quotes make the blanks in " 1" and "1 " visible in a failure message.
    SCOPED_TRACE(c.value ? "\"" + *c.value + "\"" : "(unset)");
    const auto r = Rescomp(dir, {}, {{"RESCOMP_QUIET", c.value}});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.out);
  }
  // An error found in the arguments is also kept, without the banner before it.
  const auto invalid = Rescomp(dir, {"x"}, {{"RESCOMP_QUIET", "1"}});
  EXPECT_EQ(invalid.out, "\rInvalid parameter \"X\".\n");
}

}  // namespace
