// Helpers for the views tests: expected view forms built field by field, the
// bytes an object stores, and a fixture with the view types registered.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "streams/stream.h"
#include "streams/stream_registry.h"
#include "support/test_support.h"
#include "views/view.h"

namespace views_testing {

using testing_support::Bytes;

/// The fields of the 34-byte view form, with the plain view's defaults.
struct ViewFields {
  int32_t ox = 0, oy = 0, sx = 0, sy = 0, cx = 0, cy = 0;
  uint8_t grow = 0;
  uint8_t drag = 0x20;
  uint16_t help = 0;
  uint16_t state = 0x0001;
  uint16_t options = 0;
  uint16_t events = 0x0111;
};

/// Appends the view form.
Bytes& AppendView(Bytes& b, const ViewFields& f);
/// The view form alone.
Bytes ViewForm(const ViewFields& f);

/// The view types as the compiler registers them, for the streams of tests.
StreamRegistry& ViewTypes();

/// What Store writes (no type id).
std::vector<uint8_t> StoredForm(const TView& view);
/// What Put writes: type id and stored form.
std::vector<uint8_t> PutBytes(const TObject* object);
/// A memory stream holding the bytes, positioned at the start, reading the
/// view types.
std::unique_ptr<TMemoryStream> StreamOf(const std::vector<uint8_t>& bytes);
/// Loads every prefix of a stored object, and the object with each byte after
/// its type id set to 0x00 and to 0xFF: a damaged stream must never make a
/// loader read out of bounds or crash, whatever it yields.
void LoadEveryDamagedForm(const std::vector<uint8_t>& bytes);
/// Every byte of a memory stream.
std::vector<uint8_t> Contents(TMemoryStream& m);

/// The tests of stored views; the streams of the helpers above know the view types.
class RegisteredViewsTest : public ::testing::Test {};

}  // namespace views_testing
