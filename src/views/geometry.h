// Points and rectangles: positions and sizes of all views.
#pragma once

#include <cstdint>

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

/// A is the top-left corner, B the corner just outside the bottom-right.
struct TRect {
  TPoint A;
  TPoint B;

  TRect() = default;
  TRect(int32_t ax, int32_t ay, int32_t bx, int32_t by) : A{ax, ay}, B{bx, by} {}
  TRect(TPoint a, TPoint b) : A(a), B(b) {}

  /// True when it covers no cell.
  bool Empty() const { return B.X <= A.X || B.Y <= A.Y; }
  friend bool operator==(const TRect&, const TRect&) = default;
};
