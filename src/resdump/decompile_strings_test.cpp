// The units' needs as Pascal units, read back by the compiler's own unit
// scanner, and as comment lines; the refusal's text.
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "pascal/ident_table.h"
#include "pascal/pascal_scanner.h"
#include "resdump/decompile.h"
#include "support/test_files.h"

namespace {

using inspect::Refusal;
using inspect::UnitNeeds;

// A literal such as "cm\0cd" converted to std::string would end at its first NUL, so the NULs in
// the group names are joined on as strings.
const std::string kZero(1, '\0');

// What the scanner stores from the units, group by group: NAME=VALUE ...
std::string Scanned(const UnitNeeds& needs) {
  // The order of AddGroup calls is the order of the brackets in the result, whatever order the
  // units come in. The prefixes cm and cd share the first group, so their constants land in one
  // bracket.
  TIdentTable table;
  table.AddGroup(NewIdentGroup("cm" + kZero + "cd" + kZero, false));
  table.AddGroup(NewIdentGroup("hc" + kZero, false));
  table.AddGroup(NewIdentGroup("TStrIdx", true));
  table.AddGroup(NewIdentGroup("TDlgIdx", true));
  pascal_testing::MemoryFiles files;
  CollectedMessages out;
  for (const auto& [name, text] : inspect::UnitNeedsUnits(needs)) {
    files.Add(name, text);
    ScanPascalUnit(table, ShortString(name), files, out);
  }
  // Scanner messages come first in the result, so an expected text that starts with "[" also
  // requires that the scan reported nothing.
  std::string s = out.Text();
  for (int32_t g = 0; g < table.Count; ++g) {
    TIdentGroup& group = *table.GroupAt(g);
    s += "[";
    for (int32_t i = 0; i < group.Count; ++i)
      s += (i ? " " : "") + group.IdentAt(i)->Name.str() + "=" + std::to_string(group.IdentAt(i)->Value);
    s += "]";
  }
  return s;
}

TEST(UnitNeedsUnits, ScannerReadsEveryEnumerationAndConstantBack) {
  UnitNeeds needs;
  // A repeated name holds a place: dlgB gets 3, not 1.
  needs.enumerations.push_back({"TDlgIdx", {"dlgA", "dlgA", "dlgA", "dlgB"}});
  needs.enumerations.push_back({"TStrIdx", {"sOne"}});
  // The values include a negative one and the largest signed 32-bit number. cdUp stands between
  // two cm constants to show that grouping moves cmBig up to cmOK.
  needs.constants = {{"cmOK", 10}, {"hcHelp", 7}, {"cdUp", -5}, {"cmBig", 2147483647}};
  // Within a bracket the names are in upper case and alphabetical order, so CMBIG precedes CMOK
  // although it was declared later.
  EXPECT_EQ(Scanned(needs), "[CDUP=-5 CMBIG=2147483647 CMOK=10][HCHELP=7][SONE=0][DLGA=0 DLGB=3]");

  const auto units = inspect::UnitNeedsUnits(needs);
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units[0].first, "dlgindex.pas");
  EXPECT_EQ(units[1].first, "strindex.pas");
  // One unit of constants, grouped by their two-letter prefix.
  EXPECT_EQ(units[2].first, "consts.pas");
  // Groups follow their first constant, so hc comes before cd, and a blank line parts them. Inside
  // a group the given order stays.
  EXPECT_NE(units[2].second.find("const\n  cmOK = 10;\n  cmBig = 2147483647;\n\n  hcHelp = 7;\n\n  cdUp = -5;\n"),
            std::string::npos)
      << units[2].second;
}

TEST(UnitNeedsUnits, EmptyEnumerationAndLongRunsOfRepeatsScanBack) {
  UnitNeeds empty;
  empty.enumerations.push_back({"TStrIdx", {}});
  EXPECT_EQ(Scanned(empty), "[][][][]");

  // Repeats go several to a line, and each still counts.
  UnitNeeds gaps;
  std::vector<std::string> members = {"sA"};
  // With the first sA at 0, the 1000 repeats fill places 1 to 1000, which leaves 1001 for sB.
  members.insert(members.end(), 1000, "sA");
  members.push_back("sB");
  gaps.enumerations.push_back({"TStrIdx", members});
  EXPECT_EQ(Scanned(gaps), "[][][SA=0 SB=1001][]");
  for (const auto& [name, text] : inspect::UnitNeedsUnits(gaps))
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
      // The text must end in a newline: otherwise find gives npos, and end + 1 wraps round to 0.
      end = text.find('\n', at);
      EXPECT_LE(end - at, 255u);
    }
}

TEST(UnitNeedsComment, DeclaresMembersInOrderAndNamesTheUnusedPlaces) {
  UnitNeeds needs;
  // This covers a run of two repeats, a single one, and a repeat in last place, where sC at 4
  // still needs its comma.
  needs.enumerations.push_back({"TStrIdx", {"sA", "sB", "sB", "sB", "sC", "sC"}});
  needs.constants = {{"cmOK", 10}};
  const std::string comment = inspect::UnitNeedsComment(needs);
  EXPECT_NE(comment.find(";   TStrIdx = (\n"
                         ";     sA,  { 0 }\n"
                         ";     sB,  { 1 }\n"
                         ";     { 2 to 3: unused; write the name sB again 2 times }\n"
                         ";     sC,  { 4 }\n"
                         ";     { 5: unused; write the name sC again once }\n"
                         ";   );\n"
                         ";\n"
                         "; const\n"
                         ";   cmOK = 10;\n"),
            std::string::npos)
      << comment;
  // Every line a comment, none a directive.
  for (size_t at = 0, end; at < comment.size(); at = end + 1) {
    end = comment.find('\n', at);
    EXPECT_EQ(comment[at], ';');
    EXPECT_NE(comment.substr(at, 2), ";$");
  }
  EXPECT_EQ(inspect::UnitNeedsComment(UnitNeeds{}), "");
}

TEST(RefusalText, NamesKeyFieldAndValueThatAreKnown) {
  // Key -1 means no key and is left out, while 0 is a real key and is printed. An empty field or
  // value leaves no stray space or colon.
  EXPECT_EQ((Refusal{5, "Index[1].Offset", "4", "why"}).Text(), "key 5: Index[1].Offset 4: why");
  EXPECT_EQ((Refusal{-1, "runs", "641", "why"}).Text(), "runs 641: why");
  EXPECT_EQ((Refusal{0, "text", "", "why"}).Text(), "key 0: text: why");
  EXPECT_EQ((Refusal{-1, "", "", "why"}).Text(), "why");
}

}  // namespace
