// A pseudo-language added to a copy of the bundled example: it compiles the
// English texts, transformed, into outputs of its own that resdump loads,
// rescheck checks it as any language, and resdump draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "e2e/e2e.h"

namespace {

using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;

constexpr int kGrowth = 40;
const char* const kBaseOutputs[] = {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"};

void CopyExample(const ScratchDir& dir) { testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path()); }

// Lists the pseudo-language after the others, copying English.
void AddPseudo(const ScratchDir& dir, const std::string& keys = "") {
  std::string ini = dir.Read("TARNOO.INI");
  const std::string list = "Languages=English Russian";
  const size_t at = ini.find(list);
  ASSERT_NE(at, std::string::npos);
  ini.insert(at + list.size(), " Pseudo");
  ini += "\r\n[Pseudo]\r\nPseudoOf=English\r\nLngOutput=PSEUDO.LNG\r\nDlgOutput=PSEUDO.DLG\r\n" + keys;
  dir.Write("TARNOO.INI", ini);
}

RunResult Resdump(const ScratchDir& dir, const std::vector<std::string>& args) {
  return RunProgram(RESDUMP_BIN, args, dir.path());
}

// A quoted text of resdump's listing and the field it stands in.
struct Shown {
  std::string field;
  std::string text;  // UTF-8, a control byte as #nn, a quote as \"
};

std::vector<Shown> QuotedTexts(const std::string& listing) {
  std::vector<Shown> texts;
  size_t line = 0;
  while (line < listing.size()) {
    size_t end = listing.find('\n', line);
    if (end == std::string::npos) end = listing.size();
    const std::string l = listing.substr(line, end - line);
    line = end + 1;
    const size_t open = l.find('"');
    const size_t close = l.rfind('"');
    if (open == std::string::npos || close == open) continue;
    const size_t start = l.find_first_not_of(' ');
    texts.push_back({l.substr(start, open - start), l.substr(open + 1, close - open - 1)});
  }
  return texts;
}

// What the transform must keep, in order: hotkey markers, placeholders and #nn codes.
std::string Markers(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '~') {
      out += c;
    } else if (c == '%' || c == '#') {
      size_t j = i + 1;
      while (j < text.size() && (isdigit(static_cast<unsigned char>(text[j])) || text[j] == ':' || text[j] == '-' ||
                                 (c == '%' && (text[j] == '%' || isalpha(static_cast<unsigned char>(text[j])))))) {
        const bool letter = isalpha(static_cast<unsigned char>(text[j])) || text[j] == '%';
        ++j;
        if (letter) break;
      }
      out += text.substr(i, j - i) + " ";
      i = j - 1;
    }
  }
  return out;
}

// The characters of a shown text, each one byte of the stored text: a
// UTF-8 character, or a #nn code.
struct Cell {
  std::string shown;
  bool unread;  // a blank or a control character
};

std::vector<Cell> Cells(const std::string& text) {
  std::vector<Cell> cells;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    if (text[i] == '#') {
      while (i + n < text.size() && isdigit(static_cast<unsigned char>(text[i + n]))) ++n;
      const int code = std::stoi(text.substr(i + 1, n - 1));
      cells.push_back({text.substr(i, n), code < 32});
    } else {
      while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
      cells.push_back({text.substr(i, n), text[i] == ' '});
    }
    i += n;
  }
  return cells;
}

// The columns of the text between its leading and trailing blanks and
// control characters, as the file manager counts them: the hotkey markers
// take none.
size_t CoreColumns(const std::string& text) {
  const std::vector<Cell> cells = Cells(text);
  size_t first = 0, last = cells.size();
  while (first < last && cells[first].unread) ++first;
  while (last > first && cells[last - 1].unread) --last;
  size_t n = 0;
  for (size_t i = first; i < last; ++i) n += cells[i].shown != "~";
  return n;
}

bool Blank(const std::string& text) { return CoreColumns(text) == 0 && text.find('~') == std::string::npos; }

// Every text the pseudo output holds is the base's, grown by the growth
// plus the brackets, with its markers, placeholders and codes as they were.
void ExpectTransformed(const std::string& base, const std::string& pseudo, const char* what) {
  const std::vector<Shown> from = QuotedTexts(base), to = QuotedTexts(pseudo);
  ASSERT_EQ(from.size(), to.size()) << what;
  size_t changed = 0;
  for (size_t i = 0; i < from.size(); ++i) {
    const Shown &b = from[i], &p = to[i];
    ASSERT_EQ(b.field, p.field) << what << " text " << i;
    // The editor's key codes, an input line's data, a validator's
    // characters and the upper-case table are no texts anybody reads.
    const bool userText = b.field != "Code1: " && b.field != "Code2: " && b.field != "Chars: " &&
                          b.field != "Data: " && b.field != "ValidChars: ";
    if (!userText || Blank(b.text)) {
      EXPECT_EQ(b.text, p.text) << what << " " << b.field;
      continue;
    }
    ++changed;
    const size_t columns = CoreColumns(b.text);
    const size_t growth = std::max<size_t>(1, (columns * kGrowth + 99) / 100);
    EXPECT_GE(CoreColumns(p.text), columns + growth + 2) << what << ": " << b.text << " -> " << p.text;
    EXPECT_NE(p.text.find('['), std::string::npos) << p.text;
    EXPECT_NE(p.text.find(']'), std::string::npos) << p.text;
    EXPECT_EQ(Markers(b.text), Markers(p.text)) << what << ": " << b.text << " -> " << p.text;
  }
  EXPECT_GT(changed, 100u) << what;
}

