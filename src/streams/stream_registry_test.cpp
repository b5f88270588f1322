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

std::vector<uint8_t> Contents(TMemoryStream& m) {
  std::vector<uint8_t> out(static_cast<size_t>(m.Size));
  m.Seek(0);
  m.Read(out.data(), m.Size);
  return out;
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearRegistry(); }
  void TearDown() override { ClearRegistry(); }
};

TEST_F(RegistryTest, PutWritesTheIdAndTheStoredForm) {
  ASSERT_TRUE(RegisterType(RPoint));
  TMemoryStream m(0, 0);
  Point p;
  p.x = 0x01020304;
  m.Put(&p);
  m.Put(nullptr);
  EXPECT_BYTES(Bytes().u32(7).u32(0x01020304).u32(0).vec(), Contents(m));
  m.Seek(0);
  auto back = m.Get();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(dynamic_cast<Point&>(*back).x, 0x01020304);
  EXPECT_EQ(m.Get(), nullptr);
  EXPECT_EQ(m.Status, stOk);
}

TEST_F(RegistryTest, UnknownIdIsAGetError) {
  TMemoryStream m(0, 0);
  m.WriteU32(99);
  m.Seek(0);
  EXPECT_EQ(m.Get(), nullptr);
  EXPECT_EQ(m.Status, stGetError);
  EXPECT_EQ(m.ErrorInfo, 99);
}

TEST_F(RegistryTest, ConflictsAreRefusedAndReRegisterReplaces) {
  EXPECT_FALSE(RegisterType(RZero));
  EXPECT_TRUE(RegisterType(RPoint));
  EXPECT_TRUE(RegisterType(RPoint));  // the same record again is harmless
  EXPECT_FALSE(RegisterType(ROther));
  EXPECT_EQ(FindStreamRec(7), &RPoint);

  // An unregistered type writes nothing at all.
  TMemoryStream m(0, 0);
  Other o;
  m.Put(&o);
  EXPECT_EQ(m.Size, 0);

  ReRegisterType(ROther);
  EXPECT_EQ(FindStreamRec(7), &ROther);
  m.Put(&o);
  EXPECT_EQ(m.Size, 4);
  ReRegisterType(RPoint);
  EXPECT_EQ(FindStreamRec(7), &RPoint);
  EXPECT_EQ(FindStreamRecOf(o), nullptr);
}

}  // namespace
