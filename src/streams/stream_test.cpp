#include "streams/stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using testing_support::Bytes;
using testing_support::ReadFile;
using testing_support::ScratchDir;

TEST(BufStreamTest, FullBufferReachesTheFileOnlyWhenMoreBytesArrive) {
  ScratchDir dir;
  std::string name = dir.File("out.bin");
  std::vector<uint8_t> data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  {
    TBufStream s(name, smCreate, 512);
    ASSERT_EQ(s.Status, stOk);
    s.Write(data.data(), 1000);
    EXPECT_EQ(s.GetSize(), 1000);
    EXPECT_EQ(s.GetPos(), 1000);
    EXPECT_EQ(ReadFile(name).size(), 512u);
    s.Flush();
    EXPECT_EQ(ReadFile(name), std::string(data.begin(), data.end()));
    // A buffer filled exactly stays in memory until the next byte or Flush.
    s.Write(data.data(), 512);
    EXPECT_EQ(ReadFile(name).size(), 1000u);
  }
  EXPECT_EQ(ReadFile(name).size(), 1512u);  // destruction flushes
}

TEST(BufStreamTest, ReadingPastTheEndZeroFillsAndSticks) {
  ScratchDir dir;
  dir.Write("in.bin", "\x01\x02");
  TBufStream s(dir.File("in.bin"), smOpenRead, 512);
  ASSERT_EQ(s.Status, stOk);
  EXPECT_EQ(s.GetSize(), 2);
  uint8_t buf[4] = {9, 9, 9, 9};
  s.Read(buf, 4);
  EXPECT_EQ(s.Status, stReadError);
  EXPECT_EQ(s.ErrorInfo, 0);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), std::vector<uint8_t>(4, 0));
  EXPECT_EQ(s.GetPos(), -1);
  EXPECT_EQ(s.GetSize(), -1);
  // Sticky: even an in-range read now yields zeros until Reset.
  s.Read(buf, 1);
  EXPECT_EQ(buf[0], 0);
  s.Reset();
  s.Read(buf, 2);
  EXPECT_EQ(s.Status, stOk);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[1], 2);
}

TEST(BufStreamTest, MissingFileAndClosedStreamDetails) {
  ScratchDir dir;
  TBufStream s(dir.File("none.bin"), smOpenRead, 512);
  EXPECT_EQ(s.Status, stInitError);
  EXPECT_EQ(s.ErrorInfo, ENOENT);
  uint32_t v = 0xFFFFFFFF;
  s.Read(&v, 4);
  EXPECT_EQ(s.Status, stReadError);
  EXPECT_EQ(s.ErrorInfo, 103);
  EXPECT_EQ(v, 0u);
  s.Reset();
  s.WriteU8(1);
  EXPECT_EQ(s.Status, stWriteError);
  EXPECT_EQ(s.ErrorInfo, 103);
  s.Reset();
  s.Seek(5);
  EXPECT_EQ(s.Status, stSeekError);
  EXPECT_EQ(s.ErrorInfo, 3);

  TBufStream zero(dir.File("z.bin"), smCreate, 0);
  EXPECT_EQ(zero.Status, stInitError);
  EXPECT_EQ(zero.ErrorInfo, 0);
}

TEST(BufStreamTest, TruncateAndSeek) {
  ScratchDir dir;
  dir.Write("r.bin", "abcdef");
  {
    TBufStream r(dir.File("r.bin"), smOpenRead, 512);
    r.Seek(2);
    r.Truncate();
    EXPECT_EQ(r.Status, stError);
    EXPECT_EQ(r.ErrorInfo, 103);
  }
  {
    TBufStream w(dir.File("w.bin"), smCreate, 16);
    w.Write("0123456789", 10);
    w.Seek(4);
    w.Truncate();
    EXPECT_EQ(w.Status, stOk);
    EXPECT_EQ(w.GetSize(), 4);
  }
  EXPECT_EQ(dir.Read("w.bin"), "0123");
  {
    // Seeking to the current position leaves buffered bytes unwritten.
    TBufStream w(dir.File("s.bin"), smCreate, 16);
    w.Write("ab", 2);
    w.Seek(2);
    EXPECT_EQ(dir.Read("s.bin"), "");
    w.Seek(0);
    EXPECT_EQ(dir.Read("s.bin"), "ab");
    w.Write("X", 1);
  }
  EXPECT_EQ(dir.Read("s.bin"), "Xb");
}

