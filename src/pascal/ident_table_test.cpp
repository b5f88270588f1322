/*
 * Exercises identifier names, the sorted groups that hold them and the table of groups that the
 * [Parser] section declares. Most tests build groups or names and compare them as a whole, the
 * groups flattened to one string, so a wrong order, value or count shows up in one comparison.
 * Records enter a group in two ways, at once through Add or in a batch through NewRecord and then
 * AddNewRecords, and several tests hold the two to the same result. The table tests share one
 * fixture whose groups are addressed by index, so the order in which it adds them matters.
 */
#include "pascal/ident_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "config/ini_file.h"
#include "base/text_utils.h"
#include "support/test_support.h"

namespace {

using testing_support::ScratchDir;

// Built by count, because the literal "\0" would convert to an empty string. Joining it with +
// puts a real character 0 inside a group name.
const std::string kZero(1, '\0');

// Loads a configuration whose [Parser] section holds the given lines.
std::unique_ptr<TIniFile> ParserConfig(const ScratchDir& dir, const std::string& lines) {
  // The caller's lines must bring their own line ends; only the section header gets one here.
  dir.Write("P.INI", "[Parser]\r\n" + lines);
  // Starts at a value other than 0, so the check below passes only if the constructor has stored
  // its status.
  int32_t status = -1;
  auto ini = std::make_unique<TIniFile>(dir.File("P.INI"), status);
  EXPECT_EQ(status, 0);
  return ini;
}

// Walks the group by index, so the result shows the order as well as the contents: "DL=3,DLA=2,"
// means DL stands at index 0.
std::string Names(TIdentGroup& group) {
  std::string out;
  for (int32_t i = 0; i < group.Count; ++i)
    out += group.IdentAt(i)->Name.str() + "=" + std::to_string(group.IdentAt(i)->Value) + ",";
  return out;
}

// "C:" or "T:" and the group name with character 0 shown as "|".
std::string Groups(TIdentTable& table) {
  std::string out;
  for (int32_t i = 0; i < table.Count; ++i) {
    // The zeros are replaced in a copy, so the group keeps its own name.
    std::string name = table.GroupAt(i)->GroupName.str();
    for (char& c : name)
      if (c == '\0') c = '|';
    out += (table.GroupAt(i)->IsTypeGroup ? "T:" : "C:") + name + " ";
  }
  return out;
}

TEST(IdentTest, NameIsUpperCasedAndCutTo30) {
  // 2 + 29 = 31 characters, one more than a name keeps; the expected name has 2 + 28 = 30.
  std::string name31 = "cm" + std::string(29, 'x');
  auto ident = NewIdent(name31, 7);
  EXPECT_EQ(ident->Name, ShortString("CM" + std::string(28, 'X')));
  EXPECT_EQ(ident->Value, 7);
  EXPECT_EQ(NewIdent("dl\xA0\xF1", 0)->Name, "DL\x80\xF0");  // code page 866 letters
  // The spelling is the name as given, cut alike.
  EXPECT_EQ(ident->Spelling().str(), name31.substr(0, 30));
  // In the second name \x80 and \xA0 both become \x80 in upper case, so the spelling can be given
  // back only if the identifier remembers byte by byte which letters were changed.
  for (const char* name : {"dl\xA0\xF1", "Dl\x80\xF0\xA0_9", "", "ALLUPPER"})
    EXPECT_EQ(NewIdent(name, 0)->Spelling(), name) << name;
}

// The pairs sit where a comparison by words could go wrong. \x7F against \x80 needs unsigned
// bytes, "AB" against "AB" and character 0 can be told apart only by length, eight against nine
// letters crosses a word's end, and the 30-character names differ in the last byte kept.
TEST(IdentNameTest, OrdersAsBytesWithTheShorterPrefixFirst) {
  const std::string max30(30, '\xFF');
  struct Case {
    std::string a, b;
  } cases[] = {
      {"", "A"},           {"A", "B"},          {"AB", "ABC"},           {"AB", "AB" + kZero},
      {"A" + kZero, "AA"}, {"A\x7F", "A\x80"}, {"ABCDEFGH", "ABCDEFGHI"}, {"ABCDEFGHIJ", "ABCDEFGHIK"},
      {max30.substr(0, 29), max30},                {std::string(29, 'Z') + "A", std::string(29, 'Z') + "B"},
  };
  for (const Case& c : cases) {
    IdentName a(c.a), b(c.b);
    EXPECT_LT(a.Compare(b), 0) << c.a << " " << c.b;
    EXPECT_GT(b.Compare(a), 0) << c.a << " " << c.b;
    EXPECT_EQ(a.Compare(IdentName(c.a)), 0) << c.a;
    EXPECT_EQ(a.view(), c.a);
  }
}

TEST(IdentNameTest, UpperCasesEveryByteByTheCodePage) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int c = 0; c < 256; ++c) {
    // Nine bytes: a whole word and one more, alone and beside ASCII letters.
    for (const std::string& name : {std::string(9, static_cast<char>(c)), "abcdefg" + std::string(1, static_cast<char>(c)) + "z"}) {
      IdentName upper;
      upper.AssignUpperCase(name);
      EXPECT_EQ(upper, UpperCase(ShortString(name))) << c;
    }
  }
}

