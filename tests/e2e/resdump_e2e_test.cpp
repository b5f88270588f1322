// The inspector lists what the compiler wrote for the bundled example, and
// refuses damaged files and bad command lines with its exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "e2e/e2e.h"

namespace {

using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;

RunResult Resdump(const ScratchDir& dir, const std::vector<std::string>& args) {
  return RunProgram(RESDUMP_BIN, args, dir.path());
}

/// Standard error joins standard output, for the messages.
RunResult ResdumpAll(const ScratchDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> sh = {"-c", "exec \"$0\" \"$@\" 2>&1", RESDUMP_BIN};
  sh.insert(sh.end(), args.begin(), args.end());
  return RunProgram("/bin/sh", sh, dir.path());
}

/// The run with standard error apart: out is standard output, err the rest.
struct SplitResult {
  int exit_code;
  std::string out, err;
};

SplitResult ResdumpSplit(const ScratchDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> sh = {"-c", "exec \"$0\" \"$@\" 2>stderr.txt", RESDUMP_BIN};
  sh.insert(sh.end(), args.begin(), args.end());
  RunResult r = RunProgram("/bin/sh", sh, dir.path());
  return {r.exit_code, r.out, dir.Read("stderr.txt")};
}

bool Ascii(const std::string& s) {
  for (char c : s)
    if (c != '\n' && (c < 32 || c > 126)) return false;
  return true;
}

uint32_t Le32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

/// The number of index slots of a resource file.
int SlotCount(const std::string& b) { return static_cast<uint8_t>(b[0]) | static_cast<uint8_t>(b[1]) << 8; }

void SetLe32(std::string& b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

class ResdumpE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path());
    ASSERT_EQ(e2e::Rescomp(dir).exit_code, 0);
  }

  ScratchDir dir;
};

TEST_F(ResdumpE2E, ListsTheCompiledExample) {
  RunResult dlg = Resdump(dir, {"--raw", "ENG.DLG"});
  EXPECT_EQ(dlg.exit_code, 0) << dlg.out.substr(0, 2000);
  EXPECT_EQ(dlg.out.rfind("resource file: ", 0), 0u);
  EXPECT_TRUE(Ascii(dlg.out));
  for (const char* type : {"TDialog (id 10)", "TMenuBar (id 40)", "TStatusLine (id 42)", "TColorDialog (id 26)",
                           "TEditorCommands (id 12335)", "TSaverDialog (id 15005)", "<- current"})
    EXPECT_NE(dlg.out.find(type), std::string::npos) << type;

  RunResult lng = Resdump(dir, {"--raw", "RUS.LNG"});
  EXPECT_EQ(lng.exit_code, 0);
  EXPECT_EQ(lng.out.rfind("string list: ", 0), 0u);
  EXPECT_NE(lng.out.find("\nkey 0: \""), std::string::npos);
  EXPECT_TRUE(Ascii(lng.out));

  for (const char* file : {"ENG.DLG", "RUS.LNG"}) {
    RunResult json = Resdump(dir, {"--json", file});
    EXPECT_EQ(json.exit_code, 0);
    dir.Write("out.json", json.out);
    // Programs run here read /dev/null, so the shell feeds the file in.
    RunResult parsed = RunProgram(
        "/bin/sh", {"-c", "python3 -c 'import json,sys; d=json.load(sys.stdin); assert d[\"errors\"] == []' < out.json"},
        dir.path());
    EXPECT_EQ(parsed.exit_code, 0) << file;
  }
}

