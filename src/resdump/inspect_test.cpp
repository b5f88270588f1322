/*
 * Feeds Inspect() whole files as byte strings and compares the Report, or the text listing made
 * from it, with offsets worked out from the same bytes. Intact files come from the sample
 * builders; damaged ones are mostly copies with a slot, type id or run changed, or bytes added or
 * cut, and a few are put together field by field. Expected offsets rest on the index layout of a
 * 2-byte count and 4 bytes per slot, so objects start at 18 in the four-key sample and at 6 in a
 * one-object file. Small lookup helpers turn a missing member or subview into a test failure
 * without ending the test.
 */
#include "resdump/inspect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/sample_files.h"
#include "resdump/text_writer.h"
#include "streams/stream_registry.h"
#include "strings/str_list.h"
#include "views/view.h"
#include "views/view_types.h"

namespace {

using namespace inspect;
using namespace inspect_testing;
using testing_support::Bytes;

class InspectTest : public ::testing::Test {};

// Records a failure for a missing member but still returns a usable reference, to an empty static
// Value, so nested calls such as Get(Get(d, "Frame"), "Type") go on without dereferencing null.
// Where a member is meant to be absent, the tests call Find() instead, since Get() would fail
// them.
const Value& Get(const Value& v, std::string_view name) {
  const Value* m = v.Find(name);
  if (!m) ADD_FAILURE() << "no member " << name;
  static const Value none;
  return m ? *m : none;
}

std::vector<std::string> FlagNames(const Value& v) { return v.names; }

/// The first subview of that type.
const Value& SubviewOfType(const Value& group, std::string_view type) {
  // Returns the first match in stored order, so a type that occurs more than once in the group
  // must be reached by its index instead.
  for (const Value& v : Get(group, "Subviews").items)
    if (v.typeName == type) return v;
  ADD_FAILURE() << "no subview " << type;
  static const Value none;
  return none;
}

// Joins the problems with a newline after each one. Some tests compare this whole string, which
// also proves that no further problem was reported.
std::string Problems(const Report& r) {
  std::string s;
  for (const Problem& p : r.problems) s += p.Text() + "\n";
  return s;
}

// The key must match exactly, with -1 standing for a problem of no single key. The fragment is
// searched for in Text(), not in the bare message, so it can include the "key K at offset O: "
// prefix and pin down the place as well. Other problems in the report are ignored.
bool HasProblem(const Report& r, int key, std::string_view fragment) {
  return std::any_of(r.problems.begin(), r.problems.end(), [&](const Problem& p) {
    return p.key == key && p.Text().find(fragment) != std::string::npos;
  });
}

// ---------------------------------------------------------------------------
// Resource files

TEST_F(InspectTest, KeysKeepTheirOffsetsAndExtentsInFileOrder) {
  std::string file = SampleResourceFile();
  Report r = Inspect(file);
  ASSERT_TRUE(r.ok()) << Problems(r);
  EXPECT_EQ(r.kind, FileKind::Resource);
  ASSERT_EQ(r.keys.size(), 4u);
  // The index takes 2 + 4 * 4 = 18 bytes, so the object put first, that of key 2, has to begin at
  // 18. A gap there would be reported as bytes that belong to no key.
  std::vector<int64_t> slots = Slots(file);
  // Put in the order 2, 0, 3, 1: each object reaches to the next in that order.
  EXPECT_EQ(slots[2], 18);
  EXPECT_EQ(r.keys[2].length, slots[0] - slots[2]);
  EXPECT_EQ(r.keys[0].length, slots[3] - slots[0]);
  EXPECT_EQ(r.keys[3].length, slots[1] - slots[3]);
  // Key 1 was put last, so no later start bounds it and its extent runs to the end of the file.
  EXPECT_EQ(r.keys[1].length, static_cast<int64_t>(file.size()) - slots[1]);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(r.keys[static_cast<size_t>(k)].offset, slots[static_cast<size_t>(k)]);
  EXPECT_EQ(r.keys[0].object.typeName, "TDialog");
  EXPECT_EQ(r.keys[1].object.typeName, "TMenuBar");
  EXPECT_EQ(r.keys[2].object.typeName, "TStatusLine");
  EXPECT_EQ(r.keys[3].object.typeName, "TEditorCommands");
}

TEST_F(InspectTest, DialogShowsFlagsLinksAndTheCurrentSubview) {
  // Filled in by the builder along with the file. Taking the positions from here keeps the
  // expectations below in step with the dialog when its subviews change.
  SampleLayout layout;
  Report r = Inspect(SampleResourceFile(&layout));
  ASSERT_TRUE(r.ok()) << Problems(r);
  const Value& d = r.keys[0].object;
  EXPECT_EQ(d.typeId, kDialogTypeId);
  // The text in the tree is still the raw stored byte. Only the listing turns 0x8F into an escape,
  // #143.
  EXPECT_EQ(Get(d, "Title").text, "Find \x8F");
  EXPECT_EQ(Get(d, "HelpCtx").number, 7);
  EXPECT_EQ(FlagNames(Get(d, "State")), (std::vector<std::string>{"sfVisible", "sfShadow"}));
  EXPECT_EQ(FlagNames(Get(d, "Options")),
            (std::vector<std::string>{"ofSelectable", "ofTopSelect", "ofBuffered", "ofVersion2"}));
  EXPECT_EQ(Get(Get(d, "Frame"), "Type").text, "TFrame");
  // Indexes of subviews count from 1, so an index equal to the number of subviews means that the
  // frame is the last one in the list.
  EXPECT_EQ(Get(Get(d, "Frame"), "Index").number, layout.subviews);

  const Value& subviews = Get(d, "Subviews");
  ASSERT_EQ(subviews.items.size(), static_cast<size_t>(layout.subviews));
  EXPECT_EQ(subviews.listBase, 1);
  // Checks every subview, not just the expected one, so a second one marked as current would fail
  // too. The + 1 turns the position in the vector into the 1-based index.
  for (size_t i = 0; i < subviews.items.size(); ++i)
    EXPECT_EQ(subviews.items[i].current, static_cast<int>(i) + 1 == layout.currentIndex) << i;
  EXPECT_EQ(Get(Get(d, "Current"), "Index").number, layout.currentIndex);
  // The current subview is not shown as selected: that bit is set by the load.
  EXPECT_EQ(FlagNames(Get(subviews.items[static_cast<size_t>(layout.currentIndex - 1)], "State")),
            (std::vector<std::string>{"sfVisible", "sfCursorVis"}));

  for (const char* type : {"TLabel", "THistory"}) {
    const Value& link = Get(SubviewOfType(d, type), "Link");
    EXPECT_EQ(Get(link, "Index").number, layout.inputIndex) << type;
    EXPECT_EQ(Get(link, "Type").text, "TInputLine") << type;
  }
  EXPECT_EQ(Get(Get(SubviewOfType(d, "TListBox"), "VScrollBar"), "Type").text, "TScrollBar");
  // A scroll bar that is not there is still a member, of kind Null. Get() would record a failure
  // if the member were left out.
  EXPECT_EQ(Get(SubviewOfType(d, "TListBox"), "HScrollBar").kind, Value::Kind::Null);

  const Value& validator = Get(SubviewOfType(d, "TInputLine"), "Validator");
  EXPECT_EQ(validator.typeName, "TRangeValidator");
  EXPECT_EQ(Get(validator, "ValidChars").text, "+0123456789");
  EXPECT_EQ(Get(validator, "Max").number, 99);

  const Value& boxes = Get(SubviewOfType(d, "TCheckBoxes"), "Strings");
  ASSERT_EQ(boxes.items.size(), 2u);
  EXPECT_EQ(boxes.items[1].text, "~W~ords");

  // Command 45 is never available, so its button loads disabled.
  const Value& off = subviews.items[0];
  EXPECT_EQ(Get(off, "Title").text, "Off");
  EXPECT_EQ(FlagNames(Get(off, "State")), (std::vector<std::string>{"sfVisible", "sfDisabled"}));
  EXPECT_EQ(FlagNames(Get(subviews.items[1], "Flags")), (std::vector<std::string>{"bfDefault"}));
}

TEST_F(InspectTest, MenusStatusLinesAndEditorCommandsAreTrees) {
  Report r = Inspect(SampleResourceFile());
  ASSERT_TRUE(r.ok()) << Problems(r);
  const Value& menu = Get(r.keys[1].object, "Menu");
  ASSERT_EQ(menu.items.size(), 2u);
  EXPECT_EQ(Get(menu.items[0], "Name").text, "~F~ile");
  // An item that opens a submenu has no Param member at all, while the plain item below has one.
  // Find() is used because absence is the expected result.
  EXPECT_EQ(menu.items[0].Find("Param"), nullptr);
  const Value& sub = Get(menu.items[0], "SubMenu");
  ASSERT_EQ(sub.items.size(), 3u);
  EXPECT_EQ(Get(sub.items[0], "Param").text, "F3");
  EXPECT_EQ(Get(sub.items[0], "KeyCode").number, 0x3D00);
  EXPECT_EQ(Get(sub.items[1], "Name").text, "");  // the separator
  EXPECT_EQ(sub.items[1].Find("SubMenu"), nullptr);
  EXPECT_EQ(Get(menu.items[1], "Command").number, 9);

  const Value& defs = Get(r.keys[2].object, "Defs");
  ASSERT_EQ(defs.items.size(), 1u);
  EXPECT_EQ(Get(defs.items[0], "Max").number, 0xFFFF);
  EXPECT_EQ(Get(Get(defs.items[0], "Items").items.at(0), "Text").text, "~F1~ Help");

  const Value& entries = Get(r.keys[3].object, "Entries");
  ASSERT_EQ(entries.items.size(), 2u);
  EXPECT_EQ(entries.listBase, 1);
  // The length is given because the second byte is zero: built from the bare literal, the string
  // would end after "K" and the comparison would miss that byte.
  EXPECT_EQ(Get(entries.items[0], "Code1").text, std::string("K\0", 2));
  EXPECT_EQ(Get(entries.items[0], "Code2").text, "Kb");
  EXPECT_EQ(Get(entries.items[1], "Values").items.at(1).number, -1);
}

TEST_F(InspectTest, TextListingNamesKeysTypesAndLinks) {
  SampleLayout layout;
  std::string file = SampleResourceFile(&layout);
  std::vector<int64_t> slots = Slots(file);
  std::string text = ReportText(Inspect(file));
  // The added newline ties a match to the end of a line, so nothing may follow the expected text.
  // The start is not tied: the leading spaces ask for at least that much indentation, not exactly
  // that much.
  auto has = [&](const std::string& line) { return text.find(line + "\n") != std::string::npos; };
  EXPECT_TRUE(has("resource file: 4 keys, " + std::to_string(file.size()) + " bytes")) << text;
  // Key 3 comes after key 0 in file order, so its slot, not that of key 1, ends the extent of key
  // 0.
  EXPECT_TRUE(has("key 0 at offset " + std::to_string(slots[0]) + ", " + std::to_string(slots[3] - slots[0]) +
                  " bytes: TDialog (id 10)"));
  EXPECT_TRUE(has("  Title: \"Find #143\""));
  EXPECT_TRUE(has("      Link: (" + std::to_string(layout.inputIndex) + ", TInputLine)"));
  EXPECT_TRUE(has("    [" + std::to_string(layout.currentIndex) + "] TInputLine (id 11)  <- current"));
  EXPECT_TRUE(has("  State: 0x0009 sfVisible sfShadow"));
  EXPECT_TRUE(has("          Name: \"~O~pen\""));  // inside the submenu of the first item
  EXPECT_EQ(text.find("error"), std::string::npos);
}

TEST_F(InspectTest, EmptyResourceFileHasNoKeys) {
  // The length has to be given, since the literal starts with a zero byte. A count of 0 makes an
  // index of 2 bytes, which is the whole file, so there are no bytes left over to report.
  Report r = Inspect(std::string("\0\0", 2));
  EXPECT_TRUE(r.ok()) << Problems(r);
  EXPECT_EQ(r.kind, FileKind::Resource);
  EXPECT_TRUE(r.keys.empty());
}

/// Nested groups, each holding the next; the innermost is empty.
Bytes NestedGroups(int depth) {
  // The view form takes 34 bytes: six 4-byte fields, two single bytes and four 2-byte fields. With
  // the type id before it and the subview count after it, each level adds 42 bytes, which the
  // depth case below uses to work out its offset.
  auto view = [](Bytes& b) {
    b.i32(0).i32(0).i32(10).i32(5).i32(0).i32(0).u8(0).u8(0x20).u16(0).u16(1).u16(0x0041).u16(0xFFFF);
  };
  Bytes b;
  for (int i = 0; i < depth; ++i) {
    b.u32(kGroupTypeId);
    view(b);
    // Each level but the last claims one subview, and the next pass of the loop writes that
    // subview right behind the count.
    b.i32(i + 1 < depth ? 1 : 0);
  }
  // These come after all the groups because each group's field follows its subviews: the innermost
  // group ends first, then the one around it. As all are 0, the order does not show in the bytes.
  for (int i = 0; i < depth; ++i) b.i32(0);  // the current subview of each
  return b;
}

TEST_F(InspectTest, DamagedResourceFilesNameKeyAndOffset) {
  const std::string base = SampleResourceFile();
  const std::vector<int64_t> slots = Slots(base);
  const auto size = static_cast<int64_t>(base.size());
  auto at = [](int64_t n) { return std::to_string(n); };
  struct Case {
    const char* name;
    std::string bytes;
    int key;
    std::string fragment;
  };
  std::vector<Case> cases;
  {
    std::string f = base;
    // Taking key 1 out of the file also makes key 3 reach to the end, so key 3 gets an error for
    // left-over bytes as well. It still loads, so only one of four keys counts as failed and the
    // errors stay with their keys.
    SetSlot(f, 1, static_cast<int32_t>(size + 100));
    cases.push_back({"slot past the end", f, 1, "key 1: offset " + at(size + 100) + " is outside the file"});
  }
  {
    std::string f = base;
    SetSlot(f, 3, 4);
    cases.push_back({"slot into the index", f, 3, "key 3: offset 4 points into the index"});
  }
  {
    std::string f = base;
    Poke32(f, static_cast<size_t>(slots[3]), 99);
    // The error is raised once the 4 bytes of the id have been read, and FailureText() takes them
    // off again, so the message names the offset where the id begins.
    cases.push_back({"type id 99", f, 3,
                     "key 3 at offset " + at(slots[3]) + ": unknown type id 99 at offset " + at(slots[3])});
  }
  {
    // The dialog's first subview: after the dialog's id, view form and count.
    std::string f = base;
    // 4 + 34 + 4 = 42 bytes lie between the start of the dialog and its first subview. The error
    // still belongs to key 0, but its message names the offset of the nested id.
    int64_t sub = slots[0] + 4 + 34 + 4;
    Poke32(f, static_cast<size_t>(sub), 99);
    cases.push_back({"nested type id 99", f, 0, "unknown type id 99 at offset " + at(sub)});
  }
  // The extra bytes fall to key 1 because its object is last in file order. It loads, ends at the
  // old size, and is 3 short of the new one.
  cases.push_back({"bytes after the last object", base + "xyz", 1,
                   "key 1 at offset " + at(slots[1]) + ": 3 bytes left over after the object (it ends at offset " +
                       at(size) + ", the file at " + at(size + 3) + ")"});
  {
    // Two stray bytes after the first object (key 2): later offsets move on.
    std::string f = base;
    f.insert(static_cast<size_t>(slots[0]), "..");
    // Whatever began at or behind the insertion moves by 2, so those slots must follow. Key 2
    // keeps offset 18, but its extent now ends 2 bytes after its object does.
    for (int k = 0; k < 4; ++k)
      if (slots[static_cast<size_t>(k)] >= slots[0]) SetSlot(f, k, static_cast<int32_t>(slots[static_cast<size_t>(k)] + 2));
    cases.push_back({"bytes between objects", f, 2,
                     "key 2 at offset 18: 2 bytes left over after the object (it ends at offset " + at(slots[0]) +
                         ", the next object begins at " + at(slots[0] + 2) + ")"});
  }
  {
    std::string f = base;
    // Starting key 0 one byte early shortens the extent of key 2 by one, so the unchanged object
    // of key 2 now ends 1 byte past it.
    SetSlot(f, 0, static_cast<int32_t>(slots[0] - 1));
    cases.push_back({"object runs into the next", f, 2, "key 2 at offset 18: the object runs 1 bytes past offset"});
  }
  {
    // Check boxes whose string collection claims 5 items in room for 3.
    Bytes boxes = Bytes().u32(kCheckBoxesTypeId).i32(0).i32(0).i32(20).i32(2).i32(2).i32(0).u8(0).u8(0x20).u16(0);
    boxes.u16(0x0003).u16(ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess | ofVersion2).u16(0x0111);
    boxes.u32(0).i16(0).u32(0xFFFFFFFF).i32(5).i32(3).i32(0);
    // The index of a one-object file is 2 + 4 = 6 bytes, so the object starts at 6. A message from
    // the load guard takes the place of the one made from the stream status. A single failing key
    // never turns the file into an unknown one.
    cases.push_back({"refused string collection", OneObjectFile(boxes), 0,
                     "key 0 at offset 6: TCheckBoxes (id 15) at offset 6 refused its stored data"});
  }
  // The first group starts at 6 and each level takes 42 bytes, so the 65th group, the first one
  // too deep, starts at 6 + 42 * 64 = 2694.
  cases.push_back({"groups nested too deep", OneObjectFile(NestedGroups(100)), 0,
                   "nested more than 64 deep at offset " + at(6 + 42 * 64)});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Report r = Inspect(c.bytes);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(HasProblem(r, c.key, c.fragment)) << "want: " << c.fragment << "\ngot:\n" << Problems(r);
  }
}

