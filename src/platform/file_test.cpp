#include "platform/file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/test_support.h"

namespace {

// Creates name over whatever is there and writes the text through it.
void CreateWith(const std::string& name, const std::string& text) {
  platform::File f;
  // A failed ASSERT returns from this helper alone and the calling test runs on, so callers check
  // the content themselves.
  ASSERT_EQ(f.Create(name), 0);
  int32_t done = 0;
  ASSERT_EQ(f.Write(text.data(), static_cast<int32_t>(text.size()), &done), 0);
  ASSERT_EQ(f.Close(), 0);
}

// Uses lstat, so a symbolic link reports itself and not its target. The result still holds the
// file type bits; mask with 07777 to compare permissions.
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
    // The old content is longer than the new: without truncation, 4997 old bytes would follow
    // "new".
    dir.Write("out.bin", std::string(5000, 'o'));
    // chmod ignores the creation mask, so the file gets exactly these bits even where the mask
    // would turn 0666 into 0644.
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
  // Create empties the existing inode, so the other name sees the new text. A rename over hard.bin
  // would have split the two names and left "via symlink" in target.bin.
  CreateWith(dir.File("hard.bin"), "via hard link");
  EXPECT_EQ(dir.Read("target.bin"), "via hard link");
}

std::set<std::string> FilesIn(const testing_support::ScratchDir& dir) { return testing_support::FileNames(dir.path()); }

// Writes text through a replacement of name; commits when asked to.
int Replace(const std::string& name, const std::string& text, bool commit = true) {
  platform::File f;
  if (int err = f.CreateReplacement(name)) return err;
  int32_t done = 0;
  EXPECT_EQ(f.Write(text.data(), static_cast<int32_t>(text.size()), &done), 0);
  // Without a commit, the destructor of f discards the replacement as this function returns.
  return commit ? f.Commit() : 0;
}

TEST(FileTest, AReplacementTakesThePlaceOfTheFileOnlyWhenCommitted) {
  testing_support::ScratchDir dir;
  for (mode_t mode : {0600, 0640, 0755}) {
    SCOPED_TRACE(mode);
    dir.Write("out.bin", "old");
    ASSERT_EQ(::chmod(dir.File("out.bin").c_str(), mode), 0);
    ASSERT_EQ(Replace(dir.File("out.bin"), "dropped", false), 0);
    EXPECT_EQ(dir.Read("out.bin"), "old");
    // The exact set also proves that no "out.bin.rescomp-" file stayed behind.
    EXPECT_EQ(FilesIn(dir), std::set<std::string>{"out.bin"});
    ASSERT_EQ(Replace(dir.File("out.bin"), "new"), 0);
    EXPECT_EQ(dir.Read("out.bin"), "new");
    EXPECT_EQ(ModeOf(dir.File("out.bin")) & 07777, mode);
    EXPECT_EQ(FilesIn(dir), std::set<std::string>{"out.bin"});
  }
  ASSERT_EQ(Replace(dir.File("fresh.bin"), "x"), 0);
  EXPECT_EQ(dir.Read("fresh.bin"), "x");
  // The missing target is no error by itself; ENOENT comes from creating the replacement in a
  // folder that isn't there. A directory is refused before anything is created.
  EXPECT_EQ(Replace(dir.File("no-such-folder/out.bin"), "x"), ENOENT);
  EXPECT_EQ(Replace(dir.path(), "x"), EISDIR);
}