TEST_F(ResdumpE2E, DamagedFilesExitWithOneNamingKeyAndOffset) {
  const std::string good = dir.Read("ENG.DLG");
  const uint32_t slot5 = Le32(good, 2 + 4 * 5);
  std::string past = good, unknown = good;
  past[2 + 4 * 3] = '\xFF';  // key 3's offset gains 255 in its low byte...
  past[2 + 4 * 3 + 3] = 0x7F;  // ...and far more in its high byte
  unknown[slot5] = 99;
  unknown[slot5 + 1] = unknown[slot5 + 2] = unknown[slot5 + 3] = 0;
  dir.Write("cut.dlg", good.substr(0, good.size() - 10));
  dir.Write("past.dlg", past);
  dir.Write("unknown.dlg", unknown);
  struct Case {
    const char* file;
    std::string fragment;
  } cases[] = {
      {"cut.dlg", ": cut off: a read at offset"},
      {"past.dlg", "resdump: past.dlg: key 3: offset "},
      {"unknown.dlg", "resdump: unknown.dlg: key 5 at offset " + std::to_string(slot5) + ": unknown type id 99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    for (bool json : {false, true}) {
      std::vector<std::string> args = {c.file};
      if (json) args.insert(args.begin(), "--json");
      RunResult r = ResdumpAll(dir, args);
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_NE(r.out.find(c.fragment), std::string::npos) << r.out.substr(0, 400);
    }
  }
}

TEST_F(ResdumpE2E, CommandLineErrors) {
  RunResult help = Resdump(dir, {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  const std::string usage = help.out;
  EXPECT_EQ(usage.rfind("usage: resdump [--json] [--raw | --codepage N] [--config DIR", 0), 0u) << usage;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"--json"}, {"ENG.DLG", "RUS.DLG"}, {"--codepage"}, {"--codepage", "x", "ENG.DLG"},
           {"--codepage=-1", "ENG.DLG"}, {"--key", "1", "ENG.DLG"}, {"--platform", "W", "ENG.DLG"},
           {"--config"}, {"--config=", "ENG.DLG"}}) {
    RunResult r = ResdumpAll(dir, args);
    EXPECT_EQ(r.exit_code, 2) << (args.empty() ? "" : args[0]);
    EXPECT_EQ(r.out, usage);
  }
  RunResult unknown = ResdumpAll(dir, {"--codepage", "999", "ENG.DLG"});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_EQ(unknown.out, "resdump: code page 999 is not known here\n");
  RunResult missing = ResdumpAll(dir, {"NONE.DLG"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.out, "resdump: cannot read NONE.DLG\n");
}

// A mistyped option, and a key the file lacks, are named in one message
// instead of the whole usage; a key number is held to the file as a name is
// to the configuration.
TEST_F(ResdumpE2E, MistakesOfTheCommandLineAreNamed) {
  const int keys = SlotCount(dir.Read("ENG.DLG"));
  const std::string last = std::to_string(keys - 1);
  dir.Write("empty.dlg", std::string(2, '\0'));
  const std::string hint = "try 'resdump --help' for the forms and the options\n";
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  } cases[] = {
      {{"--frob", "ENG.DLG"}, 2, "resdump: unknown option '--frob'\n" + hint},
      {{"ENG.DLG", "-x"}, 2, "resdump: unknown option '-x'\n" + hint},
      {{"--json=yes", "ENG.DLG"}, 2, "resdump: unknown option '--json=yes'\n" + hint},
      {{"--render", "--key", "999", "ENG.DLG"}, 2, "resdump: ENG.DLG: no key 999: its keys are 0 to " + last + "\n"},
      {{"--render", "--key=" + std::to_string(keys), "ENG.DLG"}, 2,
       "resdump: ENG.DLG: no key " + std::to_string(keys) + ": its keys are 0 to " + last + "\n"},
      {{"--render", "--key", "12345678901", "ENG.DLG"}, 2,
       "resdump: ENG.DLG: no key 12345678901: its keys are 0 to " + last + "\n"},
      {{"--render=html", "--key", "999", "ENG.DLG", "empty.dlg"}, 2,
       "resdump: ENG.DLG: no key 999: its keys are 0 to " + last +
           "\nresdump: empty.dlg: no key 999: it has no keys\n"},
      {{"--render", "--config", ".", "--key", "dlgMkDir", "empty.dlg"}, 2,
       "resdump: empty.dlg: no key dlgMkDir (3): it has no keys\n"},
      {{"--render", "--key", "dlgMkDir", "ENG.DLG"}, 2, "resdump: no key dlgMkDir (a name needs --config)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    SplitResult r = ResdumpSplit(dir, c.args);
    EXPECT_EQ(r.exit_code, c.code);
    EXPECT_EQ(r.err, c.err);
    if (c.args[0] != "--render=html") {
      EXPECT_EQ(r.out, "");
    }
  }
  // The last key is there: it holds the editor's command table, which no one sees.
  SplitResult lastKey = ResdumpSplit(dir, {"--render", "--key", last, "ENG.DLG"});
  EXPECT_EQ(lastKey.exit_code, 1);
  EXPECT_EQ(lastKey.err, "resdump: ENG.DLG: key " + last + " holds no view to draw\n");
}

