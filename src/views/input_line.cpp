/*
 * Implements a one-line text field: its limits, cursor and selection, its text and an optional
 * validator it owns. Loading mirrors Store field by field, except that older forms carry no
 * validator.
 */
#include "views/input_line.h"

#include <algorithm>

#include "streams/stream.h"

uint16_t InterfaceOptions() { return 0x0F89; }

TInputLine::TInputLine(const TRect& bounds, int16_t maxLen) : TView(bounds), MaxLen(maxLen) {
  State |= sfCursorVis;
  ApplyCursorShape();
  bool hasArea = bounds.A.X != bounds.B.X && bounds.A.Y != bounds.B.Y;
  Options |= hasArea ? (ofSelectable | ofFirstClick | ofVersion2) : (ofFirstClick | ofVersion2);
}

TInputLine::TInputLine(TStream& s) : TView(s) {
  MaxLen = s.ReadI16();
  CurPos = s.ReadI16();
  FirstPos = s.ReadI16();
  SelStart = s.ReadI16();
  SelEnd = s.ReadI16();
  Data = s.ReadStr();
  // A negative MaxLen counts as 0; cast directly, it would become a huge size and cut nothing.
  Data.Truncate(static_cast<size_t>(std::max<int16_t>(MaxLen, 0)));  // the buffer holds MaxLen characters
  if ((Options & ofVersion) >= ofVersion2) {
    std::unique_ptr<TObject> object = s.Get();
    // Ownership moves only if the cast succeeds; an object of another type is destroyed with its
    // unique_ptr.
    if (auto* v = dynamic_cast<TValidator*>(object.get())) {
      object.release();
      Validator.reset(v);
    }
  }
  // Set after the version test, which needs the stored bits; Store writes the validator field
  // regardless.
  Options |= ofVersion2;
  ApplyCursorShape();
}

std::unique_ptr<TInputLine> TInputLine::Load(TStream& s) {
  return std::unique_ptr<TInputLine>(new TInputLine(s));
}

void TInputLine::Store(TStream& s) const {
  TView::Store(s);
  {
    FieldBlock f(s);
    f.I16(MaxLen);
    f.I16(CurPos);
    f.I16(FirstPos);
    f.I16(SelStart);
    f.I16(SelEnd);
  }
  s.WriteStr(Data);
  s.Put(Validator.get());
}

void TInputLine::SetValidator(std::unique_ptr<TValidator> validator) { Validator = std::move(validator); }

void TInputLine::SetState(uint16_t flags, bool enable) {
  TView::SetState(flags, enable);
  // State is already updated here, so activation selects the text only in a selected line.
  if (flags == sfSelected || (flags == sfActive && (State & sfSelected))) SelectAll(enable);
}

void TInputLine::SelectAll(bool enable) {
  CurPos = 0;
  FirstPos = 0;
  SelStart = 0;
  SelEnd = enable ? static_cast<int16_t>(Data.size()) : 0;
}

void TInputLine::ApplyCursorShape() {
  if (InterfaceOptions() & kInsertCursorOption)
    State |= sfCursorIns;
  else
    State &= static_cast<uint16_t>(~sfCursorIns);
}
