#include "platform/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/test_support.h"

namespace {

// Creates name over whatever is there and writes the text through it.
void CreateWith(const std::string& name, const std::string& text) {
  platform::File f;
  ASSERT_EQ(f.Create(name), 0);
  int32_t done = 0;
  ASSERT_EQ(f.Write(text.data(), static_cast<int32_t>(text.size()), &done), 0);
  ASSERT_EQ(f.Close(), 0);
}

mode_t ModeOf(const std::string& name) {
  struct stat st {};
  EXPECT_EQ(::lstat(name.c_str(), &st), 0);
  return st.st_mode;
}

TEST(FileTest, CreatingOverAFileLeavesOnlyTheNewBytesAndKeepsItsPermissions) {
  testing_support::ScratchDir dir;
  for (mode_t mode : {0600, 0666, 0755}) {
    SCOPED_TRACE(mode);
    std::string name = dir.File("out.bin");
    dir.Write("out.bin", std::string(5000, 'o'));
    ASSERT_EQ(::chmod(name.c_str(), mode), 0);
    CreateWith(name, "new");
    EXPECT_EQ(dir.Read("out.bin"), "new");
    EXPECT_EQ(ModeOf(name) & 07777, mode);
  }
  CreateWith(dir.File("fresh.bin"), "x");  // no file yet
  EXPECT_EQ(dir.Read("fresh.bin"), "x");
}

TEST(FileTest, CreatingThroughLinksWritesTheFileTheyShare) {
  testing_support::ScratchDir dir;
  dir.Write("target.bin", std::string(3000, 't'));
  ASSERT_EQ(::symlink(dir.File("target.bin").c_str(), dir.File("sym.bin").c_str()), 0);
  CreateWith(dir.File("sym.bin"), "via symlink");
  EXPECT_TRUE(S_ISLNK(ModeOf(dir.File("sym.bin"))));
  EXPECT_EQ(dir.Read("target.bin"), "via symlink");

  ASSERT_EQ(::link(dir.File("target.bin").c_str(), dir.File("hard.bin").c_str()), 0);
  CreateWith(dir.File("hard.bin"), "via hard link");
  EXPECT_EQ(dir.Read("target.bin"), "via hard link");
}

}  // namespace
