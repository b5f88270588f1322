#include "views/cluster.h"

#include "streams/stream.h"

namespace {
int32_t CountItems(const TSItem* item) {
  int32_t n = 0;
  for (; item; item = item->Next.get()) ++n;
  return n;
}
}  // namespace

TSItem::~TSItem() {
  std::unique_ptr<TSItem> rest = std::move(Next);
  while (rest) rest = std::move(rest->Next);
}

std::unique_ptr<TSItem> NewSItem(const ShortString& text, std::unique_ptr<TSItem> next) {
  std::unique_ptr<TSItem> item(new TSItem);  // not value-initialised: no zeroing of the text
  item->Value = text;
  item->Next = std::move(next);
  return item;
}

TCluster::TCluster(const TRect& bounds, std::unique_ptr<TSItem> items)
    : TView(bounds), Strings(CountItems(items.get()), 0) {
  Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess | ofVersion2;
  for (std::unique_ptr<TSItem> item = std::move(items); item; item = std::move(item->Next))
    Strings.AtInsert(Strings.Count, NewStr(item->Value));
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
    Options |= ofVersion2;
  }
  stringsLoaded_ = Strings.LoadFrom(s);
  if (EnableMask == 0) Options &= static_cast<uint16_t>(~ofSelectable);
}

std::unique_ptr<TCluster> TCluster::Load(TStream& s) { return LoadAs<TCluster>(s); }

void TCluster::Store(TStream& s) const {
  TView::Store(s);
  s.WriteU32(Value);
  s.WriteI16(Sel);
  s.WriteU32(EnableMask);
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
