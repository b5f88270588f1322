#include "resls/files.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace resls {
namespace {

TEST(Uri, NamesAPathBothWays) {
  const std::string path = "/tmp/a b/русский%.dlg";
  const std::string uri = UriOfPath(path);
  EXPECT_EQ(uri.find(' '), std::string::npos);
  EXPECT_EQ(uri.rfind("file:///tmp/a%20b/", 0), 0u) << uri;
  EXPECT_EQ(PathOfUri(uri), path);
  // Another client's spelling: a host of this machine, lower-case escapes.
  EXPECT_EQ(PathOfUri("file://localhost/tmp/x%2fy"), "/tmp/x/y");
  EXPECT_EQ(PathOfUri("untitled:Untitled-1"), "");
  // An escape cut short is kept as it is.
  EXPECT_EQ(PathOfUri("file:///a%2"), "/a%2");
}

TEST(Columns, CountUtf16UnitsOfUtf8Lines) {
  // "ж" is two bytes and one unit, "😀" four bytes and two units; a stray byte is one of each.
  const std::string line = "aж😀\xff" "b";
  struct Case {
    size_t bytes;
    int units;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 2}, Case{7, 4}, Case{8, 5}, Case{9, 6}}) {
    EXPECT_EQ(Utf16Column(line, c.bytes), c.units) << c.bytes;
    EXPECT_EQ(ByteOffset(line, c.units), c.bytes) << c.units;
  }
  EXPECT_EQ(ByteOffset(line, 40), line.size());
}

TEST(Lines, AreCountedFromZeroWithoutTheirEnds) {
  const std::string text = "one\r\ntwo\n\nfour";
  EXPECT_EQ(LineOf(text, 0), "one");
  EXPECT_EQ(LineOf(text, 1), "two");
  EXPECT_EQ(LineOf(text, 2), "");
  EXPECT_EQ(LineOf(text, 3), "four");
  EXPECT_EQ(LineOf(text, 4), "");
}

TEST(OverlayFiles, AnOpenBufferHidesTheFileOnDisk) {
  testing_support::ScratchDir dir;
  dir.Write("a.lng", "disk\n");
  OverlayFiles files;
  files.SetFolder(dir.path());
  std::string bytes;
  ASSERT_TRUE(files.ReadAll("a.lng", &bytes));
  EXPECT_EQ(bytes, "disk\n");
  files.Put(dir.File("a.lng"), "buffer\n");
  files.Put(dir.File("new.dlg"), "unsaved\n");
  ASSERT_TRUE(files.ReadAll("a.lng", &bytes));
  EXPECT_EQ(bytes, "buffer\n");
  std::unique_ptr<platform::TextSource> source = files.Open("new.dlg");
  ASSERT_TRUE(source);
  std::string_view line;
  ASSERT_TRUE(source->NextLine(&line));
  EXPECT_EQ(line, "unsaved");
  files.Drop(dir.File("a.lng"));
  ASSERT_TRUE(files.ReadAll(dir.File("a.lng"), &bytes));
  EXPECT_EQ(bytes, "disk\n");
  EXPECT_FALSE(files.ReadAll("missing.lng", &bytes));
}

}  // namespace
}  // namespace resls