TEST_F(ResdumpE2E, HelpGivesTheFormsThenTheOptionsThenTheExitCodes) {
  RunResult help = Resdump(dir, {"--help"});
  ASSERT_EQ(help.exit_code, 0);
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < help.out.size(); at = end + 1) {
    end = help.out.find('\n', at);
    lines.push_back(help.out.substr(at, end - at));
  }
  auto starts = [](const std::string& l, const std::string& head) { return l.rfind(head, 0) == 0; };
  auto isForm = [&](const std::string& l) { return starts(l, "usage: resdump ") || starts(l, "       resdump "); };
  auto isOption = [&](const std::string& l) { return starts(l, "  -") || starts(l, "  diff "); };
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(starts(lines[0], "usage: resdump ")) << help.out;
  size_t forms = 0;
  while (forms < lines.size() && isForm(lines[forms])) ++forms;
  const auto exitCodes = std::find(lines.begin(), lines.end(), "Exit codes:");
  ASSERT_NE(exitCodes, lines.end()) << help.out;
  const size_t codesAt = static_cast<size_t>(exitCodes - lines.begin());
  size_t options = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (isForm(lines[i])) {
      EXPECT_LT(i, forms) << "a form among the options: " << lines[i];
    }
    if (isOption(lines[i])) {
      EXPECT_LT(i, codesAt) << "an option among the exit codes: " << lines[i];
      ++options;
    }
  }
  EXPECT_GE(forms, 4u);
  EXPECT_GT(options, 0u);
  // Every option a form shows is explained once the forms are done.
  std::string formText;
  for (size_t i = 0; i < forms; ++i) formText += lines[i] + "\n";
  for (size_t at = formText.find("--"); at != std::string::npos; at = formText.find("--", at + 2)) {
    size_t end = formText.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
    const std::string option = formText.substr(at, end - at);
    EXPECT_TRUE(std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(forms), exitCodes,
                            [&](const std::string& l) { return starts(l, "  " + option); }))
        << option;
  }
  std::vector<std::string> codes(exitCodes + 1, lines.end());
  ASSERT_GE(codes.size(), 3u);
  // 0, 1 and 2 in order, each once; a line that goes on is indented further.
  std::string order;
  for (const std::string& l : codes)
    if (!starts(l, "     ")) order += l.substr(0, 5);
  EXPECT_EQ(order, "  0    1    2  ") << help.out;
}

