#include "streams/disk_outputs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/error.h"
#include "platform/file.h"
#include "support/test_support.h"

namespace {

using platform::FileOp;
using testing_support::FileNames;
using testing_support::ScratchDir;

void WriteText(TStream& s, const std::string& text) { s.Write(text.data(), static_cast<int32_t>(text.size())); }

// What the fault hook saw of the files open for writing, and the write it fails.
struct Seen {
  std::vector<std::string> created;
  int writes = 0;
  int failWrite = 0;  // 1-based; 0 fails none
} g_seen;

int Watch(FileOp op, const std::string& path, bool writable) {
  if (!writable) return 0;
  if (op == FileOp::kCreate) g_seen.created.push_back(path);
  if (op == FileOp::kWrite && ++g_seen.writes == g_seen.failWrite) return ENOSPC;
  return 0;
}

// A folder holding the file "out", and the file operations watched.
class WatchedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = {};
    platform::SetFaultHook(Watch);
    dir.Write("out", "old");
  }
  void TearDown() override { platform::SetFaultHook(nullptr); }

  ScratchDir dir;
  DiskOutputs disk;
};

class DiskOutputsTest : public WatchedFolder, public ::testing::WithParamInterface<OutputKind> {};

TEST_P(DiskOutputsTest, TheFileIsReplacedOnlyByACommitAndNothingElseStays) {
  const std::string name = dir.File("out");
  // Dropped without a commit: the old file stays, and nothing beside it.
  WriteText(*disk.Create(name, GetParam()), "dropped");
  EXPECT_EQ(dir.Read("out"), "old");
  EXPECT_EQ(FileNames(dir.path()), std::set<std::string>{"out"});

  // One that fails to write leaves the same.
  g_seen.failWrite = g_seen.writes + 1;
  auto failed = disk.Create(name, GetParam());
  WriteText(*failed, "failed");
  EXPECT_FALSE(failed->Commit());
  EXPECT_EQ(dir.Read("out"), "old");
  EXPECT_EQ(FileNames(dir.path()), std::set<std::string>{"out"});

  auto out = disk.Create(name, GetParam());
  WriteText(*out, "new ");
  WriteText(*out, "bytes");
  EXPECT_EQ(dir.Read("out"), "old");
  ASSERT_TRUE(out->Commit());
  EXPECT_EQ(dir.Read("out"), "new bytes");
  EXPECT_EQ(FileNames(dir.path()), std::set<std::string>{"out"});

  auto in = disk.OpenRead(name);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->GetSize(), 9);
  EXPECT_EQ(in->ReadU8(), 'n');
  EXPECT_EQ(disk.OpenRead(dir.File("none")), nullptr);
}

TEST_P(DiskOutputsTest, AnOutputThatCannotBeMadeStopsTheRunInTheWordsOfItsKind) {
  const std::string name = dir.File("none/out");
  const bool resources = GetParam() == OutputKind::kResourceFile;
  try {
    disk.Create(name, GetParam());
    ADD_FAILURE() << "made";
  } catch (const Error& e) {
    EXPECT_EQ(e.Kind, ErrorKind::kFatal);
    EXPECT_EQ(e.Message, (resources ? "Could not create output file " : "Cannot create file ") + name);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("none")));

  try {
    FailWriteOutput(GetParam(), ShortString(name));
  } catch (const Error& e) {
    // A resource file's own words are those of its data's write failures.
    EXPECT_EQ(e.Kind, resources ? ErrorKind::kWriteFailed : ErrorKind::kFatal);
    EXPECT_EQ(e.Message, resources ? "Status is invalid" : "Error writing file " + name);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DiskOutputsTest, ::testing::Values(OutputKind::kStringList, OutputKind::kResourceFile),
                         [](const auto& info) {
                           return info.param == OutputKind::kStringList ? "StringList" : "ResourceFile";
                         });

// An output reaches its file in one write, at its commit, and not at all
// when the file holds those bytes already; a resource file's data stays in
// memory up to the bound, and past it goes to a file beside the output.
using DiskOutputsWritesTest = WatchedFolder;

