#include "resdump/diff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "resdump/names.h"
#include "streams/resource_file.h"
#include "streams/stream_registry.h"
#include "support/sample_files.h"
#include "support/test_support.h"
#include "views/controls.h"
#include "views/menu_view.h"
#include "views/view_registry.h"
#include "views/window.h"

namespace {

using namespace inspect;
using inspect_testing::StringListFile;
using testing_support::ReadFile;

const std::string kSourceDir = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();

// A resource file written by the project's own classes; nullptr stores a
// null object at that key.
std::string ResourceFile(const std::vector<std::pair<int, const TObject*>>& objects) {
  testing_support::ScratchDir dir;
  testing_support::ChangeDir cd(dir.path());
  StreamRegistry types;
  RegisterViewTypes(types);
  auto out = std::make_unique<TBufStream>("diff.res", smCreate, 512);
  out->Registry = &types;
  auto res = std::make_unique<TResourceFile>(std::move(out));
  for (const auto& [key, object] : objects) res->Put(object, key);
  res->Close();
  return dir.Read("diff.res");
}

// The parts of a small find dialog that the cases vary.
struct FindParts {
  std::string title = "Find";
  std::string button = "~F~ind";
  int command = 10;
  bool label = true;          // false: a static text in the label's place
  bool extraButton = false;   // one more button, the first one inserted
  bool validator = false;     // the input line checks a range
};

std::unique_ptr<TDialog> FindDialog(const FindParts& p) {
  auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 10), p.title);
  if (p.extraButton) d->Insert(std::make_unique<TButton>(TRect(14, 6, 24, 8), "Cancel", 11, bfNormal));
  auto* input = d->Insert(std::make_unique<TInputLine>(TRect(3, 2, 30, 3), 20));
  if (p.validator) input->SetValidator(std::make_unique<TRangeValidator>(0, 99));
  if (p.label)
    d->Insert(std::make_unique<TLabel>(TRect(2, 1, 10, 2), "~T~ext", input));
  else
    d->Insert(std::make_unique<TStaticText>(TRect(2, 1, 10, 2), "Text"));
  d->Insert(std::make_unique<TButton>(TRect(2, 6, 12, 8), p.button, p.command, bfDefault));
  d->SelectNext(false);
  return d;
}

std::unique_ptr<TMenuBar> SmallMenu(bool exit = false) {
  auto last = exit ? NewItem("E~x~it", "Alt-X", 0x2D00, 1, 0, nullptr) : nullptr;
  auto file = NewMenu(NewItem("~O~pen", "F3", 0x3D00, 100, 0, std::move(last)));
  return std::make_unique<TMenuBar>(TRect(0, 0, 80, 1), NewMenu(NewSubMenu("~F~ile", 0, std::move(file), nullptr)));
}

// The dialog at key 0, and the menu at key 1 when asked.
std::string FindFile(const FindParts& p, bool menu = false, bool exit = false) {
  auto d = FindDialog(p);
  auto m = SmallMenu(exit);
  std::vector<std::pair<int, const TObject*>> objects = {{0, d.get()}};
  if (menu) objects.push_back({1, m.get()});
  return ResourceFile(objects);
}

// A dialog with one check box cluster of these items.
std::string ClusterFile(const std::vector<std::string>& items) {
  auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 10), "Options");
  std::unique_ptr<TSItem> list;
  for (auto it = items.rbegin(); it != items.rend(); ++it) list = NewSItem(*it, std::move(list));
  d->Insert(std::make_unique<TCheckBoxes>(TRect(2, 2, 20, 5), std::move(list)));
  return ResourceFile({{0, d.get()}});
}

std::vector<std::string> Lines(const DiffResult& r) {
  std::vector<std::string> out;
  if (!r.error.empty()) out.push_back("error: " + r.error);
  for (const Change& c : r.changes) out.push_back(c.Text());
  return out;
}

using L = std::vector<std::string>;

NameBook ExampleNames() {
  CollectedMessages warnings;
  return NameBook::Load(kSourceDir + "/example", "", {}, warnings);
}

TEST(DiffTest, IdenticalFilesGiveNoChange) {
  const NameBook names = ExampleNames();
  for (const char* golden : {"ENG.DLG", "RUS.DLG", "ENG.LNG", "RUS.LNG"}) {
    const std::string file = ReadFile(kSourceDir + "/tests/golden/" + golden);
    ASSERT_FALSE(file.empty()) << golden;
    EXPECT_EQ(Lines(DiffFiles(file, file, &names)), L{}) << golden;
  }
  // Written twice, so the same objects from separate runs of the writer.
  EXPECT_EQ(Lines(DiffFiles(FindFile({}, true), FindFile({}, true), nullptr)), L{});
  EXPECT_EQ(Lines(DiffFiles(inspect_testing::SampleResourceFile(), inspect_testing::SampleResourceFile(), nullptr)),
            L{});
}

