#include "platform/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace {

std::vector<std::string> Lines(platform::TextSource& src) {
  std::vector<std::string> out;
  std::string_view line;
  while (src.NextLine(&line)) out.emplace_back(line);
  return out;
}

struct Case {
  std::string data;
  std::vector<std::string> lines;
};

const Case kCases[] = {
    {"", {}},
    {"a\nb", {"a", "b"}},
    {"a\r\nb\r\n", {"a", "b"}},
    {"a\n\nb\n", {"a", "", "b"}},
    {"x\ry\n", {"xy"}},                   // carriage returns are dropped anywhere
    {"one\ntwo\x1Athree\nfour", {"one", "two"}},  // character 26 ends the data
    {"\x1A" "after", {}},
    {std::string(300, 'a') + "\nb", {std::string(255, 'a'), "b"}},
    // Line ends on and around a sixteen-byte step of the line search.
    {std::string(15, 'c') + "\r\n" + std::string(16, 'd') + "\n", {std::string(15, 'c'), std::string(16, 'd')}},
    {std::string(20, 'e') + "\rf\r\n" + std::string(31, 'g') + "\x1A", {std::string(20, 'e') + "f", std::string(31, 'g')}},
    {std::string(17, 'h') + "\r", {std::string(17, 'h')}},
    // Control bytes other than the line breaks belong to the line, and so do
    // bytes above 127.
    {"a\tb\x01\x19\r\n\x1B\xFF\x80\n\t\n", {"a\tb\x01\x19", "\x1B\xFF\x80", "\t"}},
    // Line ends on and around a 64-byte word of the line-break marks, and a
    // carriage return and line feed split between two words.
    {std::string(63, 'i') + "\r\n" + std::string(62, 'j') + "\n" + std::string(200, 'k') + "\r\n",
     {std::string(63, 'i'), std::string(62, 'j'), std::string(200, 'k')}},
    {std::string(64, 'l') + "\n" + std::string(127, 'm') + "\r\r\n\x1A",
     {std::string(64, 'l'), std::string(127, 'm')}},
};

TEST(TextFileTest, MemoryAndFileSourcesFollowTheSameLineRules) {
  testing_support::ScratchDir dir;
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing_support::Hex(c.data.substr(0, 40)));
    platform::MemoryTextSource mem(c.data);
    EXPECT_EQ(Lines(mem), c.lines);
    dir.Write("t.txt", c.data);
    platform::FileTextSource file(dir.File("t.txt"));
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(Lines(file), c.lines);
  }
}

TEST(TextFileTest, LinesSpanningBufferRefills) {
  testing_support::ScratchDir dir;
  std::string data;
  std::vector<std::string> expected;
  for (int i = 0; i < 20000; ++i) {
    std::string line = "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 40), '-');
    data += line + "\r\n";
    expected.push_back(line);
  }
  dir.Write("big.txt", data);
  platform::FileTextSource file(dir.File("big.txt"));
  EXPECT_EQ(Lines(file), expected);
}

// A plain file that fills less than the buffer has ended; a file of exactly
// a buffer or more goes on, whatever its length against the buffer's.
TEST(TextFileTest, FilesAroundTheBufferLengthLoseNoLine) {
  testing_support::ScratchDir dir;
  for (size_t size : {65535u, 65536u, 65537u, 131072u, 131073u}) {
    SCOPED_TRACE(size);
    std::string data;
    std::vector<std::string> expected;
    while (data.size() < size) {
      std::string line = std::to_string(data.size());
      line.resize(std::min<size_t>(line.size() + data.size() % 37, size - data.size() - 1), '.');
      data += line + "\n";
      expected.push_back(line);
    }
    ASSERT_EQ(data.size(), size);
    dir.Write("t.txt", data);
    platform::FileTextSource file(dir.File("t.txt"));
    EXPECT_EQ(Lines(file), expected);
  }
}

