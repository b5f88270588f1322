/*
 * Ties a list's position and size to its scroll bars, which are peers and not owned. The viewer
 * sets the bars' steps on construction, passes its range to the vertical one and shows or hides
 * both with its own state. The list box adds an owned collection and feeds its count into
 * SetRange.
 */
#include "views/list_viewer.h"

#include "streams/stream.h"

namespace {
// Any 32-bit column count is accepted, so the steps wrap as 32-bit
// arithmetic would rather than overflow.
int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
// Only INT32_MIN / -1 leaves the 32-bit range; it wraps back to INT32_MIN.
int32_t WrapDiv(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<int64_t>(a) / b); }
}  // namespace

TListViewer::TListViewer(const TRect& bounds, int32_t numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), NumCols(numCols) {
  Options |= ofSelectable | ofFirstClick;
  EventMask |= evBroadcast;
  // With height 10, one column gives a page step of 9 and an arrow step of 1, so a line stays in
  // view; three columns give 30 and 10, an arrow step being a whole column.
  if (vScrollBar) {
    if (NumCols == 1)
      vScrollBar->SetStep(WrapSub(Size.Y, 1), 1);
    else
      vScrollBar->SetStep(WrapMul(Size.Y, NumCols), Size.Y);
  }
  // Without columns there is no page to step by.
  if (hScrollBar) hScrollBar->SetStep(NumCols != 0 ? WrapDiv(Size.X, NumCols) : 0, 1);
  HScrollBar = hScrollBar;
  VScrollBar = vScrollBar;
}

TListViewer::TListViewer(TStream& s) : TView(s) {
  GetPeerViewPtr(s, HScrollBar);
  GetPeerViewPtr(s, VScrollBar);
  NumCols = s.ReadI32();
  TopItem = s.ReadI32();
  Focused = s.ReadI32();
  Range = s.ReadI32();
}

std::unique_ptr<TListViewer> TListViewer::Load(TStream& s) {
  return std::unique_ptr<TListViewer>(new TListViewer(s));
}

void TListViewer::Store(TStream& s) const {
  TView::Store(s);
  FieldBlock f(s);
  f.I32(PeerIndex(s, HScrollBar));
  f.I32(PeerIndex(s, VScrollBar));
  f.I32(NumCols);
  f.I32(TopItem);
  f.I32(Focused);
  f.I32(Range);
}

void TListViewer::SetRange(int32_t range) {
  Range = range;
  if (!VScrollBar) return;
  // Must come before SetParams, which receives Focused as the bar's value. An empty list gives
  // value 0 and maximum -1.
  if (Focused >= range) Focused = 0;
  VScrollBar->SetParams(Focused, 0, range - 1, VScrollBar->PgStep, VScrollBar->ArStep);
}

void TListViewer::SetState(uint16_t flags, bool enable) {
  // Runs first because ShowScrollBar decides from the updated State, not from the arguments.
  TView::SetState(flags, enable);
  if (flags & (sfSelected | sfActive | sfVisible)) {
    ShowScrollBar(HScrollBar);
    ShowScrollBar(VScrollBar);
  }
}

void TListViewer::ShowScrollBar(TScrollBar* bar) const {
  if (!bar) return;
  if ((State & sfActive) && (State & sfVisible))
    bar->Show();
  else
    bar->Hide();
}

TListBox::TListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar)
    : TListViewer(bounds, numCols, nullptr, vScrollBar) {
  SetRange(0);
}

TListBox::TListBox(TStream& s) : TListViewer(s) {
  std::unique_ptr<TObject> object = s.Get();
  // An object that is not a collection is dropped and List stays null.
  if (auto* list = dynamic_cast<TCollection*>(object.get())) {
    object.release();
    List.reset(list);
  }
}

std::unique_ptr<TListBox> TListBox::Load(TStream& s) { return std::unique_ptr<TListBox>(new TListBox(s)); }

void TListBox::Store(TStream& s) const {
  TListViewer::Store(s);
  s.Put(List.get());
}

void TListBox::NewList(std::unique_ptr<TCollection> list) {
  // Destroys the previous list. Focus and top item go back to 0 before SetRange passes the focus
  // to the bar.
  List = std::move(list);
  Focused = 0;
  TopItem = 0;
  SetRange(List ? List->Count : 0);
}