// The word-wise upper-casing of ASCII names tells which bytes it changed,
// and lowering them again gives the name back: every ASCII byte, in each of
// the four words of the block, and at the 30th byte, the last one kept.
TEST(IdentNameTest, AsciiUpperCasingGivesTheChangedBytes) {
  for (int c = 0; c < 128; ++c) {
    const char ch = static_cast<char>(c);
    for (const std::string& name : {std::string(9, ch), "abCDefgh" + std::string(1, ch) + "z_",
                                    std::string(29, 'q') + ch, std::string(17, ch) + "Mixed_Case_Tail_Cut",
                                    std::string(1, ch)}) {
      // For a one-byte name, 31 of the 32 bytes read are "?", so a byte taken from past the name's
      // end would spoil the comparisons below.
      std::string buffer = name + std::string(32, '?');  // the 32 bytes it reads
      IdentName upper;
      // The size passed may exceed 30: 17 characters and the 19 of the mixed-case tail make 36,
      // and the call itself must cut them.
      const uint32_t changed = upper.AssignAsciiUpperCase(buffer.data(), name.size());
      const std::string kept = name.substr(0, 30);
      EXPECT_EQ(upper, UpperCase(ShortString(kept))) << c << " " << name;
      // The mask from the fast path must equal the one worked out afterwards by comparing the two
      // spellings, since either may be used to lower the name again.
      EXPECT_EQ(changed, upper.ChangedFrom(kept)) << c << " " << name;
      EXPECT_EQ(upper.LowerCased(changed).str(), kept) << c << " " << name;
    }
  }
}

TEST(IdentGroupTest, KeepsByteOrderAndTheFirstOfEqualNames) {
  auto group = NewIdentGroup("TStrIdx_longer", true);
  // A group's name is cut to 10 characters.
  EXPECT_EQ(group->GroupName, "TStrIdx_lo");
  EXPECT_TRUE(group->Add(NewIdent("dlb", 1)));
  EXPECT_TRUE(group->Add(NewIdent("dla", 2)));
  EXPECT_TRUE(group->Add(NewIdent("dl", 3)));
  EXPECT_TRUE(group->Add(NewIdent("_x", 4)));
  // Upper-cased, this equals the "dla" added before, so Add refuses it and the value 2 stays.
  EXPECT_FALSE(group->Add(NewIdent("DLA", 5)));
  // "_" is 0x5F and comes after "Z" at 0x5A, so _X is last although it was neither the first nor
  // the last added.
  EXPECT_EQ(Names(*group), "DL=3,DLA=2,DLB=1,_X=4,");

  ASSERT_NE(group->FindName("dla"), nullptr);
  EXPECT_EQ(group->FindName("dla")->Value, 2);
  EXPECT_EQ(group->FindName("dlc"), nullptr);
  int32_t index = -1;
  EXPECT_FALSE(group->SearchName("dla", index));  // exact bytes, not upper-cased
  EXPECT_TRUE(group->SearchName("DLB", index));
  EXPECT_EQ(index, 2);
}

TEST(IdentGroupTest, KeyRecordsFindNamesLongerThan30) {
  auto group = NewIdentGroup("TDlgIdx", true);
  // Both the stored name and the one asked for are cut to the same 30 characters, which is why the
  // 31-character name is found.
  std::string name31 = "dl" + std::string(29, 'q');
  group->Add(NewIdent(name31, 9));
  ASSERT_NE(group->FindName(name31), nullptr);
  EXPECT_EQ(group->FindName(name31)->Value, 9);
}

// Every name with its value, then Count.
std::string Contents(TIdentGroup& group) { return Names(group) + " count " + std::to_string(group.Count); }