TEST_F(InspectTest, EveryCutOfTheFileIsReportedAtTheKeysItDamages) {
  const std::string base = SampleResourceFile();
  const std::vector<int64_t> slots = Slots(base);
  std::set<int64_t> starts(slots.begin(), slots.end());
  for (size_t n = 7; n < base.size(); n += 7) {
    SCOPED_TRACE("cut at " + std::to_string(n));
    const auto cut = static_cast<int64_t>(n);
    Report r = Inspect(base.substr(0, n));
    EXPECT_FALSE(r.ok());
    // Below 18 the index itself is cut. The key expected is the first slot that is not whole: a
    // cut at 7 leaves (7 - 2) / 4 = 1 whole slot, so key 1 is named. The slots that remain point
    // behind the full index, so the file still counts as a resource file.
    if (cut < 18) {
      EXPECT_TRUE(HasProblem(r, static_cast<int>((cut - 2) / 4), "index slot at offset")) << Problems(r);
      continue;
    }
    // Keys whose object starts at or after the cut, and keys whose object starts before it but
    // ends after it. Extents do not overlap, so cutOff holds one key at most. An object that ends
    // exactly at the cut is in neither set.
    std::set<int> outside, cutOff;
    for (int k = 0; k < 4; ++k) {
      int64_t start = slots[static_cast<size_t>(k)];
      auto next = starts.upper_bound(start);
      int64_t end = next == starts.end() ? static_cast<int64_t>(base.size()) : *next;
      if (start >= cut) outside.insert(k);
      else if (end > cut) cutOff.insert(k);
    }
    // A cut that costs most of the keys leaves one line, not a line for each.
    if (outside.size() + cutOff.size() > 2) {
      EXPECT_EQ(r.kind, FileKind::Unknown);
      EXPECT_EQ(Problems(r), "not a resource file: of the 4 keys its index counts, " + std::to_string(outside.size()) +
                                 " point past the end of the file (" + std::to_string(cut) + " bytes)" +
                                 (cutOff.empty() ? "" : " and 1 does not load") + "\n");
      continue;
    }
    for (int k : outside) EXPECT_TRUE(HasProblem(r, k, "is outside the file")) << k << "\n" << Problems(r);
    for (int k : cutOff)
      EXPECT_TRUE(HasProblem(r, k, "key " + std::to_string(k) + " at offset " +
                                       std::to_string(slots[static_cast<size_t>(k)]) + ": cut off: a read at offset"))
          << k << "\n" << Problems(r);
    // The other direction: keys the cut did not touch must stay free of errors. An intact object
    // ends either where the next usable one starts or exactly at the cut, so it has no bytes left
    // over.
    for (const Problem& p : r.problems) EXPECT_TRUE(outside.count(p.key) || cutOff.count(p.key)) << p.Text();
  }
}

