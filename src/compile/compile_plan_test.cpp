#include "compile/compile_plan.h"

#include <gtest/gtest.h>

#include <string>

#include "config/ini_file.h"
#include "streams/stream.h"

namespace {

CompilePlan PlanOf(const std::string& ini) {
  TMemoryStream stream(0, 0);
  stream.Write(ini.data(), static_cast<int32_t>(ini.size()));
  stream.Seek(0);
  return CompilePlan::Of(TIniFile(stream), "T.INI");
}

std::string Place(const ErrorPlace& p) {
  return p.File + ":" + std::to_string(p.Line) + ":" + std::to_string(p.Column);
}

// "Русский" and "РУССКИЙ" in code page 866.
const std::string kRussian = "\x90\xE3\xE1\xE1\xAA\xA8\xA9";
const std::string kRUSSIAN = "\x90\x93\x91\x91\x8A\x88\x89";

const std::string kIni =
    "[Controls]\r\n"                                            // 1
    "Defines = a.inc\r\n"                                       // 2
    "Indexes=one.pas  two.pas\r\n"                              // 3
    "Languages=English " + kRussian + " Plain Lost First\r\n"   // 4
    "\r\n"
    "[Parser]\r\n"                                              // 6
    "CONST=cm cd\r\n"
    "\r\n"
    "[ENGLISH]\r\n"                                             // 9
    "ProcessDLs=yes\r\n"
    "LngInput=english.lng\r\n"                                  // 11
    "LngOutput=ENG.LNG\r\n"                                     // 12
    "DlgInput=english.dlg\r\n"
    "DlgOutput=ENG.DLG\r\n"
    "\r\n"
    "[" + kRUSSIAN + "]\r\n"                                    // 16
    "DlgInput=russian.dlg\r\n"
    "DlgOutput=RUS.DLG\r\n"
    "Encoding=utf-8\r\n"
    "CodePage=1251\r\n"
    "\r\n"
    "[Plain]\r\n"                                               // 22
    "ProcessDLs=YES\r\n"
    "LngInput=plain.lng\r\n"
    "LngOutput=\r\n"                                            // 25
    "DlgInput=plain.dlg\r\n"
    "DlgOutput=ENG.DLG\r\n"
    "\r\n"
    "[First]\r\n"                                               // 29
    "Encoding=UTF-8\r\n"
    "CodePage=99999\r\n";                                       // 31

TEST(CompilePlanTest, EachLanguageGetsItsFilesItsLenderAndItsPlaces) {
  const CompilePlan plan = PlanOf(kIni);
  ASSERT_EQ(plan.Languages.size(), 5u);
  EXPECT_EQ(plan.Defines.size(), 1u);
  EXPECT_EQ(plan.Defines[0].Place.Column, 11);
  ASSERT_EQ(plan.Indexes.size(), 2u);
  EXPECT_EQ(plan.Indexes[1].Name, "two.pas");
  EXPECT_EQ(plan.Indexes[1].Place.Column, 18);
  EXPECT_EQ(plan.ParserLine, 6);
  EXPECT_EQ(plan.Parser.size(), 1u);

  const PlannedLanguage& english = plan.Languages[0];
  EXPECT_EQ(english.SectionLine, 9);
  EXPECT_EQ(english.Section, "ENGLISH");
  EXPECT_TRUE(english.Files.CompilesStrings);
  EXPECT_FALSE(english.Lender);

  // A section named in code-page letters matches in either letter case; a
  // language that compiles no strings uses the list of the last one that did.
  const PlannedLanguage& russian = plan.Languages[1];
  EXPECT_TRUE(russian.HasSection);
  EXPECT_EQ(russian.SectionLine, 16);
  EXPECT_EQ(russian.Lender, 0u);
  EXPECT_EQ(russian.Files.LngInput, "english.lng");
  EXPECT_EQ(russian.Files.LngOutput, "ENG.LNG");
  EXPECT_TRUE(russian.Files.Utf8);
  EXPECT_EQ(russian.Files.CodePage, 1251);
  EXPECT_EQ(Place(plan.PlaceOfKey(russian, LanguageKey::kLngOutput)), "T.INI:12:11");
  EXPECT_EQ(Place(plan.PlaceOfKey(russian, LanguageKey::kDlgOutput)), "T.INI:18:11");

  const PlannedLanguage& lost = plan.Languages[3];
  EXPECT_FALSE(lost.HasSection);
  EXPECT_EQ(lost.Lender, 2u);
  EXPECT_EQ(Place(plan.PlaceOfKey(lost, LanguageKey::kDlgInput)), "T.INI:4:33");

  // Inputs and outputs each once, in the order of the run; a borrowed list is no input of the borrower.
  EXPECT_EQ(plan.Writes(), (std::vector<std::string>{"ENG.LNG", "ENG.DLG", "RUS.DLG"}));
  const platform::InputFiles inputs = plan.Inputs();
  for (const char* name : {"T.INI", "a.inc", "one.pas", "two.pas", "english.lng", "russian.dlg", "plain.lng"})
    EXPECT_NE(inputs.Find(name), nullptr) << name;
  EXPECT_EQ(plan.IndexOf("Plain"), 2u);
  EXPECT_FALSE(plan.IndexOf("plain"));
}

TEST(CompilePlanTest, FaultsAreToldWithTheirPlaceInTheOrderTheCompileMeetsThem) {
  const CompilePlan plan = PlanOf(kIni);
  auto faults = [&](size_t i) {
    std::string out;
    for (const PlanFault& f : plan.Faults(i)) out += Place(f.Place) + " " + f.Message.str() + "\n";
    return out;
  };
  EXPECT_EQ(faults(0), "");
  EXPECT_EQ(faults(2), "T.INI:25:11 No LNG output file defined for language \"Plain\".\n");
  EXPECT_EQ(faults(3),
            "T.INI:4:33 No DLG input file defined for language \"Lost\".\n"
            "T.INI:4:33 No DLG output file defined for language \"Lost\".\n");
  EXPECT_EQ(faults(4),
            "T.INI:31:10 Code page 99999 of language \"First\". is not known here\n"
            "T.INI:29:1 No DLG input file defined for language \"First\".\n"
            "T.INI:29:1 No DLG output file defined for language \"First\".\n");
}

// Only UTF-8 and code-page text are read; any other Encoding stops the
// language before its files, where the code page would.
TEST(CompilePlanTest, AnEncodingNotKnownHereIsAFaultOfItsKey) {
  const struct {
    const char* line;
    bool utf8;
    const char* fault;
  } cases[] = {
      {"", false, ""},
      {"Encoding=\r\n", false, ""},
      {"Encoding=UTF-8\r\n", true, ""},
      {"Encoding=utf8\r\n", true, ""},
      {"Encoding=Utf-8\r\n", true, ""},
      {"Encoding=UTF-16\r\n", false,
       "T.INI:6:10 Encoding UTF-16 of language \"Russian\" is not known here: use UTF-8, or leave the key out for "
       "code-page text\n"},
      {"Encoding=cp866\r\n", false,
       "T.INI:6:10 Encoding cp866 of language \"Russian\" is not known here: use UTF-8, or leave the key out for "
       "code-page text\n"},
  };
  for (const auto& c : cases) {
    const CompilePlan plan = PlanOf(std::string("[Controls]\r\nLanguages=Russian\r\n\r\n[Russian]\r\n"
                                                "DlgInput=r.dlg\r\n") +
                                    c.line + "DlgOutput=R.DLG\r\n");
    std::string out;
    for (const PlanFault& f : plan.Faults(0)) out += Place(f.Place) + " " + f.Message.str() + "\n";
    EXPECT_EQ(out, c.fault) << c.line;
    EXPECT_EQ(plan.Languages[0].Files.Utf8, c.utf8) << c.line;
  }
}

TEST(CompilePlanTest, AConfigurationWithoutControlsPlansNothing) {
  const CompilePlan plan = PlanOf("[English]\r\nDlgInput=e.dlg\r\n");
  EXPECT_FALSE(plan.HasControls);
  EXPECT_FALSE(plan.LanguagesPlace);
  EXPECT_TRUE(plan.Languages.empty());
  EXPECT_TRUE(plan.Writes().empty());
}

}  // namespace