TEST(IdentGroupTest, AddNewRecordsGivesWhatAddingOneByOneGives) {
  struct Case {
    const char* name;
    std::vector<std::string> present, added;
  } cases[] = {
      {"into an empty group", {}, {"dlb", "dla", "dl", "_x"}},
      {"equal names, the first wins", {}, {"dlb", "dla", "DLB", "dlA", "dlb"}},
      {"names already present stay", {"cmb", "cmd"}, {"cma", "cmb", "cmc", "cmd", "cme", "cmb"}},
      {"first eight bytes alike", {"dlFilterLine"}, {"dlFilter2", "dlFilter", "dlFilterLine", "dlFilterLim", "dlFilter"}},
      {"nothing new", {"a", "b"}, {"b", "a"}},
      {"nothing at all", {"a"}, {}},
  };
  // Makes records without joining them; the caller must call AddNewRecords before the group shows
  // them.
  auto records = [](TIdentGroup& group, const std::vector<std::string>& names, int32_t first) {
    for (const std::string& name : names) {
      TIdent* record = group.NewRecord();
      record->Name.AssignUpperCase(name);
      record->Value = first++;
    }
  };
  for (const Case& c : cases) {
    auto one = NewIdentGroup("TStrIdx", true);
    auto all = NewIdentGroup("TStrIdx", true);
    for (size_t i = 0; i < c.present.size(); ++i) {
      one->Add(NewIdent(c.present[i], static_cast<int32_t>(i)));
      all->Add(NewIdent(c.present[i], static_cast<int32_t>(i)));
    }
    // Added names count from 100 and present ones from 0, so a value tells where its record came
    // from. For dlb, dla, DLB, dlA, dlb the result is "DLA=101,DLB=100, count 2".
    for (size_t i = 0; i < c.added.size(); ++i) one->Add(NewIdent(c.added[i], static_cast<int32_t>(100 + i)));
    records(*all, c.added, 100);
    all->AddNewRecords();
    EXPECT_EQ(Contents(*all), Contents(*one)) << c.name;
  }
  // Long lists: names met before, equal names in one batch, names alike in
  // their first 18 bytes or in all but their length, bytes of every value.
  // Each kind alone and all in a row.
  using Batch = std::string (*)(int);
  // 7919 and 900 share no factor, so the first two kinds each give 700 different names out of 900,
  // and at least 500 of them are common to both. The third gives every name twice. The last gives
  // lengths 1 to 31, where the longest is cut to 30 and so equals the one before it.
  const std::vector<Batch> kinds = {
      [](int i) { int k = i * 7919 % 900; return (k % 3 ? "dlSameStart" : "dl") + std::to_string(k); },
      [](int i) { int k = (i * 7919 + 13) % 900; return (k % 3 ? "dlSameStart" : "dl") + std::to_string(k); },
      [](int i) { return "dlSharedPrefixOf18" + std::to_string(i % 350); },
      [](int i) { return std::string{static_cast<char>(i * 37), static_cast<char>(i * 101), 'x'}; },
      [](int i) { return "Q" + std::string(static_cast<size_t>(i % 31), '\0'); },
  };
  std::vector<std::vector<Batch>> runs;
  for (Batch kind : kinds) runs.push_back({kind});
  // The last run puts all the batches into the same pair of groups, so later batches meet names
  // that have already joined.
  runs.push_back(kinds);
  for (size_t r = 0; r < runs.size(); ++r) {
    auto one = NewIdentGroup("TStrIdx", true);
    auto all = NewIdentGroup("TStrIdx", true);
    int32_t value = 0;
    for (Batch batch : runs[r]) {
      std::vector<std::string> names;
      for (int i = 0; i < 700; ++i) names.push_back(batch(i));
      for (const std::string& name : names) one->Add(NewIdent(name, value++));
      // The loop above has moved value on by 700, so value - 700 is the number the batch began
      // with and both groups number their records alike.
      records(*all, names, value - 700);
      all->AddNewRecords();
    }
    EXPECT_EQ(Contents(*all), Contents(*one)) << "run " << r;
  }
}

