// Input checks that an input line may own: a set of valid characters, and a
// numeric range on top of it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "streams/object.h"

class TStream;

/// A 256-bit character set, stored as 32 bytes: bit c%8 of byte c/8 is character c.
struct CharSet {
  std::array<uint8_t, 32> Bits{};

  void Add(uint8_t c) { Bits[c >> 3] |= static_cast<uint8_t>(1u << (c & 7)); }
  void Remove(uint8_t c) { Bits[c >> 3] &= static_cast<uint8_t>(~(1u << (c & 7))); }
  bool Contains(uint8_t c) const { return (Bits[c >> 3] >> (c & 7)) & 1; }
  /// Adds every character of the text.
  void Add(std::string_view chars) {
    for (char c : chars) Add(static_cast<uint8_t>(c));
  }
  friend bool operator==(const CharSet&, const CharSet&) = default;
};

/// The base of the input checks; stored as its Options word.
class TValidator : public TObject {
 public:
  int32_t Status = 0;  // run time only
  uint16_t Options = 0;

  virtual void Store(TStream& s) const;

 protected:
  TValidator() = default;
  explicit TValidator(TStream& s);
};

class TFilterValidator : public TValidator {
 public:
  static constexpr const char* kErrorText = "Invalid character in input";

  explicit TFilterValidator(const CharSet& validChars);
  static std::unique_ptr<TFilterValidator> Load(TStream& s);
  void Store(TStream& s) const override;

  CharSet ValidChars;

 protected:
  explicit TFilterValidator(TStream& s);
};

class TRangeValidator : public TFilterValidator {
 public:
  /// Accepts signs and digits; "-" only when min is negative.
  TRangeValidator(int32_t min, int32_t max);
  static std::unique_ptr<TRangeValidator> Load(TStream& s);
  void Store(TStream& s) const override;

  int32_t Min = 0;
  int32_t Max = 0;

 protected:
  explicit TRangeValidator(TStream& s);
};
