// Every stored type reads back into an object that stores the same bytes,
// and no damaged stream makes a loader crash.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "streams/stream_registry.h"
#include "views/button.h"
#include "views/cluster.h"
#include "views/history.h"
#include "views/input_line.h"
#include "views/list_viewer.h"
#include "views/menu_view.h"
#include "views/scroll_bar.h"
#include "views/static_text.h"
#include "views/status_line.h"
#include "views/validators.h"
#include "views/view_registry.h"
#include "support/view_test_support.h"
#include "views/window.h"

namespace {

using namespace views_testing;

// Builds a linked list of cluster items in the order given. NewSItem puts a text in front of the
// list it receives, so the texts are walked from last to first: {"one", "", "three"} links
// "three", then "", then "one", which ends up as the head. No texts give a null list.
std::unique_ptr<TSItem> Items(std::initializer_list<const char*> texts) {
  std::unique_ptr<TSItem> head;
  std::vector<const char*> v(texts);
  for (auto it = v.rbegin(); it != v.rend(); ++it) head = NewSItem(*it, std::move(head));
  return head;
}

/// A dialog with one control of every kind, linked to each other.
std::unique_ptr<TObject> FullDialog() {
  // The order of insertion matters: the input line must exist before the history and label that
  // point to it, and the scroll bar before the list box. Insert takes ownership and hands back a
  // plain pointer, which stays usable as long as the dialog lives.
  auto d = std::make_unique<TDialog>(TRect(0, 0, 60, 20), "Everything");
  d->HelpCtx = 1234;
  auto* input = d->Insert(std::make_unique<TInputLine>(TRect(2, 2, 20, 3), 30));
  input->SetValidator(std::make_unique<TRangeValidator>(-9, 99));
  d->Insert(std::make_unique<THistory>(TRect(20, 2, 23, 3), input, 4));
  d->Insert(std::make_unique<TLabel>(TRect(2, 1, 8, 2), "~I~n", input));
  TScrollBar* bar = d->Insert(std::make_unique<TScrollBar>(TRect(40, 4, 41, 14)));
  auto* box = d->Insert(std::make_unique<TListBox>(TRect(24, 4, 40, 14), 2, bar));
  d->Insert(std::make_unique<TLabel>(TRect(24, 3, 30, 4), "~L~ist", box));
  d->Insert(std::make_unique<TCheckBoxes>(TRect(2, 5, 20, 8), Items({"one", "", "three"})));
  d->Insert(std::make_unique<TRadioButtons>(TRect(2, 9, 20, 11), Items({"b", "a"})));
  d->Insert(std::make_unique<THexLine>(TRect(2, 12, 20, 13), box));
  d->Insert(std::make_unique<TStaticText>(TRect(2, 14, 20, 15), "Static"));
  d->Insert(std::make_unique<TParamText>(TRect(2, 15, 20, 16), "%d", 1));
  d->Insert(std::make_unique<TButton>(TRect(2, 17, 12, 19), "~O~K", 10, bfDefault));
  d->Insert(std::make_unique<TButton>(TRect(12, 17, 22, 19), "Off", 45, bfNormal));
  // Gives the dialog a current control. LoadedDialogResolvesItsPeers expects an input line to be
  // current after loading, so a change to the controls or their order must still let the selection
  // land there.
  d->SelectNext(false);
  return d;
}

// A group within a group, with one link inside the inner group and one that crosses the border
// between them. Links are stored as peer indexes, which can only name a view of the same group.
std::unique_ptr<TObject> NestedGroups() {
  auto outer = std::make_unique<TGroup>(TRect(0, 0, 30, 10));
  auto inner = std::make_unique<TGroup>(TRect(1, 1, 20, 8));
  TView* target = inner->Insert(std::make_unique<TButton>(TRect(1, 1, 5, 3), "I", 11, bfNormal));
  inner->Insert(std::make_unique<TLabel>(TRect(1, 0, 4, 1), "in", target));
  // Only the owning pointer moves here; the inner group and its button stay where they are in
  // memory, so target is still valid for the label below.
  outer->Insert(std::move(inner));
  outer->Insert(std::make_unique<TLabel>(TRect(0, 0, 3, 1), "out", target));  // another group: lost
  return outer;
}

// The tree takes StoreMenu and LoadMenu through their different cases: a command with parameter
// text, separators, a submenu in a submenu, and items that follow a submenu. "~A~bout" comes after
// the items of "~D~eep", so it is read correctly only if the reader returns to the enclosing menu
// and goes on behind the submenu's item.
std::unique_ptr<TObject> Menu() {
  auto items = NewItem("~O~pen", "F3", 0x3D00, 100, 7,
                       NewLine(NewSubMenu("~M~ore", 9,
                                          NewMenu(NewSubMenu("~D~eep", 2, NewMenu(NewItem("x", "", 0, 5, 0, nullptr)),
                                                             NewItem("~A~bout", "", 0, 45, 8, nullptr))),
                                          NewLine(nullptr))));
  return std::make_unique<TMenuBar>(TRect(0, 0, 80, 1), NewMenu(std::move(items)));
}

// Two definitions: help contexts 0 to 10 with two items, the second without text, and 11 to 0xFFFF
// with no items at all. The empty text and the empty item list both have to survive the round
// trip.
std::unique_ptr<TObject> Status() {
  auto defs = NewStatusDef(0, 10, NewStatusKey("~F1~ Help", 0x3B00, 20, NewStatusKey("", 1, 2, nullptr)),
                           NewStatusDef(11, 0xFFFF, nullptr, nullptr));
  return std::make_unique<TStatusLine>(TRect(0, 24, 80, 25), std::move(defs));
}

// A named recipe rather than a finished object: each call of make builds a new one, so a test can
// use up its object without touching another test's.
struct Sample {
  const char* name;
  std::function<std::unique_ptr<TObject>()> make;
};

std::vector<Sample> Samples() {
  return {
      {"view", [] { return std::make_unique<TView>(TRect(1, 2, 3, 4)); }},
      {"frame", [] { return std::make_unique<TFrame>(TRect(0, 0, 9, 9)); }},
      {"scroll bar", [] { return std::make_unique<TScrollBar>(TRect(0, 0, 20, 1)); }},
      {"list viewer", [] { return std::make_unique<TListViewer>(TRect(0, 0, 9, 9), 2, nullptr, nullptr); }},
      {"group", [] { return std::make_unique<TGroup>(TRect(0, 0, 9, 9)); }},
      {"nested groups", NestedGroups},
      {"window", [] {
         // The window receives the address of the numbers and outlives this call, so they need
         // static storage. All windows made from this sample share them.
         static WindowNumbers numbers;
         return std::make_unique<TWindow>(TRect(1, 1, 30, 10), "Win", &numbers);
       }},
      {"dialog", FullDialog},
      {"input line", [] {
         auto line = std::make_unique<TInputLine>(TRect(0, 0, 9, 1), 4);
         line->Data = "abcd";
         line->SetValidator(std::make_unique<TFilterValidator>(CharSet{{0x01, 0x80}}));
         return line;
       }},
      {"button", [] { return std::make_unique<TButton>(TRect(0, 0, 9, 2), "", 4, bfGrabFocus); }},
      {"cluster", [] { return std::make_unique<TCluster>(TRect(0, 0, 9, 2), Items({"x"})); }},
      {"radio buttons", [] { return std::make_unique<TRadioButtons>(TRect(0, 0, 9, 2), nullptr); }},
      {"check boxes", [] { return std::make_unique<TCheckBoxes>(TRect(0, 0, 9, 2), Items({"", "y"})); }},
      {"multi-state check boxes",
       [] { return std::make_unique<TMultiStateCheckBoxes>(TRect(0, 0, 9, 2), Items({"a", "b"}), 3, 0x0203, "-+*"); }},
      {"list box", [] { return std::make_unique<TListBox>(TRect(0, 0, 9, 9), 1, nullptr); }},
      {"static text", [] { return std::make_unique<TStaticText>(TRect(0, 0, 9, 1), "text"); }},
      {"param text", [] { return std::make_unique<TParamText>(TRect(0, 0, 9, 1), "", 3); }},
      {"label", [] { return std::make_unique<TLabel>(TRect(0, 0, 9, 1), "~L~", nullptr); }},
      {"history", [] { return std::make_unique<THistory>(TRect(0, 0, 3, 1), nullptr, 9); }},
      {"hex line", [] { return std::make_unique<THexLine>(TRect(0, 0, 9, 1), nullptr); }},
      {"menu bar", Menu},
      {"menu box", [] { return std::make_unique<TMenuBox>(TRect(0, 0, 9, 9), nullptr, nullptr); }},
      {"popup menu", [] { return std::make_unique<TPopupMenu>(TRect(0, 0, 9, 9), nullptr); }},
      {"status line", Status},
      {"filter validator", [] { return std::make_unique<TFilterValidator>(CharSet{{0xFF}}); }},
      {"range validator", [] { return std::make_unique<TRangeValidator>(1, 254); }},
  };
}

using RoundTripTest = RegisteredViewsTest;

// Stores an object, loads it and stores the result again. Comparing the two byte strings checks
// the stored fields of every type without naming them; run-time fields that are not stored go
// unchecked.
TEST_F(RoundTripTest, EveryTypeStoresTheSameBytesAfterLoading) {
  for (const Sample& sample : Samples()) {
    SCOPED_TRACE(sample.name);
    std::unique_ptr<TObject> original = sample.make();
    std::vector<uint8_t> first = PutBytes(original.get());
    // The type id takes the first 4 bytes, so a longer result shows that the object wrote
    // something of its own.
    ASSERT_GT(first.size(), 4u);
    auto m = StreamOf(first);
    std::unique_ptr<TObject> loaded = m->Get();
    // This has to stop the test on null, since typeid below dereferences the pointer.
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(m->Status, stOk);
    EXPECT_EQ(m->GetPos(), static_cast<int32_t>(first.size()));  // read exactly what was written
    EXPECT_EQ(typeid(*loaded), typeid(*original));
    EXPECT_BYTES(first, PutBytes(loaded.get()));
  }
}

TEST_F(RoundTripTest, LoadedDialogResolvesItsPeers) {
  std::unique_ptr<TObject> original = FullDialog();
  auto m = StreamOf(PutBytes(original.get()));
  std::unique_ptr<TObject> object = m->Get();
  auto* d = dynamic_cast<TDialog*>(object.get());
  ASSERT_NE(d, nullptr);
  TListBox* box = nullptr;
  THexLine* hex = nullptr;
  // The controls are found by type, not by position, which works because FullDialog holds one list
  // box and one hex line.
  d->ForEach([&](TView& v) {
    if (auto* b = dynamic_cast<TListBox*>(&v)) box = b;
    if (auto* h = dynamic_cast<THexLine*>(&v)) hex = h;
  });
  ASSERT_TRUE(box && hex);
  ASSERT_NE(box->VScrollBar, nullptr);
  // The owner shows that the link leads to the bar of the loaded dialog and not to that of the
  // original, which is still alive here.
  EXPECT_EQ(box->VScrollBar->Owner, d);
  EXPECT_EQ(hex->Link, box);
  auto* input = dynamic_cast<TInputLine*>(d->Current);
  ASSERT_NE(input, nullptr);
  EXPECT_NE(dynamic_cast<TRangeValidator*>(input->Validator.get()), nullptr);
}

TEST_F(RoundTripTest, DamagedStreamsDoNotCrashTheLoaders) {
  for (const Sample& sample : Samples()) {
    SCOPED_TRACE(sample.name);
    // The temporary object lives until the end of the full expression, so the plain pointer is
    // good while PutBytes runs. There is nothing to compare: the test passes if the loaders
    // return.
    LoadEveryDamagedForm(PutBytes(sample.make().get()));
  }
}

TEST_F(RoundTripTest, IndexesBeyondTheSubviewsDoNotCrash) {
  TGroup g(TRect(0, 0, 10, 5));
  g.Insert(std::make_unique<TButton>(TRect(0, 0, 4, 2), "B", 10, bfNormal));
  g.Insert(std::make_unique<TLabel>(TRect(0, 0, 4, 1), "L", nullptr));
  std::vector<uint8_t> bytes = PutBytes(&g);
  // Label link (last 4 bytes of the label) and the current index.
  size_t link = 4 + 34 + 4 + 4 + 34 + 2;
  // The label was inserted last but is stored first, right behind the group's count. The offset is
  // thus the group's id 4, view form 34 and count 4, then the label's id 4, view form 34 and text
  // 2 (length and "L"), 82 in all. A change to any of these forms moves it.
  bytes[link] = 9;
  bytes[bytes.size() - 4] = 5;  // current: 5 goes round the two subviews to the first
  auto m = StreamOf(bytes);
  std::unique_ptr<TObject> object = m->Get();
  auto* loaded = dynamic_cast<TGroup*>(object.get());
  ASSERT_NE(loaded, nullptr);
  auto* label = dynamic_cast<TLabel*>(loaded->First());
  ASSERT_NE(label, nullptr);
  // The two indexes are treated differently. A link to subview 9 of 2 becomes null, while the
  // current index goes round: 1 label, 2 button, 3 label, 4 button, 5 label.
  EXPECT_EQ(label->Link, nullptr);
  EXPECT_EQ(loaded->Current, loaded->First());
}

// A label where a list box expects its list, or an input line its validator,
// is dropped; its pending link must go with it.
TEST_F(RoundTripTest, ViewInAForeignSlotIsDroppedWithItsPendingLink) {
  // The label's link is 1, a valid index in the group below. If the link were still pending after
  // the label was dropped, resolving it would write into a released object.
  Bytes label = Bytes().u32(18).raw(ViewForm({})).str("L").i32(1);
  Bytes bytes = Bytes().u32(6).raw(ViewForm({.options = 0x0041})).i32(2);
  // After the view form come the two bar indexes, NumCols 1, TopItem, Focused and Range, and then
  // the label in the place of the list.
  bytes.u32(16).raw(ViewForm({})).i32(0).i32(0).i32(1).i32(0).i32(0).i32(0).raw(label);
  bytes.u32(11).raw(ViewForm({.options = 0x1005})).i16(5).i16(0).i16(0).i16(0).i16(0).u8(0).raw(label);
  bytes.i32(0);
  auto m = StreamOf(bytes.vec());
  std::unique_ptr<TObject> object = m->Get();
  auto* group = dynamic_cast<TGroup*>(object.get());
  ASSERT_NE(group, nullptr);
  // An object of the wrong kind is no stream error: it is read to its end, so the input line
  // behind it still loads.
  EXPECT_EQ(m->Status, stOk);
  ASSERT_EQ(group->Count(), 2);
  auto* box = dynamic_cast<TListBox*>(group->At(1));
  auto* line = dynamic_cast<TInputLine*>(group->At(2));
  ASSERT_TRUE(box && line);
  EXPECT_EQ(box->List, nullptr);
  EXPECT_EQ(line->Validator, nullptr);
}

TEST_F(RoundTripTest, ListsOnAStreamInErrorStop) {
  // A status line announcing the most definitions and then running dry.
  Bytes status = Bytes().u32(42).raw(ViewForm({})).i16(0x7FFF).u32(0).u32(1).i16(0x7FFF);
  // The form promises 32767 definitions, gives the range 0 to 1 of the first, promises 32767 items
  // for it and ends. The loader must keep that one definition and stop, not append empty ones up
  // to the count.
  auto m = StreamOf(status.vec());
  std::unique_ptr<TObject> object = m->Get();
  auto* line = dynamic_cast<TStatusLine*>(object.get());
  ASSERT_NE(line, nullptr);
  EXPECT_NE(m->Status, stOk);
  ASSERT_NE(line->Defs, nullptr);
  EXPECT_EQ(line->Defs->Next, nullptr);

  // Submenus nested 100000 deep that never close: the stream runs dry.
  Bytes deep = Bytes().u32(40).raw(ViewForm({}));
  // A name with command 0 opens a submenu, so each round goes one level deeper. When the bytes run
  // out, LoadMenu reads 0 and closes one menu per pass until the outermost is returned.
  for (int i = 0; i < 100000; ++i) deep.u8(0xFF).str("s").u32(0).u8(0).u32(0).u32(0);
  m = StreamOf(deep.vec());
  // The loaded menu is released at the end of this statement, so this also tries the release of
  // 100000 nested levels.
  EXPECT_NE(m->Get(), nullptr);
  EXPECT_NE(m->Status, stOk);
}

TEST_F(RoundTripTest, MenusNestToAnyDepth) {
  // Each level: a submenu item, then after its submenu a command item.
  constexpr int kDepth = 100000;
  Bytes bytes = Bytes().u32(40).raw(ViewForm({}));
  // The help context holds the level, which lets the loop below check that each submenu hangs in
  // its proper place.
  for (int i = 0; i < kDepth; ++i) bytes.u8(0xFF).str("s").u32(0).u8(0).u32(0).u32(static_cast<uint32_t>(i));
  bytes.u8(0);
  // These items close the levels from the inside out. With a depth of 2 the stream is s0, s1, 0,
  // c, 0, c, 0: the first 0 ends the empty innermost menu, the first c follows s1 and the second
  // follows s0.
  for (int i = 0; i < kDepth; ++i) bytes.u8(0xFF).str("c").u32(7).u8(0).u32(0).u32(0).str("p").u8(0);
  auto m = StreamOf(bytes.vec());
  std::unique_ptr<TObject> object = m->Get();
  EXPECT_EQ(m->Status, stOk);
  auto* bar = dynamic_cast<TMenuBar*>(object.get());
  ASSERT_NE(bar, nullptr);
  int depth = 0;
  // Follows the first item of each menu down. The innermost menu exists but has no items, which
  // ends the loop with depth equal to kDepth.
  for (const TMenu* menu = bar->Menu; menu && menu->Items; menu = menu->Items->SubMenu.get(), ++depth) {
    const TMenuItem& sub = *menu->Items;
    ASSERT_EQ(menu->Default, &sub);
    ASSERT_EQ(sub.HelpCtx, static_cast<uint32_t>(depth));
    ASSERT_TRUE(sub.Next && sub.Next->Command == 7 && sub.Next->Param == ShortString("p") && !sub.Next->Next);
  }
  EXPECT_EQ(depth, kDepth);
  EXPECT_EQ(PutBytes(bar), bytes.vec());
}

TEST(ViewRegistryTest, RegistersEveryTypeOnceAndReportsRefusals) {
  StreamRegistry registry;
  // The result lists the ids that were refused, so empty means that all were accepted.
  EXPECT_TRUE(RegisterViewTypes(registry).empty());
  EXPECT_TRUE(RegisterViewTypes(registry).empty());  // the same records again are harmless
  for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 21u,
                      22u, 23u, 24u, 25u, 26u, 27u, 28u, 29u, 40u, 41u, 42u, 43u, 81u, 82u, 15001u, 15002u, 15004u,
                      15005u, 15006u, 15007u})
    EXPECT_NE(registry.Find(id), nullptr) << id;

  StreamRegistry taken;
  // Takes id 12 for another type before the view types are registered. Static storage lets the
  // record outlive the registry it is given to.
  static TStreamRec squatter = StreamRec<TView>(12);
  ASSERT_TRUE(taken.Register(squatter));
  // Exactly one id is reported, so one refusal does not make the remaining types fail. The braces
  // make a vector with the single element 12, not one of twelve elements.
  EXPECT_EQ(RegisterViewTypes(taken), std::vector<uint32_t>{12});
}

}  // namespace