TEST(IdentGroupTest, NewRecordsJoinOnlyThroughAddNewRecords) {
  // Records made but not joined are found by no lookup and counted nowhere;
  // Add and batches may alternate.
  auto group = NewIdentGroup("TStrIdx", true);
  group->Add(NewIdent("dlHeap", 1));
  group->NewRecord()->Name.AssignUpperCase("dlKept");
  group->NewRecord()->Name.AssignUpperCase("dlHeap");  // stays out: the name is present
  EXPECT_EQ(group->FindName("dlKept"), nullptr);
  EXPECT_EQ(group->Count, 1);
  group->AddNewRecords();
  group->AddNewRecords();  // nothing new: no change
  group->Add(NewIdent("dlLater", 2));
  EXPECT_EQ(Names(*group), "DLHEAP=1,DLKEPT=0,DLLATER=2,");
  ASSERT_NE(group->FindName("dlKept"), nullptr);
  // Count is 3 here, so -1 and 3 lie just outside the valid indexes 0 to 2.
  for (int32_t index : {-1, 3, 1 << 30}) EXPECT_EQ(group->IdentAt(index), nullptr) << index;
  int count = 0;
  // ForEach must visit the records in sorted order, or the numbers would not come out as 0, 1, 2.
  group->ForEach([&count](TIdent* record) { record->Value = count++; });
  EXPECT_EQ(Names(*group), "DLHEAP=0,DLKEPT=1,DLLATER=2,");
}

TEST(ParserSectionTest, DeclaresOneGroupPerLine) {
  ScratchDir dir;
  // Each prefix is followed by a character 0, however many spaces part them. "aa bb cc dd" would
  // need 12 characters and is cut to 10, which leaves "d" without its zero. Lines with no keyword
  // declare nothing, and a repeated type gets a second group.
  auto ini = ParserConfig(dir,
                          "CONST = cm   cd\r\n"
                          "const=hc\r\n"
                          "CONST=aa bb cc dd\r\n"
                          "no keyword here\r\n"
                          "=x\r\n"
                          "Type=TStrIdx\r\n"
                          "TYPE=TStrIdx\r\n"
                          "TYPE=TVeryLongName\r\n");
  TIdentTable table;
  table.ReadParserSection(ini->SectionLines("Parser"));
  EXPECT_EQ(Groups(table), "C:cm|cd| C:hc| C:aa|bb|cc|d T:TStrIdx T:TStrIdx T:TVeryLongN ");
}

TEST(ParserSectionTest, MissingSectionDeclaresNothing) {
  ScratchDir dir;
  dir.Write("N.INI", "[Controls]\r\nCONST=cm\r\n");
  int32_t status = -1;
  TIniFile ini(dir.File("N.INI"), status);
  TIdentTable table;
  table.ReadParserSection(ini.SectionLines("Parser"));
  EXPECT_EQ(table.Count, 0);
}

TEST(ParserSectionTest, UnknownKeywordStopsTheRun) {
  ScratchDir dir;
  // The keyword must match as a whole: "Consts" begins with CONST and is still refused.
  auto ini = ParserConfig(dir, "CONST=cm\r\nConsts=cm\r\n");
  TIdentTable table;
  try {
    table.ReadParserSection(ini->SectionLines("Parser"));
    FAIL() << "no fatal error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Kind, ErrorKind::kFatal);
    EXPECT_EQ(e.Message, "Undefined keyword \"CONSTS in [Parser] section");
  }
}

// Groups 0 and 1 hold constants, 2 and 3 are type groups whose names differ only in letter case.
// The framework builds a new fixture for each test, so records added in one do not reach another.
class TableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    table_.AddGroup(NewIdentGroup("cm" + kZero + "cd" + kZero, false));
    table_.AddGroup(NewIdentGroup("hc" + kZero, false));
    table_.AddGroup(NewIdentGroup("TStrIdx", true));
    table_.AddGroup(NewIdentGroup("TSTRIDX", true));
    table_.GroupAt(0)->Add(NewIdent("cmQuit", 1));
    table_.GroupAt(1)->Add(NewIdent("hcQuit", 2));
    table_.GroupAt(1)->Add(NewIdent("hcHelp", 3));
    table_.GroupAt(1)->Add(NewIdent(std::string(31, 'h'), 4));
  }
  TIdentTable table_;
};

TEST_F(TableFixture, ChoosesGroupsByPrefixAndTypeName) {
  struct Case {
    std::string name;
    int32_t constGroup;  // -1 for none
  } cases[] = {{"cmQuit", 0}, {"cdFoo", 0}, {"d", 0}, {"hcHelp", 1}, {"CMQUIT", -1}, {"xyFoo", -1},
                 {"c", 1}};  // "c" and character 0 occur in "hc" and character 0
  // The match respects letter case, so CMQUIT finds no group. "d" gets group 0 because "d" and
  // character 0 end its name.
  for (const Case& c : cases) {
    TIdentGroup* expected = c.constGroup < 0 ? nullptr : table_.GroupAt(c.constGroup);
    EXPECT_EQ(table_.ConstGroupFor(c.name), expected) << c.name;
  }
  // Type names are matched without regard to case, so groups 2 and 3 both fit and the first one
  // wins.
  EXPECT_EQ(table_.TypeGroupFor("tstridx"), table_.GroupAt(2));
}

