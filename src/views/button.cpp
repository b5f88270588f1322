/*
 * Builds a push button from its parameters or from a stream and stores it again, setting its
 * disabled state from the command's availability whenever one is built.
 */
#include "views/button.h"

#include "streams/stream.h"

TButton::TButton(const TRect& bounds, const ShortString& title, uint16_t command, uint8_t flags)
    : TView(bounds), Title(title), Command(command), Flags(flags), AmDefault((flags & bfDefault) != 0) {
  Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  EventMask |= evBroadcast;
  if (!CommandEnabled(command)) State |= sfDisabled;
}

TButton::TButton(TStream& s) : TView(s) {
  // These reads must keep the order in which Store writes the fields after the view's part.
  Title = s.ReadStr();
  Command = s.ReadU16();
  Flags = s.ReadU8();
  AmDefault = s.ReadU8() != 0;
  // Availability is decided again by the reader.
  if (CommandEnabled(Command))
    State &= static_cast<uint16_t>(~sfDisabled);
  else
    State |= sfDisabled;
}

std::unique_ptr<TButton> TButton::Load(TStream& s) { return std::unique_ptr<TButton>(new TButton(s)); }

void TButton::Store(TStream& s) const {
  TView::Store(s);
  s.WriteStr(Title);
  FieldBlock f(s);
  f.U16(Command);
  f.U8(Flags);
  f.Bool(AmDefault);
}
