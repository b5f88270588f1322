// resdump --source on string lists, end to end: the language file it writes,
// compiled by rescomp, gives the same bytes again. Checked on the example's
// two lists, with the example's units and with units of resdump's own; on a
// bench workload; on seeded language files with every byte value in their
// texts, gaps in the enumeration and lists at the compiler's capacity; and
// hand-made lists that no source gives are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_utils.h"
#include "e2e/e2e.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string kExample = RESCOMP_SOURCE_DIR "/example";
const std::string kGolden = RESCOMP_SOURCE_DIR "/tests/golden/";

// Standard error goes to a file of the folder, so standard output is the
// source alone.
struct SourceRun {
  int exit_code = -1;
  std::string out, err;
};
SourceRun Source(const ScratchDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> sh = {"-c", "exec \"$0\" --source \"$@\" 2>resdump.err", RESDUMP_BIN};
  sh.insert(sh.end(), args.begin(), args.end());
  RunResult r = RunProgram("/bin/sh", sh, dir.path());
  SourceRun s{r.exit_code, r.out, dir.Read("resdump.err")};
  fs::remove(dir.File("resdump.err"));
  return s;
}

void CopyFolder(const std::string& from, const ScratchDir& to) { testing_support::CopyFiles(from, to.path()); }

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    lines.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

// The first differing offset, so a mismatch in a 35 KB file stays short.
std::string FirstDifference(const std::string& a, const std::string& b) {
  const size_t at = static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
  return "first difference at offset " + std::to_string(at) + " (" + std::to_string(a.size()) + " and " +
         std::to_string(b.size()) + " bytes)";
}

// A configuration of the strings only: the units given, and for each
// language the smallest dialog file. The compiler stores the screen-saver
// dialog it builds under key 48, so TDlgIdx reaches 48; the places before
// it repeat the one dialog's name, which leaves them unused.
struct Language {
  std::string name, lngInput, lngOutput;
};
void WriteStringsConfig(const ScratchDir& dir, const std::string& units, const std::vector<Language>& languages) {
  std::string ini = "[Controls]\nIndexes=" + units + " dlgindex.pas\nLanguages=";
  for (const Language& l : languages) ini += (&l == &languages.front() ? "" : " ") + l.name;
  ini += "\n\n[Parser]\nCONST=cm cd\nCONST=hc\nCONST=hs\nCONST=kb\nCONST=of\nTYPE=TStrIdx\nTYPE=TDlgIdx\n";
  for (const Language& l : languages)
    ini += "\n[" + l.name + "]\nProcessDLs=YES\nLngInput=" + l.lngInput + "\nLngOutput=" + l.lngOutput +
           "\nDlgInput=one.dlg\nDlgOutput=" + l.name + ".DLG\n";
  e2e::WriteIni(dir, "TARNOO.INI", ini);
  std::string dlgIdx = "unit DlgIndex;\n\ninterface\n\ntype\n  TDlgIdx = (\n";
  for (int key = 0; key < 48; ++key) dlgIdx += "    dlgOne,\n";
  dir.Write("dlgindex.pas", dlgIdx + "    dlgSavers);\n\nimplementation\n\nend.\n");
  dir.Write("one.dlg", "DIALOG dlgOne, 10, 5, 'One'\nEND\n");
}

// The round-trip figures of a test, printed with its result.
struct Figures {
  int tried = 0, identical = 0, refused = 0;
  void Print(const std::string& what) const {
    std::cout << what << ": " << tried << " files, " << identical << " identical, " << refused << " refused\n";
  }
};

void Compare(const std::string& name, const std::string& expected, const std::string& actual, Figures& f) {
  ++f.tried;
  if (expected == actual)
    ++f.identical;
  else
    ADD_FAILURE() << name << " differs: " << FirstDifference(expected, actual);
}

// Compiles the folder and compares its two lists with the example's own.
void ExpectExampleListsBack(const ScratchDir& dir, const std::string& what) {
  Figures f;
  RunResult r = e2e::Rescomp(dir);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  for (const char* list : {"ENG.LNG", "RUS.LNG"})
    Compare(list, testing_support::ReadFile(kGolden + list), dir.Read(list), f);
  f.Print(what);
}

// ---------------------------------------------------------------------------
// The example