TEST_F(TableFixture, FindGroupComparesBytesExactly) {
  EXPECT_EQ(table_.FindGroup("TStrIdx"), table_.GroupAt(2));
  EXPECT_EQ(table_.FindGroup("TSTRIDX"), table_.GroupAt(3));
  EXPECT_EQ(table_.FindGroup("tstridx"), nullptr);
  // The name must be compared by its full length; stopping at the first character 0 would see only
  // "cm".
  EXPECT_EQ(table_.FindGroup("cm" + kZero + "cd" + kZero), table_.GroupAt(0));
  EXPECT_EQ(table_.FindGroup("cm cd"), nullptr);
}

TEST_F(TableFixture, LookupTriesGroupsInOrder) {
  table_.GroupAt(2)->Add(NewIdent("hcQuit", 99));  // a later group holding the same name
  struct Case {
    std::string name;
    bool found;
    int32_t value;
  } cases[] = {{"hcquit", true, 2}, {"CMQUIT", true, 1}, {"hcNone", false, 0}, {std::string(31, 'h'), false, 0}};
  for (const Case& c : cases) {
    // A failed lookup must overwrite this with 0 and not leave it as it was.
    int32_t value = -1;
    EXPECT_EQ(table_.LookupIdent(c.name, value), c.found) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
}

// A lookup during a unit's scan finds what it would find had each record
// joined when it was made: group order first, then a joined record, then the
// first made of equal names.
TEST_F(TableFixture, LookupSeesRecordsNotYetJoinedAsJoined) {
  auto make = [this](int32_t group, const char* name, int32_t value) {
    TIdent* record = table_.GroupAt(group)->NewRecord();
    record->Name.AssignUpperCase(name);
    record->Value = value;
  };
  make(0, "cmQuit", 50);  // joined already as 1
  make(0, "cmNew", 5);
  make(0, "cmNew", 6);
  make(0, "hcQuit", 8);  // an earlier group than the joined hcQuit
  make(1, "hcMade", 7);
  const struct {
    const char* name;
    int32_t value;
  } cases[] = {{"CMQUIT", 1}, {"CMNEW", 5}, {"HCQUIT", 8}, {"HCMADE", 7}, {"HCHELP", 3}};
  // The same answers are expected twice, first with the records still waiting and then after every
  // group has taken them. HCQUIT gives 8 both times, because group 0 is asked before group 1,
  // where the joined 2 stands.
  for (bool joined : {false, true}) {
    if (joined)
      for (int32_t g = 0; g < table_.Count; ++g) table_.GroupAt(g)->AddNewRecords();
    for (const auto& c : cases) {
      int32_t value = -1;
      EXPECT_TRUE(table_.LookupIdent(c.name, value)) << c.name << " joined " << joined;
      EXPECT_EQ(value, c.value) << c.name << " joined " << joined;
    }
  }
}

TEST_F(TableFixture, EachCompileKeepsItsOwnMarksOfAGroup) {
  const TIdentGroup& group = *table_.GroupAt(1);
  // Stops the test here if index 1 does not exist, before its record is used below.
  ASSERT_GE(group.Count, 2);
  // The marks live outside the group, so two sets over the same records must not see each other's
  // definitions.
  DefinedMarks one(group), other(group);
  one.Define(table_.GroupAt(1)->IdentAt(1));
  EXPECT_TRUE(one.Defined(table_.GroupAt(1)->IdentAt(1)));
  EXPECT_FALSE(one.Defined(table_.GroupAt(1)->IdentAt(0)));
  EXPECT_FALSE(other.Defined(table_.GroupAt(1)->IdentAt(1)));
}

TEST_F(TableFixture, RequireGroupNamesTheMissingGroup) {
  // Comparing addresses shows that the table's own group is returned and not a copy.
  EXPECT_EQ(&RequireGroup(table_, "TStrIdx"), table_.GroupAt(2));
  struct Case {
    std::string group, message;
  } cases[] = {
      {"TDlgIdx", "Identifier group \"TDlgIdx\" is not declared in [Parser] section"},
      {"kb" + kZero, "Identifier group \"kb\" is not declared in [Parser] section"},
  };
  for (const Case& c : cases) {
    try {
      RequireGroup(table_, c.group);
      // Records the failure and goes on with the next case, where FAIL would leave the test.
      ADD_FAILURE() << c.group;
    } catch (const Error& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
}

}  // namespace
