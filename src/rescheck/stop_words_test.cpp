/*
 * Tests how the word at a stop becomes a message with a suggestion, in three layers: the distance
 * of two names, the choice of the closest candidate, and the whole description. The last runs on a
 * fixture that fills an identifier table and two small sources by hand, without ReadSourceText, so
 * the places in its cases are line and column numbers into those lists. Moving or editing a
 * fixture line changes what a case points at.
 */
#include "rescheck/stop_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "dialogs/dialog_compiler.h"
#include "pascal/ident_table.h"

namespace rescheck {
namespace {

// A swap of two neighbours is one step, so LABLE is one away from LABEL. From abc to cab the c
// passes two letters, which takes a deletion and an insertion, two steps.
TEST(NameDistanceTest, CountsEditsAndSwapsWithoutLetterCase) {
  struct Case {
    const char* a;
    const char* b;
    size_t steps;
  } cases[] = {
      {"BUTTON", "BUTTON", 0}, {"button", "BUTTON", 0}, {"BUTON", "BUTTON", 1}, {"LABLE", "LABEL", 1},
      {"cmOKAY", "cmOK", 2},   {"", "ab", 2},           {"abc", "", 3},         {"kitten", "sitting", 3},
      {"ab", "ba", 1},         {"abc", "cab", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(NameDistance(c.a, c.b), c.steps);
    // The first name runs down the table's rows and the second along its columns; the result must
    // not depend on which is which.
    EXPECT_EQ(NameDistance(c.b, c.a), c.steps);
  }
}

// Two limits hold a suggestion back: more than two steps, and steps that come to half the word or
// more. cmOKAY is two steps from cmOK, and 2 * 2 is less than its six letters, so cmOK is offered.
// EN is one step from END, but 2 * 1 is not less than two.
TEST(ClosestNameTest, SuggestsOnlyANameClearlyClosest) {
  const std::vector<std::string> commands = {"cmOK", "cmCancel", "cmNo", "cmYes"};
  struct Case {
    const char* word;
    std::vector<std::string> candidates;
    const char* meant;  // "" for no suggestion
  } cases[] = {
      {"cmOKK", commands, "cmOK"},
      {"CMCANCLE", commands, "cmCancel"},           // a swap, in capitals
      {"cmOKAY", commands, "cmOK"},                 // two steps in a word of six
      {"cmOk", commands, ""},                       // the name itself in another case
      {"cmYs", commands, "cmYes"},                  // one step, the others farther
      {"cmXY", commands, ""},                       // two steps in a word of four: too far
      {"cmOKAYY", commands, ""},                    // three steps
      {"EN", {"END", "EDITOR"}, ""},               // one step in a word of two
      {"BAT", {"BAR", "BAY"}, ""},                  // two at the same distance
      {"cmOKK", {"cmOK", "CMOK"}, "cmOK"},          // one name twice is no tie
      {"BUTON", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(ClosestName(c.word, c.candidates), c.meant);
  }
}

// A small identifier table: the constant groups of a dialog file and the
// string indexes, as a [Parser] section declares them.
class StopDescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The groups have to be declared before Add can find them. The first covers two prefixes, cm
    // and cd, under one name.
    idents.ReadParserSection({{"CONST", "cm cd"}, {"CONST", "hc"}, {"CONST", "hs"}, {"CONST", "kb"}, {"CONST", "of"},
                              {"TYPE", "TStrIdx"}});
    Add(kConstantGroups[0], {"cmOK", "cmCancel", "cmAbout"});
    Add(kConstantGroups[1], {"hcAbout", "hcFileCopy"});
    Add("TStrIdx", {"dlYes", "dlNo", "dlAbort"});
    dlg.file = "english.dlg";
    dlg.lines = {"DIALOG dlgAbout, 46, 13, 'About'",
                 "  BUTON 18,9,28,11,'~O~K',cmOK",
                 "  FROBNICATE 1,2",
                 "  BUTTON 18,9,28,11,'~O~K',cmOKK,bfDefalt",
                 "  HELPCTX hcAbot",
                 "  HELPCTX hcOK",
                 "  HELPCTX cnOK",
                 "  HELPCTX 12x",
                 "  HELPCTX 'hcAbot'",
                 "  EDITR COMMANDS"};
    dlg.taken.assign(dlg.lines.size(), true);
    lng.file = "english.lng";
    lng.lines = {"dlYess, '~Y~es'", "dlNo, 'No' +", "  'more'", "dlZebra, 'z'", "dlYes, 'again'"};
    lng.taken.assign(lng.lines.size(), true);
  }
  void Add(std::string_view group, std::vector<const char*> names) {
    TIdentGroup* g = idents.FindGroup(ShortString(group));
    // A failed ASSERT returns from Add alone, so SetUp goes on to its end; GoogleTest then skips
    // the test body because of the fatal failure.
    ASSERT_NE(g, nullptr);
    int32_t value = 0;
    for (const char* n : names) g->Add(NewIdent(ShortString(n), value++));
  }
  std::string Described(ErrorKind kind, const std::string& detail, const std::string& file, int line, int column) {
    // The message differs from the detail by its first word, so a case that expects rescomp's own
    // description also shows that the detail is what comes back.
    const Error e(kind, "message " + detail, detail, ErrorPlace{file, line, column});
    return StopDescription(e, {&lng, &dlg}, idents);
  }

  TIdentTable idents;
  SourceText dlg, lng;
};

TEST_F(StopDescriptionTest, NamesTheWordAtThePlaceAndWhatWasMeant) {
  struct Case {
    const char* what;
    const char* file;
    int line, column;
    const char* detail;  // rescomp's description
    const char* told;
  } cases[] = {
      {"keyword", "english.dlg", 2, 3, "Unknown identifier", "Unknown identifier \"BUTON\", did you mean BUTTON?"},
      {"keyword, nothing close", "english.dlg", 3, 3, "Unknown identifier", "Unknown identifier \"FROBNICATE\""},
      {"a block line's keyword", "english.dlg", 10, 3, "Unknown identifier",
       "Unknown identifier \"EDITR\", did you mean EDITOR COMMANDS?"},
      {"a known keyword: the value read from a copy", "english.dlg", 4, 3, "Unknown identifier (BFDEFALT)",
       "Unknown identifier (BFDEFALT)"},
      {"value", "english.dlg", 4, 28, "Unknown identifier (cmOKK)", "Unknown identifier \"cmOKK\", did you mean cmOK?"},
      {"value of its prefix's group", "english.dlg", 5, 11, "Unknown identifier (hcAbot)",
       "Unknown identifier \"hcAbot\", did you mean hcAbout?"},
      {"another group's name is not offered", "english.dlg", 6, 11, "Unknown identifier (hcOK)",
       "Unknown identifier \"hcOK\""},
      {"no group of its prefix: every group", "english.dlg", 7, 11, "Unknown identifier (cnOK)",
       "Unknown identifier \"cnOK\", did you mean cmOK?"},
      {"not a number", "english.dlg", 8, 11, "Unknown identifier (12x)", "Unknown identifier \"12x\""},
      {"a quoted value, read in pieces", "english.dlg", 9, 3, "Unknown identifier (hcAbot)",
       "Unknown identifier (hcAbot)"},
      {"definition", "english.lng", 1, 0, "Unknown identifier \"dlYess,\"",
       "Unknown identifier \"dlYess\", did you mean dlYes?"},
      {"definition, nothing close", "english.lng", 4, 0, "Unknown identifier \"dlZebra,\"",
       "Unknown identifier \"dlZebra\""},
      {"a known name: another stop", "english.lng", 5, 0, "Duplicate identifier \"dlYes\"",
       "Duplicate identifier \"dlYes\""},
      {"a continuation line", "english.lng", 3, 0, "Too many strings", "Too many strings"},
      {"another file", "TARNOO.INI", 2, 3, "Unknown identifier", "Unknown identifier"},
      {"a dialog line past the file", "english.dlg", 40, 3, "Unknown identifier", "Unknown identifier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Described(ErrorKind::kFatal, c.detail, c.file, c.line, c.column), c.told);
  }
  // Only a stop of the run's own kind at a place is read.
  EXPECT_EQ(Described(ErrorKind::kUnresolved, "Unresolved identifier \"dlAbort\"", "english.lng", 1, 0),
            "Unresolved identifier \"dlAbort\"");
  // Without a place there is no line to read, so the description is passed on unchanged.
  EXPECT_EQ(StopDescription(Error(ErrorKind::kFatal, "Unknown identifier"), {&lng, &dlg}, idents),
            "Unknown identifier");
  // A line the directives left out is not what the compiler read.
  dlg.taken[1] = false;
  EXPECT_EQ(Described(ErrorKind::kFatal, "Unknown identifier", "english.dlg", 2, 3), "Unknown identifier");
}

}  // namespace
}  // namespace rescheck
