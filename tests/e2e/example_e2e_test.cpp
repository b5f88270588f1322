// The bundled example compiles for every language, and every object it stores
// reads back through the load constructors into an equal object.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "views/editor_commands.h"
#include "e2e/e2e.h"
#include "streams/stream.h"
#include "streams/stream_registry.h"
#include "strings/str_list.h"
#include "views/view_registry.h"

namespace {

using testing_support::ScratchDir;

void CopyExample(const ScratchDir& dir) { testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path()); }

// The run's four outputs; the README's set-up command leaves them in example/.
const char* const kOutputs[] = {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"};

/// The regular files of the folder other than the outputs.
size_t SourceFiles(const std::string& folder) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    n += e.is_regular_file() && std::find(std::begin(kOutputs), std::end(kOutputs), name) == std::end(kOutputs);
  }
  return n;
}

uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

// Loads every object of a resource file and stores it again; the bytes must
// be those of the file, in file order.
void ExpectResourceRoundTrip(const std::string& file) {
  StreamRegistry types;
  RegisterViewTypes(types);
  types.Register(EditorCommandsRec());
  ASSERT_GE(file.size(), 2u);
  uint32_t count = Le(file, 0, 2);
  ASSERT_GE(file.size(), 2 + 4 * count);
  std::vector<uint32_t> offsets;
  for (uint32_t k = 0; k < count; ++k) offsets.push_back(Le(file, 2 + 4 * k, 4));
  std::vector<uint32_t> sorted = offsets;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted.front(), 2 + 4 * count);
  for (size_t i = 0; i < sorted.size(); ++i) {
    uint32_t start = sorted[i];
    uint32_t end = i + 1 < sorted.size() ? sorted[i + 1] : static_cast<uint32_t>(file.size());
    TMemoryStream in(0, 0);
    in.Registry = &types;
    in.Write(file.data() + start, static_cast<int32_t>(end - start));
    in.Seek(0);
    auto object = in.Get();
    ASSERT_NE(object, nullptr) << "offset " << start;
    EXPECT_EQ(in.Status, 0);
    EXPECT_EQ(in.Position, static_cast<int32_t>(end - start)) << "offset " << start;
    TMemoryStream out(0, 0);
    out.Registry = &types;
    out.Put(object.get());
    std::string again(static_cast<size_t>(out.Size), '\0');
    out.Seek(0);
    out.Read(again.data(), out.Size);
    EXPECT_EQ(testing_support::Hex(again), testing_support::Hex(file.substr(start, end - start)))
        << "offset " << start;
  }
}

class ExampleE2E : public ::testing::Test {};

TEST_F(ExampleE2E, CompilesForEveryLanguageAndReadsBack) {
  for (std::vector<std::string> args : {std::vector<std::string>{}, std::vector<std::string>{"w", "WIN32"}}) {
    ScratchDir dir;
    CopyExample(dir);
    auto r = e2e::Rescomp(dir, args);
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out.find("Undefined variable"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\rWriting ENG.DLG\n"), std::string::npos);
    EXPECT_NE(r.out.find("\rWriting RUS.DLG\n"), std::string::npos);
    // The folder holds the sources and the four outputs, nothing else.
    EXPECT_EQ(SourceFiles(dir.path()), SourceFiles(RESCOMP_SOURCE_DIR "/example"));
    for (const char* name : kOutputs) EXPECT_TRUE(dir.Exists(name)) << name;
    for (const char* name : {"ENG.DLG", "RUS.DLG"}) {
      SCOPED_TRACE(name);
      ExpectResourceRoundTrip(dir.Read(name));
    }
    for (const char* name : {"ENG.LNG", "RUS.LNG"}) {
      std::string list = dir.Read(name);
      ASSERT_GE(list.size(), 8u);
      EXPECT_EQ(Le(list, 0, 4), 52u);
      uint32_t area = Le(list, 4, 2);
      uint32_t runs = Le(list, 6 + area, 2);
      EXPECT_EQ(list.size(), 8 + area + 6 * runs);
    }
  }
}

}  // namespace