TEST(DecompileStringsE2E, ExampleListsCompileBackWithTheExampleUnits) {
  ScratchDir dir;
  CopyFolder(kExample, dir);
  for (auto [list, source] : {std::pair{"ENG.LNG", "english.lng"}, std::pair{"RUS.LNG", "russian.lng"}}) {
    SourceRun s = Source(dir, {"--config", kExample, kGolden + list});
    ASSERT_EQ(s.exit_code, 0) << s.err;
    EXPECT_EQ(s.err, "");
    // The units' own names, so the example's units serve unchanged.
    EXPECT_NE(s.out.find("\ndlYes, '"), std::string::npos);
    dir.Write(source, s.out);
  }
  ExpectExampleListsBack(dir, "example with its units");
}

TEST(DecompileStringsE2E, ExampleListsCompileBackWithUnitsOfTheirOwn) {
  ScratchDir dir;
  std::string unit;
  for (auto [list, source] : {std::pair{"ENG.LNG", "english.lng"}, std::pair{"RUS.LNG", "russian.lng"}}) {
    ScratchDir units;
    SourceRun s = Source(dir, {"--units", units.path(), kGolden + list});
    ASSERT_EQ(s.exit_code, 0) << s.err;
    EXPECT_EQ(testing_support::FileNames(units.path()), std::set<std::string>{"strindex.pas"});
    // Both lists have the same keys, so they need the same unit.
    if (unit.empty()) unit = units.Read("strindex.pas");
    EXPECT_EQ(units.Read("strindex.pas"), unit);
    dir.Write(source, s.out);
  }
  dir.Write("strindex.pas", unit);
  WriteStringsConfig(dir, "strindex.pas",
                     {{"English", "english.lng", "ENG.LNG"}, {"Russian", "russian.lng", "RUS.LNG"}});
  ExpectExampleListsBack(dir, "example with units of its own");
}

TEST(DecompileStringsE2E, CommentLinesStateTheUnitAndCompileAsComments) {
  ScratchDir dir;
  SourceRun s = Source(dir, {kGolden + "ENG.LNG"});
  ASSERT_EQ(s.exit_code, 0) << s.err;
  // Without units the names are made up, and the comment declares them.
  EXPECT_NE(s.out.find(";   TStrIdx = (\n;     s0000,  { 0 }\n;     s0001,  { 1 }\n"), std::string::npos);
  EXPECT_NE(s.out.find("\ns0000, '~Y~es'\n"), std::string::npos);
  EXPECT_NE(s.out.find(";     s0999  { 999 }\n;   );\n"), std::string::npos);
  for (std::string_view line : SplitLines(s.out)) EXPECT_LE(line.size(), 255u);
}

// ---------------------------------------------------------------------------
// A bench workload

// The language of each compiled list, from a configuration's lines.
std::vector<Language> LanguagesOf(const std::string& ini) {
  std::vector<Language> out;
  std::string section;
  size_t at = 0;
  while (at < ini.size()) {
    size_t end = ini.find('\n', at);
    if (end == std::string::npos) end = ini.size();
    std::string line = ini.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 2 && line.front() == '[') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos || section == "Controls" || section == "Parser") continue;
    if (out.empty() || out.back().name != section) out.push_back({section, "", ""});
    if (line.substr(0, eq) == "LngInput") out.back().lngInput = line.substr(eq + 1);
    if (line.substr(0, eq) == "LngOutput") out.back().lngOutput = line.substr(eq + 1);
  }
  return out;
}

TEST(DecompileStringsE2E, SmallBenchWorkloadCompilesBack) {
  ScratchDir dir;
  RunResult gen = RunProgram("/bin/sh",
                             {"-c", "python3 \"$0\" --preset small --out \"$1\" >/dev/null 2>&1",
                              RESCOMP_SOURCE_DIR "/bench/generate.py", dir.path()},
                             dir.path());
  if (gen.exit_code != 0) GTEST_SKIP() << "python3 cannot run bench/generate.py";
  RunResult first = e2e::Rescomp(dir);
  ASSERT_EQ(first.exit_code, 0) << first.out;
  const std::vector<Language> languages = LanguagesOf(dir.Read("TARNOO.INI"));
  ASSERT_FALSE(languages.empty());
  std::map<std::string, std::string> compiled;
  for (const Language& l : languages) {
    compiled[l.lngOutput] = dir.Read(l.lngOutput);
    SourceRun s = Source(dir, {"--config", dir.path(), l.lngOutput});
    ASSERT_EQ(s.exit_code, 0) << s.err;
    dir.Write(l.lngInput, s.out);
  }
  RunResult second = e2e::Rescomp(dir);
  ASSERT_EQ(second.exit_code, 0) << second.out;
  Figures f;
  for (const auto& [name, bytes] : compiled) Compare(name, bytes, dir.Read(name), f);
  f.Print("bench small");
}