TEST(PseudoLanguageE2E, CompilesTheBaseTextsTransformedIntoItsOwnOutputs) {
  ScratchDir dir;
  CopyExample(dir);
  ASSERT_EQ(e2e::Rescomp(dir, {}, {{"RESCOMP_QUIET", "1"}}).exit_code, 0);
  std::vector<std::string> before;
  for (const char* name : kBaseOutputs) before.push_back(dir.Read(name));

  AddPseudo(dir);
  const RunResult run = e2e::Rescomp(dir);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_NE(run.out.find("Reading english.lng\nWriting PSEUDO.LNG\nReading english.dlg\n"), std::string::npos) << run.out;
  // The other languages' outputs are what they were without it.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(dir.Read(kBaseOutputs[i]), before[i]) << kBaseOutputs[i];

  for (const char* kind : {"LNG", "DLG"}) {
    const RunResult base = Resdump(dir, {std::string("ENG.") + kind});
    const RunResult pseudo = Resdump(dir, {std::string("PSEUDO.") + kind});
    ASSERT_EQ(base.exit_code, 0);
    ASSERT_EQ(pseudo.exit_code, 0) << pseudo.out;
    ExpectTransformed(base.out, pseudo.out, kind);
  }

  const std::string lng = dir.Read("PSEUDO.LNG"), dlg = dir.Read("PSEUDO.DLG");
  ASSERT_EQ(e2e::Rescomp(dir).exit_code, 0);
  EXPECT_TRUE(dir.Read("PSEUDO.LNG") == lng && dir.Read("PSEUDO.DLG") == dlg) << "a second run wrote other bytes";
}

TEST(PseudoLanguageE2E, RescheckAndTheDrawingTakeItAsAnyLanguage) {
  ScratchDir dir;
  CopyExample(dir);
  AddPseudo(dir, "PseudoGrowth=100\r\n");
  ASSERT_EQ(e2e::Rescomp(dir, {}, {{"RESCOMP_QUIET", "1"}}).exit_code, 0);

  // Its overflows stand at the English lines they come from.
  const RunResult check = RunProgram("/bin/sh", {"-c", "exec \"$0\" 2>&1 >/dev/null", RESCHECK_BIN}, dir.path());
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_NE(check.out.find("English: 0 errors, 0 warnings, 0 notes\n"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("english.dlg:61:3: error: subview 1, TButton \"[Саnсеl !!!!!]\": needs 14 columns, has 9 "
                           "[text-overflow]\n"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(check.out.find("Pseudo: 0 errors"), std::string::npos) << check.out;

  const RunResult plan = RunProgram(RESCHECK_BIN, {"--plan"}, dir.path());
  EXPECT_EQ(plan.exit_code, 0);
  EXPECT_NE(plan.out.find("Pseudo copies the texts of English, 100 % longer\n"
                          "Pseudo reads english.lng\nPseudo reads english.dlg\n"
                          "Pseudo writes PSEUDO.LNG\nPseudo writes PSEUDO.DLG\n"),
            std::string::npos)
      << plan.out;
  const RunResult json = RunProgram(RESCHECK_BIN, {"--plan", "--json"}, dir.path());
  EXPECT_NE(json.out.find("\"pseudoOf\": \"English\", \"pseudoGrowth\": 100, \"lngInput\": \"english.lng\", "
                          "\"lngOutput\": \"PSEUDO.LNG\", \"dlgInput\": \"english.dlg\", \"dlgOutput\": \"PSEUDO.DLG\""),
            std::string::npos)
      << json.out;

  const RunResult drawn = Resdump(dir, {"--render", "--config", ".", "--key", "dlgAbout", "PSEUDO.DLG"});
  EXPECT_EQ(drawn.exit_code, 0) << drawn.out;
  EXPECT_NE(drawn.out.find("key 0 dlgAbout: TDialog \"[Аbоut !!!!]\"\n"), std::string::npos) << drawn.out;
  EXPECT_NE(drawn.out.find("═ [Аbоut !!!!] ═"), std::string::npos) << drawn.out;
}

TEST(PseudoLanguageE2E, APseudoLanguageOfNoListedLanguageStopsTheRunBeforeItsOutputs) {
  ScratchDir dir;
  CopyExample(dir);
  AddPseudo(dir);
  std::string ini = dir.Read("TARNOO.INI");
  ini.replace(ini.find("PseudoOf=English"), 16, "PseudoOf=Klingon");
  dir.Write("TARNOO.INI", ini);
  const RunResult run = e2e::Rescomp(dir, {}, {{"RESCOMP_QUIET", "1"}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "\rLanguage \"Pseudo\" is a pseudo-language of \"Klingon\", which is not in the Languages list.\n");
  EXPECT_FALSE(dir.Exists("PSEUDO.DLG"));
  const RunResult check = RunProgram(RESCHECK_BIN, {"--plan"}, dir.path());
  EXPECT_EQ(check.exit_code, 1);
}

}  // namespace
