// The scroll bar: a view with a position, a range and two step sizes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "views/view.h"

class TScrollBar : public TView {
 public:
  /// One column wide makes a vertical bar; any other width a horizontal one.
  explicit TScrollBar(const TRect& bounds);
  static std::unique_ptr<TScrollBar> Load(TStream& s);
  void Store(TStream& s) const override;

  int32_t Value = 0;
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t PgStep = 1;
  int32_t ArStep = 1;
  std::array<uint8_t, 5> Chars{};  // the characters the bar is drawn with

  /// Bounds the range (max at least min, value inside it) and sets the steps.
  void SetParams(int32_t value, int32_t min, int32_t max, int32_t pgStep, int32_t arStep);
  /// SetParams with the bar's own value and range.
  void SetStep(int32_t pgStep, int32_t arStep);

 protected:
  explicit TScrollBar(TStream& s);
};
