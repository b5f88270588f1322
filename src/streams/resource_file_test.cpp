#include "streams/resource_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/error.h"
#include "platform/file.h"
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

// Makes file operations of one kind fail, on files whose name holds a
// text, after a number of them went through.
struct Failure {
  platform::FileOp op;
  std::string nameHolds;
  int passFirst = 0;
};
Failure g_failure;
bool g_failing = false;

int FailAsTold(platform::FileOp op, const std::string& path, bool) {
  if (!g_failing || op != g_failure.op || path.find(g_failure.nameHolds) == std::string::npos) return 0;
  return g_failure.passFirst-- > 0 ? 0 : ENOSPC;
}

class ResourceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(types.Register(RBlob));
    platform::SetFaultHook(FailAsTold);
  }
  void TearDown() override {
    g_failing = false;
    platform::SetFaultHook(nullptr);
  }

  // The output stream, knowing the test's types.
  std::unique_ptr<TBufStream> Typed(std::unique_ptr<TBufStream> out) {
    out->Registry = &types;
    return out;
  }
  std::unique_ptr<TResourceFile> Open() {
    return std::make_unique<TResourceFile>(Typed(std::make_unique<TBufStream>("out.res", smCreate, 512)));
  }
  // As the compiler makes it: the output replaced only once it is complete.
  // The data goes to its file from the first byte on unless the bound says
  // otherwise: the file's failures are what most tests here are after.
  std::unique_ptr<TResourceFile> OpenReplacing(size_t bound = 0) {
    return std::make_unique<TResourceFile>(
        Typed(std::make_unique<TBufStream>("out.res", smCreate, 512, FileCreation::kReplacement)),
        CreateTemporaryData(".", bound));
  }
  void FailFrom(Failure f) {
    g_failure = std::move(f);
    g_failing = true;
  }
  std::string Output() const { return dir.Read("out.res"); }
  std::set<std::string> Files() const { return testing_support::FileNames(dir.path()); }

  StreamRegistry types;
  ScratchDir dir;
  ChangeDir cd{dir.path()};
};

const std::set<std::string> kOnlyTheOutput = {"out.res"};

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
  EXPECT_EQ(Files(), kOnlyTheOutput);
}

TEST_F(ResourceFileTest, EmptyFileIsTheCountZeroAndTheDataNeverHasAName) {
  auto res = Open();
  EXPECT_EQ(Files(), kOnlyTheOutput);  // the temporary data is open but nameless
  ASSERT_TRUE(res->Close());
  EXPECT_BYTES(Bytes().i16(0).str_bytes(), Output());
  EXPECT_EQ(Files(), kOnlyTheOutput);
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
  std::string big(50000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  Bytes expected = Bytes().i16(2).i32(10).i32(10 + 50004);
  expected.u32(77).raw(big).u32(77).raw(big.substr(0, 1500));
  // The data on disk, in memory, and moved to disk within the first object.
  for (size_t bound : {size_t{0}, kSpillBound, size_t{1000}}) {
    SCOPED_TRACE(bound);
    auto res = OpenReplacing(bound);
    Blob a(big), b(big.substr(0, 1500));
    res->Put(&a, 0);
    res->Put(&b, 1);
    ASSERT_TRUE(res->Close());
    EXPECT_EQ(Output().size(), expected.size());
    EXPECT_TRUE(Output() == expected.str_bytes());
    EXPECT_EQ(Files(), kOnlyTheOutput);
  }
}

TEST_F(ResourceFileTest, FailedOutputIsReportedAndNothingIsLeft) {
  TResourceFile res(Typed(std::make_unique<TBufStream>("missing/out.res", smCreate, 512)));
  Blob b("abc");
  res.Put(&b, 0);
  EXPECT_FALSE(res.Close());
  EXPECT_TRUE(Files().empty());
}

TEST_F(ResourceFileTest, TemporaryDataThatCannotBeMadeStopsTheRunWithCode2) {
  TResourceFile res(Typed(std::make_unique<TBufStream>("out.res", smCreate, 512)),
                    CreateTemporaryData(dir.File("no-such-folder"), 0));
  Blob b("abc");
  try {
    res.Put(&b, 9);
    FAIL() << "no stop";
  } catch (const Error& e) {
    EXPECT_EQ(e.Kind, ErrorKind::kWriteFailed);
    EXPECT_EQ(e.Message, "Cannot write object #9");
      }
}

TEST_F(ResourceFileTest, WithoutClosingThePreviousOutputStaysAndNothingIsLeft) {
  dir.Write("out.res", "previous");
  {
    auto res = OpenReplacing();
    Blob b(std::string(40000, 'b'));  // more than the data's buffer holds
    res->Put(&b, 0);
    res->Put(&b, 1);
  }
  EXPECT_EQ(Output(), "previous");
  EXPECT_EQ(Files(), kOnlyTheOutput);
}

// The temporary data is buffered; when its last bytes cannot be written at
// close, the key named is that of the first object whose bytes were lost.
TEST_F(ResourceFileTest, DataLostAtCloseNamesTheFirstObjectLost) {
  struct Case {
    std::vector<std::pair<int, size_t>> puts;  // key, stored size (type id included)
    int lost;
  } cases[] = {
      {{{3, 10}, {1, 10}}, 3},                // nothing had reached the disk
      {{{2, 40000}, {0, 10}}, 2},             // the first object was cut by a full buffer
      {{{5, 32768}, {7, 10}}, 7},             // the first object filled the buffer exactly
      {{{4, 32768}, {6, 32768}, {1, 5}}, 1},  // two whole buffers went out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lost);
    dir.Write("out.res", "previous");
    auto res = OpenReplacing();
    for (const auto& [key, size] : c.puts) {
      Blob blob(std::string(size - 4, 'x'));
      res->Put(&blob, key);
    }
    FailFrom({platform::FileOp::kWrite, ".tmp"});
    try {
      res->Close();
      ADD_FAILURE() << "no stop";
    } catch (const Error& e) {
      EXPECT_EQ(e.Kind, ErrorKind::kWriteFailed);
      EXPECT_EQ(e.Message, "Cannot write object #" + std::to_string(c.lost));
    }
    g_failing = false;
    res.reset();
    EXPECT_EQ(Output(), "previous");
    EXPECT_EQ(Files(), kOnlyTheOutput);
  }
}

// Any other failure while closing leaves the previous output as it was.
TEST_F(ResourceFileTest, FailuresWhileClosingLeaveThePreviousOutput) {
  using platform::FileOp;
  const Failure failures[] = {
      {FileOp::kSeek, ".tmp"},      {FileOp::kRead, ".tmp"},      {FileOp::kClose, ".tmp"},
      {FileOp::kWrite, "out.res"},  {FileOp::kClose, "out.res"},  {FileOp::kRename, "out.res"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(static_cast<int>(f.op));
    SCOPED_TRACE(f.nameHolds);
    dir.Write("out.res", "previous");
    auto res = OpenReplacing();
    Blob b(std::string(2000, 'b'));
    res->Put(&b, 0);
    FailFrom(f);
    EXPECT_FALSE(res->Close());
    g_failing = false;
    res.reset();
    EXPECT_EQ(Output(), "previous");
    EXPECT_EQ(Files(), kOnlyTheOutput);
  }
}

}  // namespace
