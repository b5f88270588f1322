// The bundled example's four outputs and its console output, byte for byte,
// against the files in tests/golden/. They are a regression guard for
// reshaping the code, checked in addition to the tests whose expected bytes
// are worked out from the formats' rules, not instead of them: a golden file
// only says that a byte moved, not which rule it broke.
//
// When an intended change moves a byte, look at the new outputs with resdump,
// then rewrite the golden files from the built program and commit them with
// the change:
//   tests/golden/refresh build/src/app/rescomp
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "e2e/e2e.h"

namespace {

using testing_support::ScratchDir;

const char* const kOutputs[] = {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"};

std::string Golden(const std::string& name) {
  std::string path = RESCOMP_SOURCE_DIR "/tests/golden/" + name;
  if (!std::filesystem::is_regular_file(path)) ADD_FAILURE() << "missing golden file " << path;
  return testing_support::ReadFile(path);
}

void CopyExample(const ScratchDir& dir) { testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path()); }

std::string Tail(std::string_view bytes, size_t at) {
  return at < bytes.size() ? testing_support::Hex(bytes.substr(at, 16)) : "(end)";
}

// Names the file and the first differing offset with a few bytes from there,
// so a mismatch in a 35 KB file does not print the whole file.
void ExpectSameBytes(const std::string& name, const std::string& expected, const std::string& actual) {
  if (expected == actual) return;
  size_t at = static_cast<size_t>(
      std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first - expected.begin());
  ADD_FAILURE() << name << " differs from its golden file first at offset " << at << " (golden " << expected.size()
                << " bytes, got " << actual.size() << ")\n  golden: " << Tail(expected, at)
                << "\n  got:    " << Tail(actual, at);
}

void ExpectGoldenOutputs(const ScratchDir& dir) {
  for (const char* name : kOutputs) {
    if (!dir.Exists(name)) {
      ADD_FAILURE() << name << " was not written";
      continue;
    }
    ExpectSameBytes(name, Golden(name), dir.Read(name));
  }
}

TEST(GoldenE2E, ExampleGivesTheGoldenBytesAndAgainOverItsOwnOutputs) {
  ScratchDir dir;
  CopyExample(dir);
  // The second run replaces the outputs the first one left.
  for (const char* run : {"first run", "second run"}) {
    SCOPED_TRACE(run);
    auto r = e2e::Rescomp(dir);
    EXPECT_EQ(r.exit_code, 0);
    ExpectSameBytes("console output", Golden("rescomp.out"), r.out);
    ExpectGoldenOutputs(dir);
  }
}

TEST(GoldenE2E, PlatformWGivesTheSameBytesFromItsOwnConfig) {
  // TARNOW.INI has the same content as TARNOO.INI, so only the line naming
  // the configuration differs.
  ASSERT_EQ(testing_support::ReadFile(RESCOMP_SOURCE_DIR "/example/TARNOW.INI"),
            testing_support::ReadFile(RESCOMP_SOURCE_DIR "/example/TARNOO.INI"));
  std::string console = Golden("rescomp.out");
  const std::string o_line = "\nUsing config file TARNOO.INI\n";
  size_t at = console.find(o_line);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(console.find(o_line, at + 1), std::string::npos);
  console.replace(at, o_line.size(), "\nUsing config file TARNOW.INI\n");

  ScratchDir dir;
  CopyExample(dir);
  auto r = e2e::Rescomp(dir, {"w"});
  EXPECT_EQ(r.exit_code, 0);
  ExpectSameBytes("console output", console, r.out);
  ExpectGoldenOutputs(dir);
}

}  // namespace
