/*
 * Runs Pascal units held in memory through ScanPascalUnit and compares the identifier groups,
 * turned into text, with what the units should add. The fixture's groups stand in a fixed order
 * that its helpers index by number, and its table outlives a scan, so later units build on earlier
 * ones until Reset replaces it. Other tests fill tables of their own: from a configuration
 * section, for EvaluateConstant alone, and for a unit of several megabytes.
 */
#include "pascal/pascal_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ini_file.h"
#include "pascal/ident_table.h"
#include "support/test_files.h"
#include "base/error.h"
#include "support/test_support.h"

namespace {

using pascal_testing::MemoryFiles;

// A zero inside a plain literal would end the text when it is converted to a string, so the zero
// that closes each prefix is appended as a string of one character.
const std::string kZero(1, '\0');

// Records come in the group's own order, which the expected texts show to be by name and not by
// declaration. Each ends in a space, and an empty group gives an empty text.
std::string Names(TIdentGroup& group) {
  std::string out;
  for (int32_t i = 0; i < group.Count; ++i)
    out += group.IdentAt(i)->Name.str() + "=" + std::to_string(group.IdentAt(i)->Value) + " ";
  return out;
}


// The groups of the [Parser] lines CONST=cm cd, CONST=hc, TYPE=TStrIdx.
class ScannerTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // The order of the AddGroup calls fixes the numbers 0, 1 and 2 that Cm, Hc and StrIdx use.
  // files_ is kept, so a later Scan adds u0.pas again and counts on the new text being read.
  void Reset() {
    table_ = std::make_unique<TIdentTable>();
    table_->AddGroup(NewIdentGroup("cm" + kZero + "cd" + kZero, false));
    table_->AddGroup(NewIdentGroup("hc" + kZero, false));
    table_->AddGroup(NewIdentGroup("TStrIdx", true));
  }
  // Scans the units in order; returns what was printed.
  std::string Scan(const std::vector<std::string>& units) {
    // A collector local to the call keeps messages of earlier scans out of the result.
    CollectedMessages out;
    for (size_t i = 0; i < units.size(); ++i) {
      std::string name = "u" + std::to_string(i) + ".pas";
      files_.Add(name, units[i]);
      ScanPascalUnit(*table_, name, files_, out);
    }
    return out.Take();
  }
  std::string Cm() { return Names(*table_->GroupAt(0)); }
  std::string Hc() { return Names(*table_->GroupAt(1)); }
  std::string StrIdx() { return Names(*table_->GroupAt(2)); }

  std::unique_ptr<TIdentTable> table_;
  MemoryFiles files_;
  CollectedMessages out_;
};

