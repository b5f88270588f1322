/*
 * Checks the lookup of names and values in both directions, and the listings once names are put
 * in. The fixture writes a small configuration and its units into scratch folders before each
 * test, and Load reads them afresh, so a test that rewrites a file must do so before it loads.
 * What the readers report gathers in one collector per test. The listing tests run NameReport on a
 * Report and compare the text or JSON that follows; the last test does this with the example
 * configuration and a compiled file from the source tree.
 */
#include "resdump/names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "resdump/inspect.h"
#include "resdump/json_writer.h"
#include "resdump/text_writer.h"
#include "support/test_support.h"

namespace {

using namespace inspect;
using testing_support::ScratchDir;

// The source tree, from where this file lies in it.
const std::string kSourceDir = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();

// Configuration lines end in a carriage return.
std::string Ini(std::string text) {
  // The insertion moves the newline to at + 1, so the search goes on at at + 2; one less would
  // find the same newline again without end. In "a\nb" at is 1, the text becomes "a\r\nb" and the
  // search resumes at 3. The input must hold bare newlines, as one that already has its carriage
  // return would get a second.
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
  return text;
}

// Kept apart from the [Controls] section so that a test with its own Indexes line can append the
// same groups. The first line gives one group two prefixes, so cm and cd names share one set of
// values.
constexpr const char* kParser =
    "[Parser]\nCONST=cm cd\nCONST=hc\nCONST=hs\nCONST=kb\nTYPE=TStrIdx\nTYPE=TDlgIdx\n";

// A configuration in a folder of its own, with a second folder for a unit
// named by its absolute path.
class NameBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The empty platform and "os2" both lead to this file. The unit's absolute path is joined in
    // before Ini runs, so that line gets its carriage return as well.
    dir_.Write("TARNOO.INI", Ini("[Controls]\nDefines=defs.inc\nIndexes=cmds.pas idx.pas " +
                                 elsewhere_.File("far.pas") + "\n\n" + kParser));
    dir_.Write("defs.inc", "{$DEFINE EXTRA}\n");
    // The comments at the top spell cmOK and cmCancel in other letter cases, so a reader that took
    // names from comments would return a wrong spelling. cmLate refers to a name that no unit
    // declares. hcNoContext is 0 like cmLate, which is no clash because the two are in different
    // groups.
    dir_.Write("cmds.pas",
               "unit Cmds;\n{ CMCANCEL and\n  CMOK: the dialog's own }\n(* cmok *) // CMOK\n"
               "interface\nconst\n"
               "  cmOK = 10;  cmCancel = 11;\n"
               "  cmYes = 12; cmAlsoYes = 12;  { two names, one value }\n"
               "  cdParent = 20;\n"
               "  cmLate = cmMissing;\n"
               "  hcNoContext = 0;  hcHelp = $100;\n"
               "  kbF1 = $3B00;\n"
               "  hsFind = 3;\n"
               "implementation\nend.\n");
    // Members count from 0 in each type: dlgFileCopy is 1, sCancel is 1, and 2 is the first value
    // past the end of either.
    dir_.Write("idx.pas", "unit Idx;\ninterface\ntype\n  TDlgIdx = (\n    dlgAbout, dlgFileCopy);\n"
                          "  TStrIdx = (\n    sOK, sCancel);\nimplementation\nend.\n");
    // A bare const section, with no unit header or interface, is enough for the names to be read.
    elsewhere_.Write("far.pas", "const cmFar = 30;\n");
  }

  NameBook Load(const std::string& platform = "", const std::vector<std::string>& symbols = {}) {
    // Every load in a test reports to the same collector, so the exact comparison of the warning
    // text is made in a test that loads once.
    return NameBook::Load(dir_.path(), platform, symbols, warnings_);
  }

  ScratchDir dir_;
  ScratchDir elsewhere_;
  CollectedMessages warnings_;
};