TEST(FileTest, AReplacementThroughALinkReplacesTheFileTheLinkLeadsTo) {
  testing_support::ScratchDir dir;
  std::filesystem::create_directory(dir.File("real"));
  dir.Write("real/target.bin", "old");
  // A relative link counts from the folder of the link, not the current one. chain.bin therefore
  // takes two hops: to rel.bin by absolute path, then to real/target.bin beside it.
  ASSERT_EQ(::symlink("real/target.bin", dir.File("rel.bin").c_str()), 0);
  ASSERT_EQ(::symlink(dir.File("rel.bin").c_str(), dir.File("chain.bin").c_str()), 0);
  ASSERT_EQ(::symlink("real/later.bin", dir.File("dangling.bin").c_str()), 0);

  platform::File f;
  ASSERT_EQ(f.CreateReplacement(dir.File("chain.bin")), 0);
  EXPECT_EQ(f.Folder(), dir.File("real"));  // where the temporary data of a run goes too
  int32_t done = 0;
  ASSERT_EQ(f.Write("new", 3, &done), 0);
  ASSERT_EQ(f.Commit(), 0);
  EXPECT_EQ(dir.Read("real/target.bin"), "new");
  EXPECT_TRUE(S_ISLNK(ModeOf(dir.File("chain.bin"))));
  EXPECT_TRUE(S_ISLNK(ModeOf(dir.File("rel.bin"))));

  // The link's target doesn't exist yet, so there are no permission bits to copy; the commit
  // creates real/later.bin and leaves the link alone.
  ASSERT_EQ(Replace(dir.File("dangling.bin"), "made"), 0);
  EXPECT_EQ(dir.Read("real/later.bin"), "made");
  EXPECT_TRUE(S_ISLNK(ModeOf(dir.File("dangling.bin"))));
  EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"real", "rel.bin", "chain.bin", "dangling.bin"}));
}

TEST(FileTest, WhatIsNotAPlainFileIsWrittenInPlace) {
  testing_support::ScratchDir dir;
  ASSERT_EQ(::symlink("/dev/null", dir.File("null.bin").c_str()), 0);
  // The device is opened directly and no replacement is pending, so Commit merely closes it.
  EXPECT_EQ(Replace(dir.File("null.bin"), "gone"), 0);
  EXPECT_TRUE(S_ISLNK(ModeOf(dir.File("null.bin"))));
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
  EXPECT_EQ(FilesIn(dir), std::set<std::string>{"null.bin"});
}

// Makes the file system look as if it could not make a nameless file, and
// fails the first removal it sees.
bool g_removeFails = false;
int NoUnnamedFilesAndAFailingRemoval(platform::FileOp op, const std::string& path, bool) {
  // EOPNOTSUPP is one of the codes that make CreateTemporary fall back to a named file. That
  // second create has no "(unnamed)" in its path and passes.
  if (op == platform::FileOp::kCreate && path.find("(unnamed)") != std::string::npos) return EOPNOTSUPP;
  if (op != platform::FileOp::kRemove || !g_removeFails) return 0;
  // Cleared before failing, so the next attempt to remove the same file succeeds.
  g_removeFails = false;
  return EIO;
}

TEST(FileTest, ATemporaryFileHasNoNameOnceMadeAndNoneAfterItIsClosed) {
  testing_support::ScratchDir dir;
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed);
    // The hook stays installed after the loop; the removal failures below rely on it.
    if (!unnamed) platform::SetFaultHook(NoUnnamedFilesAndAFailingRemoval);
    platform::File f;
    ASSERT_EQ(f.CreateTemporary(dir.path()), 0);
    EXPECT_TRUE(FilesIn(dir).empty());
    int32_t done = 0;
    ASSERT_EQ(f.Write("data", 4, &done), 0);
    int64_t pos = 0;
    // The write left the position at 4, where a read would return success with no bytes.
    ASSERT_EQ(f.SeekFromStart(0, &pos), 0);
    char back[4];
    ASSERT_EQ(f.Read(back, 4, &done), 0);
    EXPECT_EQ(std::string(back, 4), "data");
  }
  // When the name cannot be dropped at once, it goes when the file is closed.
  g_removeFails = true;
  platform::File f;
  // The failed removal isn't reported: creation succeeds, the name stays visible, and Close tries
  // again.
  ASSERT_EQ(f.CreateTemporary(dir.path()), 0);
  EXPECT_EQ(FilesIn(dir).size(), 1u);
  EXPECT_EQ(f.Close(), 0);
  EXPECT_TRUE(FilesIn(dir).empty());
  // A replacement whose removal failed is removed at the end of the run.
  g_removeFails = true;
  // The destructor's removal fails here and the File is gone, but the path is still in the stray
  // table, which RemoveStrayFiles goes through.
  ASSERT_EQ(Replace(dir.File("out.bin"), "x", false), 0);
  EXPECT_EQ(FilesIn(dir).size(), 1u);
  platform::RemoveStrayFiles();
  EXPECT_TRUE(FilesIn(dir).empty());
  platform::SetFaultHook(nullptr);
}