TEST_F(DiskOutputsWritesTest, AnOutputIsOneWriteAtItsCommitAndNoneWhenItIsTheSame) {
  std::filesystem::create_directory(dir.File("sub"));
  for (OutputKind kind : {OutputKind::kStringList, OutputKind::kResourceFile}) {
    g_seen = {};
    auto out = disk.Create(dir.File("sub/out"), kind);
    for (int i = 0; i < 3; ++i) WriteText(*out, kind == OutputKind::kStringList ? "list " : "piece");
    EXPECT_EQ(g_seen.writes, 0);
    ASSERT_TRUE(out->Commit());
    EXPECT_EQ(g_seen.writes, 1);
  }
  EXPECT_EQ(dir.Read("sub/out"), "piecepiecepiece");

  // The same bytes again: the file stays the one it was, made now.
  namespace fs = std::filesystem;
  const fs::file_time_type past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(dir.File("sub/out"), past);
  g_seen = {};
  auto same = disk.Create(dir.File("sub/out"), OutputKind::kStringList);
  WriteText(*same, "piecepiecepiece");
  ASSERT_TRUE(same->Commit());
  EXPECT_EQ(g_seen.writes, 0);
  EXPECT_GT(fs::last_write_time(dir.File("sub/out")), past + std::chrono::minutes(59));
  EXPECT_EQ(FileNames(dir.File("sub")), std::set<std::string>{"out"});

  // One byte more is another file.
  auto longer = disk.Create(dir.File("sub/out"), OutputKind::kStringList);
  WriteText(*longer, "piecepiecepiece!");
  ASSERT_TRUE(longer->Commit());
  EXPECT_EQ(g_seen.writes, 1);
  EXPECT_EQ(dir.Read("sub/out"), "piecepiecepiece!");
}

// A resource file's index, then its data copied behind it: the data in
// memory is taken over, not copied, and still one write makes the file.
TEST_F(DiskOutputsWritesTest, AResourceFileIsItsIndexAndItsDataInOneWrite) {
  const struct {
    size_t bound;
    const char* after;  // written after the data
    const char* file;
  } cases[] = {
      {kSpillBound, "", "IDXDATA"},
      {kSpillBound, "!", "IDXDATA!"},  // the data taken over goes back in line
      {0, "", "IDXDATA"},              // the data in its file is read back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bound) + c.after);
    DiskOutputs outputs(c.bound);
    auto out = outputs.Create(dir.File("res"), OutputKind::kResourceFile);
    auto data = outputs.CreateTemporary();
    WriteText(*data, "DATA");
    data->Flush();
    data->Seek(0);
    WriteText(*out, "IDX");
    out->CopyFrom(*data, 4);
    WriteText(*out, c.after);
    data->Close();
    EXPECT_EQ(data->Status, stOk);
    g_seen.writes = 0;
    ASSERT_TRUE(out->Commit());
    EXPECT_EQ(g_seen.writes, 1);
    EXPECT_EQ(dir.Read("res"), c.file);
  }
}

TEST_F(DiskOutputsWritesTest, DataPastTheBoundGoesToAFileBesideTheOutput) {
  std::filesystem::create_directory(dir.File("sub"));
  DiskOutputs bounded(8);
  auto resources = bounded.Create(dir.File("sub/res"), OutputKind::kResourceFile);
  auto data = bounded.CreateTemporary();
  WriteText(*data, "12345678");
  EXPECT_EQ(g_seen.created.size(), 1u) << "the bound reached, not passed";
  WriteText(*data, "9abc");
  ASSERT_EQ(g_seen.created.size(), 2u);
  EXPECT_EQ(g_seen.created[1].rfind(dir.File("sub/"), 0), 0u) << g_seen.created[1];
  WriteText(*data, "def");
  data->Flush();
  EXPECT_EQ(data->GetSize(), 15);
  data->Seek(0);
  char back[15];
  data->Read(back, 15);
  EXPECT_EQ(std::string(back, 15), "123456789abcdef");
  EXPECT_EQ(data->Status, stOk);
  data.reset();
  resources.reset();
  EXPECT_TRUE(FileNames(dir.File("sub")).empty());
}

}  // namespace
