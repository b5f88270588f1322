// Whole runs of the program on small configurations written by the tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/e2e.h"

namespace {

using e2e::Banner;
using e2e::Rescomp;
using e2e::WriteIni;
using testing_support::ScratchDir;

// Config puts this section into the ini files it builds. The TYPE lines name the two enumerations
// that WriteUnits declares, and the CONST prefixes cover its cmQuit, cmOK and hcNone.
const char* kParser =
    "[Parser]\n"
    "CONST=cm cd\n"
    "CONST=hc\n"
    "CONST=hs\n"
    "CONST=kb\n"
    "CONST=of\n"
    "TYPE=TStrIdx\n"
    "TYPE=TDlgIdx\n";

// A unit with two strings, the dialog keys up to 48 and a few constants.
void WriteUnits(const ScratchDir& dir) {
  // Pascal numbers enumeration members from zero, so the number in each name is also its ordinal:
  // dlg28 is 28. Member 48 closes the list with ");" where the others end in a comma.
  std::string dlg = "unit Dlgs;\ninterface\ntype\n  TDlgIdx = (\n";
  for (int i = 0; i <= 48; ++i) dlg += "    dlg" + std::to_string(i) + (i < 48 ? ",\n" : ");\n");
  dir.Write("dlgs.pas", dlg + "implementation\nend.\n");
  dir.Write("strs.pas",
            "unit Strs;\ninterface\nconst\n  cmQuit = 1; cmOK = 10;\n  hcNone = 0;\n"
            "type\n  TStrIdx = (\n    dlYes, dlNo);\nimplementation\nend.\n");
}

// A dialog file defining every key up to 48 but the fixed ones.
std::string DialogFile() {
  std::string out = "; every member\n";
  // Stops at 47, so dlg48 is declared by the unit but gets no block here. Keys 28 and 43 take
  // their own block kinds in place of a MENU, which leaves 46 menus.
  for (int i = 0; i < 48; ++i) {
    if (i == 28) out += "COLORDIALOG\nEND\n";
    else if (i == 43) out += "STATUSLINE\nEND\n";
    else out += "MENU dlg" + std::to_string(i) + "\nEND\n";
  }
  return out;
}

// The text ends with a blank line so that a test can append its language sections directly. No
// test writes missing.pas, so every run that succeeds with this configuration also shows that an
// absent index file is tolerated.
std::string Config(const std::string& languages) {
  return "[Controls]\nDefines=defs.inc\nIndexes=strs.pas dlgs.pas missing.pas\nLanguages=" + languages +
         "\n\n" + kParser + "\n";
}

TEST(PipelineE2E, ParserAndEmptyLanguageList) {
  ScratchDir dir;
  WriteUnits(dir);
  WriteIni(dir, "TARNOO.INI", "[Controls]\nIndexes=strs.pas\n\n[Parser]\nCONST=cm\nConsts=hc\n");
  auto bad = Rescomp(dir);
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_EQ(bad.out, Banner() + "Using config file TARNOO.INI\n\rUndefined keyword \"CONSTS in [Parser] section\n");

  WriteIni(dir, "TARNOO.INI", Config(""));
  // Replaces the unit from WriteUnits. cmC resolves through the earlier cmA, while cmB names
  // nothing known: that costs one message, and the exit code stays 0.
  dir.Write("strs.pas", "const\n  cmA = 5; cmB = Nowhere; cmC = cmA;\n");
  auto empty = Rescomp(dir);
  EXPECT_EQ(empty.exit_code, 0);
  EXPECT_EQ(empty.out, Banner() + "Using config file TARNOO.INI\nUndefined variable NOWHERE\n");
}

TEST(PipelineE2E, LanguageSectionRules) {
  ScratchDir dir;
  WriteUnits(dir);
  dir.Write("a.lng", "dlYes 'Yes'\ndlNo 'No'\n");
  // Each tail shows how far the run gets before it stops. The first case writes its string list
  // before the missing DlgInput is noticed, and "yes" counts in lower case, while "Y" does not
  // turn the list on. The fourth names a.lng but never reads it, so the output name is checked
  // before reading starts.
  struct Case {
    std::string section;
    std::string tail;
  } cases[] = {
      {"[A]\nProcessDLs=yes\nLngInput=a.lng\nLngOutput=a.out\n",
       "Reading a.lng\nWriting a.out\n\rNo DLG input file defined for language \"A\".\n"},
      {"[A]\nProcessDLs=Y\n", "\rNo DLG input file defined for language \"A\".\n"},
      {"[A]\nProcessDLs=YES\nLngOutput=a.out\n", "\rNo LNG input file defined for language \"A\".\n"},
      {"[A]\nProcessDLs=YES\nLngInput=a.lng\n", "\rNo LNG output file defined for language \"A\".\n"},
      {"[A]\nDlgInput=a.dlg\n", "\rNo DLG output file defined for language \"A\".\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    WriteIni(dir, "TARNOO.INI", Config("A") + c.section);
    auto r = Rescomp(dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, Banner() + "Using config file TARNOO.INI\n" + c.tail);
  }
}

// UTF-8 and code-page text are all a language may be written in: another
// Encoding stops it before anything is read or written for it.
TEST(PipelineE2E, AnEncodingNotKnownHereStopsItsLanguage) {
  ScratchDir dir;
  WriteUnits(dir);
  dir.Write("defs.inc", "");
  dir.Write("a.lng", "dlYes 'Yes'\ndlNo 'No'\n");
  dir.Write("a.dlg", DialogFile());
  const std::string unknown = "\rEncoding UTF-16 of language \"A\" is not known here: use UTF-8, or leave the key out "
                              "for code-page text\n";
  // The last case adds a CodePage to the unknown encoding and still expects the same message, so
  // the encoding is what gets reported.
  const struct {
    const char* line;
    int exit_code;
    std::string tail;
  } cases[] = {
      {"", 0, ""},
      {"Encoding=\n", 0, ""},
      {"Encoding=utf8\n", 0, ""},
      {"Encoding=UTF-16\n", 1, unknown},
      {"Encoding=UTF-16\nCodePage=99999\n", 1, unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // All cases share one directory. The old list is put back and a.res removed each time,
    // otherwise the outputs of an earlier successful case would hide what this run did.
    dir.Write("a.out", "old list");
    std::filesystem::remove(dir.path() + "/a.res");
    WriteIni(dir, "TARNOO.INI",
             Config("A") + "[A]\nProcessDLs=YES\nLngInput=a.lng\nLngOutput=a.out\nDlgInput=a.dlg\nDlgOutput=a.res\n" +
                 c.line);
    auto r = Rescomp(dir);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
    if (c.exit_code == 0) {
      EXPECT_NE(dir.Read("a.out"), "old list");
      continue;
    }
    EXPECT_EQ(r.out, Banner() + "Using config file TARNOO.INI\n" + c.tail);
    EXPECT_EQ(dir.Read("a.out"), "old list");
    EXPECT_FALSE(dir.Exists("a.res"));
  }
}

TEST(PipelineE2E, TwoLanguagesShareTheFirstStringList) {
  ScratchDir dir;
  WriteUnits(dir);
  // Defining EXTRA selects the 'No' branch in a.lng. Were the define not read, the list would hold
  // 'Nope' and the byte check at the end would fail.
  dir.Write("defs.inc", "{$DEFINE EXTRA}\n");
  dir.Write("a.lng", "dlYes 'Yes'\n;$IFDEF EXTRA\ndlNo 'No'\n;$ELSE\ndlNo 'Nope'\n;$ENDIF\n");
  dir.Write("a.dlg", DialogFile());
  dir.Write("b.dlg", DialogFile());
  // B has neither ProcessDLs nor a list of its own, so its dialogs take their strings from A's.
  WriteIni(dir, "TARNOO.INI",
           Config("A B") +
               "[A]\nProcessDLs=YES\nLngInput=a.lng\nLngOutput=a.out\nDlgInput=a.dlg\nDlgOutput=a.res\n\n"
               "[B]\nDlgInput=b.dlg\nDlgOutput=b.res\n");
  auto r = Rescomp(dir);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("Reading a.lng\nWriting a.out\nReading a.dlg\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\rWriting b.res\n"), std::string::npos);
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  // The seven are the two units, defs.inc, a.lng, the two dialog files and the ini; the three are
  // a.out, a.res and b.res. A leftover temporary file would raise the count.
  EXPECT_EQ(files, 7u + 3u);  // nothing but the sources and the outputs
  // Both resource files hold the fixed dialog, built from the same texts.
  EXPECT_EQ(dir.Read("a.res"), dir.Read("b.res"));
  const std::string list = dir.Read("a.out");
  // Strings are stored with a length byte in front: 1 + 3 bytes for Yes and 1 + 2 for No make the
  // 7 given here.
  EXPECT_NE(list.find(std::string("\x03Yes\x02No", 7)), std::string::npos);
}

TEST(PipelineE2E, UnresolvedMembersStopTheRun) {
  ScratchDir dir;
  WriteUnits(dir);
  // Leaves out dlYes, which TStrIdx declares. a.dlg is not written either, since the run has to
  // end before it gets to the dialogs.
  dir.Write("a.lng", "dlNo 'No'\n");
  WriteIni(dir, "TARNOO.INI",
           Config("A") + "[A]\nProcessDLs=YES\nLngInput=a.lng\nLngOutput=a.out\nDlgInput=a.dlg\nDlgOutput=a.res\n");
  auto r = Rescomp(dir);
  EXPECT_EQ(r.exit_code, 1);
  // Cuts off the banner and the config line. No "Writing a.out" follows, so the missing member is
  // found after the list is read and before its output is announced.
  EXPECT_EQ(r.out.substr(r.out.find("Reading")), "Reading a.lng\nUnresolved identifier \"DLYES\"\n");
  EXPECT_FALSE(dir.Exists("a.out"));
}

}  // namespace
