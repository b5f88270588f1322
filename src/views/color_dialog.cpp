/*
 * Builds, loads and stores a dialog for editing a palette by colour group and item, along with the
 * views it is made of. Construction measures the longest names to fix the width, then inserts the
 * parts; the group list takes over the tree while the item list borrows the first group's items.
 * The dialog owns its parts as subviews and also keeps raw pointers to eleven of them. Those
 * pointers are stored as subview references and read back in the same order, so Store and the load
 * constructor must change together. The edited palette lives in PaletteText, into which the sample
 * points.
 */
#include "views/color_dialog.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "streams/stream.h"
#include "strings/string_access.h"
#include "views/button.h"
#include "views/scroll_bar.h"

namespace {

template <class Node>
int32_t CountChain(const Node* node) {
  int32_t n = 0;
  for (; node; node = node->Next.get()) ++n;
  return n;
}

// The fewest bytes a stored group (empty name, item count) and item take.
constexpr int32_t kMinGroupBytes = 5;
constexpr int32_t kMinItemBytes = 2;

// A count read from a damaged stream may be far larger than what the stream
// still holds; such a count is a read error, not a reason to allocate.
bool CountFits(TStream& s, int32_t count, int32_t minBytes) {
  if (count < 0) return false;
  int64_t left = static_cast<int64_t>(s.GetSize()) - s.GetPos();
  // The product is taken in 64 bits: 0x40000000 items at two bytes each is 2^31, which would
  // overflow int32_t. A count of zero passes even at the end of the stream.
  return static_cast<int64_t>(count) * minBytes <= left;
}

bool HasShortcut(const ShortString& text) { return text.view().find('~') != std::string_view::npos; }

struct NameWidths {
  int32_t groups = 0;  // longest group name
  int32_t items = 0;   // longest item name over all groups
};

// Item names are measured over every group, not just the first, so the item column has room
// whichever group is shown. A null tree gives 0 and 0.
NameWidths Widths(const TColorGroup* group) {
  NameWidths w;
  for (; group; group = group->Next.get()) {
    w.groups = std::max(w.groups, static_cast<int32_t>(group->Name.size()));
    for (const TColorItem* item = group->Items.get(); item; item = item->Next.get())
      w.items = std::max(w.items, static_cast<int32_t>(item->Name.size()));
  }
  return w;
}

// A selector label is centred over the ten inner columns of its selector;
// the "~" pair that marks a shortcut takes no room.
TRect SelectorLabelBounds(int32_t p, int32_t y, const ShortString& text) {
  // Nine characters give d = 0 and o = 1, so the label runs from p to p + 11; four give p + 3 to p
  // + 9. From twelve characters on, d is negative and the label starts left of p.
  int32_t l = static_cast<int32_t>(text.size()) - (HasShortcut(text) ? 2 : 0);
  int32_t d = (10 - l) / 2;
  int32_t o = l % 2 != 0 ? 1 : 0;
  return TRect(p + d, y, p + 12 - d - o, y + 1);
}

/// The item list of the texts under these keys, in the order given.
std::unique_ptr<TSItem> Texts(LanguageStrings& strings, std::initializer_list<uint16_t> keys) {
  std::vector<ShortString> texts;
  for (uint16_t key : keys) texts.push_back(strings.Get(key));
  std::unique_ptr<TSItem> head;
  // Linked from the back because NewSItem takes the rest of the list as an argument; walking
  // backwards leaves the first key's text at the head.
  for (auto it = texts.rbegin(); it != texts.rend(); ++it) head = NewSItem(*it, std::move(head));
  return head;
}

template <class T>
T* InsertHidden(TGroup& group, std::unique_ptr<T> view) {
  // Hide comes first because view is empty once it has been moved into the group. The returned
  // pointer is borrowed; the group owns the view.
  view->Hide();
  return group.Insert(std::move(view));
}

template <class T>
T* SubView(const TGroup& group, TStream& s) {
  // A reference to a subview of another type comes out as null rather than as a wrongly typed
  // pointer.
  return dynamic_cast<T*>(group.GetSubViewPtr(s));
}

constexpr int32_t kHeight = 22;

// Keys of the dialog's texts in the language's string list.
constexpr uint16_t kStrOk = 75;
constexpr uint16_t kStrCancel = 81;
constexpr uint16_t kStrColorSample = 100;
constexpr uint16_t kStrMonoNormal = 103;
constexpr uint16_t kStrMonoHighlight = 104;
constexpr uint16_t kStrMonoUnderline = 105;
constexpr uint16_t kStrMonoInverse = 106;
constexpr std::initializer_list<uint16_t> kMonoTexts = {kStrMonoNormal, kStrMonoHighlight, kStrMonoUnderline,
                                                       kStrMonoInverse};
constexpr uint16_t kStrColorTitle = 404;
constexpr uint16_t kStrColorTry = 405;
constexpr uint16_t kStrColorBack = 406;
constexpr uint16_t kStrColorFore = 407;
constexpr uint16_t kStrColorItem = 408;
constexpr uint16_t kStrColorGroup = 409;
constexpr uint16_t kStrAttrPlain = 847;
constexpr uint16_t kStrAttrBright = 848;
constexpr uint16_t kStrAttrBlinking = 849;
constexpr uint16_t kStrAttrUnderlined = 850;
constexpr std::initializer_list<uint16_t> kAttrTexts = {kStrAttrPlain, kStrAttrBright, kStrAttrBlinking,
                                                       kStrAttrUnderlined};
constexpr uint16_t kStrColorMono = 851;
constexpr uint16_t kStrColorBlink = 852;
constexpr uint16_t kStrColorMonochrome = 853;
constexpr uint16_t kStrColorSave = 854;
constexpr uint16_t kStrColorLoad = 855;
constexpr uint16_t kStrColorDefault = 856;

// The commands of the dialog's buttons.
constexpr uint16_t kCmOk = 10;
constexpr uint16_t kCmCancel = 11;
constexpr uint16_t kCmColorDefault = 229;
constexpr uint16_t kCmColorLoad = 11300;
constexpr uint16_t kCmColorTry = 11301;
constexpr uint16_t kCmColorSave = 11303;

// The lists take the names' room; the rest of the dialog is 30 columns.
int32_t DialogWidth(const TColorGroup* groups) {
  NameWidths w = Widths(groups);
  return w.groups + w.items + 30;
}

}  // namespace

