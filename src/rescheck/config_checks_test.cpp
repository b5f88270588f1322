/*
 * Holds CheckConfig to what it reports and where, on two example configurations and on small ones
 * built in memory. For the latter no input file is touched: a CanOpen function answers from a set
 * of names, or says yes to every name. The table of faults compares findings by the start of their
 * shown text, which fixes line, column and first words. The last test has no written answers: it
 * gives the same bytes to TIniFile, so the check has to agree with the reader about which sections
 * and keys are there.
 */
#include "rescheck/config_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "config/ini_file.h"
#include "rescheck/report.h"
#include "support/finding_test_support.h"
#include "streams/stream.h"

namespace rescheck {
namespace {

const std::filesystem::path& kExample = testing_support::kExampleFolder;
using testing_support::ReadWholeFile;
using testing_support::Show;
using testing_support::ShowAll;


// The set moves into the returned function, which so owns its names and can outlive this call.
// Names must match byte for byte, case included.
CanOpen Opens(std::set<std::string> names) {
  return [names = std::move(names)](const std::string& name) { return names.count(name) > 0; };
}
const CanOpen kAllOpen = [](const std::string&) { return true; };

// Expects bare line feeds: a CR already present would be doubled. The case with one bare LF
// therefore appends its raw line after the conversion.
std::string Crlf(std::string lf) {
  std::string out;
  for (char c : lf) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// ProcessDLs=YES makes LngInput and LngOutput required, so all four file keys are present. It has
// to stay free of findings, as the byte-order mark case puts three bytes before it and expects
// that one finding alone.
const std::string kGoodIni = Crlf(
    "[Controls]\n"
    "Defines=defines.inc\n"
    "Indexes=commands.pas strindex.pas\n"
    "Languages=English\n"
    "\n"
    "[English]\n"
    "ProcessDLs=YES\n"
    "LngInput=english.lng\n"
    "LngOutput=ENG.LNG\n"
    "DlgInput=english.dlg\n"
    "DlgOutput=ENG.DLG\n");

TEST(ConfigTest, TheExampleConfigurationIsQuiet) {
  for (const char* name : {"TARNOO.INI", "TARNOW.INI"}) {
    CanOpen onDisk = [](const std::string& file) { return std::filesystem::is_regular_file(kExample / file); };
    EXPECT_EQ(ShowAll(CheckConfig(name, ReadWholeFile(kExample / name), onDisk)), std::vector<std::string>{}) << name;
  }
  EXPECT_TRUE(CheckConfig("T.INI", kGoodIni, kAllOpen).empty());
}

TEST(ConfigTest, EachFaultIsAnErrorAtItsKeyOrSection) {
  struct Case {
    const char* what;
    std::string ini;
    std::vector<std::string> found;  // the start of Show() of each
  } cases[] = {
      {"LF only", "[Controls]\nLanguages=English\n\n[English]\nDlgInput=e.dlg\nDlgOutput=E.DLG\n",
       {"1:1 error config: lines end in LF only"}},
      {"byte-order mark", "\xEF\xBB\xBF" + kGoodIni, {"1:1 error config: file starts with a UTF-8 byte-order mark"}},
      {"UTF-16", std::string("\xFF\xFE[\0C\0", 6), {"1:1 error config: file starts with a UTF-16 (little-endian) byte-order mark"}},
      {"one bare LF", Crlf("[Controls]\nLanguages=English\n\n[English]\n") + "DlgInput=e.dlg\nDlgOutput=E.DLG\r\n",
       // the reader would join it to DlgOutput: the value becomes one long name
       {"5:15 error config: line ends in LF without CR"}},
      {"no Controls", Crlf("[English]\nDlgInput=e.dlg\n"), {"1:1 error config: no [Controls] section"}},
      {"no Languages", Crlf("[Controls]\nIndexes=a.pas\n"),
       {"1:1 error config: the Controls section has no Languages"}},
      {"empty Languages", Crlf("[Controls]\nIndexes=a.pas\nLanguages=  \n"),
       {"3:1 error config: Languages is empty"}},
      {"language without section", Crlf("[Controls]\nLanguages=English  Russian\n\n[english]\nDlgInput=e.dlg\n"
                                        "DlgOutput=E.DLG\n"),
       {"2:20 error config: language Russian has no [Russian] section"}},
      {"files that do not open", Crlf("[Controls]\nDefines=defines.inc gone.inc\nIndexes = a.pas\tlost.pas\n"
                                      "Languages=English\n\n[English]\nProcessDLs=yes\nLngInput= nope.lng\n"
                                      "LngOutput=E.LNG\nDlgInput=nope.dlg\nDlgOutput=E.DLG\n"),
       {"2:21 error config: defines file gone.inc cannot be opened", "3:17 error config: unit lost.pas cannot be opened",
        "8:11 error config: language file nope.lng cannot be opened",
        "10:10 error config: dialog file nope.dlg cannot be opened"}},
      {"missing outputs and inputs", Crlf("[Controls]\nLanguages=English\n\n[English]\nProcessDLs=YES\nLngInput=\n"),
       {"6:1 error config: language English has no LngInput", "4:1 error config: language English has no LngOutput",
        "4:1 error config: language English has no DlgInput", "4:1 error config: language English has no DlgOutput"}},
      // The reader keeps "cut.pa" of the last name.
      {"a line too long", Crlf("[Controls]\nIndexes=" + std::string(240, 'a') + " cut.pas\nLanguages=\n"),
       {"2:256 error config: line is 256 bytes long", "2:250 error config: unit cut.pa cannot be opened",
        "3:1 error config: Languages is empty"}},
  };
  // cut.pas opens but cut.pa does not, which shows that the shortened name is the one tried. That
  // line has 8 bytes for "Indexes=", 240 for the first name, a space, and 7 from column 250 on:
  // 256, one more than the reader keeps. Outputs such as E.DLG are not in the set and no case
  // expects a finding for them, so trying to open outputs would fail here.
  const CanOpen opens = Opens({"defines.inc", "a.pas", "e.dlg", "commands.pas", "strindex.pas", "english.lng",
                               "english.dlg", "cut.pas", std::string(240, 'a')});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> shown = ShowAll(CheckConfig("T.INI", c.ini, opens));
    // The counts must agree before the loop indexes found, and this also catches a finding too
    // many. ASSERT leaves the whole test, so a mismatch hides the later cases.
    ASSERT_EQ(shown.size(), c.found.size()) << ::testing::PrintToString(shown);
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].substr(0, c.found[i].size()), c.found[i]);
  }
}