// ---------------------------------------------------------------------------
// Seeded language files

// Writes language files by the value rules in every way they allow: each
// character quoted, as #n (also n + 256), or as ^c; pieces with or without
// blanks between them; continuation lines at random places; names in any
// letter case, with trailing commas or not; comments and blank lines.
class SourceWriter {
 public:
  explicit SourceWriter(std::mt19937& rng) : rng_(rng) {}

  std::string Definition(const std::string& name, const std::string& text, bool doubled26) {
    line_.clear();
    out_.clear();
    open_ = false;
    std::string word = name.substr(0, 30);
    for (char& c : word)
      if (Chance(0.3)) c = static_cast<char>(Chance(0.5) ? std::toupper(c) : std::tolower(c));
    line_ = word + (Chance(0.7) ? "," : "") + (Chance(0.1) ? ",," : "") + (Chance(0.2) ? "\t" : " ");
    if (doubled26) Code("^Z");
    for (unsigned char c : text) Char(c);
    if (open_) line_ += '\'';
    if (text.empty() && !doubled26 && Chance(0.5)) line_ += "''";
    out_ += line_ + "\n";
    return out_;
  }

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

 private:
  void Char(unsigned char c) {
    struct Way {
      std::string text;
      bool quoted;
    };
    std::vector<Way> ways;
    // A line feed, a carriage return and character 26 cannot stand in a line.
    if (c != 10 && c != 13 && c != 26) ways.push_back({c == '\'' ? "''" : std::string(1, static_cast<char>(c)), true});
    ways.push_back({"#" + std::to_string(c), false});
    ways.push_back({"#" + std::to_string(c + 256), false});
    // Not "^+": at the end of a line the "+" would continue it.
    for (int op = 33; op < 256; ++op)
      if (op != 26 && op != '+' && ((UpCase(static_cast<unsigned char>(op)) - 64) & 0xFF) == c) {
        ways.push_back({std::string{'^', static_cast<char>(op)}, false});
        break;
      }
    const Way& way = ways[static_cast<size_t>(Below(static_cast<int>(ways.size())))];
    if (way.quoted)
      Quoted(way.text);
    else
      Code(way.text);
  }
  void Quoted(const std::string& s) {
    Room(s.size() + (open_ ? 1 : 2));
    if (!open_) line_ += '\'';
    open_ = true;
    line_ += s;
  }
  void Code(const std::string& s) {
    Room(s.size() + (open_ ? 2 : 1));
    if (open_) line_ += '\'';
    open_ = false;
    if (Chance(0.2)) line_ += Chance(0.5) ? " " : ", ";
    line_ += s;
  }
  // Ends the line with a "+" when the piece would not fit, or now and then.
  void Room(size_t need) {
    if (line_.size() + need + 4 <= 255 && !Chance(0.02)) return;
    if (open_) line_ += '\'';
    open_ = false;
    out_ += line_ + (Chance(0.5) ? " +" : "+") + "\n";
    line_ = Chance(0.3) ? "  " : (Chance(0.2) ? "\t" : "");
  }

  std::mt19937& rng_;
  std::string line_, out_;
  bool open_ = false;
};

// One configuration: an enumeration (with repeated names, which leave
// values that no member has) and several languages defining its members in
// their own orders.
struct Batch {
  std::vector<std::string> unit;     // the enumeration's names in order, repeats included
  std::vector<std::string> members;  // the distinct ones, by value
  std::vector<std::string> sources;
};

// The runs the compiler makes of keys added in this order.
size_t RunsOf(const std::vector<size_t>& keys) {
  size_t runs = 0, count = 0, next = 0;
  for (size_t k : keys) {
    if (count == 0 || count == 16 || k != next) ++runs, count = 0;
    ++count;
    next = k + 1;
  }
  return runs;
}

std::string UnitText(const std::vector<std::string>& names) {
  std::string t = "unit StrIndex;\n\ninterface\n\ntype\n  TStrIdx = (\n";
  for (size_t i = 0; i < names.size(); ++i) t += "    " + names[i] + (i + 1 == names.size() ? ");\n" : ",\n");
  if (names.empty()) t += "    );\n";
  return t + "\nimplementation\n\nend.\n";
}