// An index that most keys fail by is no resource file's: one line says so
// and why. Up to half of the keys, or a single one, stay errors of their keys.
TEST_F(InspectTest, AnIndexMostKeysFailByIsNotAResourceFile) {
  const std::string base = SampleResourceFile();
  const std::vector<int64_t> slots = Slots(base);
  const std::string size = std::to_string(base.size());
  auto withSlots = [](std::string f, std::vector<std::pair<int, int32_t>> set) {
    for (auto [k, off] : set) SetSlot(f, k, off);
    return f;
  };
  // Type id 99 where the objects of the keys begin.
  auto withBadIds = [&](std::string f, std::vector<int> keys) {
    // The positions come from the slots of the intact sample, not from f, so an id is changed at
    // its real place even if the slots of f have been rewritten.
    for (int k : keys) Poke32(f, static_cast<size_t>(slots[static_cast<size_t>(k)]), 99);
    return f;
  };
  // The size itself is the smallest offset that lies outside the file, which puts these cases
  // right at the limit.
  const int32_t past = static_cast<int32_t>(base.size());
  // The values sit close to the limits. Offset 17 is the last one inside an 18-byte index, and
  // negative offsets count as pointing into it. Two failures of four are not most, since 2 * 2 > 4
  // is false, and one of one is exempt. In the cut cases, 100 slots need 402 bytes but 14 are
  // there, holding 3 slots: 2 and -5 lie below 402 and give the verdict, while 2 alone leaves an
  // ordinary error for slot 3.
  struct Case {
    const char* name;
    std::string bytes;
    std::string verdict;  // empty: the key keeps its own error, which holds keep
    int key = -1;
    std::string keep{};
  } cases[] = {
      {"every slot into the index", withSlots(base, {{0, 0}, {1, 2}, {2, 17}, {3, -1}}),
       "of the 4 keys its index counts, 4 point into the index"},
      {"into the index and past the end", withSlots(base, {{0, 4}, {1, -70000}, {3, past}}),
       "of the 4 keys its index counts, 2 point into the index and 1 past the end of the file (" + size + " bytes)"},
      {"objects that do not load", withBadIds(base, {0, 1, 3}), "of the 4 keys its index counts, 3 do not load"},
      {"all three", withSlots(withBadIds(base, {1}), {{0, 5}, {2, past}}),
       "of the 4 keys its index counts, 1 points into the index, 1 past the end of the file (" + size +
           " bytes) and 1 does not load"},
      {"two of two", std::string("\x02\0\0\0\0\0\x07\0\0\0", 10) + "abc",
       "of the 2 keys its index counts, 2 point into the index"},
      {"cut index pointing into itself", Bytes().i16(100).i32(2).i32(-5).i32(600).str_bytes(),
       "its index of 100 slots is cut off, and 2 of the 3 it holds point into it"},
      {"half of the keys", withSlots(base, {{0, 3}, {1, past}}), "", 1,
       "key 1: offset " + size + " is outside the file"},
      {"one of one", std::string("\x01\0\x02\0\0\0", 6), "", 0, "key 0: offset 2 points into the index"},
      {"cut index pointing into itself once", Bytes().i16(100).i32(2).i32(600).i32(700).str_bytes(), "", 3,
       "index slot at offset 14 is cut off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Report r = Inspect(c.bytes);
    if (c.verdict.empty()) {
      EXPECT_EQ(r.kind, FileKind::Resource);
      EXPECT_TRUE(HasProblem(r, c.key, c.keep)) << Problems(r);
    } else {
      EXPECT_EQ(r.kind, FileKind::Unknown);
      EXPECT_TRUE(r.keys.empty());
      // The verdict replaces all the problems gathered before it and carries neither key nor
      // offset, so the text has no prefix and is exactly one line.
      EXPECT_EQ(Problems(r), "not a resource file: " + c.verdict + "\n");
    }
  }
}

// ---------------------------------------------------------------------------
// String lists and other files

TEST_F(InspectTest, StringListListsEveryKeyWithEscapes) {
  // Keys 3 and 4 belong to no run and must not be listed. The strings try out the escapes: "#"
  // becomes #35, and a digit right after an escape is escaped too, so "#1" gives #35#49 and cannot
  // be taken for a longer number. The "h" after the tab needs no escape.
  std::string file = StringListFile({{0, {"Caf\x82 #1", "a\"b", ""}}, {5, {"Tab\there", "\r1"}}});
  Report r = Inspect(file);
  ASSERT_TRUE(r.ok()) << Problems(r);
  EXPECT_EQ(r.kind, FileKind::StringList);
  EXPECT_EQ(ReportText(r), "string list: 5 strings in 2 runs, " + std::to_string(file.size()) +
                               " bytes\n"
                               "key 0: \"Caf#130 #35#49\"\n"
                               "key 1: \"a#34b\"\n"
                               "key 2: \"\"\n"
                               "key 5: \"Tab#9here\"\n"
                               "key 6: \"#13#49\"\n");
}

TEST_F(InspectTest, DamagedStringListsAreReported) {
  // The file is 21 bytes: id 4, area size 2, strings 1 + 3 + 1 + 2 = 7, run count 2, and one run
  // of 6. Its last two bytes are the offset of the run, low byte first, which is what the next
  // case changes.
  const std::string good = StringListFile({{0, {"Yes", "No"}}});
  std::string farRun = good;
  farRun[good.size() - 2] = 40;  // the run's offset, far beyond the 7-byte string area
  // A length byte of 5 with two bytes behind it: the string reads into the run table.
  std::vector<StringRun> manyRuns;
  // One run more than the limit. Keys go up in steps of 2, so no two runs cover the same key and
  // only their number is wrong.
  for (int i = 0; i < 641; ++i) manyRuns.push_back({static_cast<uint16_t>(2 * i), {"s"}});
  // The area covers offsets 6 to 9, yet the string would end at 6 + 1 + 5 = 12. The file has 17
  // bytes, so the read itself succeeds and only the comparison with the end of the area finds the
  // error.
  std::string overlong = Bytes().u32(kStringListTypeId).u16(3).u8(5).raw("ab").u16(1).u16(0).u16(1).u16(0).str_bytes();
  struct Case {
    const char* name;
    std::string bytes;
    int key;
    std::string fragment;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 3), -1, "string list: cut off: a read at offset"},
      {"byte left over", good + "!", -1, "at offset 21: 1 bytes left over after the string list"},
      {"run of 17", StringListFile({{3, std::vector<std::string>(17, "x")}}), 3, "a run of 17 strings"},
      {"run outside the area", farRun, 0, "the run starts outside the string area"},
      {"string past the area", overlong, 0, "past the string area, which ends at offset 9"},
      {"too many runs", StringListFile(manyRuns), -1, "641 runs, more than the 640 the string compiler writes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Report r = Inspect(c.bytes);
    // Unlike a resource file, a damaged string list keeps its kind. Cut or lengthened files no
    // longer have sizes that add up, but the leading type id still identifies them.
    EXPECT_EQ(r.kind, FileKind::StringList);
    EXPECT_TRUE(HasProblem(r, c.key, c.fragment)) << "want: " << c.fragment << "\ngot:\n" << Problems(r);
  }
}

TEST_F(InspectTest, FilesOfNeitherKindAreRefused) {
  // The first two are too short to hold a count, and the third has a count of -1. Its literal is
  // split because the letters a to f would otherwise be read as more digits of the hex escape.
  for (const std::string& bytes : {std::string(), std::string("x"), std::string("\xFF\xFF" "abcdef")}) {
    Report r = Inspect(bytes);
    EXPECT_EQ(r.kind, FileKind::Unknown);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].message.find("not a string list or resource file"), std::string::npos);
  }
}

}  // namespace