TEST(ConfigTest, ALineThatLooksLikeTheMissingHeaderGetsANoteSayingWhy) {
  struct Case {
    std::string ini;
    int noteLine;
    const char* why;
  } cases[] = {
      {Crlf("[Controls]\nLanguages=English\n[English]\nDlgInput=e.dlg\nDlgOutput=E.DLG\n"), 3, "follow a blank line"},
      {Crlf("[Controls]\nLanguages=English\n\n[English] \nDlgInput=e.dlg\nDlgOutput=E.DLG\n"), 4,
       "nothing before or after"},
      {Crlf("[Controls]\nLanguages=English\n\n[ English ]\nDlgInput=e.dlg\nDlgOutput=E.DLG\n"), 4,
       "spaces between the brackets"},
      {Crlf("; settings\n[Controls]\nLanguages=English\n"), 2, "follow a blank line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    std::vector<Finding> found = CheckConfig("T.INI", c.ini, kAllOpen);
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(ShowAll(found));
    ASSERT_EQ(found[0].notes.size(), 1u);
    EXPECT_EQ(found[0].notes[0].place.line, c.noteLine);
    EXPECT_NE(found[0].notes[0].message.find(c.why), std::string::npos) << found[0].notes[0].message;
  }
}

TEST(ConfigTest, FindsTheSectionsTheConfigurationReaderFinds) {
  // Layouts where a section is easy to miss; whether the check says it is
  // missing must agree with the reader itself.
  const std::string tail = "DlgInput=e.dlg\nDlgOutput=E.DLG\n";
  const std::string layouts[] = {
      "[Controls]\nLanguages=English\n\n[English]\n" + tail,
      "[Controls]\nLanguages=English\n[English]\n" + tail,
      "[Controls]\nLanguages=English\n   \n[English]\n" + tail,
      "[Controls]\nLanguages=English\n\t\n[English]\n" + tail,
      "[Controls]\nLanguages=English\n\n\n\n[ENGLISH]\n" + tail,
      "[Controls]\nLanguages=English\n\n [English]\n" + tail,
      "[Controls]\nLanguages=English\n\n[English]\n\n[English]\n" + tail,
      "\n[Controls]\nLanguages=English\n\n[English]\n" + tail,
      "[Controls]\n\nLanguages=English\n\n[English]\n" + tail,
      "[controls]\nlanguages = English\n\n[English]\n" + tail,
  };
  for (const std::string& lf : layouts) {
    // Runs each layout with CR LF and with CR alone. The list of both strings lives until this
    // loop ends, so ini may refer into it.
    for (const std::string& ini : {Crlf(lf), [&] {
           std::string cr = lf;  // CR alone ends a line too
           for (char& ch : cr)
             if (ch == '\n') ch = '\r';
           return cr;
         }()}) {
      SCOPED_TRACE(ini);
      TMemoryStream stream(0, 0);
      stream.Write(ini.data(), static_cast<int32_t>(ini.size()));
      // Writing leaves the position behind the last byte; the reader has to start from the first.
      stream.Seek(0);
      const TIniFile reader(stream);
      const bool hasControls = reader.FindSection("Controls") != nullptr;
      const bool hasLanguages = !reader.GetValue("Controls", "Languages").empty();
      const TIniSection* english = reader.FindSection("English");
      const bool complete = english && !english->GetValue("DlgInput").empty() && !english->GetValue("DlgOutput").empty();

      std::string said;
      for (const Finding& f : CheckConfig("T.INI", ini, kAllOpen)) said += f.message + "\n";
      EXPECT_EQ(said.find("no [Controls] section") == std::string::npos, hasControls) << said;
      // Without Controls the check says nothing about languages, while hasLanguages is false, so
      // the next comparison would fail for no reason.
      if (!hasControls) continue;
      EXPECT_EQ(said.find("has no Languages") == std::string::npos, hasLanguages) << said;
      if (!hasLanguages) continue;
      EXPECT_EQ(said.find("has no [English] section") == std::string::npos, english != nullptr) << said;
      if (english) {
        // The phrase fits the messages for DlgInput and DlgOutput alike, so one absent key makes
        // both sides false.
        EXPECT_EQ(said.find("has no Dlg") == std::string::npos, complete) << said;
      }
    }
  }
}

}  // namespace
}  // namespace rescheck
