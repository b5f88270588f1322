/*
 * Checks the registry through memory streams: objects are put and read back by id, and failed
 * lookups and id conflicts are provoked. Two of the records share id 7 on purpose, so that each
 * can displace the other. The fixture gives each test a fresh registry, while the records are
 * shared by all of them.
 */
#include "streams/stream_registry.h"

#include <gtest/gtest.h>

#include "streams/stream.h"
#include "support/test_support.h"

namespace {

using testing_support::Bytes;

struct Point : TObject {
  int32_t x = 0;
  static std::unique_ptr<Point> Load(TStream& s) {
    auto p = std::make_unique<Point>();
    p->x = s.ReadI32();
    return p;
  }
  void Store(TStream& s) const { s.WriteI32(x); }
};

struct Other : TObject {
  static std::unique_ptr<Other> Load(TStream&) { return std::make_unique<Other>(); }
  void Store(TStream&) const {}
};

TStreamRec RPoint = StreamRec<Point>(7);
TStreamRec ROther = StreamRec<Other>(7);
TStreamRec RZero = StreamRec<Other>(0);

// Leaves the position at the end, so a caller must seek before reading again.
std::vector<uint8_t> Contents(TMemoryStream& m) {
  std::vector<uint8_t> out(static_cast<size_t>(m.Size));
  m.Seek(0);
  m.Read(out.data(), m.Size);
  return out;
}

class RegistryTest : public ::testing::Test {
 protected:
  StreamRegistry registry;
};

TEST_F(RegistryTest, PutWritesTheIdAndTheStoredForm) {
  ASSERT_TRUE(registry.Register(RPoint));
  TMemoryStream m(0, 0);
  m.Registry = &registry;
  Point p;
  p.x = 0x01020304;
  m.Put(&p);
  m.Put(nullptr);
  // The id 7, then x, then the null object as a bare id 0: twelve bytes.
  EXPECT_BYTES(Bytes().u32(7).u32(0x01020304).u32(0).vec(), Contents(m));
  m.Seek(0);
  auto back = m.Get();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(dynamic_cast<Point&>(*back).x, 0x01020304);
  EXPECT_EQ(m.Get(), nullptr);
  EXPECT_EQ(m.Status, stOk);
}

TEST_F(RegistryTest, UnknownIdIsAGetErrorAndAStreamWithoutTypesReadsNone) {
  for (bool withTypes : {true, false}) {
    SCOPED_TRACE(withTypes);
    // The second pass registers the same record again, which still returns true.
    ASSERT_TRUE(registry.Register(RPoint));
    TMemoryStream m(0, 0);
    if (withTypes) m.Registry = &registry;
    // Without a registry on the stream even the registered id 7 must fail; ErrorInfo carries the
    // id that was read.
    m.WriteU32(withTypes ? 99 : 7);
    m.Seek(0);
    EXPECT_EQ(m.Get(), nullptr);
    EXPECT_EQ(m.Status, stGetError);
    EXPECT_EQ(m.ErrorInfo, withTypes ? 99 : 7);
  }
}

TEST_F(RegistryTest, ConflictsAreRefusedAndReRegisterReplaces) {
  EXPECT_FALSE(registry.Register(RZero));
  EXPECT_TRUE(registry.Register(RPoint));
  EXPECT_TRUE(registry.Register(RPoint));  // the same record again is harmless
  EXPECT_FALSE(registry.Register(ROther));
  EXPECT_EQ(registry.Find(7), &RPoint);

  // An unregistered type writes nothing at all.
  TMemoryStream m(0, 0);
  m.Registry = &registry;
  Other o;
  m.Put(&o);
  EXPECT_EQ(m.Size, 0);

  registry.ReRegister(ROther);
  EXPECT_EQ(registry.Find(7), &ROther);
  // A null answer remembered from the first Put would make this one write nothing.
  m.Put(&o);
  // Only the four bytes of the id, since Other stores no fields.
  EXPECT_EQ(m.Size, 4);
  registry.ReRegister(RPoint);
  EXPECT_EQ(registry.Find(7), &RPoint);
  // RPoint has displaced ROther, so no remembered answer for Other may survive.
  EXPECT_EQ(registry.FindOf(o), nullptr);

  // Two registries are independent of each other.
  StreamRegistry other;
  other.Register(ROther);
  EXPECT_EQ(other.Find(7), &ROther);
  EXPECT_EQ(registry.Find(7), &RPoint);
}

}  // namespace