TEST(FileTest, InputFilesFindAnOutputThatIsOneOfThem) {
  testing_support::ScratchDir dir;
  testing_support::ChangeDir cd(dir.path());
  dir.Write("unit.pas", "unit");
  dir.Write("other.pas", "other");
  ASSERT_EQ(::link("unit.pas", "hard.pas"), 0);
  ASSERT_EQ(::symlink("unit.pas", "soft.pas"), 0);
  platform::InputFiles inputs;
  inputs.Add("other.pas");
  inputs.Add("unit.pas");
  inputs.Add("missing.pas");
  inputs.Add("/dev/null");
  // Each case names an output and the input it should match, spelled as it was added.
  // "./x/../unit.pas" matches by normalized path although x doesn't exist; hard.pas and soft.pas
  // match by device and inode. missing.pas has no inode, so its path decides, and "other.pas/"
  // loses its slash first. /dev/null is an input too, yet a device is never reported.
  const struct {
    std::string output;
    const char* found;
  } cases[] = {
      {"unit.pas", "unit.pas"},          {"./x/../unit.pas", "unit.pas"}, {dir.File("unit.pas"), "unit.pas"},
      {"hard.pas", "unit.pas"},          {"soft.pas", "unit.pas"},        {"missing.pas", "missing.pas"},
      {"out.lng", nullptr},              {"/dev/null", nullptr},          {"other.pas/", "other.pas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const std::string* found = inputs.Find(c.output);
    if (!c.found) {
      EXPECT_EQ(found, nullptr);
    } else {
      // Must be an ASSERT: the next line dereferences the pointer.
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(*found, c.found);
    }
  }
}

TEST(ReplaceFileWithTest, ReplacesTheFileWholeOrLeavesIt) {
  testing_support::ScratchDir dir;
  dir.Write("deps.d", "old");
  ASSERT_TRUE(platform::ReplaceFileWith(dir.File("deps.d"), "new: a\n"));
  EXPECT_EQ(dir.Read("deps.d"), "new: a\n");
  // Empty content skips the write but still commits, leaving an empty file and not the old one.
  ASSERT_TRUE(platform::ReplaceFileWith(dir.File("deps.d"), ""));
  EXPECT_EQ(dir.Read("deps.d"), "");
  EXPECT_FALSE(platform::ReplaceFileWith(dir.File("no-such-folder/deps.d"), "x: y\n"));
  EXPECT_EQ(testing_support::FileNames(dir.path()), (std::set<std::string>{"deps.d"}));
}

}  // namespace

namespace {

// Whether another holder could take the folder's lock now.
bool FolderFree(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  EXPECT_GE(fd, 0) << folder;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

TEST(FolderLocksTest, HoldsTheFolderOfEveryFileReplacedUntilDestroyed) {
  testing_support::ScratchDir dir;
  std::filesystem::create_directory(dir.File("a"));
  std::filesystem::create_directory(dir.File("b"));
  std::filesystem::create_directory(dir.File("c"));
  // A link's file is replaced beside the file it leads to.
  dir.Write("c/real", "x");
  std::filesystem::create_symlink(dir.File("c/real"), dir.File("a/link"));
  {
    // The folder named twice, once through "..", is locked once: a second
    // lock of it would wait for the first.
    const platform::FolderLocks locks({dir.File("b/OUT.DLG"), dir.File("a/OUT.LNG"), dir.File("a/../b/X"),
                                       dir.File("a/link"), dir.File("missing/OUT"), "/dev/null"});
    EXPECT_FALSE(FolderFree(dir.File("a")));
    EXPECT_FALSE(FolderFree(dir.File("b")));
    EXPECT_FALSE(FolderFree(dir.File("c")));
    // Written in place: nothing of ours goes beside a device.
    EXPECT_TRUE(FolderFree("/dev"));
  }
  for (const char* folder : {"a", "b", "c"}) EXPECT_TRUE(FolderFree(dir.File(folder))) << folder;
}

}  // namespace