// ---------------------------------------------------------------------------
// The parts

TColorSelector::TColorSelector(const TRect& bounds, uint8_t selType) : TView(bounds), SelType(selType) {
  Options |= ofSelectable | ofFirstClick | ofFramed;
  EventMask |= evBroadcast;
}

TColorSelector::TColorSelector(TStream& s) : TView(s) {
  Color = s.ReadU8();
  SelType = s.ReadU8();
}

std::unique_ptr<TColorSelector> TColorSelector::Load(TStream& s) {
  return std::unique_ptr<TColorSelector>(new TColorSelector(s));
}

void TColorSelector::Store(TStream& s) const {
  TView::Store(s);
  s.WriteU8(Color);
  s.WriteU8(SelType);
}

TColorMonoSelector::TColorMonoSelector(const TRect& bounds, std::unique_ptr<TSItem> items)
    : TCluster(bounds, std::move(items)) {
  EventMask |= evBroadcast;
}

TColorAttrSelector::TColorAttrSelector(const TRect& bounds, uint8_t selType, std::unique_ptr<TSItem> items)
    : TCluster(bounds, std::move(items)), SelType(selType) {
  EventMask |= evBroadcast;
  Options |= ofSelectable | ofFirstClick | ofFramed;
}

TColorSample::TColorSample(const TRect& bounds, const ShortString& text) : TView(bounds), Text(text) {
  EventMask |= evBroadcast;
}

// ColorRef stays null after a load, since a pointer into a palette has no stored form.
TColorSample::TColorSample(TStream& s) : TView(s) { Text = s.ReadStr(); }

