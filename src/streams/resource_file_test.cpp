#include "streams/resource_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "driver/fatal.h"
#include "streams/stream_registry.h"
#include "support/test_support.h"

namespace {

using testing_support::Bytes;
using testing_support::ChangeDir;
using testing_support::ScratchDir;

// An object that stores a given run of bytes.
struct Blob : TObject {
  explicit Blob(std::string b) : bytes(std::move(b)) {}
  std::string bytes;
  static std::unique_ptr<Blob> Load(TStream&) { return nullptr; }
  void Store(TStream& s) const { s.Write(bytes.data(), static_cast<int32_t>(bytes.size())); }
};

TStreamRec RBlob = StreamRec<Blob>(77);

class ResourceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRegistry();
    ASSERT_TRUE(RegisterType(RBlob));
  }
  void TearDown() override { ClearRegistry(); }

  std::unique_ptr<TResourceFile> Open() {
    return std::make_unique<TResourceFile>(std::make_unique<TBufStream>("out.res", smCreate, 512));
  }
  std::string Output() const { return dir.Read("out.res"); }

  ScratchDir dir;
  ChangeDir cd{dir.path()};
};

TEST_F(ResourceFileTest, ObjectsFollowTheIndexInTheOrderPut) {
  auto res = Open();
  Blob two("abc"), zero("hello"), one("x");
  res->Put(&two, 2);
  res->Put(&zero, 0);
  res->Put(&one, 1);
  EXPECT_EQ(res->Count, 3);
  ASSERT_TRUE(res->Close());

  // Header 2 + 3 * 4 = 14: key 2 first, then key 0 after 7 bytes, key 1 after 9 more.
  Bytes expected = Bytes().i16(3).i32(21).i32(30).i32(14);
  expected.u32(77).raw("abc").u32(77).raw("hello").u32(77).raw("x");
  EXPECT_BYTES(expected.str_bytes(), Output());
  EXPECT_FALSE(dir.Exists(kResourceTempName));
}

TEST_F(ResourceFileTest, EmptyFileIsTheCountZero) {
  auto res = Open();
  EXPECT_TRUE(dir.Exists(kResourceTempName));
  ASSERT_TRUE(res->Close());
  EXPECT_BYTES(Bytes().i16(0).str_bytes(), Output());
  EXPECT_FALSE(dir.Exists(kResourceTempName));
}

TEST_F(ResourceFileTest, KeysAreFreeUntilPutAndGapsStayMinusOne) {
  auto res = Open();
  for (int key = 0; key <= 127; ++key) ASSERT_TRUE(res->KeyFree(key)) << key;
  Blob b("z");
  res->Put(&b, 5);
  EXPECT_EQ(res->Count, 6);
  for (int key = 0; key <= 127; ++key) EXPECT_EQ(res->KeyFree(key), key != 5) << key;
  res->Put(&b, 2);
  EXPECT_EQ(res->Count, 6);  // a smaller key leaves the count
  ASSERT_TRUE(res->Close());

  Bytes expected = Bytes().i16(6).i32(-1).i32(-1).i32(31).i32(-1).i32(-1).i32(26);
  expected.u32(77).raw("z").u32(77).raw("z");
  EXPECT_BYTES(expected.str_bytes(), Output());
}

TEST_F(ResourceFileTest, LargeObjectsAreCopiedWhole) {
  auto res = Open();
  std::string big(5000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  Blob a(big), b(big.substr(0, 1500));
  res->Put(&a, 0);
  res->Put(&b, 1);
  ASSERT_TRUE(res->Close());
  Bytes expected = Bytes().i16(2).i32(10).i32(10 + 5004);
  expected.u32(77).raw(big).u32(77).raw(big.substr(0, 1500));
  EXPECT_EQ(Output().size(), expected.size());
  EXPECT_TRUE(Output() == expected.str_bytes());
}

TEST_F(ResourceFileTest, FailedOutputIsReportedAndTheTempFileStillGoes) {
  TResourceFile res(std::make_unique<TBufStream>("missing/out.res", smCreate, 512));
  Blob b("abc");
  res.Put(&b, 0);
  EXPECT_FALSE(res.Close());
  EXPECT_FALSE(dir.Exists(kResourceTempName));
}

TEST_F(ResourceFileTest, FailedTempWriteStopsTheRunWithCode2) {
  std::filesystem::create_directory(dir.File(kResourceTempName));  // the temp file cannot be created
  auto res = Open();
  Blob b("abc");
  try {
    res->Put(&b, 9);
    FAIL() << "no stop";
  } catch (const ExitRequest& e) {
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.text, "Cannot write object #9");
    EXPECT_FALSE(e.carriage_return);
  }
}

TEST_F(ResourceFileTest, WithoutClosingTheTempFileStaysAndTheOutputIsEmpty) {
  {
    auto res = Open();
    Blob b("abc");
    res->Put(&b, 0);
  }
  EXPECT_TRUE(dir.Exists(kResourceTempName));
  EXPECT_EQ(dir.Read(kResourceTempName), "");  // nothing had left the buffer
  EXPECT_EQ(Output(), "");
}

}  // namespace
