// The one-line text editor control, with an optional owned validator.
#pragma once

#include <cstdint>
#include <memory>

#include "base/short_string.h"
#include "views/validators.h"
#include "views/view.h"

/// Bit of the interface options that asks input lines for a block cursor.
constexpr uint16_t kInsertCursorOption = 0x40;

/// The interface-options word the views are built under (0x0F89; a compile never changes it).
uint16_t InterfaceOptions();

class TInputLine : public TView {
 public:
  /// A zero-width or zero-height line is not selectable.
  TInputLine(const TRect& bounds, int16_t maxLen);
  static std::unique_ptr<TInputLine> Load(TStream& s);
  /// View form, MaxLen, CurPos, FirstPos, SelStart, SelEnd, the text, then
  /// the validator as a stream object (id 0 when there is none).
  void Store(TStream& s) const override;

  ShortString Data;  // at most MaxLen characters
  int16_t MaxLen = 0;
  int16_t CurPos = 0;
  int16_t FirstPos = 0;
  int16_t SelStart = 0;
  int16_t SelEnd = 0;
  std::unique_ptr<TValidator> Validator;

  /// Replaces (and destroys) the current validator.
  void SetValidator(std::unique_ptr<TValidator> validator);
  /// Becoming selected (or active while selected) selects the whole text;
  /// losing it clears the selection.
  void SetState(uint16_t flags, bool enable) override;

 protected:
  explicit TInputLine(TStream& s);

 private:
  void SelectAll(bool enable);
  void ApplyCursorShape();
};