std::unique_ptr<TColorSample> TColorSample::Load(TStream& s) {
  return std::unique_ptr<TColorSample>(new TColorSample(s));
}

void TColorSample::Store(TStream& s) const {
  TView::Store(s);
  s.WriteStr(Text);
}

TColorGroupList::TColorGroupList(const TRect& bounds, TScrollBar* scrollBar, std::unique_ptr<TColorGroup> groups)
    : TListViewer(bounds, 1, nullptr, scrollBar), Groups(std::move(groups)) {
  SetRange(CountChain(Groups.get()));
}

TColorGroupList::TColorGroupList(TStream& s) : TListViewer(s) { LoadGroups(s); }

// Rebuilds the tree in stored order by appending through a pointer to the last empty link, so the
// tail is never searched for. A group is linked before its items are read. On a bad count or
// failed read it stops and leaves what was linked so far in Groups; the stream's status tells the
// caller.
void TColorGroupList::LoadGroups(TStream& s) {
  int32_t groups = s.ReadI32();
  if (s.Status != stOk) return;
  if (!CountFits(s, groups, kMinGroupBytes)) {
    s.Error(stReadError, groups);
    return;
  }
  std::unique_ptr<TColorGroup>* groupTail = &Groups;
  for (; groups > 0 && s.Status == stOk; --groups) {
    *groupTail = NewColorGroup(s.ReadStr(), nullptr, nullptr);
    TColorGroup& group = **groupTail;
    groupTail = &group.Next;
    int32_t items = s.ReadI32();
    if (s.Status != stOk) return;
    if (!CountFits(s, items, kMinItemBytes)) {
      s.Error(stReadError, items);
      return;
    }
    std::unique_ptr<TColorItem>* itemTail = &group.Items;
    for (; items > 0 && s.Status == stOk; --items) {
      // The name is read in its own statement because the order in which call arguments are
      // evaluated is not fixed, and the name must come off the stream before the index byte.
      ShortString name = s.ReadStr();
      *itemTail = NewColorItem(name, s.ReadU8(), nullptr);
      itemTail = &(*itemTail)->Next;
    }
  }
}

std::unique_ptr<TColorGroupList> TColorGroupList::Load(TStream& s) {
  return std::unique_ptr<TColorGroupList>(new TColorGroupList(s));
}

// Each count precedes its chain, so LoadGroups can check it before building anything. A group's
// own Index is left out.
void TColorGroupList::Store(TStream& s) const {
  TListViewer::Store(s);
  s.WriteI32(CountChain(Groups.get()));
  for (const TColorGroup* group = Groups.get(); group; group = group->Next.get()) {
    s.WriteStr(group->Name);
    s.WriteI32(CountChain(group->Items.get()));
    for (const TColorItem* item = group->Items.get(); item; item = item->Next.get()) {
      s.WriteStr(item->Name);
      s.WriteU8(item->Index);
    }
  }
}

// The items belong to a tree owned elsewhere, which must outlive their use here. A null pointer
// gives an empty list.
TColorItemList::TColorItemList(const TRect& bounds, TScrollBar* scrollBar, TColorItem* items)
    : TListViewer(bounds, 1, nullptr, scrollBar), GroupItems(items) {
  EventMask |= evBroadcast;
  SetRange(CountChain(GroupItems));
}

std::unique_ptr<TColorItemList> TColorItemList::Load(TStream& s) {
  return std::unique_ptr<TColorItemList>(new TColorItemList(s));
}

// ---------------------------------------------------------------------------
// TColorDialog

uint8_t ColorDialogSwitchSetting() { return 0; }