// Two cases turn on dropping as many characters as TStrIdx has, seven, from the squeezed rest. Of
// "= (dlA, dlB);" that takes "= (dlA,", so dlB becomes member 0. After the double quote both
// spaces stay, the seven characters end inside dlQ, and LQ=0 and DLR=1 are left.
TEST_F(ScannerTest, ExtractsConstantsAndMembers) {
  // In the case of wrapping values, 4294967297 is 2^32 + 1 and leaves 1, while $FFFFFFFF sets all
  // 32 bits and reads as -1. cdSet takes 13, the first value in its brackets.
  struct Case {
    const char* name;
    std::string unit;
    // For the one-letter names, d followed by a zero occurs only in the first group's prefixes and
    // c followed by a zero only in the second's, hence D=4 in cm and C=3 in hc.
    std::string cm, hc, strIdx;
  } cases[] = {
      {"simple constant", "const\n  cmQuit = 100;\n", "CMQUIT=100 ", "", ""},
      {"two on a line, the second refers to the first", "const\n  cmA = $10; cmB = cmA;\n", "CMA=16 CMB=16 ", "", ""},
      {"prefix without a group", "const\n  hsFoo = 5; hcBar = 6;\n", "", "", ""},
      // Every CONST group holds the prefix end alone, so the first one takes it.
      {"a constant line without a name", "const\n  = 3;\n  cmA = 1;\n", "=3 CMA=1 ", "", ""},
      {"sign; a rest without = ends the section",
       "const\n  cmX = -5;\n  cmY = (3);\n  cmW = 4;\n", "CMX=-5 CMY=3 ", "", ""},
      {"no final semicolon keeps the section open", "const\n  cmP = 1\n  cmQ = 2;\n", "CMP=1 CMQ=2 ", "", ""},
      {"binary operators are not evaluated", "const cmBase = 5; cmNext = cmBase + 1;\n  cmLater = 7;\n",
       "CMBASE=5 CMNEXT=5 ", "", ""},
      {"values wrap around in 32 bits",
       "const\n cmAll = $FFFFFFFF; cmOver = 4294967297; cmNeg = -$10; cmTwice = - -5;\n cdChar = #13; cdSet = [cdChar, 1];\n",
       "CDCHAR=13 CDSET=13 CMALL=-1 CMNEG=-16 CMOVER=1 CMTWICE=5 ", "", ""},
      {"one-letter constants", "const d = 4; c = 3;\n", "D=4 ", "C=3 ", ""},
      {"enumeration, one member a line", "type\n  TStrIdx = (\n    dlA,\n    dlB,\n    dlC);\n", "", "",
       "DLA=0 DLB=1 DLC=2 "},
      // A line that begins with a comma holds no identifier: with its ")" it ends the type.
      {"enumeration, several a line", "type TStrIdx = (\n  dlA, dlB,\n  dlC,dlD\n  , dlE);\n", "", "",
       "DLA=0 DLB=1 DLC=2 DLD=3 "},
      {"opening parenthesis on its own line", "type\n  TStrIdx =\n  (\n  dlA,\n  dlB);\nconst cmAfter = 1;\n",
       "CMAFTER=1 ", "", "DLA=0 DLB=1 "},
      {"the type section ends only at CONST or TYPE",
       "type\n  TOther = (oA, oB);\n  procedure Foo;\n  TStrIdx = (\n  dlA);\nbegin\n  cmNo = 1;\nconst cmYes = 2;\n",
       "CMYES=2 ", "", "DLA=0 "},
      {"comments are removed in every mode",
       "const { a note } cmA = 1; (* another *) cmB = 2;\n(* hidden\n cmC = 3;\n*) cmD = 4;\n{ open\n cmE = 5;\n} cmF = 6;\n",
       "CMA=1 CMB=2 CMD=4 CMF=6 ", "", ""},
      {"an unclosed opener makes its whole line comment", "const\n  cmA = 1; { open\n} cmB = 2;\n", "CMB=2 ", "", ""},
      {"a { inside an open (* comment saves comment mode: the rest of the unit is comment",
       "const\n(* one\n{ two\n*) cmA = 1;\n} cmB = 2;\n}\n  cmC = 3;\n", "", "", ""},
      {"both branches of a conditional part, the first wins",
       "const\n{$IFDEF OS2}\n  cmE = 1; hcE = 1;\n{$ELSE}\n  cmE = 2; hcF = 2;\n{$ENDIF}\n", "CME=1 ", "HCE=1 HCF=2 ", ""},
      // The name's length is taken from the squeezed rest "= (dlA, dlB);".
      {"a type's name counts characters after the spaces are squeezed", "type\n  TStrIdx   =      (dlA, dlB);\n", "",
       "", "DLB=0 "},
      {"spaces after a double quote are not squeezed", "type\n  TStrIdx = \"  (dlQ, dlR);\n", "", "", "DLR=1 LQ=0 "},
      {"a name ends at the first other character, a letter of another alphabet too, and keeps 30",
       "const\n  cm_9z = 1; cmSixteenCharsAB=2;cmSeventeenCharsAB= 3; cmNameOfThirtyOneCharactersLong = 4;\n"
       "  cmHigh\xC4 = 6; cmAt@=7;\n  cmAtEnd = 5\n",
       "CMAT=7 CMATEND=5 CMHIGH=6 CMNAMEOFTHIRTYONECHARACTERSLON=4 CMSEVENTEENCHARSAB=3 CMSIXTEENCHARSAB=2 CM_9Z=1 ", "",
       ""},
      {"keywords are prefixes of the upper line", "Constructor Init;\n  cmNo = 1;\nCONST cmYes = 1;\n", "CMYES=1 ", "",
       ""},
  };
  for (const Case& c : cases) {
    // Many cases declare cmA, and the first value wins: the 16 from one case would otherwise hide
    // the 1 of a later one.
    Reset();
    Scan({c.unit});
    EXPECT_EQ(Cm(), c.cm) << c.name;
    EXPECT_EQ(Hc(), c.hc) << c.name;
    EXPECT_EQ(StrIdx(), c.strIdx) << c.name;
  }
}

// cmZ is stored with 0 although its value is unknown, so the next line finds it and prints
// nothing. cmV is 0, not 1, because the + 1 is not evaluated.
TEST_F(ScannerTest, UnknownIdentifierPrintsOnceAndGivesZero) {
  EXPECT_EQ(Scan({"const\n  cmZ = Undeclared;\n  cmV = cmZ + 1;\n"}), "Undefined variable UNDECLARED\n");
  EXPECT_EQ(Cm(), "CMV=0 CMZ=0 ");
}

