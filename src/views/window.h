// Framed groups with a title: the window, and the dialog that every DIALOG
// block produces.
#pragma once

#include <cstdint>
#include <memory>

#include "base/short_string.h"
#include "views/group.h"

/// The window numbers 1 to 9 the windows of one desktop hold.
class WindowNumbers {
 public:
  /// The lowest free number, now held; 0 when all are.
  int16_t Take();
  void Give(int32_t number);
  bool InUse(int32_t number) const;

 private:
  uint16_t used_ = 0;  // bit n set: number n held
};

class TWindow : public TGroup {
 public:
  /// Takes the lowest free number of numbers (none, 0, for null) and
  /// inserts its frame.
  TWindow(const TRect& bounds, const ShortString& title, WindowNumbers* numbers);
  ~TWindow() override;

  static std::unique_ptr<TWindow> Load(TStream& s);
  /// Group form, then Flags, ZoomRect, RestoreRect, Number, Palette, the
  /// frame's index and the title.
  void Store(TStream& s) const override;

  uint8_t Flags = 0x0F;
  TRect ZoomRect;
  TRect RestoreRect;  // A.X at its largest value marks it empty
  int16_t Number = 0;
  int16_t Palette = 0;
  TFrame* Frame = nullptr;  // one of the subviews
  ShortString Title;        // empty stands for no title

  /// Creates the frame; the constructor calls the window's own version.
  virtual std::unique_ptr<TFrame> InitFrame();

 protected:
  /// A loaded window holds its stored number in no desktop.
  explicit TWindow(TStream& s);

 private:
  WindowNumbers* numbers_ = nullptr;  // where Number goes back to
};

class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, const ShortString& title);
  static std::unique_ptr<TDialog> Load(TStream& s);

 protected:
  explicit TDialog(TStream& s);
};