// Each case makes the second file differ from the first in one place; the
// change is exactly one line, at the path the listing would lead to.
TEST(DiffTest, OneDifferenceIsOneLine) {
  FindParts base;
  FindParts title{.button = "~S~earch"};
  FindParts command{.command = 11};
  FindParts typeChanged{.label = false};
  FindParts validator{.validator = true};
  struct Case {
    const char* what;
    std::string a, b;
    std::string line;
  } cases[] = {
      {"a text", FindFile(base), FindFile(title), R"(key 0: Subviews[1].Title: "~F~ind" -> "~S~earch")"},
      {"a number", FindFile(base), FindFile(command), "key 0: Subviews[1].Command: 10 -> 11"},
      // Decoded from code page 866 for the reader.
      {"a text in 866", FindFile(base), FindFile({.title = "\x8F\xAE\xA8\xE1\xAA"}),
       R"(key 0: Title: "Find" -> "Поиск")"},
      {"an added key", FindFile(base), FindFile(base, true), "key 1: (none) -> TMenuBar"},
      {"a removed key", FindFile(base, true), FindFile(base), "key 1: TMenuBar -> (none)"},
      // A subtree on one side only is one change, not one per field in it.
      {"an added menu item", FindFile(base, true), FindFile(base, true, true),
       R"j(key 1: Menu[0].SubMenu[1]: (none) -> (Name: "E~x~it", ...))j"},
      {"a removed menu item", FindFile(base, true, true), FindFile(base, true),
       R"j(key 1: Menu[0].SubMenu[1]: (Name: "E~x~it", ...) -> (none))j"},
      {"an added cluster item", ClusterFile({"~C~ase"}), ClusterFile({"~C~ase", "~W~ords"}),
       R"j(key 0: Subviews[1].Strings[1]: (none) -> "~W~ords")j"},
      {"another type in a place", FindFile(base), FindFile(typeChanged), "key 0: Subviews[2]: TLabel -> TStaticText"},
      {"an object for a null field", FindFile(base), FindFile(validator),
       "key 0: Subviews[3].Validator: none -> TRangeValidator"},
      {"strings: changed", StringListFile({{0, {"~Y~es", "~N~o"}}}), StringListFile({{0, {"~Y~es", "~N~ever"}}}),
       R"(key 1: "~N~o" -> "~N~ever")"},
      {"strings: added", StringListFile({{0, {"~Y~es"}}}), StringListFile({{0, {"~Y~es"}}, {5, {"All"}}}),
       R"(key 5: (none) -> "All")"},
      {"strings: removed", StringListFile({{0, {"~Y~es", ""}}}), StringListFile({{0, {"~Y~es"}}}),
       R"j(key 1: "" -> (none))j"},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(DiffFiles(c.a, c.b, nullptr)), L{c.line}) << c.what;
}

// Subviews are compared by number, and the frame is always the last one: a
// subview added takes the frame's place, the frame moves on, and so do the
// links to it; each object is one line, not one per field.
TEST(DiffTest, AddedSubviewMovesTheFrame) {
  EXPECT_EQ(Lines(DiffFiles(FindFile({}), FindFile({.extraButton = true}), nullptr)),
            (L{"key 0: Frame.Index: 4 -> 5", "key 0: Current.Index: 3 -> 4", "key 0: Current.Type: TInputLine -> TButton",
               "key 0: Subviews[4]: TFrame -> TButton", "key 0: Subviews[5]: (none) -> TFrame"}));
}

// Members pair by name, not by place: an item that turns from a command
// into a submenu loses its parameter and gains a submenu after the fields
// both kinds share.
TEST(DiffTest, MembersPairByName) {
  const TRect bar(0, 0, 80, 1);
  auto command = std::make_unique<TMenuBar>(bar, NewMenu(NewItem("~O~pen", "F3", 0x3D00, 100, 0, nullptr)));
  auto submenu = std::make_unique<TMenuBar>(
      bar, NewMenu(NewSubMenu("~O~pen", 0, NewMenu(NewItem("~A~ll", "", 0, 101, 0, nullptr)), nullptr)));
  EXPECT_EQ(Lines(DiffFiles(ResourceFile({{0, command.get()}}), ResourceFile({{0, submenu.get()}}), nullptr)),
            (L{"key 0: Menu[0].Command: 100 -> 0", "key 0: Menu[0].KeyCode: 0x3D00 -> 0x0000",
               R"(key 0: Menu[0].Param: "F3" -> (none))", "key 0: Menu[0].SubMenu: (none) -> 1 item"}));
}

