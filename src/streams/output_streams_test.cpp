#include "streams/output_streams.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void WriteText(TStream& s, const std::string& text) { s.Write(text.data(), static_cast<int32_t>(text.size())); }

std::string ReadAll(TStream& s) {
  std::string bytes(static_cast<size_t>(s.GetSize()), '\0');
  s.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

TEST(MemoryOutputsTest, AnOutputIsReplacedOnlyByASuccessfulCommit) {
  MemoryOutputs outputs;
  EXPECT_EQ(outputs.OpenRead("A"), nullptr);
  {
    auto first = outputs.Create("A");
    WriteText(*first, "old");
    EXPECT_EQ(outputs.Bytes("A"), nullptr);  // not before the commit
    ASSERT_TRUE(first->Commit());
  }
  auto reader = outputs.OpenRead("A");
  ASSERT_NE(reader, nullptr);

  // A stream dropped without a commit, and one that failed, change nothing.
  WriteText(*outputs.Create("A"), "dropped");
  auto failed = outputs.Create("A");
  WriteText(*failed, "failed");
  failed->Error(stWriteError, 0);
  EXPECT_FALSE(failed->Commit());
  EXPECT_EQ(*outputs.Bytes("A"), "old");

  // A write past the end leaves zeros in the gap, as in a file.
  auto next = outputs.Create("A");
  WriteText(*next, "new");
  next->Seek(5);
  WriteText(*next, "!");
  ASSERT_TRUE(next->Commit());
  EXPECT_EQ(*outputs.Bytes("A"), std::string("new\0\0!", 6));
  // A stream reading the old bytes keeps them.
  EXPECT_EQ(ReadAll(*reader), "old");
}

TEST(MemoryOutputsTest, ReadingFailsAsOnAFile) {
  MemoryOutputs outputs;
  auto out = outputs.Create("A");
  WriteText(*out, "abc");
  ASSERT_TRUE(out->Commit());
  WriteText(*out, "x");  // a committed stream is closed
  EXPECT_NE(out->Status, stOk);
  EXPECT_EQ(*outputs.Bytes("A"), "abc");

  auto in = outputs.OpenRead("A");
  WriteText(*in, "x");  // a reading stream takes no bytes
  EXPECT_EQ(in->Status, stWriteError);
  in->Reset();
  in->Seek(2);
  char buf[2] = {'?', '?'};
  in->Read(buf, 2);  // past the end: zeros, and the status sticks
  EXPECT_EQ(in->Status, stReadError);
  EXPECT_EQ(std::string(buf, 2), std::string(2, '\0'));
  in->Reset();
  in->Seek(1);
  EXPECT_EQ(in->ReadU8(), 'b');
}

TEST(ByteStreamTest, WritesOfEverySizeKeepTheBytesAndAGapIsZeros) {
  // Small writes take the fast way into the room, large ones make it grow;
  // a gap past the end reads as zeros even where earlier bytes were cut off.
  std::string kept;
  ByteStream out([&kept](std::string_view bytes) { kept = bytes; });
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string piece = i % 100 == 0 ? std::string(5000, static_cast<char>('a' + i % 26)) : std::to_string(i);
    WriteText(out, piece);
    expected += piece;
  }
  out.Seek(10);
  out.Truncate();
  out.Seek(20);
  WriteText(out, "end");
  expected = expected.substr(0, 10) + std::string(10, '\0') + "end";
  EXPECT_EQ(out.GetSize(), static_cast<int32_t>(expected.size()));
  out.Seek(0);
  std::string back(expected.size(), '?');
  out.Read(back.data(), static_cast<int32_t>(back.size()));
  EXPECT_EQ(back, expected);
  ASSERT_TRUE(out.Commit());
  EXPECT_EQ(kept, expected);
}

}  // namespace
