// The file manager's types read back into objects that store the same bytes,
// keep their links, and survive damaged streams.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "streams/stream_registry.h"
#include "views/color_dialog.h"
#include "views/fm_controls.h"
#include "views/fm_dialogs.h"
#include "support/fm_test_support.h"
#include "views/view_registry.h"

namespace {

using namespace views_testing;

// Three groups that cover the awkward cases: an item with an empty name, and a middle group with
// neither name nor items, which must not end the chain early.
std::unique_ptr<TColorGroup> Groups() {
  return NewColorGroup("Panel", NewColorItem("Normal", 1, NewColorItem("", 2, nullptr)),
                       NewColorGroup("", nullptr, NewColorGroup("Menu", NewColorItem("Text", 7, nullptr), nullptr)));
}

// The empty text in the middle must survive as an item of its own.
std::unique_ptr<TSItem> Items() { return NewSItem("one", NewSItem("", NewSItem("three", nullptr))); }

// A view linked to two scroll bars needs a common owner, because links are stored as indexes
// within the group. Each insertion goes in front, so the stream holds the view before both bars,
// and its links can only be resolved once the whole group is read.
std::unique_ptr<TObject> ScrollingGroup() {
  auto g = std::make_unique<TGroup>(TRect(0, 0, 40, 20));
  TScrollBar* h = g->Insert(std::make_unique<TScrollBar>(TRect(0, 19, 39, 20)));
  TScrollBar* v = g->Insert(std::make_unique<TMouseScrollBar>(TRect(39, 0, 40, 19)));
  auto* view = g->Insert(std::make_unique<TScrollingView>(TRect(0, 0, 39, 19), h, v));
  // Four different values, none of them zero, so that a field lost or swapped in loading changes
  // the bytes.
  view->ScrollPos = {1, 2};
  view->ScrollLimit = {30, 40};
  return g;
}

// Front to back the dialog holds the colour point, the upper table, the check boxes and the frame,
// so the table is At(2) in the selection test below.
std::unique_ptr<TObject> DriveDialog() {
  auto d = std::make_unique<TDriveDialog>(TRect(0, 0, 40, 12), "Drives");
  d->Insert(std::make_unique<TDriveCheckBoxes>(TRect(2, 2, 30, 5), Items()));
  d->Insert(std::make_unique<TUpperTable>(TRect(2, 6, 34, 10)));
  // Both corners are the same, so this view covers no cell; an empty rectangle has to survive the
  // round trip too.
  d->Insert(std::make_unique<TColorPoint>(TRect(35, 6, 35, 6), 0x4F));
  // Awakened before it is stored, so the run-time fields are already filled when the bytes are
  // written.
  d->Awaken();
  d->SelectNext(false);
  return d;
}

// The palette and the foreground colour are set by hand here, so that the loading test can look
// for exactly these values.
std::unique_ptr<TObject> PaletteColorDialog(LanguageStrings& strings) {
  auto d = std::make_unique<TColorDialog>(Groups(), strings);
  d->SetPalette("\x17\x1F\x30");
  d->ForeSel->Color = 0x0E;
  return d;
}

// The name labels failures; make builds a fresh object at each call, so the tests share no state
// through a sample.
struct Sample {
  const char* name;
  std::function<std::unique_ptr<TObject>()> make;
};

// Some of the makers hold a reference to strings, which must therefore outlive the returned list.
std::vector<Sample> Samples(LanguageStrings& strings) {
  return {
      {"colour point", [] { return std::make_unique<TColorPoint>(TRect(5, 5, 20, 9), 0x1E); }},
      {"drive check boxes", [] { return std::make_unique<TDriveCheckBoxes>(TRect(0, 0, 9, 3), Items()); }},
      {"mouse scroll bar", [] { return std::make_unique<TMouseScrollBar>(TRect(0, 0, 20, 1)); }},
      {"upper table", [] { return std::make_unique<TUpperTable>(TRect(0, 0, 32, 8)); }},
      {"scrolling view", ScrollingGroup},
      {"drive dialog", DriveDialog},
      {"saver list box", [] { return std::make_unique<TSaverListBox>(TRect(0, 0, 9, 9), 2, nullptr); }},
      {"saver dialog", [&strings] { return std::make_unique<TSaverDialog>(strings); }},
      {"colour selector", [] { return std::make_unique<TColorSelector>(TRect(0, 0, 12, 4), csForeground); }},
      {"mono selector", [] { return std::make_unique<TColorMonoSelector>(TRect(0, 0, 16, 4), Items()); }},
      {"attribute selector",
       [] { return std::make_unique<TColorAttrSelector>(TRect(0, 0, 14, 4), csBackground, Items()); }},
      {"colour sample", [] { return std::make_unique<TColorSample>(TRect(0, 0, 16, 3), " Text"); }},
      {"group list", [] { return std::make_unique<TColorGroupList>(TRect(0, 0, 9, 9), nullptr, Groups()); }},
      {"item list", [] { return std::make_unique<TColorItemList>(TRect(0, 0, 9, 9), nullptr, nullptr); }},
      {"colour dialog", [&strings] { return PaletteColorDialog(strings); }},
      {"colour dialog without groups", [&strings] { return std::make_unique<TColorDialog>(nullptr, strings); }},
  };
}

class FmRoundTripTest : public LoadedStringsTest {
 protected:
  void SetUp() override {
    LoadedStringsTest::SetUp();
    // Only some of the dialogs' texts are given. The saver dialog finds no text 81 for its Cancel
    // button, for example, so absent texts go through the round trip as well.
    LoadStrings({{75, "O~K~"}, {100, "Sample"}, {388, "Savers"}, {399, "~M~ouse"}, {404, "Colors"},
                 {407, "~F~oreground"}, {852, "~B~link"}, {853, "Cursor"}});
  }
};

TEST_F(FmRoundTripTest, EveryTypeStoresTheSameBytesAfterLoading) {
  for (const Sample& sample : Samples(strings_)) {
    SCOPED_TRACE(sample.name);
    std::unique_ptr<TObject> original = sample.make();
    std::vector<uint8_t> first = PutBytes(original.get());
    // The type's id takes the first four bytes, so anything longer has a body after it.
    ASSERT_GT(first.size(), 4u);
    auto m = StreamOf(first);
    std::unique_ptr<TObject> loaded = m->Get();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(m->Status, stOk);
    // The loader must use up exactly what was stored; a field read too short or too long shows
    // here even if the object looks right.
    EXPECT_EQ(m->GetPos(), static_cast<int32_t>(first.size()));
    // Dereferencing makes typeid give the run-time type, so an object loaded as its base class is
    // noticed.
    EXPECT_EQ(typeid(*loaded), typeid(*original));
    EXPECT_BYTES(first, PutBytes(loaded.get()));
  }
}

TEST_F(FmRoundTripTest, LoadedColorDialogFindsItsPartsAndGroups) {
  std::unique_ptr<TObject> original = PaletteColorDialog(strings_);
  auto m = StreamOf(PutBytes(original.get()));
  std::unique_ptr<TObject> object = m->Get();
  auto* d = dynamic_cast<TColorDialog*>(object.get());
  ASSERT_NE(d, nullptr);
  const TView* parts[] = {d->Display, d->GroupList, d->ForeLabel, d->ForeSel, d->BackLabel, d->BackSel,
                          d->MonoSel, d->MonoLabel, d->ForeMonoSel, d->BackMonoSel, d->Switches};
  // Runs parallel to parts. Indexes count from 1, and IndexOf gives 0 for a view that is not in
  // the group.
  const int32_t indexes[] = {8, 21, 13, 16, 9, 11, 14, 12, 15, 10, 7};
  for (size_t i = 0; i < std::size(parts); ++i) {
    ASSERT_NE(parts[i], nullptr) << i;
    EXPECT_EQ(d->IndexOf(parts[i]), indexes[i]) << i;
  }
  // The link and the dialog's field must point to the same loaded object, not merely to equal
  // ones.
  EXPECT_EQ(d->ForeLabel->Link, d->ForeSel);
  EXPECT_EQ(d->MonoLabel->Link, d->MonoSel);
  EXPECT_EQ(d->Current, d->GroupList);
  EXPECT_EQ(d->ForeSel->Color, 0x0E);
  EXPECT_EQ(d->Palette(), "\x17\x1F\x30");

  const TColorGroup* g = d->GroupList->Groups.get();
  // The assertions stop the test at a null link, before the next lines follow it.
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Name, "Panel");
  ASSERT_NE(g->Items, nullptr);
  EXPECT_EQ(g->Items->Name, "Normal");
  EXPECT_EQ(g->Items->Index, 1);
  ASSERT_NE(g->Items->Next, nullptr);
  EXPECT_EQ(g->Items->Next->Index, 2);
  EXPECT_EQ(g->Items->Next->Next, nullptr);
  ASSERT_NE(g->Next, nullptr);
  // The group without items keeps its place, and Menu still follows it.
  EXPECT_EQ(g->Next->Items, nullptr);
  ASSERT_NE(g->Next->Next, nullptr);
  EXPECT_EQ(g->Next->Next->Name, "Menu");
  EXPECT_EQ(g->Next->Next->Next, nullptr);
}

