/*
 * Builds clusters from a linked list of item texts or from a stream, and stores them.
 * ClusterStrings copies the texts into one block and its entries point into that block, so freeing
 * an entry must tell block strings from others. Loading reads the view part, the cluster fields
 * and then the strings, whose success LoadAs checks.
 */
#include "views/cluster.h"

#include <functional>
#include <new>

#include "streams/stream.h"

namespace {
int32_t CountItems(const TSItem* item) {
  int32_t n = 0;
  for (; item; item = item->Next.get()) ++n;
  return n;
}
}  // namespace

// Each item is deleted with its Next already emptied, so a long list does not nest destructor
// calls.
TSItem::~TSItem() {
  std::unique_ptr<TSItem> rest = std::move(Next);
  while (rest) rest = std::move(rest->Next);
}

std::unique_ptr<TSItem> NewSItem(const ShortString& text, std::unique_ptr<TSItem> next) {
  // Built from its fields: make_unique would zero the whole text buffer first.
  return std::unique_ptr<TSItem>(new TSItem{text, std::move(next)});
}

ClusterStrings::~ClusterStrings() {
  // Must run here, while block_ is still set and the virtual call still reaches this class's
  // FreeItem.
  FreeAll();
  view_storage::Release(block_, blockCount_ * sizeof(ShortString));
}

void ClusterStrings::FreeItem(void* item) {
  // std::less orders pointers even when they do not belong to the same array, which the plain
  // operator does not promise.
  std::less<const void*> before;
  bool inBlock = block_ && !before(item, block_) && before(item, block_ + blockCount_);
  if (!inBlock) TStringCollection::FreeItem(item);
}

void ClusterStrings::TakeTexts(const TSItem* items) {
  int32_t count = CountItems(items);
  // The block is made once, since entries point into it.
  if (block_ || count == 0) return;
  blockCount_ = static_cast<size_t>(count);
  block_ = static_cast<ShortString*>(view_storage::Allocate(blockCount_ * sizeof(ShortString)));
  ShortString* next = block_;
  for (const TSItem* item = items; item; item = item->Next.get()) {
    // An empty text stands as null, as NewStr gives it.
    ShortString* text = item->Value.empty() ? nullptr : new (next) ShortString(item->Value);
    ++next;
    // Inserting at Count keeps the list order and leaves sorting out.
    AtInsert(Count, text);
  }
}

TCluster::TCluster(const TRect& bounds, std::unique_ptr<TSItem> items)
    : TView(bounds), Strings(CountItems(items.get()), 0) {
  Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess | ofVersion2;
  Strings.TakeTexts(items.get());
  Cursor = TPoint{2, 0};
  State |= sfCursorVis;
}

TCluster::TCluster(TStream& s) : TView(s), Strings(0, 0) {
  if ((Options & ofVersion) >= ofVersion2) {
    Value = s.ReadU32();
    Sel = s.ReadI16();
    EnableMask = s.ReadU32();
  } else {
    Value = s.ReadU16();
    Sel = s.ReadI16();
    EnableMask = 0xFFFFFFFF;
    // Store writes the wide fields, so the option must say so for the next load.
    Options |= ofVersion2;
  }
  stringsLoaded_ = Strings.LoadFrom(s);
  // With no item enabled there is nothing to select.
  if (EnableMask == 0) Options &= static_cast<uint16_t>(~ofSelectable);
}

std::unique_ptr<TCluster> TCluster::Load(TStream& s) { return LoadAs<TCluster>(s); }

void TCluster::Store(TStream& s) const {
  TView::Store(s);
  {
    FieldBlock f(s);
    f.U32(Value);
    f.I16(Sel);
    f.U32(EnableMask);
  }
  Strings.Store(s);
}

TMultiStateCheckBoxes::TMultiStateCheckBoxes(const TRect& bounds, std::unique_ptr<TSItem> items,
                                             uint8_t selRange, uint16_t stateFlags,
                                             const ShortString& stateChars)
    : TCluster(bounds, std::move(items)), SelRange(selRange), StateFlags(stateFlags), StateChars(stateChars) {}

TMultiStateCheckBoxes::TMultiStateCheckBoxes(TStream& s) : TCluster(s) {
  SelRange = s.ReadU8();
  StateFlags = s.ReadU16();
  StateChars = s.ReadStr();
}

void TMultiStateCheckBoxes::Store(TStream& s) const {
  TCluster::Store(s);
  s.WriteU8(SelRange);
  s.WriteU16(StateFlags);
  s.WriteStr(StateChars);
}