// Bytes whose index can be no resource file's get one line saying so, in
// every form, instead of an error for each of their thousands of slots.
TEST_F(ResdumpE2E, WhatIsNoResourceFileGetsOneLine) {
  const std::string good = dir.Read("ENG.DLG");
  const int keys = SlotCount(good);
  const size_t header = 2 + 4 * static_cast<size_t>(keys);
  const std::string count = std::to_string(keys);
  std::mt19937 random(7);
  std::string noise(20000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string whole = noise, cutIndex = noise, into = good;
  whole[0] = '\xE8', whole[1] = '\x03';     // 1000 slots: an index of 4002 bytes
  cutIndex[0] = '\x30', cutIndex[1] = 'u';  // 30000 slots: more than the file holds
  for (size_t k = 0; k < static_cast<size_t>(keys); ++k) SetLe32(into, 2 + 4 * k, static_cast<uint32_t>(2 + 4 * k));
  // Of the first n slots, those before the end of an index of that many
  // slots, and those at or past the end of the file.
  auto tally = [](const std::string& b, size_t n, int64_t header) {
    std::pair<int, int> intoPast;
    for (size_t k = 0; k < n; ++k) {
      const auto off = static_cast<int32_t>(Le32(b, 2 + 4 * k));
      if (off < header) ++intoPast.first;
      else if (off >= static_cast<int64_t>(b.size())) ++intoPast.second;
      else ADD_FAILURE() << "slot " << k << " of the noise is usable: pick another seed";
    }
    return intoPast;
  };
  const auto [wholeInto, wholePast] = tally(whole, 1000, 4002);
  const int cutInto = tally(cutIndex, 4999, 120002).first;
  // Cut one byte into the object a quarter of the way through the file
  // order: that one does not load, and every object after it is gone.
  std::vector<uint32_t> starts;
  for (size_t k = 0; k < static_cast<size_t>(keys); ++k) starts.push_back(Le32(good, 2 + 4 * k));
  std::sort(starts.begin(), starts.end());
  const size_t cut = starts[starts.size() / 4] + 1;
  const std::string gone = std::to_string(starts.end() - std::upper_bound(starts.begin(), starts.end(), cut - 1));
  dir.Write("random.bin", whole);
  dir.Write("random-cut.bin", cutIndex);
  dir.Write("text.txt", std::string(100000, 'A'));  // 0x4141 slots, each 0x41414141
  dir.Write("index-only.dlg", good.substr(0, header));
  dir.Write("cut.dlg", good.substr(0, cut));
  dir.Write("half.dlg", good.substr(0, good.size() / 2));
  dir.Write("into.dlg", into);
  struct Case {
    std::vector<std::string> args;
    std::string err;  // the whole line, or the first part of it when the cut falls where it may
  } cases[] = {
      {{"random.bin"}, "resdump: random.bin: not a resource file: of the 1000 keys its index counts, " +
                           std::to_string(wholeInto) + " point into the index and " + std::to_string(wholePast) +
                           " past the end of the file (20000 bytes)\n"},
      {{"random-cut.bin"}, "resdump: random-cut.bin: not a resource file: its index of 30000 slots is cut off, and " +
                               std::to_string(cutInto) + " of the 4999 it holds point into it\n"},
      {{"cut.dlg"}, "resdump: cut.dlg: not a resource file: of the " + count + " keys its index counts, " + gone +
                        " point past the end of the file (" + std::to_string(cut) + " bytes) and 1 does not load\n"},
      {{"text.txt"},
       "resdump: text.txt: not a resource file: of the 16705 keys its index counts, 16705 point past the end of the "
       "file (100000 bytes)\n"},
      {{"index-only.dlg"}, "resdump: index-only.dlg: not a resource file: of the " + count +
                               " keys its index counts, " + count + " point past the end of the file (" +
                               std::to_string(header) + " bytes)\n"},
      {{"half.dlg"}, "resdump: half.dlg: not a resource file: of the " + count + " keys its index counts, "},
      {{"into.dlg"},
       "resdump: into.dlg: not a resource file: of the " + count + " keys its index counts, " + count +
           " point into the index\n"},
      {{"--render", "ENG.LNG"}, "resdump: ENG.LNG: not a resource file: it holds no views to draw\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    SplitResult r = ResdumpSplit(dir, c.args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err.substr(0, 400);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 400);
  }
  // The same line in every form; diff names the file by its place.
  const std::string line = ResdumpSplit(dir, {"half.dlg"}).err;
  const std::string reason = line.substr(std::string("resdump: half.dlg: ").size());
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--json", "half.dlg"}, {"--raw", "half.dlg"}, {"--render", "half.dlg"}, {"--render=html", "half.dlg"},
           {"--source", "half.dlg"}}) {
    SCOPED_TRACE(args[0]);
    SplitResult r = ResdumpSplit(dir, args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, line);
  }
  SplitResult diff = ResdumpSplit(dir, {"diff", "ENG.DLG", "half.dlg"});
  EXPECT_EQ(diff.exit_code, 2);
  EXPECT_EQ(diff.err, "resdump: the second file: " + reason);
  EXPECT_NE(ResdumpSplit(dir, {"--json", "half.dlg"}).out.find("\"kind\": \"unknown\""), std::string::npos);
}

