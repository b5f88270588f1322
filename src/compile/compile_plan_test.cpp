/*
 * Checks the plans made from small configurations held as strings: which files each language reads
 * and writes, which language lends or is copied, and which faults are told where. Each test sends
 * its text through PlanOf and compares the result with fixed values. Places are printed as file,
 * line and column and match the text exactly, so a line inserted into a configuration shifts the
 * expected places below it.
 */
#include "compile/compile_plan.h"

#include <gtest/gtest.h>

#include <string>

#include "config/ini_file.h"
#include "streams/stream.h"

namespace {

// The stream goes back to 0 after the write, so that reading starts at the first byte. The
// TIniFile is gone once this returns, so the tests see only what the plan keeps itself.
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
// kIni lists the language as kRussian but heads its section with kRUSSIAN, so the section is found
// only when letter case is ignored beyond ASCII. Both must stand above kIni, which is joined from
// them at start-up.
const std::string kRUSSIAN = "\x90\x93\x91\x91\x8A\x88\x89";

// Five languages for five situations: English is complete and lends its list, Russian borrows it,
// Plain compiles strings but leaves LngOutput empty, Lost has no section, and First has an unknown
// code page and no dialog files.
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
  // The blank after the equals sign is not part of the value: "Defines = " takes ten columns.
  EXPECT_EQ(plan.Defines[0].Place.Column, 11);
  ASSERT_EQ(plan.Indexes.size(), 2u);
  EXPECT_EQ(plan.Indexes[1].Name, "two.pas");
  EXPECT_EQ(plan.Indexes[1].Place.Column, 18);
  EXPECT_EQ(plan.ParserLine, 6);
  // The line "CONST=cm cd" is one group; its two words are not split.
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
  // Lender is an optional, so this fails both for another index and for no lender at all.
  EXPECT_EQ(russian.Lender, 0u);
  EXPECT_EQ(russian.Files.LngInput, "english.lng");
  EXPECT_EQ(russian.Files.LngOutput, "ENG.LNG");
  EXPECT_TRUE(russian.Files.Utf8);
  EXPECT_EQ(russian.Files.CodePage, 1251);
  EXPECT_EQ(Place(plan.PlaceOfKey(russian, LanguageKey::kLngOutput)), "T.INI:12:11");
  EXPECT_EQ(Place(plan.PlaceOfKey(russian, LanguageKey::kDlgOutput)), "T.INI:18:11");

  const PlannedLanguage& lost = plan.Languages[3];
  EXPECT_FALSE(lost.HasSection);
  // Plain lends although its own LngOutput is empty: ProcessDLs decides, not the names.
  EXPECT_EQ(lost.Lender, 2u);
  // The list starts at column 11, and English, Russian and Plain take 8, 8 and 6 characters with
  // their blanks, which puts Lost at 33.
  EXPECT_EQ(Place(plan.PlaceOfKey(lost, LanguageKey::kDlgInput)), "T.INI:4:33");

  // Inputs and outputs each once, in the order of the run; a borrowed list is no input of the borrower.
  EXPECT_EQ(plan.Writes(), (std::vector<std::string>{"ENG.LNG", "ENG.DLG", "RUS.DLG"}));
  const platform::InputFiles inputs = plan.Inputs();
  for (const char* name : {"T.INI", "a.inc", "one.pas", "two.pas", "english.lng", "russian.dlg", "plain.lng"})
    EXPECT_NE(inputs.Find(name), nullptr) << name;
  EXPECT_EQ(plan.IndexOf("Plain"), 2u);
  // Letter case counts here, unlike in the search for a section.
  EXPECT_FALSE(plan.IndexOf("plain"));
}