TEST_F(NameBookTest, NamesAValueOnlyWhenExactlyOneNameHasIt) {
  const NameBook book = Load();
  struct Case {
    NameKind kind;
    int64_t value;
    const char* name;
  } cases[] = {
      {NameKind::kCommand, 10, "cmOK"},           // spelled as declared, not as a comment or string has it
      {NameKind::kCommand, 11, "cmCancel"},
      {NameKind::kCommand, 20, "cdParent"},       // the group's second prefix
      {NameKind::kCommand, 30, "cmFar"},          // from a unit named by its absolute path
      {NameKind::kCommand, 12, ""},               // two names
      {NameKind::kCommand, 0, "cmLate"},          // an undefined identifier gives 0
      {NameKind::kCommand, 99, ""},               // none
      {NameKind::kHelpCtx, 0x100, "hcHelp"},
      {NameKind::kHelpCtx, 10, ""},               // a command's value is no help context
      {NameKind::kKeyCode, 0x3B00, "kbF1"},
      {NameKind::kHistory, 3, "hsFind"},
      {NameKind::kResourceKey, 1, "dlgFileCopy"},
      {NameKind::kStringKey, 0, "sOK"},
      {NameKind::kStringKey, 2, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(book.NameOf(c.kind, c.value), c.name) << static_cast<int>(c.kind) << " " << c.value;
  // The whole text is compared, so this also shows that the two names for 12 cause no message. The
  // identifier is reported in upper case, not as the unit spells it.
  EXPECT_EQ(warnings_.Text(), "Undefined variable CMMISSING\n");
}

TEST_F(NameBookTest, FindsAValueByNameInAnyCase) {
  const NameBook book = Load();
  for (const char* name : {"cmOK", "CMOK", "cmok"}) EXPECT_EQ(book.ValueOf(NameKind::kCommand, name), 10) << name;
  // NameOf gives nothing for 12, since it could not choose between two names, but each name still
  // leads to one value.
  EXPECT_EQ(book.ValueOf(NameKind::kCommand, "cmAlsoYes"), 12);  // shared values are still found by name
  EXPECT_EQ(book.ValueOf(NameKind::kResourceKey, "DLGFILECOPY"), 1);
  EXPECT_EQ(book.ValueOf(NameKind::kCommand, "hcHelp"), std::nullopt);  // another group's name
  EXPECT_EQ(book.ValueOf(NameKind::kCommand, "cmNone"), std::nullopt);
  // The empty string stands for "no name" in the answers of NameOf; it must not count as a name
  // here.
  EXPECT_EQ(book.ValueOf(NameKind::kCommand, ""), std::nullopt);
}

TEST_F(NameBookTest, ThePlatformPicksTheConfiguration) {
  dir_.Write("TARNOW.INI", Ini(std::string("[Controls]\nIndexes=win.pas\n\n") + kParser));
  dir_.Write("win.pas", "const cmOK = 20;\n");
  // cmOK is 20 in this configuration and 10 in the fixture's, so the number tells which file was
  // read. "w32" and "W" share TARNOW.INI, and the letter case of the platform does not matter.
  EXPECT_EQ(Load("w32").NameOf(NameKind::kCommand, 20), "cmOK");
  EXPECT_EQ(Load("W").NameOf(NameKind::kCommand, 10), "");
  EXPECT_EQ(Load("os2").NameOf(NameKind::kCommand, 10), "cmOK");

  // An unknown letter, a known word with another digit, and a valid platform with one character
  // too many: a comparison of the first characters alone would let the last one pass.
  for (const char* bad : {"X", "OS3", "W320"}) {
    try {
      Load(bad);
      // Reached only when Load returns without raising; the catch below would otherwise never run
      // and the test would pass unnoticed.
      ADD_FAILURE() << bad;
    } catch (const Error& e) {
      EXPECT_EQ(e.Message, "Invalid platform \"" + std::string(bad) + "\": use O, OS2, W, W32, D or D32");
    }
  }
}

TEST_F(NameBookTest, AMissingConfigurationIsAnErrorAndAMissingUnitAWarning) {
  try {
    // The fixture writes no TARNOD.INI, so this platform has nothing to read.
    Load("D");
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.Message, dir_.File("TARNOD.INI") + ": cannot read the configuration");
  }

  // The unit has to be gone before the load. Only its own names are lost; the commands from
  // cmds.pas are still found.
  std::filesystem::remove(dir_.File("idx.pas"));
  const NameBook book = Load();
  EXPECT_EQ(book.NameOf(NameKind::kCommand, 10), "cmOK");
  EXPECT_EQ(book.NameOf(NameKind::kResourceKey, 1), "");
  // Searched for, not compared whole, because cmds.pas still adds its message about cmMissing.
  EXPECT_NE(warnings_.Text().find(dir_.File("idx.pas") + ": cannot read the file\n"), std::string::npos)
      << warnings_.Text();
}

TEST_F(NameBookTest, AnUndeclaredGroupLeavesItsNumbersUnnamed) {
  // The hc group is left out while cmds.pas still declares hc constants, so their values are in
  // the unit but have no group to go to.
  dir_.Write("TARNOO.INI", Ini("[Controls]\nIndexes=cmds.pas\n\n[Parser]\nCONST=cm cd\nTYPE=TDlgIdx\n"));
  const NameBook book = Load();
  EXPECT_EQ(book.NameOf(NameKind::kCommand, 10), "cmOK");
  EXPECT_EQ(book.NameOf(NameKind::kHelpCtx, 0x100), "");
  EXPECT_NE(warnings_.Text().find("identifier group \"hc\" is not declared in [Parser] section"), std::string::npos)
      << warnings_.Text();

  // A [Parser] line the compiler refuses makes the configuration unusable.
  dir_.Write("TARNOO.INI", Ini("[Parser]\nENUM=TDlgIdx\n"));
  try {
    Load();
    ADD_FAILURE();
  } catch (const Error& e) {
    // rfind with position 0 matches only at the start, so this checks how the message begins and
    // leaves its end open.
    EXPECT_EQ(e.Message.rfind(dir_.File("TARNOO.INI") + ": Undefined keyword", 0), 0u) << e.Message;
  }
}

// The unit scanner treats conditional directives as comments, as it does for
// the compiler: the first declaration stands whatever the symbols.
TEST_F(NameBookTest, SymbolsDoNotChangeWhatAUnitDeclares) {
  // Both declarations of cmTab are seen. The first gives it 1 and the second is passed over, so 2
  // has no name even when the symbols would select the other branch.
  dir_.Write("idx.pas", "const\n{$IFDEF OS2}\n  cmTab = 1;\n{$ELSE}\n  cmTab = 2;\n{$ENDIF}\n");
  for (const std::vector<std::string>& symbols : {std::vector<std::string>{}, {"W32"}, {"OS2", "EXTRA"}}) {
    const NameBook book = Load("", symbols);
    EXPECT_EQ(book.NameOf(NameKind::kCommand, 1), "cmTab");
    EXPECT_EQ(book.NameOf(NameKind::kCommand, 2), "");
  }
}

// JSON on one line, as the writer puts what fits: line breaks and their
// indentation go, a comma keeps one space.
std::string OneLine(const std::string& json) {
  std::string out;
  for (size_t i = 0; i < json.size(); ++i) {
    if (json[i] != '\n') {
      out += json[i];
      continue;
    }
    while (i + 1 < json.size() && json[i + 1] == ' ') ++i;
    // The newline is dropped and the loop above has skipped its indentation, so a break after a
    // comma must give back one space: ",\n    \"b\"" becomes ", \"b\"", while "{\n  \"a\"" becomes
    // "{\"a\"".
    if (!out.empty() && out.back() == ',') out += ' ';
  }
  return out;
}

// A resource file's tree as the describer makes it, cut to the fields that
// take names and a few alike that must not.
Report SampleReport() {
  Report r;
  r.kind = FileKind::Resource;
  r.count = 2;
  KeyEntry dialog;
  dialog.key = 1;
  dialog.length = 10;
  Value button = Value::Object("TButton", 3);
  // Flags holds 1, which is also the value of dlgFileCopy, and must stay a plain number.
  button.Add("HelpCtx", Value::Int(0x100)).Add("Command", Value::Int(10)).Add("Flags", Value::Int(1, 2));
  Value history = Value::Object("THistory", 7);
  // 7 belongs to no hc constant, so this HelpCtx shows the case of a member that takes names but
  // finds none.
  history.Add("HelpCtx", Value::Int(7)).Add("HistoryId", Value::Int(3));
  Value bar = Value::Object("TScrollBar", 4);
  // These are the numbers of hcNoContext and hcHelp, but in a scroll bar Min and Max are no help
  // contexts. The status line definition below has the same two members with the same numbers, and
  // there they are named.
  bar.Add("Min", Value::Int(0)).Add("Max", Value::Int(0x100));
  dialog.object = Value::Object("TDialog", 9);
  dialog.object.Add("HelpCtx", Value::Int(0))
      .Add("Subviews", Value::List(1).Push(std::move(button)).Push(std::move(history)).Push(std::move(bar)));
  r.keys.push_back(std::move(dialog));

  KeyEntry status;
  status.key = 5;  // no name
  status.offset = 10;
  status.length = 20;
  Value item = Value::Record();
  // 12 is the value that two commands share, so it stays without a name.
  item.Add("Text", Value::Text("~F1~ Help")).Add("KeyCode", Value::Int(0x3B00, 4)).Add("Command", Value::Int(12));
  Value def = Value::Record();
  def.Add("Min", Value::Int(0)).Add("Max", Value::Int(0x100)).Add("Items", Value::List(0).Push(std::move(item)));
  status.object = Value::Object("TStatusLine", 11);
  status.object.Add("Defs", Value::List(0).Push(std::move(def)));
  r.keys.push_back(std::move(status));
  return r;
}

TEST_F(NameBookTest, ListingsShowTheNameBesideTheNumber) {
  const NameBook book = Load();
  Report r = SampleReport();
  // Both plain listings must be taken first, because NameReport changes the report in place.
  const std::string plainText = ReportText(r);
  const std::string plainJson = ReportJson(r);
  NameReport(r, book);

  // Every line that changes, changes by a name before its number.
  EXPECT_EQ(ReportText(r),
            "resource file: 2 keys, 0 bytes\n"
            "key dlgFileCopy (1) at offset 0, 10 bytes: TDialog (id 9)\n"
            "  HelpCtx: hcNoContext (0)\n"
            "  Subviews: 3 items\n"
            "    [1] TButton (id 3)\n"
            "      HelpCtx: hcHelp (256)\n"
            "      Command: cmOK (10)\n"
            "      Flags: 0x01\n"
            "    [2] THistory (id 7)\n"
            "      HelpCtx: 7\n"
            "      HistoryId: hsFind (3)\n"
            "    [3] TScrollBar (id 4)\n"
            "      Min: 0\n"
            "      Max: 256\n"
            "key 5 at offset 10, 20 bytes: TStatusLine (id 11)\n"
            "  Defs: 1 item\n"
            "    [0]\n"
            "      Min: hcNoContext (0)\n"
            "      Max: hcHelp (256)\n"
            "      Items: 1 item\n"
            "        [0]\n"
            "          Text: \"~F1~ Help\"\n"
            "          KeyCode: kbF1 (0x3B00)\n"
            "          Command: 12\n");
  EXPECT_NE(plainText, ReportText(r));

  // The names lengthen lines, which the writer may then break.
  const std::string json = OneLine(ReportJson(r));
  // The parts reach across neighbouring members, so they also show that nothing was added between
  // them, as in the scroll bar's Min and Max.
  for (const char* part : {
           R"("key": 1, "keyName": "dlgFileCopy", "offset": 0, )",
           R"({"type": "TDialog", "typeId": 9, "HelpCtx": 0, "HelpCtxName": "hcNoContext", )",
           R"("HelpCtx": 256, "HelpCtxName": "hcHelp", "Command": 10, "CommandName": "cmOK", "Flags": 1})",
           R"("HistoryId": 3, "HistoryIdName": "hsFind"})",
           R"("Min": 0, "Max": 256})",
           R"("key": 5, "offset": 10, )",
           R"({"Min": 0, "MinName": "hcNoContext", "Max": 256, "MaxName": "hcHelp", )",
           R"("KeyCode": 15104, "KeyCodeName": "kbF1", "Command": 12})",
       })
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  // Taking the names out again gives the listing without names.
  std::string stripped = json;
  // Each round cuts one name member, from the comma before its key to the closing quote of its
  // text; 8 is the length of the searched piece. So "key": 1, "keyName": "dlgFileCopy", "offset"
  // becomes "key": 1, "offset". This relies on a name following its number, since a first member
  // has no comma before it.
  for (size_t at = stripped.find("Name\": \""); at != std::string::npos; at = stripped.find("Name\": \"")) {
    const size_t start = stripped.rfind(", \"", at);
    stripped.erase(start, stripped.find('"', at + 8) + 1 - start);
  }
  EXPECT_EQ(stripped, OneLine(plainJson));
}

TEST_F(NameBookTest, StringKeysTakeTheirNames) {
  const NameBook book = Load();
  Report r;
  r.kind = FileKind::StringList;
  // For a string list the count is the number of runs, not of strings, which is why the listing
  // says 2 strings in 1 run.
  r.count = 1;
  for (uint32_t key : {0u, 7u}) {
    StringEntry s;
    s.key = key;
    s.text = "OK";
    r.strings.push_back(s);
  }
  NameReport(r, book);
  EXPECT_EQ(ReportText(r), "string list: 2 strings in 1 run, 0 bytes\nkey sOK (0): \"OK\"\nkey 7: \"OK\"\n");
  EXPECT_NE(ReportJson(r).find(R"({"key": 0, "keyName": "sOK", "text": "OK"}, {"key": 7, "text": "OK"})"),
            std::string::npos)
      << ReportJson(r);
}

// The bundled example, read where it lies, names what its compiled English
// dialog file holds.
TEST(NameBookExampleTest, NamesTheExamplesDialogFile) {
  CollectedMessages warnings;
  const NameBook book = NameBook::Load(kSourceDir + "/example", "", {}, warnings);
  EXPECT_EQ(warnings.Text(), "");
  EXPECT_EQ(book.NameOf(NameKind::kResourceKey, 1), "dlgFileCopy");
  EXPECT_EQ(book.ValueOf(NameKind::kCommand, "CMOK"), 10);

  Report r = Inspect(testing_support::ReadFile(kSourceDir + "/tests/golden/ENG.DLG"));
  ASSERT_TRUE(r.ok());
  NameReport(r, book);
  // Stops the test here if the file has too few keys, as the index 43 below would then be out of
  // range.
  ASSERT_GT(r.keys.size(), 43u);
  EXPECT_EQ(r.keys[1].name, "dlgFileCopy");
  EXPECT_EQ(r.keys[43].name, "dlgStatusLine");
  const std::string text = ReportText(r);
  // The history line ends at the bracket and so leaves the number open; the others fix both the
  // name and the number.
  for (const char* line : {"Command: cmOK (10)", "HistoryId: hsMkDir (", "Min: hcEditorFirst (4096)",
                           "Max: hcEditorLast (4351)", "KeyCode: kbF1 (0x3B00)", "Command: cmHelp (9)"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

}  // namespace