TEST_F(ResdumpE2E, RefusesWhatIsNotARegularFileOfAtMost64MiB) {
  namespace fs = std::filesystem;
  fs::create_directory(dir.File("folder"));
  fs::create_directory_symlink("folder", dir.File("folder-link"));
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  // Sparse, so it takes no disk; its size is refused before any of it is read.
  dir.Write("big.dlg", "");
  fs::resize_file(dir.File("big.dlg"), (uint64_t{64} << 20) + 1);
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"folder", "resdump: folder: is a directory\n"},
      {"folder-link", "resdump: folder-link: is a directory\n"},
      {"/dev/zero", "resdump: /dev/zero: not a regular file\n"},
      {"pipe", "resdump: pipe: not a regular file\n"},  // no writer: opening it would wait
      {"big.dlg", "resdump: big.dlg: larger than 64 MiB\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A run that blocks is ended after 10 s, with exit code 124.
    RunResult r = RunProgram("/bin/sh", {"-c", "exec timeout 10 \"$0\" \"$@\" 2>&1", RESDUMP_BIN, c.file}, dir.path());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.message);
  }
  // Exactly the limit is read (all zeros: an empty index and bytes left over).
  fs::resize_file(dir.File("big.dlg"), uint64_t{64} << 20);
  EXPECT_EQ(Resdump(dir, {"big.dlg"}).out.rfind("resource file: 0 keys, 67108864 bytes\n", 0), 0u);
  fs::create_symlink("ENG.DLG", dir.File("link.dlg"));
  EXPECT_EQ(Resdump(dir, {"link.dlg"}).exit_code, 0);
}

// Stored texts read as the translator wrote them: decoded from code page 866
// by default, from another code page when asked, and byte for byte with --raw.
TEST_F(ResdumpE2E, TextsAreDecodedFromTheirCodePage) {
  RunResult lng = Resdump(dir, {"RUS.LNG"});
  EXPECT_EQ(lng.exit_code, 0);
  EXPECT_NE(lng.out.find("key 0: \"~\xD0\x94~\xD0\xB0\"\n"), std::string::npos) << lng.out.substr(0, 200);  // ~Д~а
  RunResult raw = Resdump(dir, {"--raw", "RUS.LNG"});
  EXPECT_NE(raw.out.find("key 0: \"~#132~#160\"\n"), std::string::npos) << raw.out.substr(0, 200);
  // The same bytes read as code page 437 are other letters.
  RunResult other = Resdump(dir, {"--codepage", "437", "RUS.LNG"});
  EXPECT_NE(other.out.find("key 0: \"~\xC3\xA4~\xC3\xA1\"\n"), std::string::npos) << other.out.substr(0, 200);  // ~ä~á
  RunResult json = Resdump(dir, {"--json", "RUS.DLG"});
  EXPECT_EQ(json.exit_code, 0);
  EXPECT_NE(json.out.find("\"Title\": \"\xD0\x9E \xD0\xBF\xD1\x80\xD0\xBE"), std::string::npos);  // "О про
}

}  // namespace