// The width is measured in the base initialiser, while groups still holds the tree. The order of
// the Insert calls decides the subview indexes and so the stored form; moving one changes both.
TColorDialog::TColorDialog(std::unique_ptr<TColorGroup> groups, LanguageStrings& strings)
    : TDialog(TRect(0, 0, DialogWidth(groups.get()), kHeight), strings.Get(kStrColorTitle)) {
  Options |= ofCentered;
  const NameWidths w = Widths(groups.get());
  const int32_t w1 = w.groups, w2 = w.items;
  // With names of 10 and 20 columns p is 44 and z is -9 in a dialog 60 wide; the rightmost button
  // then ends at z + 67 = 58.
  const int32_t p = w1 + w2 + 14;  // left column of the selectors
  const int32_t z = w1 + w2 - 39;  // shift of the right-hand buttons
  // Taken before groups is moved into the group list. The nodes stay where they are on the heap,
  // so the pointer remains good while GroupList keeps the tree.
  TColorItem* firstItems = groups ? groups->Items.get() : nullptr;

  TScrollBar* groupBar = Insert(std::make_unique<TScrollBar>(TRect(w1 + 5, 3, w1 + 6, 16)));
  GroupList = Insert(std::make_unique<TColorGroupList>(TRect(3, 3, w1 + 5, 16), groupBar, std::move(groups)));
  ShortString text = strings.Get(kStrColorGroup);
  Insert(std::make_unique<TLabel>(TRect(2, 2, static_cast<int32_t>(text.size()) + 4, 3), text, GroupList));

  TScrollBar* itemBar = Insert(std::make_unique<TScrollBar>(TRect(w1 + w2 + 10, 3, w1 + w2 + 11, 16)));
  TView* itemList = Insert(std::make_unique<TColorItemList>(TRect(w1 + 8, 3, w1 + w2 + 10, 16), itemBar, firstItems));
  text = strings.Get(kStrColorItem);
  Insert(std::make_unique<TLabel>(TRect(w1 + 7, 2, w1 + 8 + static_cast<int32_t>(text.size()), 3), text, itemList));

  // The colour and monochrome selectors share one area of the dialog; the monochrome ones start
  // hidden.
  ForeSel = Insert(std::make_unique<TColorSelector>(TRect(p, 3, p + 12, 7), csForeground));
  ForeMonoSel = InsertHidden(*this, std::make_unique<TColorAttrSelector>(TRect(p - 1, 3, p + 13, 7), csForeground,
                                                                         Texts(strings, kAttrTexts)));
  MonoSel = InsertHidden(*this, std::make_unique<TColorMonoSelector>(TRect(p - 2, 3, p + 14, 7),
                                                                     Texts(strings, kMonoTexts)));
  text = strings.Get(kStrColorFore);
  ForeLabel = Insert(std::make_unique<TLabel>(SelectorLabelBounds(p, 2, text), text, ForeSel));
  MonoLabel =
      InsertHidden(*this, std::make_unique<TLabel>(TRect(p, 2, p + 12, 3), strings.Get(kStrColorMono), MonoSel));

  BackSel = Insert(std::make_unique<TColorSelector>(TRect(p, 9, p + 12, 13), csBackground));
  BackMonoSel = InsertHidden(*this, std::make_unique<TColorAttrSelector>(TRect(p - 1, 9, p + 13, 13), csBackground,
                                                                         Texts(strings, kAttrTexts)));
  text = strings.Get(kStrColorBack);
  BackLabel = Insert(std::make_unique<TLabel>(SelectorLabelBounds(p, 8, text), text, BackSel));

  Display = Insert(
      std::make_unique<TColorSample>(TRect(p - 2, 15, p + 14, 18), ShortString(" ") + strings.Get(kStrColorSample)));
  ShortString first = strings.Get(kStrColorBlink), second = strings.Get(kStrColorMonochrome);
  // A shortcut's two tildes count in size() but take no screen room, so k is two less: "~B~link"
  // gives 7 + 12 and "Blink" gives 5 + 14, both 19.
  int32_t k = HasShortcut(first) ? 12 : 14;
  int32_t right = static_cast<int32_t>(first.size()) + k + static_cast<int32_t>(second.size());
  Switches = Insert(std::make_unique<TCheckBoxes>(TRect(4, 17, right, 18),
                                                  NewSItem(first, NewSItem(second, nullptr))));

  Insert(std::make_unique<TButton>(TRect(2, 19, 13, 21), strings.Get(kStrColorTry), kCmColorTry, bfBroadcast));
  Insert(std::make_unique<TButton>(TRect(13, 19, 22, 21), strings.Get(kStrColorSave), kCmColorSave, bfBroadcast));
  Insert(std::make_unique<TButton>(TRect(22, 19, 32, 21), strings.Get(kStrColorLoad), kCmColorLoad, bfBroadcast));
  // This button moves by half the shift, between the fixed ones on its left and the fully shifted
  // pair on its right. Division rounds toward zero: z = -9 gives -4, so it spans 28 to 43.
  Insert(std::make_unique<TButton>(TRect(z / 2 + 32, 19, z / 2 + 47, 21), strings.Get(kStrColorDefault),
                                   kCmColorDefault, bfBroadcast));
  Insert(std::make_unique<TButton>(TRect(z + 47, 19, z + 57, 21), strings.Get(kStrOk), kCmOk, bfDefault));
  Insert(std::make_unique<TButton>(TRect(z + 57, 19, z + 67, 21), strings.Get(kStrCancel), kCmCancel, bfNormal));

  // Doubling puts a setting of 1 in bit 1, the second check box; the present setting of 0 leaves
  // both clear.
  Switches->Value = 2u * ColorDialogSwitchSetting();
  // Points into the dialog's own array, so later palette changes are seen through it. An 8-bit
  // index cannot leave the 256 bytes; without a first item the pointer stays null.
  if (firstItems) Display->ColorRef = &PaletteText[firstItems->Index];
  SelectNext(false);
}