// cmSecond is 1 because cmFirst still holds the first unit's value when the second unit refers to
// it. cmLate shows that the table is intact after the unit that could not be opened.
TEST_F(ScannerTest, FirstValueWinsAcrossUnitsAndMissingUnitsAreSkipped) {
  files_.Add("late.pas", "const cmLate = cmFirst;\n");
  Scan({"const cmFirst = 1;\n", "const cmFirst = 2; cmSecond = cmFirst;\n"});
  ScanPascalUnit(*table_, "missing.pas", files_, out_);
  ScanPascalUnit(*table_, "late.pas", files_, out_);
  EXPECT_EQ(Cm(), "CMFIRST=1 CMLATE=1 CMSECOND=1 ");
}

// The first unit stops inside the enumeration, yet dlB at the start of the second is no member.
// The second stops inside a comment, yet the third is read from its first line.
TEST_F(ScannerTest, ModeDoesNotCarryOverBetweenUnits) {
  Scan({"type\n  TStrIdx = (\n  dlA,\n", "  dlB);\nconst\n  cmA = 1;\n{ open\n", "const cmB = 2;\n"});
  EXPECT_EQ(StrIdx(), "DLA=0 ");
  EXPECT_EQ(Cm(), "CMA=1 CMB=2 ");
}

// Spellings as "STORED:written" for every record of the group.
std::string Spellings(TIdentGroup& group) {
  std::string out;
  for (int32_t i = 0; i < group.Count; ++i)
    out += group.IdentAt(i)->Name.str() + ":" + group.IdentAt(i)->Spelling().str() + " ";
  return out;
}

TEST_F(ScannerTest, RecordsKeepTheSpellingOfTheFirstDeclaration) {
  Scan({"const\n  cmOK = 10;\n  CMOK = 11; { cmOk = 1; }\n  cmThisNameIsLongerThanThirtyChars = 1;\n"
        "  cm_9zZ = 2;\ntype\n  TStrIdx = (\n    dlFirst,\n    DlSecond, dlsecond);\n",
        "const cmoK = 12; cmNew = cmok;\n"});
  // The later CMOK and cmoK change nothing, and the cmOk inside the comment is never seen. Name
  // and spelling are both cut to 30 characters.
  EXPECT_EQ(Spellings(*table_->GroupAt(0)),
            "CMNEW:cmNew CMOK:cmOK CMTHISNAMEISLONGERTHANTHIRTYCH:cmThisNameIsLongerThanThirtyCh CM_9ZZ:cm_9zZ ");
  EXPECT_EQ(Spellings(*table_->GroupAt(2)), "DLFIRST:dlFirst DLSECOND:DlSecond ");
}

TEST(ScannerParserTest, GroupsFromTheParserSectionReceiveTheirNames) {
  testing_support::ScratchDir dir;
  // Keys differ in case and in the spaces around the equals sign, and the repeated TYPE line must
  // still make a group of its own.
  dir.Write("T.INI",
            "[Parser]\r\nCONST = cm  cd\r\nconst=hc\r\nTYPE=TStrIdx\r\nTYPE=TStrIdx\r\n");
  int32_t status = -1;
  TIniFile ini(dir.File("T.INI"), status);
  TIdentTable table;
  table.ReadParserSection(ini.SectionLines("Parser"));
  // Stops the test here if a group is missing, since GroupAt(3) below needs all four.
  ASSERT_EQ(table.Count, 4);
  MemoryFiles files;
  files.Add("u.pas", "const d = 4; hcHelp = 2;\n  CMQUIT = 3;\n  xyFoo = 1;\ntype TStrIdx = (\n  dlA);\n");
  CollectedMessages out;
  ScanPascalUnit(table, "u.pas", files, out);
  EXPECT_EQ(Names(*table.GroupAt(0)), "D=4 ");
  EXPECT_EQ(Names(*table.GroupAt(1)), "HCHELP=2 ");
  EXPECT_EQ(Names(*table.GroupAt(2)), "DLA=0 ");
  // Of two groups with the same type name the first takes the members and the second stays empty.
  EXPECT_EQ(Names(*table.GroupAt(3)), "");
}

TEST(EvaluateConstantTest, LeavesTheUnconsumedRest) {
  TIdentTable table;
  auto group = NewIdentGroup("cm" + kZero, false);
  group->Add(NewIdent("cmOne", 1));
  table.AddGroup(std::move(group));
  // Opening parentheses, quotes and spaces before a value are skipped, closing ones are left: "(
  // -(7))" gives -7 and the rest "))". 2147483648 wraps to the lowest 32-bit value, written as a
  // subtraction because its digits alone do not fit an int.
  struct Case {
    std::string text;
    int32_t value;
    std::string rest;
  } cases[] = {
      {"12;", 12, ";"},      {"$1f)", 31, ")"},  {"$", 0, ""},         {"CMONE + 1", 1, " + 1"},
      {"'A'", 0, "'"},       {"", 0, ""},        {"(  -(7))", -7, "))"}, {"CMONE", 1, ""},
      {"2147483648", -2147483647 - 1, ""},
  };
  CollectedMessages out;
  for (const Case& c : cases) {
    ShortString text(c.text);
    EXPECT_EQ(EvaluateConstant(table, text, out), c.value) << c.text;
    EXPECT_EQ(text, ShortString(c.rest)) << c.text;
  }
  // One collector serves all the cases, so this also shows that "$" and the empty text give 0
  // without a message.
  EXPECT_EQ(out.Text(), "Undefined variable A\n");
}