// A line whose end, or whose carriage return and line feed, falls on the
// edge of a buffer refill, and a line longer than the buffer.
TEST(TextFileTest, LineEndsAtARefillEdge) {
  testing_support::ScratchDir dir;
  constexpr size_t kBuffer = 65536;
  for (size_t cr : {kBuffer - 2, kBuffer - 1, kBuffer}) {
    SCOPED_TRACE(cr);
    std::string data;
    std::vector<std::string> expected;
    while (data.size() + 200 < cr) {
      std::string line(99, static_cast<char>('a' + expected.size() % 26));
      data += line + "\r\n";
      expected.push_back(line);
    }
    std::string edge(cr - data.size(), 'e');
    expected.push_back(edge.substr(0, 255));
    data += edge + "\r\nnext\r\n\x1A" "after\n";
    expected.push_back("next");
    dir.Write("t.txt", data);
    platform::FileTextSource file(dir.File("t.txt"));
    EXPECT_EQ(Lines(file), expected);
  }
  const std::string huge(kBuffer + 5000, 'z');
  dir.Write("t.txt", "first\n" + huge + "\r\nlast\r\n");
  platform::FileTextSource file(dir.File("t.txt"));
  EXPECT_EQ(Lines(file), (std::vector<std::string>{"first", huge.substr(0, 255), "last"}));
}

// Only a plain file ends at a short read: a pipe gives its data in pieces
// as it is written, and reading goes on to the writer's end. A writer that
// keeps the FIFO open is waited for however long its first byte takes:
// only a FIFO without one is refused.
TEST(TextFileTest, AFifoIsReadToItsWritersEndHoweverSlowTheWriter) {
  const struct {
    const char* what;
    std::chrono::milliseconds first, between;  // before the first piece, and between pieces
    std::vector<const char*> pieces;
    std::vector<std::string> lines;
  } cases[] = {
      {"in pieces", std::chrono::milliseconds(0), std::chrono::milliseconds(20), {"first\nsec", "ond\n", "third"},
       {"first", "second", "third"}},
      {"late, past the wait for a writer", std::chrono::milliseconds(2500), std::chrono::milliseconds(0),
       {"late\nline\n"}, {"late", "line"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ScratchDir dir;
    const std::string path = dir.File("pipe");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::thread writer([&] {
      int fd = ::open(path.c_str(), O_WRONLY);
      if (fd < 0) return;
      std::this_thread::sleep_for(c.first);
      for (const char* piece : c.pieces) {
        ssize_t n = ::write(fd, piece, std::strlen(piece));
        (void)n;
        std::this_thread::sleep_for(c.between);
      }
      ::close(fd);
    });
    platform::FileTextSource file(path);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(Lines(file), c.lines);
    writer.join();
  }
}

// A source whose reading goes wrong says why its lines ended: a device that
// never ends is cut at the bound, a read the system fails gives its error,
// and a FIFO no program writes to is refused after a short wait, not waited
// on for ever. A device that ends is an empty text.
TEST(TextFileTest, ASourceThatCannotBeReadToItsEndSaysWhy) {
  testing_support::ScratchDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  dir.Write("plain.txt", "one\ntwo\n");

  auto drain = [](platform::TextSource& source) {
    std::string_view line;
    size_t lines = 0;
    while (source.NextLine(&line)) ++lines;
    return lines;
  };
  platform::FileTextSource zero("/dev/zero");
  ASSERT_TRUE(zero.ok());
  drain(zero);
  EXPECT_EQ(zero.ReadError(), EFBIG);

  platform::FileTextSource null("/dev/null");
  ASSERT_TRUE(null.ok());
  EXPECT_EQ(drain(null), 0u);
  EXPECT_EQ(null.ReadError(), 0);

  static std::string g_failing;
  g_failing = dir.File("plain.txt");
  platform::SetFaultHook([](platform::FileOp op, const std::string& path, bool) {
    return op == platform::FileOp::kRead && path == g_failing ? EIO : 0;
  });
  platform::FileTextSource failing(g_failing);
  const size_t read = drain(failing);
  platform::SetFaultHook(nullptr);
  ASSERT_TRUE(failing.ok());
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(failing.ReadError(), EIO);

  const auto start = std::chrono::steady_clock::now();
  platform::FileTextSource lonely(fifo);
  EXPECT_FALSE(lonely.ok());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(TextFileTest, MissingFileCannotBeOpened) {
  testing_support::ScratchDir dir;
  EXPECT_EQ(platform::DiskFiles().Open(dir.File("none.txt")), nullptr);
  EXPECT_EQ(platform::DiskFiles().Open(dir.path()), nullptr);  // a directory is no text file
}

}  // namespace