TEST(CompilePlanTest, FaultsAreToldWithTheirPlaceInTheOrderTheCompileMeetsThem) {
  const CompilePlan plan = PlanOf(kIni);
  // Joins the faults of one language, a line each, so that one comparison checks their number,
  // order, places and texts.
  auto faults = [&](size_t i) {
    std::string out;
    for (const PlanFault& f : plan.Faults(i)) out += Place(f.Place) + " " + f.Message.str() + "\n";
    return out;
  };
  EXPECT_EQ(faults(0), "");
  // The key is there with an empty value, so the place is where the value would begin and not the
  // section's header.
  EXPECT_EQ(faults(2), "T.INI:25:11 No LNG output file defined for language \"Plain\".\n");
  // Lost borrows Plain's list, but the empty LngOutput is not told again: list names are checked
  // only for a language that compiles strings.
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
  // An empty value must act as a missing key does: no fault, and code-page text.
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

// Accents copies a language that compiles its own list, Cyrillic one that only borrows, and After
// is an ordinary language behind both. PseudoOf=russian also differs from the Languages list in
// letter case.
const std::string kPseudoIni =
    "[Controls]\r\n"
    "Languages=English Russian Accents Cyrillic After\r\n"
    "\r\n"
    "[English]\r\n"
    "ProcessDLs=YES\r\n"
    "LngInput=e.lng\r\n"                                     // 6
    "LngOutput=E.LNG\r\n"
    "DlgInput=e.dlg\r\n"                                     // 8
    "DlgOutput=E.DLG\r\n"
    "\r\n"
    "[Russian]\r\n"
    "DlgInput=r.dlg\r\n"                                     // 12
    "DlgOutput=R.DLG\r\n"
    "Encoding=UTF-8\r\n"
    "CodePage=1251\r\n"
    "\r\n"
    "[Accents]\r\n"
    "PseudoOf=English\r\n"
    "ProcessDLs=NO\r\n"                                      // ignored: it compiles what English does
    "LngOutput=A.LNG\r\n"
    "DlgOutput=A.DLG\r\n"
    "CodePage=850\r\n"
    "PseudoGrowth=100\r\n"
    "\r\n"
    "[Cyrillic]\r\n"
    "PseudoOf=russian\r\n"
    "LngOutput=C.LNG\r\n"
    "DlgOutput=C.DLG\r\n"                                    // 28
    "\r\n"
    "[After]\r\n"
    "DlgInput=x.dlg\r\n"
    "DlgOutput=X.DLG\r\n";

// A pseudo-language reads what the language it names reads, a borrowed list
// included, in its encoding, and writes its own outputs; it compiles a list,
// so the next language that compiles none borrows it.
TEST(CompilePlanTest, APseudoLanguageReadsTheFilesOfTheLanguageItCopies) {
  const CompilePlan plan = PlanOf(kPseudoIni);
  ASSERT_EQ(plan.Languages.size(), 5u);
  const PlannedLanguage& accents = plan.Languages[2];
  EXPECT_EQ(accents.PseudoOf, 0u);
  EXPECT_EQ(accents.PseudoGrowth, 100);
  EXPECT_TRUE(accents.Files.CompilesStrings);
  EXPECT_EQ(accents.Reads(), (std::vector<std::string>{"e.lng", "e.dlg"}));
  EXPECT_EQ(accents.Writes(), (std::vector<std::string>{"A.LNG", "A.DLG"}));
  // English gives no Encoding, so its copy reads code-page text as well, while 850 comes from
  // Accents' own key.
  EXPECT_FALSE(accents.Files.Utf8);
  EXPECT_EQ(accents.Files.CodePage, 850);
  EXPECT_EQ(Place(plan.PlaceOfKey(accents, LanguageKey::kDlgInput)), "T.INI:8:10");

  const PlannedLanguage& cyrillic = plan.Languages[3];
  EXPECT_EQ(cyrillic.PseudoOf, 1u);
  EXPECT_EQ(cyrillic.PseudoGrowth, kDefaultPseudoGrowth);
  // It compiles e.lng into C.LNG itself and so needs no lender, though Russian, which it copies,
  // has one.
  EXPECT_FALSE(cyrillic.Lender);
  EXPECT_EQ(cyrillic.Reads(), (std::vector<std::string>{"e.lng", "r.dlg"}));
  EXPECT_EQ(cyrillic.Writes(), (std::vector<std::string>{"C.LNG", "C.DLG"}));
  EXPECT_TRUE(cyrillic.Files.Utf8);
  EXPECT_EQ(cyrillic.Files.CodePage, 1251);
  // Two steps: from Cyrillic to Russian, then to Russian's lender English. DlgInput stops at
  // Russian, and DlgOutput is Cyrillic's own.
  EXPECT_EQ(Place(plan.PlaceOfKey(cyrillic, LanguageKey::kLngInput)), "T.INI:6:10");
  EXPECT_EQ(Place(plan.PlaceOfKey(cyrillic, LanguageKey::kDlgInput)), "T.INI:12:10");
  EXPECT_EQ(Place(plan.PlaceOfKey(cyrillic, LanguageKey::kDlgOutput)), "T.INI:28:11");

  // Cyrillic, index 3, is the nearest language before After that compiles strings, so it lends and
  // English does not.
  EXPECT_EQ(plan.Languages[4].Lender, 3u);
  EXPECT_EQ(plan.Languages[4].Files.LngOutput, "C.LNG");
  // This needs a C library that knows code page 1251, as Russian and Cyrillic are read as UTF-8.
  // Accents is not, so 850 is not asked about.
  for (size_t i = 0; i < plan.Languages.size(); ++i) EXPECT_TRUE(plan.Faults(i).empty()) << i;
  EXPECT_FALSE(plan.Languages[0].PseudoOf);
}

TEST(CompilePlanTest, APseudoLanguageThatCannotCopyIsAFaultOfItsKeys) {
  const struct {
    const char* keys;
    const char* faults;
  } cases[] = {
      {"PseudoOf=Klingon\r\n",
       "T.INI:8:10 Language \"P\" is a pseudo-language of \"Klingon\", which is not in the Languages list.\n"},
      {"PseudoOf=P\r\n", "T.INI:8:10 Language \"P\" cannot be a pseudo-language of itself.\n"},
      {"PseudoOf=Q\r\n",
       "T.INI:8:10 Language \"P\" is a pseudo-language of \"Q\", itself a pseudo-language: name a language with "
       "texts of its own.\n"},
      {"PseudoOf=Late\r\n",
       "T.INI:8:10 Language \"P\" is a pseudo-language of \"Late\", listed after it: list it after that language.\n"},
      {"PseudoOf=English\r\nPseudoGrowth=1001\r\n",
       "T.INI:9:14 PseudoGrowth 1001 of language \"P\" is not a whole number from 0 to 1000.\n"},
      {"PseudoOf=English\r\nPseudoGrowth=-5\r\n",
       "T.INI:9:14 PseudoGrowth -5 of language \"P\" is not a whole number from 0 to 1000.\n"},
      {"PseudoOf=English\r\nPseudoGrowth=12.5\r\n",
       "T.INI:9:14 PseudoGrowth 12.5 of language \"P\" is not a whole number from 0 to 1000.\n"},
      {"PseudoOf=English\r\nPseudoGrowth=0\r\n", ""},
      {"PseudoOf=English\r\nPseudoGrowth=1000\r\n", ""},
      {"PseudoOf=English\r\nLngInput=p.lng\r\nDlgInput=p.dlg\r\nEncoding=UTF-8\r\n",
       "T.INI:9:10 Language \"P\" is a pseudo-language and reads the files of the language it copies: it gives no "
       "LngInput.\n"
       "T.INI:10:10 Language \"P\" is a pseudo-language and reads the files of the language it copies: it gives no "
       "DlgInput.\n"
       "T.INI:11:10 Language \"P\" is a pseudo-language and reads the files of the language it copies: it gives no "
       "Encoding.\n"},
      // Without PseudoOf the growth is read by nobody, as any other key.
      {"PseudoGrowth=lots\r\nDlgInput=p.dlg\r\n", ""},
  };
  for (const auto& c : cases) {
    // Q is a pseudo-language and is also listed after P, so PseudoOf=Q breaks two rules, and its
    // case settles which message is given. Late needs no section to be found: being listed is
    // enough.
    const CompilePlan plan = PlanOf(std::string("[Controls]\r\nLanguages=English P Q Late\r\n"
                                                "\r\n[English]\r\nDlgInput=e.dlg\r\n"
                                                "\r\n[P]\r\n") +
                                    c.keys + "LngOutput=P.LNG\r\nDlgOutput=P.DLG\r\n\r\n[Q]\r\nPseudoOf=English\r\n");
    std::string out;
    for (const PlanFault& f : plan.Faults(1)) out += Place(f.Place) + " " + f.Message.str() + "\n";
    EXPECT_EQ(out, c.faults) << c.keys;
  }
}

TEST(CompilePlanTest, AConfigurationWithoutControlsPlansNothing) {
  // Sections are looked up by the words of Languages, so without [Controls] the [English] section
  // is not reached.
  const CompilePlan plan = PlanOf("[English]\r\nDlgInput=e.dlg\r\n");
  EXPECT_FALSE(plan.HasControls);
  EXPECT_FALSE(plan.LanguagesPlace);
  EXPECT_TRUE(plan.Languages.empty());
  EXPECT_TRUE(plan.Writes().empty());
}

}  // namespace
