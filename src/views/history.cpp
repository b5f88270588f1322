/*
 * Builds, stores and loads two controls that point at a peer view without owning it; the pointer
 * travels as an index within the group, so each load constructor must read its fields in the order
 * Store wrote them.
 */
#include "views/history.h"

#include "streams/stream.h"

THistory::THistory(const TRect& bounds, TView* link, uint16_t historyId)
    : TView(bounds), Link(link), HistoryId(historyId) {
  Options |= ofPostProcess;
  EventMask |= evBroadcast;
}

THistory::THistory(TStream& s) : TView(s) {
  // Within a group load the link is resolved only when the group finishes, so it cannot be used
  // here.
  GetPeerViewPtr(s, Link);
  HistoryId = s.ReadU16();
}

std::unique_ptr<THistory> THistory::Load(TStream& s) { return std::unique_ptr<THistory>(new THistory(s)); }

void THistory::Store(TStream& s) const {
  TView::Store(s);
  PutPeerViewPtr(s, Link);
  s.WriteU16(HistoryId);
}

THexLine::THexLine(const TRect& bounds, TView* link) : TView(bounds), Link(link) {
  Options |= ofSelectable | ofPostProcess;
  EventMask = evAll;
}

THexLine::THexLine(TStream& s) : TView(s) { GetPeerViewPtr(s, Link); }

std::unique_ptr<THexLine> THexLine::Load(TStream& s) { return std::unique_ptr<THexLine>(new THexLine(s)); }

void THexLine::Store(TStream& s) const {
  TView::Store(s);
  PutPeerViewPtr(s, Link);
}