// count members, languages languages; full fills the string area to its
// last byte.
Batch MakeBatch(std::mt19937& rng, size_t count, int languages, bool full, double gaps = 0.05) {
  SourceWriter w(rng);
  Batch b;
  std::vector<size_t> valueOf;  // by member
  for (size_t i = 0; i < count; ++i) {
    while (!b.unit.empty() && w.Chance(gaps))
      b.unit.push_back(b.unit[static_cast<size_t>(w.Below(static_cast<int>(b.unit.size())))]);
    std::string name = w.Chance(0.05) ? "aVeryLongMemberName" + std::to_string(i) + "_PastThirtyCharacters"
                                      : "str" + std::to_string(i);
    valueOf.push_back(b.unit.size());
    b.unit.push_back(name);
    b.members.push_back(name);
  }
  for (int l = 0; l < languages; ++l) {
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = i;
    switch (w.Below(4)) {
      case 0:
        break;
      case 1:
        std::shuffle(order.begin(), order.end(), rng);
        break;
      case 2:
        std::reverse(order.begin(), order.end());
        break;
      default: {
        std::vector<std::vector<size_t>> chunks;
        for (size_t i = 0; i < count;) {
          size_t n = std::min(count - i, static_cast<size_t>(1 + w.Below(20)));
          chunks.emplace_back(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(i + n));
          i += n;
        }
        std::shuffle(chunks.begin(), chunks.end(), rng);
        order.clear();
        for (auto& c : chunks) order.insert(order.end(), c.begin(), c.end());
      }
    }
    std::vector<size_t> keys;
    for (size_t m : order) keys.push_back(valueOf[m]);
    if (RunsOf(keys) > 640) std::sort(order.begin(), order.end());
    std::string src = "; seeded language file\n";
    size_t left = 65520;
    for (size_t i = 0; i < count; ++i) {
      const size_t after = count - i - 1;  // each later string takes a byte at least
      size_t length;
      if (full)
        length = std::min<size_t>(255, left - 1 - after);
      else {
        const int kind = w.Below(10);
        length = kind < 3   ? static_cast<size_t>(w.Below(11))
                 : kind < 7 ? 10 + static_cast<size_t>(w.Below(70))
                 : kind < 9 ? 100 + static_cast<size_t>(w.Below(156))
                            : 255;
        length = std::min(length, left - 1 - after);
      }
      std::string text(length, ' ');
      const bool plain = w.Chance(0.5);
      for (char& c : text) c = static_cast<char>(plain ? 32 + w.Below(95) : w.Below(256));
      // Character 26 leads: the compiler drops one with the blanks after it.
      bool doubled = false;
      if (!text.empty() && !full && w.Chance(0.05)) text[0] = 26;
      if (!text.empty() && text[0] == 26 && w.Chance(0.7) && text.size() < 255) doubled = true;
      left -= length + 1;
      if (w.Chance(0.05)) src += w.Chance(0.5) ? "\n" : "  ; a comment, with ' and # and ^ in it\n";
      src += w.Definition(b.members[order[i]], text, doubled);
    }
    b.sources.push_back(src);
  }
  return b;
}

std::vector<Language> BatchLanguages(size_t n) {
  std::vector<Language> out;
  for (size_t i = 0; i < n; ++i)
    out.push_back({"L" + std::to_string(i), "l" + std::to_string(i) + ".lng", "L" + std::to_string(i) + ".LNG"});
  return out;
}

