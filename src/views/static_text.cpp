/*
 * Creates, loads and stores the texts of a dialog. Each class extends the stored form of its base,
 * so constructors and Store methods call the base first and then handle their own field in the
 * same order.
 */
#include "views/static_text.h"

#include "streams/stream.h"

TStaticText::TStaticText(const TRect& bounds, const ShortString& text) : TView(bounds), Text(text) {}

TStaticText::TStaticText(TStream& s) : TView(s) { Text = s.ReadStr(); }

std::unique_ptr<TStaticText> TStaticText::Load(TStream& s) {
  return std::unique_ptr<TStaticText>(new TStaticText(s));
}

void TStaticText::Store(TStream& s) const {
  TView::Store(s);
  s.WriteStr(Text);
}

TParamText::TParamText(const TRect& bounds, const ShortString& text, int16_t paramCount)
    : TStaticText(bounds, text), ParamCount(paramCount) {}

TParamText::TParamText(TStream& s) : TStaticText(s) { ParamCount = s.ReadI16(); }

std::unique_ptr<TParamText> TParamText::Load(TStream& s) {
  return std::unique_ptr<TParamText>(new TParamText(s));
}

void TParamText::Store(TStream& s) const {
  TStaticText::Store(s);
  // Written after the text because the loading constructor reads it once the base has consumed the
  // text.
  s.WriteI16(ParamCount);
}

TLabel::TLabel(const TRect& bounds, const ShortString& text, TView* link) : TStaticText(bounds, text), Link(link) {
  // The label asks for events both before and after the focused view handles them.
  Options |= ofPreProcess | ofPostProcess;
  EventMask |= evBroadcast;
}

// Link is null after this call; the peer is assigned once the enclosing group has finished
// loading.
TLabel::TLabel(TStream& s) : TStaticText(s) { GetPeerViewPtr(s, Link); }

std::unique_ptr<TLabel> TLabel::Load(TStream& s) { return std::unique_ptr<TLabel>(new TLabel(s)); }

void TLabel::Store(TStream& s) const {
  TStaticText::Store(s);
  PutPeerViewPtr(s, Link);
}
