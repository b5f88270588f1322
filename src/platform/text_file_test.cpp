#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <string>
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

TEST(TextFileTest, MissingFileCannotBeOpened) {
  testing_support::ScratchDir dir;
  EXPECT_EQ(platform::DiskFiles().Open(dir.File("none.txt")), nullptr);
  EXPECT_EQ(platform::DiskFiles().Open(dir.path()), nullptr);  // a directory is no text file
}

}  // namespace