// A unit of several megabytes: many constants, a long enumeration, and
// implementation code that the type-seeking mode examines line by line.
std::string BigUnit(int constants, int members, int codeLines) {
  std::string unit = "unit Big;\n{ generated }\ninterface\nconst\n";
  for (int i = 0; i < constants; ++i) {
    // 7919 is a prime that does not divide 40000, so with that many constants every k comes up
    // exactly once: i = 1 gives 7919, i = 6 gives 7514. The 64-bit product keeps larger counts
    // from overflowing.
    int k = static_cast<int>((static_cast<int64_t>(i) * 7919) % constants);  // not in name order
    unit += "  cmC" + std::to_string(k) + " = $" + std::to_string(k % 10000) + "; { constant " +
            std::to_string(i) + " }\n";
  }
  unit += "type\n  TStrIdx = (\n";
  for (int i = 0; i < members; i += 8) {
    unit += "   ";
    for (int j = i; j < i + 8 && j < members; ++j) unit += " dlM" + std::to_string(j) + ",";
    unit += "\n";
  }
  unit += "    " + std::string(120, 'a') + "\n";                       // one name, cut to 30
  for (int i = 0; i < 100; ++i) unit += "a" + std::string(63, 'x') + "\n";  // one name again and again
  // Five characters an entry up to 240 make 48 entries. dlM0 is already recorded, so they add no
  // record but still use up 48 values.
  std::string list;  // a long line of members, examined once per member
  while (list.size() < 240) list += "dlM0,";
  unit += "    " + list + "\n    dlLast);\nimplementation\n";
  for (int i = 0; i < codeLines; ++i)
    unit += "  Result := Result + Item" + std::to_string(i % 97) +
            "^.Value * (Index - 1); (* step " + std::to_string(i) + " *) Inc(Index);\n";
  unit += "end.\n";
  return unit;
}

// No time is measured; a scan that slows down out of proportion shows as a test that hardly ends.
TEST_F(ScannerTest, OverlongAndUnterminatedUnitsEndQuickly) {
  const std::string tenMegabytes(10 << 20, '9');
  // A ten-megabyte value is cut with its line; the next line is read as usual.
  Scan({"const\ncmA = 1;\ncmB = " + tenMegabytes + "\ncmC = 3;\n"});
  EXPECT_EQ(table_->GroupAt(0)->FindName("cmA")->Value, 1);
  // Only the record's presence is checked, since its value depends on where the line is cut.
  EXPECT_NE(table_->GroupAt(0)->FindName("cmB"), nullptr);
  EXPECT_EQ(table_->GroupAt(0)->FindName("cmC")->Value, 3);
  // A unit of only an opening brace, or of ten megabytes of them, is one
  // comment that never ends.
  for (const std::string& braces : {std::string("{"), std::string(10 << 20, '{') + "\nconst cmD = 4;\n"}) {
    Reset();
    Scan({braces});
    EXPECT_EQ(Cm() + Hc() + StrIdx(), "");
  }
}

TEST(ScannerScaleTest, MultiMegabyteUnit) {
  TIdentTable table;
  table.AddGroup(NewIdentGroup("cm" + kZero, false));
  table.AddGroup(NewIdentGroup("TStrIdx", true));
  MemoryFiles files;
  std::string unit = BigUnit(40000, 40000, 30000);
  // Guards the test's purpose: a generator changed to give a smaller unit would no longer test the
  // scale.
  ASSERT_GT(unit.size(), 4u << 20);
  files.Add("big.pas", unit);
  CollectedMessages out;
  ScanPascalUnit(table, "big.pas", files, out);
  EXPECT_EQ(table.GroupAt(0)->Count, 40000);
  // The members, the 120-letter name, 100 dense names and dlLast.
  EXPECT_EQ(table.GroupAt(1)->Count, 40000 + 1 + 1 + 1);
  // A repeated name still moves the counter on. The members take 0 to 39999, the long name 40000,
  // the 100 repeats 40001 to 40100 and the dlM0 entries 40101 to 40148, which leaves 40149 for
  // dlLast.
  EXPECT_EQ(table.GroupAt(1)->FindName("dlLast")->Value, 40000 + 1 + 100 + 48);
}

}  // namespace
