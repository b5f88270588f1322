/*
 * Sets up input checks and moves them to and from a stream. The stored form grows with each class:
 * the options word, then the 32 bytes of the character set, then the two range limits.
 */
#include "views/validators.h"

#include "streams/stream.h"

namespace {
CharSet SignsAndDigits() {
  CharSet set;
  set.Add("+-0123456789");
  return set;
}
}  // namespace

TValidator::TValidator(TStream& s) { Options = s.ReadU16(); }

// Status is left out, so a loaded validator starts with 0 there.
void TValidator::Store(TStream& s) const { s.WriteU16(Options); }

TFilterValidator::TFilterValidator(const CharSet& validChars) : ValidChars(validChars) {}

TFilterValidator::TFilterValidator(TStream& s) : TValidator(s) {
  s.Read(ValidChars.Bits.data(), static_cast<int32_t>(ValidChars.Bits.size()));
}

std::unique_ptr<TFilterValidator> TFilterValidator::Load(TStream& s) {
  return std::unique_ptr<TFilterValidator>(new TFilterValidator(s));
}

void TFilterValidator::Store(TStream& s) const {
  TValidator::Store(s);
  s.WriteBytes(ValidChars.Bits.data(), static_cast<int32_t>(ValidChars.Bits.size()));
}

TRangeValidator::TRangeValidator(int32_t min, int32_t max)
    : TFilterValidator(SignsAndDigits()), Min(min), Max(max) {
  // With min 0 or more no negative number can be in range; "+" stays in the set.
  if (min >= 0) ValidChars.Remove('-');
}

TRangeValidator::TRangeValidator(TStream& s) : TFilterValidator(s) {
  // The character set was already read by the base and is kept as stored, not derived again from
  // Min.
  Min = s.ReadI32();
  Max = s.ReadI32();
}

std::unique_ptr<TRangeValidator> TRangeValidator::Load(TStream& s) {
  return std::unique_ptr<TRangeValidator>(new TRangeValidator(s));
}

void TRangeValidator::Store(TStream& s) const {
  TFilterValidator::Store(s);
  s.WriteI32(Min);
  s.WriteI32(Max);
}
