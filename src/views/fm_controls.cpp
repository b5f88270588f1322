/*
 * Builds the controls and moves them to and from a stream. A stored control begins with its base
 * class's form, and the fields a class adds follow in the order its load constructor reads them,
 * so the two sides have to change together. State that is not stored is rebuilt or left at its
 * default on loading.
 */
#include "views/fm_controls.h"

#include "streams/stream.h"

namespace {
// The second corner is exclusive: (5, 5) gives the rectangle (5, 5) to (6, 6), size 1 x 1.
TRect OneCellAt(const TPoint& a) { return TRect(a, TPoint{a.X + 1, a.Y + 1}); }
}  // namespace

TColorPoint::TColorPoint(const TRect& bounds, uint8_t color) : TView(OneCellAt(bounds.A)), Color(color) {}

TColorPoint::TColorPoint(TStream& s) : TView(s) { Color = s.ReadU8(); }

std::unique_ptr<TColorPoint> TColorPoint::Load(TStream& s) {
  // Plain new, because make_unique cannot reach the protected constructor.
  return std::unique_ptr<TColorPoint>(new TColorPoint(s));
}

void TColorPoint::Store(TStream& s) const {
  TView::Store(s);
  s.WriteU8(Color);
}

TMouseScrollBar::TMouseScrollBar(const TRect& bounds) : TScrollBar(bounds) {
  Options |= ofSelectable;
  // The range follows the width whatever the orientation.
  SetParams(0, 0, Size.X - 1, 3, 1);
}

std::unique_ptr<TMouseScrollBar> TMouseScrollBar::Load(TStream& s) {
  return std::unique_ptr<TMouseScrollBar>(new TMouseScrollBar(s));
}

TUpperTable::TUpperTable(const TRect& bounds) : TView(bounds) {
  FillTable();
  Options |= ofSelectable;
  EventMask = 0x021F;
}

// The table is not stored; its contents never change.
TUpperTable::TUpperTable(TStream& s) : TView(s) { FillTable(); }

std::unique_ptr<TUpperTable> TUpperTable::Load(TStream& s) {
  return std::unique_ptr<TUpperTable>(new TUpperTable(s));
}

void TUpperTable::FillTable() {
  // Runs from 128 at index 0 to 255 at index 127, the largest value a uint8_t holds.
  for (size_t i = 0; i < Table.size(); ++i) Table[i] = static_cast<uint8_t>(128 + i);
}

TScrollingView::TScrollingView(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar) {}

TScrollingView::TScrollingView(TStream& s) : TView(s) {
  GetPeerViewPtr(s, HScrollBar);
  GetPeerViewPtr(s, VScrollBar);
  ScrollPos.X = s.ReadI32();
  ScrollPos.Y = s.ReadI32();
  ScrollLimit.X = s.ReadI32();
  ScrollLimit.Y = s.ReadI32();
}

std::unique_ptr<TScrollingView> TScrollingView::Load(TStream& s) {
  return std::unique_ptr<TScrollingView>(new TScrollingView(s));
}

void TScrollingView::Store(TStream& s) const {
  TView::Store(s);
  // A peer goes out as its place in the group being stored, counted from 1, or as 0 when no group
  // is being stored.
  PutPeerViewPtr(s, HScrollBar);
  PutPeerViewPtr(s, VScrollBar);
  s.WriteI32(ScrollPos.X);
  s.WriteI32(ScrollPos.Y);
  s.WriteI32(ScrollLimit.X);
  s.WriteI32(ScrollLimit.Y);
}
