/*
 * Pins the exact output of the text and JSON printers, of byte escaping and of code page decoding,
 * and checks that very deep trees can be handled. One sample tree goes through both printers, so
 * the two expected texts can be read against each other. Whole reports are made from sample files
 * by Inspect, printed as JSON and checked by a Python script, which shows that a parser other than
 * this program's own accepts them. The last test builds its tree in a loop and counts what a
 * side-by-side walk meets.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "resdump/inspect.h"
#include "resdump/code_page.h"
#include "resdump/json_writer.h"
#include "support/sample_files.h"
#include "resdump/text_writer.h"
#include "resdump/value_tree.h"
#include "streams/stream_registry.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace inspect;
using testing_support::ScratchDir;

// The literal for byte 1 is split before "23" because a hex escape takes all the hex digits that
// follow it. The zero byte is given with its length, as a plain C string would end there.
TEST(EscapeBytesTest, KeepsPrintableAsciiAndCodesTheRest) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"~O~K", "~O~K"},
      {"", ""},
      {"a\tb\r\n", "a#9b#13#10"},
      {"\x8F\xFF", "#143#255"},
      {std::string("\0", 1), "#0"},
      {"say \"#\"", "say #34#35#34"},
      {"\x01" "23 4", "#1#50#51 4"},  // digits after a code are coded too
      {"~", "~"},
      {"\x7F", "#127"},
  };
  // The expected text is the failure message because it is printable, while the input may hold
  // control bytes.
  for (const Case& c : cases) EXPECT_EQ(EscapeBytes(c.in), c.out) << c.out;
}

// Prints a single value as JSON, without the report that normally surrounds it.
std::string ValueText(const Value& v) {
  JsonDocument doc;
  ValueJson(v, doc.root);
  return JsonText(doc.root);
}

/// A small object tree with one value of every kind.
Value SampleTree() {
  // Built from the inside out, since Add and Push take their value by value: a part changed after
  // it was added would not change in the tree.
  Value sub = Value::Object("TButton", 12);
  sub.current = true;
  sub.Add("Title", Value::Text("~O~K\x8F"));
  // Add returns a reference to the temporary record, so link must be a copy, made before the
  // temporary dies at the end of the statement.
  Value link = Value::Record().Add("Index", Value::Int(2)).Add("Type", Value::Name("TInputLine"));
  // Base 1 makes the listing number these items [1] and [2]; the lists made without a base start
  // at [0].
  Value list = Value::List(1);
  list.Push(std::move(sub));
  list.Push(Value::Text("plain"));
  Value item = Value::Record().Add("Name", Value::Text("a")).Add("Values", Value::List().Push(Value::Int(1)).Push(Value::Int(-2)));
  Value nested = Value::List();
  nested.Push(std::move(item));
  Value root = Value::Object("TDialog", 10);
  // 0x0109 has the bits 0x0001, 0x0008 and 0x0100. The last is left out of the table on purpose of
  // the check that unnamed bits are still listed.
  root.Add("Origin", Value::Record().Add("X", Value::Int(1)).Add("Y", Value::Int(-3)))
      .Add("State", Flags(0x0109, 4, {{0x0001, "sfVisible"}, {0x0008, "sfShadow"}}))
      .Add("EventMask", Value::Int(0xFFFF, 4))
      .Add("Modal", Value::Bool(false))
      .Add("Link", std::move(link))
      .Add("None", Value::Null())
      .Add("Empty", Value::List())
      .Add("Subviews", std::move(list))
      .Add("Items", std::move(nested));
  return root;
}

TEST(TextWriterTest, OneFactALineWithSmallPartsInline) {
  // MembersText prints what is inside the root, so TDialog and its id do not appear. Subviews and
  // Items hold records with texts or lists and get a count and indented lines, while Origin, Link
  // and Values fit on their member's line.
  EXPECT_EQ(MembersText(SampleTree(), 0),
            "Origin: (1, -3)\n"
            "State: 0x0109 sfVisible sfShadow 0x0100\n"
            "EventMask: 0xFFFF\n"
            "Modal: false\n"
            "Link: (2, TInputLine)\n"
            "None: none\n"
            "Empty: []\n"
            "Subviews: 2 items\n"
            "  [1] TButton (id 12)  <- current\n"
            "    Title: \"~O~K#143\"\n"
            "  [2] \"plain\"\n"
            "Items: 1 item\n"
            "  [0]\n"
            "    Name: \"a\"\n"
            "    Values: [1, -2]\n");
}

TEST(JsonWriterTest, ObjectsOpenWithTheirTypeAndShortPartsStayOnOneLine) {
  // Numbers are decimal here even where the listing uses hex: 0x0109 becomes 265 and 0xFFFF
  // becomes 65535. The base of a list is not shown, and the current mark becomes a member of the
  // subview.
  EXPECT_EQ(ValueText(SampleTree()),
            "{\n"
            "  \"type\": \"TDialog\",\n"
            "  \"typeId\": 10,\n"
            "  \"Origin\": {\"X\": 1, \"Y\": -3},\n"
            "  \"State\": {\"value\": 265, \"flags\": [\"sfVisible\", \"sfShadow\", \"0x0100\"]},\n"
            "  \"EventMask\": 65535,\n"
            "  \"Modal\": false,\n"
            "  \"Link\": {\"Index\": 2, \"Type\": \"TInputLine\"},\n"
            "  \"None\": null,\n"
            "  \"Empty\": [],\n"
            "  \"Subviews\": [{\"type\": \"TButton\", \"typeId\": 12, \"current\": true, \"Title\": \"~O~K#143\"}, "
            "\"plain\"],\n"
            "  \"Items\": [{\"Name\": \"a\", \"Values\": [1, -2]}]\n"
            "}");
  // Decoded texts are UTF-8 and pass as they are, a byte that is not UTF-8
  // as its Latin-1 character, and so do names; control characters are escaped.
  Value shown = Value::Text("a\"b\\c\x01\xD0\x94\xFF");
  // No maker produces this kind, so it is set by hand. The text mixes a quote, a backslash, a
  // control character, a valid two-byte character and the stray byte 0xFF, which becomes U+00FF,
  // in UTF-8 the bytes C3 BF.
  shown.kind = Value::Kind::ShownText;
  EXPECT_EQ(ValueText(Value::Record().Add("T", shown).Add("N", Value::Name("\x8F"))),
            "{\"T\": \"a\\\"b\\\\c\\u0001\xD0\x94\xC3\xBF\", \"N\": \"\xC2\x8F\"}");
}

/// Runs a Python check on a JSON text; the exit code tells whether it held.
int PythonCheck(const std::string& json, const std::string& check) {
  ScratchDir dir;
  dir.Write("out.json", json);
  // The check sees the parsed document as d. Its lines are joined to the script as they are, so
  // they must start without indentation. A failed assert or a parse error makes Python exit with a
  // code other than 0.
  std::string script = "import json,sys\nd=json.load(open(sys.argv[1]))\n" + check + "\n";
  return testing_support::RunProgram("/usr/bin/env", {"python3", "-c", script, dir.File("out.json")}, dir.path())
      .exit_code;
}

class ReportJsonTest : public ::testing::Test {};

TEST_F(ReportJsonTest, ParsesWithAStandardParser) {
  std::string file = inspect_testing::SampleResourceFile();
  std::string json = ReportJson(Inspect(file));
  // Raw texts are coded as #nn, so this report must be newlines and printable ASCII throughout.
  for (char c : json) ASSERT_TRUE(c == '\n' || (c >= 32 && c < 127)) << int(static_cast<unsigned char>(c));
  // Subviews are counted from 1 in the script to match the Index of Current, so the mark on the
  // subview and the link to it must agree.
  EXPECT_EQ(PythonCheck(json,
                        "assert d['kind'] == 'resource' and d['count'] == 4 and d['errors'] == []\n"
                        "dlg = d['keys'][0]['object']\n"
                        "assert dlg['type'] == 'TDialog' and dlg['Title'] == 'Find #143'\n"
                        "cur = [i for i, v in enumerate(dlg['Subviews'], 1) if v.get('current')]\n"
                        "assert cur == [dlg['Current']['Index']]\n"
                        "assert d['keys'][1]['object']['Menu'][0]['SubMenu'][0]['Param'] == 'F3'"),
            0)
      << json;

  // With its last five bytes cut off, the file must still give a report: errors that name their
  // key, and at least one key carrying an error.
  std::string damaged = file.substr(0, file.size() - 5);
  EXPECT_EQ(PythonCheck(ReportJson(Inspect(damaged)),
                        "assert d['errors'] and all(e['key'] is not None for e in d['errors'])\n"
                        "assert any('error' in k for k in d['keys'])"),
            0);

  // One run starting at key 7 with two strings must give keys 7 and 8. The four backslashes in the
  // check reach Python as two, which mean one.
  std::string list = inspect_testing::StringListFile({{7, {"\"q\"", "\\"}}});
  EXPECT_EQ(PythonCheck(ReportJson(Inspect(list)),
                        "assert d['kind'] == 'stringList' and d['runs'] == 1\n"
                        "assert d['strings'] == [{'key': 7, 'text': '#34q#34'}, {'key': 8, 'text': '\\\\'}]"),
            0);
}

TEST(CodePageTextTest, DecodesTheCodePageAndCodesWhatWouldBeAmbiguous) {
  // The same byte can decode differently by page, so two pages are opened. In the mixed case, 5
  // follows the code #1 and becomes #53, but 7 follows a decoded letter and stays a digit.
  auto cp866 = CodePageText::Open(866);
  auto cp437 = CodePageText::Open(437);
  ASSERT_NE(cp866, nullptr);
  ASSERT_NE(cp437, nullptr);
  const struct {
    CodePageText* form;
    std::string in, out;
  } cases[] = {
      {cp866.get(), "\x8F\xE0\xA8\xA2\xA5\xE2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},  // Привет
      {cp866.get(), "~O~K", "~O~K"},
      {cp866.get(), "a\r\nb", "a#13#10b"},
      {cp866.get(), "\"#\x7F", "#34#35#127"},
      {cp866.get(), std::string("\x01") + "5x\x8F" + "7", "#1#53x\xD0\x9F" "7"},  // only a digit right after a code
      {cp437.get(), "\xC4\xB3", "\xE2\x94\x80\xE2\x94\x82"},  // ─│
      {cp866.get(), "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.form->Show(c.in), c.out) << c.in;
  // A page number that cannot be opened gives null, which callers must check before using Show.
  EXPECT_EQ(CodePageText::Open(0), nullptr);
  EXPECT_EQ(CodePageText::Open(999999), nullptr);
}

}  // namespace

namespace {

// A chain nested far deeper than the stack would take one call per level:
// each level a list holding a record whose member is the next list.
TEST(ValueTreeTest, DeepTreesCopyCompareAndReleaseWithoutRecursion) {
  constexpr int kDepth = 100000;
  Value root = Value::List();
  Value* at = &root;
  for (int i = 0; i < kDepth; ++i) {
    at->Push(Value::Record().Add("Name", Value::Text("\x8F")).Add("SubMenu", Value::List()));
    // SubMenu was added last, so members.back() is the next list down. The pointer stays valid
    // because each list gets just one item and is not touched again.
    at = &at->items.back().members.back().value;
  }
  Value copy = root;
  ASSERT_EQ(copy.items.size(), 1u);
  const auto codePage = CodePageText::Open(866);
  ASSERT_TRUE(codePage);
  // Changes the copy alone, so the walk below can compare raw names in root with decoded ones in
  // copy.
  ShowValue(copy, *codePage);

  size_t places = 0, shown = 0, longest = 0;
  // Returning true at each place sends the walk down to the last level.
  auto visit = [&](const std::string& path, const Value* a, const Value* b) {
    ++places;
    if (a && b && b->kind == Value::Kind::ShownText) ++shown;
    longest = std::max(longest, path.size());
    return true;
  };
  WalkSideBySide(&root, &copy, "Menu", visit);
  // That is 300001 places for 100000 levels.
  EXPECT_EQ(places, 1 + 3 * size_t{kDepth});  // the root, then a record and its two members per level
  EXPECT_EQ(shown, size_t{kDepth});
  // "Menu" gives 4 and each level adds 3 for "[0]" and 8 for ".SubMenu", so the longest path has
  // 1100004 characters.
  EXPECT_EQ(longest, 4 + 11 * size_t{kDepth});  // "[0].SubMenu" per level
  // Releases the whole deep copy here, while root is released at the end of the test.
  copy = Value::Null();
  EXPECT_EQ(copy.kind, Value::Kind::Null);
}

}  // namespace