// The base constructor must have restored the subviews before references to them can be resolved.
// The reads follow Store exactly; some parts share a type, so a swap of ForeLabel and BackLabel
// would pass the casts unnoticed.
TColorDialog::TColorDialog(TStream& s) : TDialog(s) {
  Display = SubView<TColorSample>(*this, s);
  GroupList = SubView<TColorGroupList>(*this, s);
  ForeLabel = SubView<TLabel>(*this, s);
  ForeSel = SubView<TColorSelector>(*this, s);
  BackLabel = SubView<TLabel>(*this, s);
  BackSel = SubView<TColorSelector>(*this, s);
  MonoSel = SubView<TColorMonoSelector>(*this, s);
  MonoLabel = SubView<TLabel>(*this, s);
  ForeMonoSel = SubView<TColorAttrSelector>(*this, s);
  BackMonoSel = SubView<TColorAttrSelector>(*this, s);
  Switches = SubView<TCheckBoxes>(*this, s);
  SetPalette(s.ReadStr());
}

std::unique_ptr<TColorDialog> TColorDialog::Load(TStream& s) {
  std::unique_ptr<TColorDialog> dialog(new TColorDialog(s));
  // Runs once the constructor has finished, when the part pointers and the palette are set.
  dialog->AwakenAfterLoad(s);
  return dialog;
}

void TColorDialog::Store(TStream& s) const {
  TDialog::Store(s);
  PutSubViewPtr(s, Display);
  PutSubViewPtr(s, GroupList);
  PutSubViewPtr(s, ForeLabel);
  PutSubViewPtr(s, ForeSel);
  PutSubViewPtr(s, BackLabel);
  PutSubViewPtr(s, BackSel);
  PutSubViewPtr(s, MonoSel);
  PutSubViewPtr(s, MonoLabel);
  PutSubViewPtr(s, ForeMonoSel);
  PutSubViewPtr(s, BackMonoSel);
  PutSubViewPtr(s, Switches);
  s.WriteStr(Palette());
}

ShortString TColorDialog::Palette() const {
  return ShortString(std::string_view(reinterpret_cast<const char*>(&PaletteText[1]), PaletteText[0]));
}

void TColorDialog::SetPalette(const ShortString& text) {
  // Clearing first makes the bytes past the new length read as zero: a text of three characters
  // fills bytes 0 to 3 and leaves 4 to 255 at 0. The array is written in place, so ColorRef stays
  // valid.
  PaletteText.fill(0);
  PaletteText[0] = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) PaletteText[i + 1] = text[i];
}