TEST(DecompileStringsE2E, SeededLanguageFilesCompileBackToTheSameBytes) {
  std::mt19937 rng(20240611);
  std::vector<Batch> batches;
  batches.push_back(MakeBatch(rng, 0, 2, false));         // no strings at all
  batches.push_back(MakeBatch(rng, 10240, 2, false, 0));  // 640 runs of 16
  batches.push_back(MakeBatch(rng, 257, 2, true));        // 65520 bytes of strings
  while (batches.size() < 33) {
    std::uniform_int_distribution<size_t> size(1, 300);
    batches.push_back(MakeBatch(rng, size(rng), 10, false));
  }
  Figures f;
  // What the compiled lists hold, so that the cases are known to reach
  // every byte value, the capacity and the enumeration's gaps.
  std::set<unsigned char> bytesSeen;
  size_t leading26 = 0, mostRuns = 0, largestArea = 0, withGaps = 0;
  for (size_t bi = 0; bi < batches.size(); ++bi) {
    const Batch& b = batches[bi];
    SCOPED_TRACE("batch " + std::to_string(bi));
    const std::vector<Language> languages = BatchLanguages(b.sources.size());
    ScratchDir first;
    first.Write("strindex.pas", UnitText(b.unit));
    WriteStringsConfig(first, "strindex.pas", languages);
    for (size_t l = 0; l < languages.size(); ++l) first.Write(languages[l].lngInput, b.sources[l]);
    RunResult made = e2e::Rescomp(first);
    ASSERT_EQ(made.exit_code, 0) << made.out;

    for (const Language& l : languages) {
      const std::string list = first.Read(l.lngOutput);
      const size_t area = static_cast<unsigned char>(list[4]) | static_cast<unsigned char>(list[5]) << 8;
      for (size_t at = 6; at < 6 + area; at += 1 + static_cast<unsigned char>(list[at])) {
        const std::string_view text = std::string_view(list).substr(at + 1, static_cast<unsigned char>(list[at]));
        bytesSeen.insert(text.begin(), text.end());
        if (!text.empty() && text[0] == 26) ++leading26;
      }
      largestArea = std::max(largestArea, area);
      mostRuns = std::max<size_t>(
          mostRuns, static_cast<unsigned char>(list[6 + area]) | static_cast<unsigned char>(list[7 + area]) << 8);
    }
    if (b.unit.size() != b.members.size()) ++withGaps;

    // Half the batches are read with their own units, half with units of
    // resdump's own making.
    const bool ownUnits = bi % 2 == 1;
    ScratchDir again;
    WriteStringsConfig(again, "strindex.pas", languages);
    std::string unit = ownUnits ? "" : UnitText(b.unit);
    for (const Language& l : languages) {
      ScratchDir units;
      SourceRun s = ownUnits ? Source(first, {"--units", units.path(), l.lngOutput})
                             : Source(first, {"--config", first.path(), l.lngOutput});
      if (s.exit_code != 0) {
        ++f.tried, ++f.refused;
        ADD_FAILURE() << l.lngOutput << ": " << s.err;
        continue;
      }
      if (ownUnits) {
        if (unit.empty()) unit = units.Read("strindex.pas");
        EXPECT_EQ(units.Read("strindex.pas"), unit) << "lists of the same keys need the same unit";
      }
      for (std::string_view line : SplitLines(s.out)) ASSERT_LE(line.size(), 255u);
      again.Write(l.lngInput, s.out);
    }
    again.Write("strindex.pas", unit);
    RunResult remade = e2e::Rescomp(again);
    ASSERT_EQ(remade.exit_code, 0) << remade.out;
    for (const Language& l : languages) Compare(l.lngOutput, first.Read(l.lngOutput), again.Read(l.lngOutput), f);
  }
  f.Print("seeded language files");
  EXPECT_EQ(f.identical, f.tried);
  EXPECT_EQ(bytesSeen.size(), 256u);
  EXPECT_GT(leading26, 0u);
  EXPECT_EQ(mostRuns, 640u);
  EXPECT_EQ(largestArea, 65520u);
  EXPECT_GT(withGaps, 10u);
}

// A key that comes twice: a member 65536 places after another has its key.
TEST(DecompileStringsE2E, KeyTakenTwiceComesBackThroughAMemberOf65536PlacesLater) {
  ScratchDir dir;
  // Keys 0, 1, then 0 again, in a run of its own.
  dir.Write("twice.lng", Bytes{}
                             .u32(52)
                             .u16(9)
                             .str("a")
                             .str("bc")
                             .str("def")
                             .u16(2)
                             .u16(0)
                             .u16(2)
                             .u16(0)
                             .u16(0)
                             .u16(1)
                             .u16(5)
                             .str_bytes());
  ScratchDir units;
  SourceRun s = Source(dir, {"--units", units.path(), "twice.lng"});
  ASSERT_EQ(s.exit_code, 0) << s.err;
  EXPECT_EQ(s.out, "s0000, 'a'\ns0001, 'bc'\ns65536, 'def'\n");
  dir.Write("l0.lng", s.out);
  dir.Write("strindex.pas", units.Read("strindex.pas"));
  WriteStringsConfig(dir, "strindex.pas", BatchLanguages(1));
  RunResult r = e2e::Rescomp(dir);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_BYTES(dir.Read("twice.lng"), dir.Read("L0.LNG"));
}