TEST_F(FmRoundTripTest, LoadedDialogsAreAwakenedAndKeepTheirSelection) {
  auto m = StreamOf(PutBytes(DriveDialog().get()));
  std::unique_ptr<TObject> object = m->Get();
  auto* drive = dynamic_cast<TDriveDialog*>(object.get());
  ASSERT_NE(drive, nullptr);
  // The drives are not in the stream, so 26 of them prove that loading awakened the dialog.
  EXPECT_EQ(drive->Drives.size(), 26u);
  auto* table = dynamic_cast<TUpperTable*>(drive->At(2));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Table[5], 133);

  TSaverDialog saver(strings_);
  m = StreamOf(PutBytes(&saver));
  // Assigning the new object destroys the drive dialog, so drive and table must not be used from
  // here on.
  object = m->Get();
  auto* loaded = dynamic_cast<TSaverDialog*>(object.get());
  ASSERT_NE(loaded, nullptr);
  auto* list = dynamic_cast<TSaverListBox*>(loaded->Current);
  ASSERT_NE(list, nullptr);
  // The bar was inserted first of fifteen views, which puts it at 16 - 1 = 15, just before the
  // frame.
  EXPECT_EQ(list->VScrollBar, loaded->At(15));
}

TEST_F(FmRoundTripTest, DamagedStreamsDoNotCrashTheLoaders) {
  for (const Sample& sample : Samples(strings_)) {
    SCOPED_TRACE(sample.name);
    // The temporary object lives until the end of the full expression, so it is still there while
    // PutBytes reads it.
    LoadEveryDamagedForm(PutBytes(sample.make().get()));
  }
}

// With every id held by another record, the refusals come back in the order
// the block registers its records.
TEST(FmRegistryTest, ViewBlockRegistersInItsFixedOrder) {
  const std::vector<uint32_t> order = {21, 22, 23, 24, 25, 26, 28, 10, 11, 29, 12, 13, 14, 15, 27, 16, 17, 18, 19, 20,
                                       40, 41, 42, 43, 4, 5, 15001, 15002, 15004, 15005, 15006, 15007, 81, 82, 1, 2,
                                       3, 6, 7, 9};
  StreamRegistry registry;
  std::vector<TStreamRec> squatters;
  squatters.reserve(order.size());
  // These records only occupy the ids. They are all built before the first is registered, so none
  // of them moves in memory afterwards.
  for (uint32_t id : order) squatters.push_back(TStreamRec{id, &typeid(int), nullptr, nullptr});
  for (TStreamRec& rec : squatters) ASSERT_TRUE(registry.Register(rec));
  EXPECT_EQ(RegisterViewTypes(registry), order);
}

}  // namespace
