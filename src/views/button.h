// The push button: a title and the command it issues.
#pragma once

#include <cstdint>
#include <memory>

#include "base/short_string.h"
#include "views/view.h"

// Button flags.
constexpr uint8_t bfNormal = 0x00;
constexpr uint8_t bfDefault = 0x01;
constexpr uint8_t bfLeftJust = 0x02;
constexpr uint8_t bfBroadcast = 0x04;
constexpr uint8_t bfGrabFocus = 0x08;

class TButton : public TView {
 public:
  /// A button whose command is not available is built disabled.
  TButton(const TRect& bounds, const ShortString& title, uint16_t command, uint8_t flags);
  static std::unique_ptr<TButton> Load(TStream& s);
  /// View form, title, Command, Flags, AmDefault.
  void Store(TStream& s) const override;

  ShortString Title;  // empty stands for no title
  uint16_t Command = 0;
  uint8_t Flags = 0;
  bool AmDefault = false;

 protected:
  explicit TButton(TStream& s);
};