// ---------------------------------------------------------------------------
// Lists no source gives

std::string List(const std::vector<std::string>& strings, const std::vector<std::array<uint16_t, 3>>& runs) {
  std::string area;
  for (const std::string& s : strings) area += Bytes{}.str(s).str_bytes();
  Bytes b;
  b.u32(52).u16(static_cast<uint16_t>(area.size())).raw(area).u16(static_cast<uint16_t>(runs.size()));
  for (const auto& r : runs) b.u16(r[0]).u16(r[1]).u16(r[2]);
  return b.str_bytes();
}

TEST(DecompileStringsE2E, ListsNoSourceGivesAreRefusedWithTheReason) {
  std::vector<std::string> full;  // 65521 bytes of strings in 16 runs
  for (int i = 0; i < 255; ++i) full.push_back(std::string(255, 'x'));
  full.push_back(std::string(240, 'y'));
  std::vector<std::array<uint16_t, 3>> fullRuns;
  for (uint16_t r = 0; r < 16; ++r)
    fullRuns.push_back({static_cast<uint16_t>(r * 16), 16, static_cast<uint16_t>(r * 16 * 256)});
  std::vector<std::array<uint16_t, 3>> manyRuns;
  for (uint16_t r = 0; r < 641; ++r) manyRuns.push_back({static_cast<uint16_t>(r * 2), 1, r});

  const struct {
    const char* what;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"a byte after the last run's strings",
       Bytes{}.u32(52).u16(3).str("a").raw("z").u16(1).u16(0).u16(1).u16(0).str_bytes(),
       "string area size 3: the runs' strings end at 2; the compiler writes no bytes after them"},
      {"a gap between two runs' strings", List({"a", "?", "b"}, {{0, 1, 0}, {5, 1, 4}}),
       "key 5: Index[1].Offset 4: the strings of the runs before end at 2; the compiler puts each run right after "
       "them, so no area has gaps, overlaps or another order"},
      {"two runs sharing their strings", List({"a"}, {{0, 1, 0}, {5, 1, 0}}),
       "key 5: Index[1].Offset 0: the strings of the runs before end at 2; the compiler puts each run right after "
       "them, so no area has gaps, overlaps or another order"},
      {"runs in another order than their strings", List({"a", "b"}, {{5, 1, 2}, {0, 1, 0}}),
       "key 5: Index[0].Offset 2: the strings of the runs before end at 0; the compiler puts each run right after "
       "them, so no area has gaps, overlaps or another order"},
      {"a run the compiler would have continued", List({"a", "b"}, {{0, 1, 0}, {1, 1, 2}}),
       "key 1: Index[1].Key 1: the run before ends at key 0 with 1 strings; the compiler would have continued that "
       "run"},
      {"no string at key 0", List({"a"}, {{1, 1, 0}}),
       "lowest key 1: no string has key 0, but the enumeration's first member has the value 0 and every member must "
       "be defined"},
      {"keys past 65535", List({"a", "b"}, {{65535, 2, 0}}),
       "key 65535: Index[0].Count 2: the run's keys would pass 65535; the compiler starts a new run there"},
      {"255 characters after a leading 26", List({"\x1a" + std::string(254, 'x')}, {{0, 1, 0}}),
       "key 0: text length 255: a text that starts with character 26: the compiler drops that character, and the "
       "one written in front to keep it leaves no room in 255 characters"},
      {"more strings than the compiler's area holds", List(full, fullRuns),
       "string area size 65521: the compiler's string list holds at most 65520 bytes of strings"},
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("list.lng", c.bytes);
    SourceRun s = Source(dir, {"list.lng"});
    EXPECT_EQ(s.exit_code, 1);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, "resdump: list.lng: no source gives this file: " + c.message + "\n");
  }
  // What the reader already finds wrong is refused before any source is tried.
  dir.Write("list.lng", List(std::vector<std::string>(641, ""), manyRuns));
  SourceRun s = Source(dir, {"list.lng"});
  EXPECT_EQ(s.exit_code, 1);
  EXPECT_EQ(s.out, "");
  EXPECT_NE(s.err.find("641 runs, more than the 640"), std::string::npos) << s.err;
}

}  // namespace