TEST(DiffTest, NullObjectIsNoObject) {
  auto d = FindDialog({});
  // The file manager gets no object for either, so the files hold the same.
  EXPECT_EQ(Lines(DiffFiles(ResourceFile({{0, d.get()}}), ResourceFile({{0, d.get()}, {1, nullptr}}), nullptr)), L{});
  auto m = SmallMenu();
  EXPECT_EQ(Lines(DiffFiles(ResourceFile({{0, d.get()}, {1, nullptr}}), ResourceFile({{0, d.get()}, {1, m.get()}}),
                            nullptr)),
            L{"key 1: (none) -> TMenuBar"});
}

TEST(DiffTest, NamesComeFromTheConfiguration) {
  const NameBook names = ExampleNames();
  // Key 5 is dlgFindFile, commands 10 and 11 are cmOK and cmCancel.
  auto a = FindDialog({}), b = FindDialog({.command = 11});
  std::vector<std::pair<int, const TObject*>> before, after;
  for (int k = 0; k < 5; ++k) {
    before.push_back({k, nullptr});
    after.push_back({k, nullptr});
  }
  before.push_back({5, a.get()});
  after.push_back({5, b.get()});
  EXPECT_EQ(Lines(DiffFiles(ResourceFile(before), ResourceFile(after), &names)),
            L{"key 5 (dlgFindFile): Subviews[1].Command: cmOK (10) -> cmCancel (11)"});
  EXPECT_EQ(Lines(DiffFiles(ResourceFile(before), ResourceFile(after), nullptr)),
            L{"key 5: Subviews[1].Command: 10 -> 11"});

  // A string key's name is that of TStrIdx, also for a key only one side has.
  const DiffResult strings =
      DiffFiles(StringListFile({{0, {"~Y~es"}}}), StringListFile({{0, {"~Y~es", "~N~o"}}}), &names);
  ASSERT_EQ(strings.changes.size(), 1u);
  EXPECT_EQ(strings.changes[0].name, names.NameOf(NameKind::kStringKey, 1));
  EXPECT_FALSE(strings.changes[0].name.empty());
}

TEST(DiffTest, PathsFollowTheListingsMemberNames) {
  const std::string eng = ReadFile(kSourceDir + "/tests/golden/ENG.DLG");
  const std::string rus = ReadFile(kSourceDir + "/tests/golden/RUS.DLG");
  const DiffResult r = DiffFiles(eng, rus, nullptr);
  ASSERT_EQ(r.error, "");
  auto has = [&](const std::string& path) {
    for (const Change& c : r.changes)
      if (c.path == path) return true;
    return false;
  };
  // Menus and status definitions nest as lists of records.
  for (const char* path : {"Menu[0].Name", "Menu[0].SubMenu[0].Name", "Defs[0].Items[0].Text", "Subviews[1].Title"})
    EXPECT_TRUE(has(path)) << path;
  for (const Change& c : r.changes) EXPECT_NE(c.before, c.after) << c.Text();
}

TEST(DiffTest, FilesThatCannotBeComparedAreErrors) {
  const std::string dlg = FindFile({});
  const std::string lng = StringListFile({{0, {"~Y~es"}}});
  std::string cut = dlg.substr(0, dlg.size() - 3);
  struct Case {
    std::string a, b;
    std::string error;
  } cases[] = {
      {lng, dlg, "the first file is a string list and the second a resource file: only files of one kind compare"},
      {dlg, cut, "the second file is damaged: key 0 at offset "},
      {cut, dlg, "the first file is damaged: key 0 at offset "},
      {"", dlg, "the first file: not a string list or resource file (0 bytes)"},
  };
  for (const Case& c : cases) {
    const DiffResult r = DiffFiles(c.a, c.b, nullptr);
    EXPECT_EQ(r.error.substr(0, c.error.size()), c.error);
    EXPECT_TRUE(r.changes.empty());
  }
}

TEST(DiffTest, JsonListsEveryField) {
  EXPECT_EQ(ChangesJson({}), "[]\n");
  const std::vector<Change> changes = {
      {5, "dlgFindFile", "Subviews[1].Title", R"("~F~ind")", R"("Поиск")"},
      {1, "", "", "(none)", "TMenuBar"},
  };
  EXPECT_EQ(ChangesJson(changes),
            "[\n"
            R"(  {"key": 5, "name": "dlgFindFile", "path": "Subviews[1].Title", "before": "\"~F~ind\"", )"
            R"("after": "\"Поиск\""},)"
            "\n"
            R"j(  {"key": 1, "name": null, "path": "", "before": "(none)", "after": "TMenuBar"})j"
            "\n]\n");
}

}  // namespace
