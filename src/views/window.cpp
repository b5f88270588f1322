/*
 * Hands out window numbers from a bit set, builds windows and dialogs, and moves them to and from
 * a stream. Store and the loading constructor must handle the same fields in the same order. Load
 * first constructs the object from the stream, then calls AwakenAfterLoad before handing it out.
 */
#include "views/window.h"

#include <limits>

#include "streams/stream.h"

namespace {

constexpr int16_t kDialogPalette = 3;

bool ValidNumber(int32_t n) { return n >= 1 && n <= 9; }

void WriteRect(FieldBlock& f, const TRect& r) {
  f.I32(r.A.X);
  f.I32(r.A.Y);
  f.I32(r.B.X);
  f.I32(r.B.Y);
}

TRect ReadRect(TStream& s) {
  TRect r;
  r.A.X = s.ReadI32();
  r.A.Y = s.ReadI32();
  r.B.X = s.ReadI32();
  r.B.Y = s.ReadI32();
  return r;
}

}  // namespace

// The range check comes first, so the shift count is never negative or too large.
bool WindowNumbers::InUse(int32_t number) const { return ValidNumber(number) && (used_ >> number) & 1; }

// With 1, 2 and 4 held, used_ is 0x16; the scan stops at 3 and leaves 0x1E.
int16_t WindowNumbers::Take() {
  for (int16_t n = 1; n <= 9; ++n) {
    if (!InUse(n)) {
      used_ |= static_cast<uint16_t>(1u << n);
      return n;
    }
  }
  return 0;
}

void WindowNumbers::Give(int32_t number) {
  // A window without a number gives back 0, which is ignored here.
  if (ValidNumber(number)) used_ &= static_cast<uint16_t>(~(1u << number));
}

TWindow::TWindow(const TRect& bounds, const ShortString& title, WindowNumbers* numbers)
    : TGroup(bounds), numbers_(numbers) {
  State |= sfShadow;
  Options |= ofSelectable | ofTopSelect;
  GrowMode = gfGrowLoX | gfGrowLoY | gfGrowHiX | gfGrowHiY | gfGrowRel;
  Flags = 0x0F;
  Title = title;
  Number = numbers ? numbers->Take() : 0;
  Palette = 0;
  // The group takes over the frame; Frame only points to it.
  Frame = Insert(InitFrame());
  ZoomRect = GetBounds();
  RestoreRect.A.X = std::numeric_limits<int32_t>::max();
}

TWindow::TWindow(TStream& s) : TGroup(s) {
  Flags = s.ReadU8();
  ZoomRect = ReadRect(s);
  RestoreRect = ReadRect(s);
  Number = s.ReadI16();
  Palette = s.ReadI16();
  // Null when the subview read is not a TFrame.
  Frame = dynamic_cast<TFrame*>(GetSubViewPtr(s));
  Title = s.ReadStr();
}

TWindow::~TWindow() {
  // Loaded windows and dialogs have no numbers_, so they free nothing.
  if (numbers_) numbers_->Give(Number);
}

std::unique_ptr<TWindow> TWindow::Load(TStream& s) {
  std::unique_ptr<TWindow> window(new TWindow(s));
  window->AwakenAfterLoad(s);
  return window;
}

void TWindow::Store(TStream& s) const {
  TGroup::Store(s);
  {
    FieldBlock f(s);
    f.U8(Flags);
    WriteRect(f, ZoomRect);
    WriteRect(f, RestoreRect);
    f.I16(Number);
    f.I16(Palette);
    f.I32(IndexOf(Frame));  // as PutSubViewPtr writes it
  }
  s.WriteStr(Title);
}

std::unique_ptr<TFrame> TWindow::InitFrame() { return std::make_unique<TFrame>(GetExtent()); }

// The base constructor runs first, so these lines replace its window settings.
TDialog::TDialog(const TRect& bounds, const ShortString& title) : TWindow(bounds, title, nullptr) {
  Options |= ofVersion2;
  GrowMode = 0;
  Flags = 0x05;
  Palette = kDialogPalette;
}

TDialog::TDialog(TStream& s) : TWindow(s) {
  // Without version bits the stored palette gives way to 3; otherwise it is kept.
  if ((Options & ofVersion) == 0) {
    Palette = kDialogPalette;
    Options |= ofVersion2;
  }
}

std::unique_ptr<TDialog> TDialog::Load(TStream& s) {
  std::unique_ptr<TDialog> dialog(new TDialog(s));
  dialog->AwakenAfterLoad(s);
  return dialog;
}
