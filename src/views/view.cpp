/*
 * Implements the state, selection and stored form common to the views. Changes of visibility and
 * selection are passed to the owning group, which decides the current subview. References between
 * peers are stored as indexes within the group and turned back into pointers after loading,
 * because a peer may come later in the stream than the view that refers to it.
 */
#include "views/view.h"

#include "streams/stream.h"
#include "views/commands.h"
#include "views/group.h"

TView::TView(TStream& s) {
  // The read order and widths must match Store: six 4-byte numbers, two bytes and four 2-byte
  // words make 34 bytes.
  Origin.X = s.ReadI32();
  Origin.Y = s.ReadI32();
  Size.X = s.ReadI32();
  Size.Y = s.ReadI32();
  Cursor.X = s.ReadI32();
  Cursor.Y = s.ReadI32();
  GrowMode = s.ReadU8();
  DragMode = s.ReadU8();
  HelpCtx = s.ReadU16();
  State = s.ReadU16();
  Options = s.ReadU16();
  EventMask = s.ReadU16();
}

TView::~TView() {
  // A pending reference would otherwise assign into a field of this destroyed view when the group
  // finishes loading.
  if (peersPendingIn_) view_load::ForgetPeers(peersPendingIn_, this);
}

std::unique_ptr<TView> TView::Load(TStream& s) { return std::unique_ptr<TView>(new TView(s)); }

void TView::Store(TStream& s) const {
  FieldBlock f(s);  // every view writes these: one block, not twelve writes
  f.I32(Origin.X);
  f.I32(Origin.Y);
  f.I32(Size.X);
  f.I32(Size.Y);
  f.I32(Cursor.X);
  f.I32(Cursor.Y);
  f.U8(GrowMode);
  f.U8(DragMode);
  f.U16(HelpCtx);
  // Visible, active and focused together are 0x0051; the mask leaves 0x0001, so only visibility is
  // stored.
  f.U16(State & kStoredStateMask);
  f.U16(Options);
  f.U16(EventMask);
}

void TView::SetState(uint16_t flags, bool enable) {
  if (enable)
    State |= flags;
  else
    State &= static_cast<uint16_t>(~flags);
  if (!Owner) return;
  if (flags & sfVisible) {
    // Exposure follows visibility only under an exposed owner. The nested call carries no
    // sfVisible, so it does not recurse further.
    if (Owner->State & sfExposed) SetState(sfExposed, enable);
    if (Options & ofSelectable) Owner->ResetCurrent();
  }
}

void TView::Show() {
  // The test avoids making the owner choose its current subview again when nothing changes.
  if (!(State & sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
  if (State & sfVisible) SetState(sfVisible, false);
}

void TView::Select() {
  if (!(Options & ofSelectable) || !Owner) return;
  if (Options & ofTopSelect)
    Owner->MakeFirst(this);
  else
    Owner->SetCurrent(this, SelectMode::Normal);
}

TView* TView::NextView() const { return Owner ? Owner->After(this) : nullptr; }

TRect TView::GetBounds() const { return TRect(Origin, TPoint{Origin.X + Size.X, Origin.Y + Size.Y}); }

TRect TView::GetExtent() const { return TRect(TPoint{0, 0}, Size); }

bool TView::CommandEnabled(int32_t command, const CommandState& state) {
  return command == 30 || ::CommandEnabled(command, state);
}

void TView::PutPeerViewPtr(TStream& s, const TView* peer) const { s.WriteI32(PeerIndex(s, peer)); }

int32_t TView::PeerIndex(const TStream& s, const TView* peer) const {
  const TGroup* group = view_store::GroupBeingStored(s);
  // A result of 0 means no peer, so it cannot serve as the index of a real subview.
  return group && peer ? group->IndexOf(peer) : 0;
}

int32_t TView::ReadPeerIndex(TStream& s) { return s.ReadI32(); }

void TView::DeferPeer(TStream& s, int32_t index, std::function<void(TView*)> assign) {
  view_load::DeferPeer(s, this, index, std::move(assign));
}

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
  GrowMode = gfGrowHiX | gfGrowHiY;
  EventMask |= evBroadcast;
}

std::unique_ptr<TFrame> TFrame::Load(TStream& s) { return std::unique_ptr<TFrame>(new TFrame(s)); }
