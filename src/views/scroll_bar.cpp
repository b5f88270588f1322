/*
 * Builds a scroll bar from bounds or a stream and clamps its numbers when they are set. Load and
 * Store mirror each other: the view form, five 32-bit numbers, then the drawing characters, so a
 * change of order in one needs the same change in the other.
 */
#include "views/scroll_bar.h"

#include "streams/stream.h"

namespace {
constexpr std::array<uint8_t, 5> kVChars = {0x1E, 0x1F, 0xB1, 0xFE, 0xB2};
constexpr std::array<uint8_t, 5> kHChars = {0x11, 0x10, 0xB1, 0xFE, 0xB2};
}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
  bool vertical = Size.X == 1;
  // A vertical bar moves both x edges, which keeps its width, and stretches at the lower edge; a
  // horizontal one swaps the axes.
  GrowMode = vertical ? (gfGrowLoX | gfGrowHiX | gfGrowHiY) : (gfGrowLoY | gfGrowHiX | gfGrowHiY);
  Chars = vertical ? kVChars : kHChars;
}

TScrollBar::TScrollBar(TStream& s) : TView(s) {
  Value = s.ReadI32();
  Min = s.ReadI32();
  Max = s.ReadI32();
  PgStep = s.ReadI32();
  ArStep = s.ReadI32();
  s.Read(Chars.data(), static_cast<int32_t>(Chars.size()));
}

std::unique_ptr<TScrollBar> TScrollBar::Load(TStream& s) {
  return std::unique_ptr<TScrollBar>(new TScrollBar(s));
}

void TScrollBar::Store(TStream& s) const {
  TView::Store(s);
  {
    // The inner scope ends the block before WriteBytes, so the numbers precede the characters.
    FieldBlock f(s);
    f.I32(Value);
    f.I32(Min);
    f.I32(Max);
    f.I32(PgStep);
    f.I32(ArStep);
  }
  s.WriteBytes(Chars.data(), static_cast<int32_t>(Chars.size()));
}

void TScrollBar::SetParams(int32_t value, int32_t min, int32_t max, int32_t pgStep, int32_t arStep) {
  // Max is settled first because value is checked against it: value 15 with range 10 to 5 gives
  // max 10, then value 10.
  if (max < min) max = min;
  if (value < min) value = min;
  if (value > max) value = max;
  Value = value;
  Min = min;
  Max = max;
  PgStep = pgStep;
  ArStep = arStep;
}

void TScrollBar::SetStep(int32_t pgStep, int32_t arStep) { SetParams(Value, Min, Max, pgStep, arStep); }