TEST(BufStreamTest, WriteThenSeekAndReadBack) {
  ScratchDir dir;
  TBufStream s(dir.File("t.bin"), smCreate, 8);
  for (int i = 0; i < 100; ++i) s.WriteU32(static_cast<uint32_t>(i * 1000));
  s.Seek(0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(s.ReadU32(), static_cast<uint32_t>(i * 1000));
  EXPECT_EQ(s.Status, stOk);
}

// A seek into the bytes last read moves within the buffer; what follows
// must still read and write where the positions say.
TEST(BufStreamTest, SeeksInsideTheReadBufferKeepReadsAndWritesInPlace) {
  ScratchDir dir;
  const std::string data = "0123456789abcdefghijklmnopqrstuv";
  dir.Write("r.bin", data);
  TBufStream s(dir.File("r.bin"), smOpenRead | 2, 16);  // read and write access
  ASSERT_EQ(s.Status, stOk);
  char buf[8] = {};
  auto read = [&](int32_t pos, int32_t n) {
    s.Seek(pos);
    s.Read(buf, n);
    EXPECT_EQ(s.GetPos(), pos + n);
    return std::string(buf, static_cast<size_t>(n));
  };
  EXPECT_EQ(read(0, 4), "0123");
  EXPECT_EQ(read(2, 4), "2345");    // back, inside the buffer
  EXPECT_EQ(read(14, 4), "efgh");   // runs past the buffer into the next fill
  EXPECT_EQ(read(16, 3), "ghi");    // the start of the new buffer
  EXPECT_EQ(read(3, 2), "34");      // an earlier buffer: a real seek
  EXPECT_EQ(read(16, 2), "gh");     // the end of the buffer just read
  EXPECT_EQ(read(30, 2), "uv");
  s.Seek(5);                        // inside the last buffer, then a write
  s.Write("XY", 2);
  EXPECT_EQ(s.GetPos(), 7);
  EXPECT_EQ(read(4, 4), "4XY7");
  EXPECT_EQ(s.Status, stOk);
  s.Flush();
  std::string expected = data;
  expected.replace(5, 2, "XY");
  EXPECT_EQ(dir.Read("r.bin"), expected);
}

// Small fields are copied straight into the buffer while it has room: the
// position, size, buffer pointer and file must move exactly as through Write.
TEST(BufStreamTest, FieldsKeepTheBufferAccountingAtEveryBufferSize) {
  const std::string longText(200, 'L');
  Bytes expected;
  expected.u8(0xA1).u16(0xB2B3).u32(0xC4C5C6C7).str("").str("abc").str(longText).i32(-1).raw("tail");
  for (int32_t bufSize : {1, 3, 8, 64, 4096}) {
    SCOPED_TRACE(bufSize);
    ScratchDir dir;
    std::string name = dir.File("f.bin");
    TBufStream s(name, smCreate, bufSize);
    int32_t total = 0;
    auto check = [&](int32_t length) {
      total += length;
      // A full buffer stays in memory until more bytes arrive.
      int32_t buffered = total == 0 ? 0 : (total - 1) % bufSize + 1;
      EXPECT_EQ(s.GetPos(), total);
      EXPECT_EQ(s.GetSize(), total);
      EXPECT_EQ(s.BufPtr, buffered);
      EXPECT_EQ(ReadFile(name).size(), static_cast<size_t>(total - buffered));
    };
    s.WriteU8(0xA1), check(1);
    s.WriteU16(0xB2B3), check(2);
    s.WriteU32(0xC4C5C6C7), check(4);
    s.WriteStr(ShortString()), check(1);
    s.WriteStr("abc"), check(4);
    s.WriteStr(longText), check(201);
    s.WriteI32(-1), check(4);
    s.WriteBytes("tail", 4), check(4);
    s.Flush();
    EXPECT_EQ(ReadFile(name), std::string(expected.vec().begin(), expected.vec().end()));
  }
}

// Reads, errors and closing each end the in-place path until Write takes over again.
TEST(BufStreamTest, ReadsErrorsAndClosingInterruptInPlaceWrites) {
  ScratchDir dir;
  std::string name = dir.File("m.bin");
  TBufStream s(name, smCreate, 64);
  s.WriteU32(0x64636261);  // "abcd"
  s.Seek(1);
  EXPECT_EQ(s.ReadU8(), 'b');
  s.WriteU8('X');  // lands after the byte read, not in the read-ahead
  EXPECT_EQ(s.GetPos(), 3);
  s.Error(stError, 5);
  s.WriteU16(0x5959);
  s.WriteStr("ignored");
  EXPECT_EQ(s.Position, 3);
  EXPECT_EQ(s.BufPtr, 1);
  s.Reset();
  s.WriteU8('Y');
  s.Flush();
  EXPECT_EQ(ReadFile(name), "abXY");
  s.Close();
  s.WriteU8('Z');
  EXPECT_EQ(s.Status, stWriteError);
  EXPECT_EQ(s.ErrorInfo, 103);
  EXPECT_EQ(ReadFile(name), "abXY");
  s.Reset();
  s.Write("", 0);  // no bytes, but still a write to a closed file
  EXPECT_EQ(s.Status, stWriteError);
  EXPECT_EQ(s.ErrorInfo, 103);
  // Opened again, writes start over at the buffer's start and the file's.
  s.Reset();
  s.Open(2);  // read and write access
  s.WriteU8('Q');
  EXPECT_EQ(s.BufPtr, 1);
  EXPECT_EQ(s.GetPos(), 1);
  s.Flush();
  EXPECT_EQ(ReadFile(name), "QbXY");
}

// Clearing BufPtr drops the pending bytes: they never reach the file.
TEST(BufStreamTest, PendingBytesDroppedByClearingBufPtrNeverReachTheFile) {
  ScratchDir dir;
  std::string name = dir.File("d.bin");
  {
    TBufStream s(name, smCreate, 64);
    s.WriteStr("gone");
    s.BufPtr = 0;
  }
  EXPECT_EQ(ReadFile(name), "");
}

// Fields go out in order whether the stream has a buffer or not; a buffered
// stream's full buffer reaches the file between two fields.
TEST(StreamTest, FieldsArriveInOrderWithAndWithoutABuffer) {
  Bytes expected;
  auto writeFields = [&expected](TStream& s) {
    expected = Bytes();
    for (int i = 0; i < 20; ++i) {
      s.WriteU8(static_cast<uint8_t>(i));
      s.WriteI16(static_cast<int16_t>(-i));
      s.WriteU32(0x01020304u * static_cast<uint32_t>(i));
      s.WriteBool(i % 2 == 1);
      expected.u8(static_cast<uint8_t>(i)).i16(static_cast<int16_t>(-i));
      expected.u32(0x01020304u * static_cast<uint32_t>(i)).u8(i % 2);
    }
    s.WriteI32(-2);
    expected.i32(-2);
  };
  TMemoryStream m(0, 0);
  writeFields(m);
  std::vector<uint8_t> got(static_cast<size_t>(m.Size));
  m.Seek(0);
  m.Read(got.data(), m.Size);
  EXPECT_BYTES(expected.vec(), got);

  ScratchDir dir;
  {
    TBufStream b(dir.File("f.bin"), smCreate, 5);  // not a multiple of any field
    writeFields(b);
  }
  EXPECT_EQ(ReadFile(dir.File("f.bin")), std::string(expected.vec().begin(), expected.vec().end()));
}

TEST(StreamTest, FieldBlockWritesItsFieldsInOrderAsOneRun) {
  TMemoryStream m(0, 0);
  Bytes expected;
  {
    FieldBlock f(m);
    for (int i = 0; i < 20; ++i) {  // more than one block's worth
      f.U8(static_cast<uint8_t>(i));
      f.I16(static_cast<int16_t>(-i));
      f.U32(0x01020304u * static_cast<uint32_t>(i));
      f.Bool(i % 2 == 1);
      expected.u8(static_cast<uint8_t>(i)).i16(static_cast<int16_t>(-i));
      expected.u32(0x01020304u * static_cast<uint32_t>(i)).u8(i % 2);
    }
    f.Flush();
    m.WriteU8(0xEE);  // after a Flush the stream may take other writes
    expected.u8(0xEE);
    f.I32(-2);
    expected.i32(-2);
  }
  std::vector<uint8_t> got(static_cast<size_t>(m.Size));
  m.Seek(0);
  m.Read(got.data(), m.Size);
  EXPECT_BYTES(expected.vec(), got);
}

// Pending fields stay in the block until it is full, flushed or gone; a
// block reaches a buffered stream in its room or, when it does not fit,
// through the slow path, with the same accounting either way.
TEST(BufStreamTest, FieldBlockReachesTheStreamOnlyWhenFullFlushedOrGone) {
  for (int32_t bufSize : {1, 5, 64, 65, 4096}) {
    SCOPED_TRACE(bufSize);
    ScratchDir dir;
    std::string name = dir.File("b.bin");
    Bytes expected;
    {
      TBufStream s(name, smCreate, bufSize);
      s.WriteU8(0xEE);  // the stream is in write mode before the fields come
      expected.u8(0xEE);
      FieldBlock f(s);
      for (int i = 0; i < 16; ++i) {  // exactly one full block
        f.I32(-i);
        expected.i32(-i);
      }
      EXPECT_EQ(s.GetPos(), 1);
      f.U8(7);  // does not fit: the full block goes first
      expected.u8(7);
      EXPECT_EQ(s.GetPos(), 65);
      EXPECT_EQ(s.GetSize(), 65);
      f.U16(0x0102);
      expected.u16(0x0102);
      f.Flush();
      EXPECT_EQ(s.GetPos(), 68);
      f.Flush();  // nothing pending: nothing written
      EXPECT_EQ(s.GetPos(), 68);
      f.Bool(true);
      expected.u8(1);
    }
    EXPECT_EQ(ReadFile(name), std::string(expected.vec().begin(), expected.vec().end()));
  }
}

// A failed stream takes no block, and an empty block is no write at all,
// so it leaves even a closed file's status alone.
TEST(BufStreamTest, FieldBlockKeepsTheStatusRules) {
  ScratchDir dir;
  std::string name = dir.File("s.bin");
  TBufStream s(name, smCreate, 64);
  s.WriteU8('a');
  s.Error(stError, 5);
  {
    FieldBlock f(s);
    f.U32(0x64636261);
  }
  EXPECT_EQ(s.Position, 1);
  EXPECT_EQ(s.BufPtr, 1);
  s.Reset();
  s.Close();
  { FieldBlock f(s); }
  EXPECT_EQ(s.Status, stOk);
  {
    FieldBlock f(s);
    f.U8('b');
  }
  EXPECT_EQ(s.Status, stWriteError);
  EXPECT_EQ(ReadFile(name), "a");
}

TEST(StreamTest, StringsAndIntegersUseTheStoredEncoding) {
  TMemoryStream m(0, 0);
  m.WriteStr(ShortString());
  m.WriteStr("ab");
  m.WriteU16(0x1234);
  m.WriteI32(-2);
  m.WriteBool(true);
  m.WriteStr(ShortString(std::string(255, 'x')));
  ASSERT_EQ(m.Size, 1 + 3 + 2 + 4 + 1 + 256);
  m.Seek(0);
  uint8_t head[11];
  m.Read(head, 11);
  EXPECT_BYTES((Bytes{0, 2, 'a', 'b', 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 1}.vec()),
               std::vector<uint8_t>(head, head + 11));
  m.Seek(0);
  EXPECT_TRUE(m.ReadStr().empty());
  EXPECT_EQ(m.ReadStr(), ShortString("ab"));
}

TEST(MemoryStreamTest, BlocksGrowWithWrites) {
  TMemoryStream m(0, 0);
  EXPECT_EQ(m.BlkSize, 8192);
  EXPECT_EQ(m.BlkCount(), 1);
  std::string data(8193, 'q');
  m.Write(data.data(), 8193);
  EXPECT_EQ(m.BlkCount(), 2);
  m.Seek(8190);
  char tail[3];
  m.Read(tail, 3);
  EXPECT_EQ(std::string(tail, 3), "qqq");
  m.Seek(9000);
  EXPECT_EQ(m.Status, stSeekError);
  EXPECT_EQ(m.ErrorInfo, 9000);
  m.Reset();
  m.Seek(1);
  m.Truncate();
  EXPECT_EQ(m.Size, 1);
  EXPECT_EQ(m.BlkCount(), 1);
}

TEST(StreamTest, CopyFromMovesLargeCounts) {
  TMemoryStream src(0, 100);
  std::string data;
  for (int i = 0; i < 70000; ++i) data.push_back(static_cast<char>(i * 31));
  src.Write(data.data(), static_cast<int32_t>(data.size()));
  src.Seek(0);
  TMemoryStream dst(0, 0);
  dst.CopyFrom(src, static_cast<int32_t>(data.size()));
  ASSERT_EQ(dst.Size, 70000);
  std::string back(70000, '\0');
  dst.Seek(0);
  dst.Read(back.data(), 70000);
  EXPECT_EQ(back, data);
}

// A buffered destination takes the copied bytes into its own buffer: the
// file, the accounting and the source must end as with chunks of 32768 read
// and written, wherever the buffer stands when the copy starts.
TEST(StreamTest, CopyFromIntoABufferedStreamAsThroughChunks) {
  std::string data;
  for (int i = 0; i < 100000; ++i) data.push_back(static_cast<char>(i * 13 + i / 256));
  struct Case {
    int32_t bufSize, head, count;
  };
  for (const Case& c : {Case{32768, 514, 100000}, Case{32768, 2, 32768}, Case{4096, 4095, 70001},
                        Case{1000, 1000, 5}, Case{7, 3, 3000}}) {
    SCOPED_TRACE(c.bufSize * 1000 + c.head);
    ScratchDir dir;
    dir.Write("in.bin", data);
    TBufStream src(dir.File("in.bin"), smOpenRead, 32768);
    TBufStream dst(dir.File("out.bin"), smCreate, c.bufSize);
    std::string head(static_cast<size_t>(c.head), 'h');
    dst.Write(head.data(), c.head);
    dst.CopyFrom(src, c.count);
    EXPECT_EQ(src.GetPos(), c.count);
    EXPECT_EQ(dst.GetPos(), c.head + c.count);
    EXPECT_EQ(dst.GetSize(), c.head + c.count);
    int32_t total = c.head + c.count;
    EXPECT_EQ(dst.BufPtr, (total - 1) % c.bufSize + 1);  // a full buffer waits for more bytes
    EXPECT_EQ(ReadFile(dir.File("out.bin")).size(), static_cast<size_t>(total - dst.BufPtr));
    dst.Flush();
    EXPECT_EQ(ReadFile(dir.File("out.bin")), head + data.substr(0, static_cast<size_t>(c.count)));
  }
}

TEST(StreamTest, CopyFromKeepsTheChunksOfASourceThatRunsOut) {
  // The chunk that would cross the end fails whole and arrives as zeros.
  std::string data(40000, 'd');
  ScratchDir dir;
  dir.Write("in.bin", data);
  TBufStream src(dir.File("in.bin"), smOpenRead, 512);
  TBufStream dst(dir.File("out.bin"), smCreate, 32768);
  dst.WriteU8('h');
  dst.CopyFrom(src, 70000);
  EXPECT_EQ(src.Status, stReadError);
  EXPECT_EQ(dst.Status, stOk);
  dst.Flush();
  EXPECT_EQ(ReadFile(dir.File("out.bin")), "h" + std::string(32768, 'd') + std::string(70000 - 32768, '\0'));
}

TEST(StreamTest, CopyFromReadsTheSourceToTheEndAfterAFailedWrite) {
  std::string data(100000, 'd');
  ScratchDir dir;
  dir.Write("in.bin", data);
  TBufStream src(dir.File("in.bin"), smOpenRead, 32768);
  TBufStream dst("/dev/full", smCreate, 4096);
  if (dst.Status != stOk) GTEST_SKIP() << "no /dev/full";
  dst.WriteU8('h');
  dst.CopyFrom(src, 100000);
  EXPECT_EQ(dst.Status, stError);
  EXPECT_EQ(dst.Position, 4096);  // the bytes in the buffer when its write failed
  EXPECT_EQ(dst.BufPtr, 0);
  EXPECT_EQ(src.Status, stOk);
  EXPECT_EQ(src.GetPos(), 100000);
}

}  // namespace
