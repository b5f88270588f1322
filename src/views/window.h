// Framed groups with a title: the window, and the dialog that every DIALOG
// block produces.
#pragma once

#include <cstdint>
#include <memory>

#include "base/short_string.h"
#include "views/group.h"

/// Window number argument that asks for no number.
constexpr int32_t wnNoNumber = 255;

class TWindow : public TGroup {
 public:
  /// Takes the lowest free window number 1..9 unless number is wnNoNumber,
  /// and inserts its frame.
  TWindow(const TRect& bounds, const ShortString& title, int32_t number);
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
  explicit TWindow(TStream& s);
};

class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, const ShortString& title);
  static std::unique_ptr<TDialog> Load(TStream& s);

 protected:
  explicit TDialog(TStream& s);
};

/// True when a window holds the number (1 to 9).
bool WindowNumberInUse(int32_t number);
