#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/error.h"
#include "config/ini_file.h"
#include "dialogs/control_keywords.h"
#include "dialogs/dialog_compiler.h"
#include "compile/compile_session.h"
#include "platform/text_file.h"
#include "resdump/decompile.h"
#include "views/screen.h"
#include "views/glyphs.h"
#include "views/view_types.h"
#include "resdump/inspect.h"
#include "resdump/names.h"
#include "streams/output_streams.h"
#include "streams/stream.h"
#include "support/sample_files.h"
#include "support/test_support.h"

namespace {

using namespace inspect;

const std::string kSourceDir = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
const std::string kExample = kSourceDir + "/example";

std::string Golden(const std::string& name) { return testing_support::ReadFile(kSourceDir + "/tests/golden/" + name); }

// The example's files where they lie, with some replaced by texts in memory.
class ExampleFiles : public platform::TextFileOpener {
 public:
  std::unique_ptr<platform::TextSource> Open(const std::string& name) override {
    if (auto at = replaced.find(name); at != replaced.end())
      return std::make_unique<platform::MemoryTextSource>(at->second);
    return platform::DiskFiles().Open(kExample + "/" + name);
  }
  bool ReadAll(const std::string& name, std::string* bytes) override {
    if (auto at = replaced.find(name); at != replaced.end()) {
      *bytes = at->second;
      return true;
    }
    return platform::DiskFiles().ReadAll(kExample + "/" + name, bytes);
  }
  std::map<std::string, std::string> replaced;
};

// The example's Russian sources are written in UTF-8: a decompiled one, in
// code page 866, goes in so.
std::string InUtf8(const std::string& cp866) {
  return drawing::Utf8Text(GlyphDecoder::Open(866)->Decode(cp866, false));
}

// Compiles the example's languages in memory as rescomp does, with its
// dialog files replaced; the outputs by name.
std::map<std::string, std::string> CompileExample(const std::map<std::string, std::string>& dialogFiles,
                                                  const std::vector<std::string>& languages = {"English",
                                                                                               "Russian"}) {
  ExampleFiles files;
  files.replaced = dialogFiles;
  TMemoryStream ini(0, 0);
  const std::string bytes = testing_support::ReadFile(kExample + "/TARNOO.INI");
  ini.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  ini.Seek(0);
  const TIniFile config(ini);
  MemoryOutputs outputs;
  CompileHooks hooks;
  hooks.Outputs = &outputs;
  CollectedMessages messages;
  std::map<std::string, std::string> out;
  {
    CompileSession session({}, messages, files, hooks);
    const CompilePlan plan = CompilePlan::Of(config, "TARNOO.INI");
    session.ReadIndexes(plan);
    for (const std::string& language : languages) session.CompileLanguage(plan, plan.IndexOf(language).value(), nullptr);
  }
  for (const std::string& name : outputs.Names()) out[name] = *outputs.Bytes(name);
  return out;
}

const NameBook& ExampleNames() {
  static const NameBook book = [] {
    CollectedMessages warnings;
    return NameBook::Load(kExample, "", {}, warnings);
  }();
  return book;
}

std::vector<int64_t> Slots(const std::string& file) { return inspect_testing::Slots(file); }

// Puts the objects under the two keys each under the other.
void SwapSlots(std::string& file, int a, int b) {
  const auto slots = Slots(file);
  inspect_testing::SetSlot(file, a, static_cast<int32_t>(slots[static_cast<size_t>(b)]));
  inspect_testing::SetSlot(file, b, static_cast<int32_t>(slots[static_cast<size_t>(a)]));
}

std::string Describe(const std::optional<Refusal>& r) { return r ? r->Text() : "no refusal"; }

// The example's two resource files come back byte for byte: written with the
// example's names and compiled with its own units and language files, and
// written with numbers alone.
TEST(DecompileDialogs, ExampleFilesRoundTripThroughTheExampleConfiguration) {
  const std::string eng = Golden("ENG.DLG"), rus = Golden("RUS.DLG");
  const Decompiled english = DecompileResourceFile(eng, &ExampleNames());
  const Decompiled russian = DecompileResourceFile(rus, &ExampleNames());
  ASSERT_FALSE(english.refusal) << Describe(english.refusal);
  ASSERT_FALSE(russian.refusal) << Describe(russian.refusal);
  EXPECT_NE(english.source.find("DIALOG dlgAbout,46,13,'About'"), std::string::npos);
  EXPECT_NE(english.source.find("cmOK"), std::string::npos);

  const auto outputs = CompileExample({{"english.dlg", english.source}, {"russian.dlg", InUtf8(russian.source)}});
  EXPECT_TRUE(outputs.at("ENG.DLG") == eng);
  EXPECT_TRUE(outputs.at("RUS.DLG") == rus);

  // The constants the source names are what the units must declare besides.
  const auto& constants = english.units.constants;
  EXPECT_NE(std::find_if(constants.begin(), constants.end(),
                         [](const UnitNeeds::Constant& c) { return c.name == "cmOK" && c.value == 10; }),
            constants.end());
  ASSERT_EQ(english.units.enumerations.size(), 1u);
  const UnitNeeds::Enumeration& idx = english.units.enumerations[0];
  EXPECT_EQ(idx.type, "TDlgIdx");
  ASSERT_EQ(idx.members.size(), Slots(eng).size());
  EXPECT_EQ(idx.members[0], "dlgAbout");
  EXPECT_EQ(idx.members[48], "dlgSavers");

  // Without names every value is a number, and the keys get made-up names.
  for (const std::string* file : {&eng, &rus}) {
    const Decompiled plain = DecompileResourceFile(*file, nullptr);
    ASSERT_FALSE(plain.refusal) << Describe(plain.refusal);
    EXPECT_EQ(plain.source.find("cmOK"), std::string::npos);
    EXPECT_EQ(plain.units.enumerations.at(0).members.at(17), "dlg017");
    EXPECT_TRUE(plain.units.constants.empty());
  }
}

// The position of the first occurrence of a stored string (length byte and text).
size_t StoredString(const std::string& file, std::string_view text) {
  std::string stored(1, static_cast<char>(text.size()));
  stored += text;
  const size_t at = file.find(stored);
  EXPECT_NE(at, std::string::npos) << text;
  return at;
}

void Poke16(std::string& file, size_t at, uint16_t v) {
  file[at] = static_cast<char>(v & 0xFF);
  file[at + 1] = static_cast<char>(v >> 8);
}

// Offsets in the golden English file, from the stored forms: a view form is
// 34 bytes with State at 28 and Options at 30; a button's title follows its
// view form; a cluster's first item follows 22 bytes of its own fields.
struct Places {
  std::string file = Golden("ENG.DLG");
  // dlgAbout (key 0): first to last the button, two static texts, the frame.
  size_t aboutText =
      StoredString(file, "\x03" "File Manager\r\r\x03Version 1.51\r\x03" "A text-mode file manager") - 34;
  size_t okButton = StoredString(file, "~O~K") - 34;
  // dlgFileCopy (key 1): the check boxes, and the label naming them.
  size_t copyBoxes = StoredString(file, "Copy att~r~ibutes") - 22 - 34;
  size_t optionsLabel = StoredString(file, "O~p~tions");
};

// A stored field that no source line produces is refused, naming the key,
// the field and the value.
TEST(DecompileDialogs, RefusesWhatNoSourceGives) {
  const Places p;
  struct Case {
    const char* what;
    std::function<void(std::string&)> patch;
    int key;
    std::string field;
    std::string value;
  };
  const Case cases[] = {
      {"a static text marked disabled", [&](std::string& f) { Poke16(f, p.aboutText + 28, 0x0101); }, 0,
       "Subviews[3].State", "0x0101"},
      {"a static text being dragged", [&](std::string& f) { Poke16(f, p.aboutText + 28, 0x0081); }, 0,
       "Subviews[3].State", "0x0081"},
      {"a static text that lost its visible bit", [&](std::string& f) { Poke16(f, p.aboutText + 28, 0); }, 0,
       "Subviews[3].State", "0x0000"},
      {"a button option taken away", [&](std::string& f) { Poke16(f, p.okButton + 30, 0x0015); }, 0,
       "Subviews[1].Options", "0x0015"},
      {"a button flag without a word", [&](std::string& f) { f[p.okButton + 34 + 5 + 2] = 0x11; }, 0,
       "Subviews[1].Flags", "0x11"},
      {"a default button that is not the default", [&](std::string& f) { f[p.okButton + 34 + 5 + 3] = 0; }, 0,
       "Subviews[1].AmDefault", "false"},
      {"check boxes with a box checked", [&](std::string& f) { f[p.copyBoxes + 34] = 1; }, 1,
       "Subviews[7].Value", "0x00000001"},
      {"check boxes with an item disabled", [&](std::string& f) { f[p.copyBoxes + 34 + 6] = 0x7F; }, 1,
       "Subviews[7].EnableMask", "0xFFFFFF7F"},
      {"check boxes stored as a colour dialog's mono selector",
       [&](std::string& f) { Poke16(f, p.copyBoxes - 4, kColorMonoSelectorTypeId); }, 1, "Subviews[7]",
       "TColorMonoSelector"},
      {"a label naming a control other than the one before it",
       [&](std::string& f) { f[p.optionsLabel + 10] = 1; }, 1, "Subviews[6].Link", "subview 1 (TButton)"},
      {"the status line under the first key", [](std::string& f) { SwapSlots(f, 0, 43); }, 0, "", "TStatusLine"},
      {"the screen-saver dialog elsewhere than key 48", [](std::string& f) { SwapSlots(f, 0, 48); }, 48, "",
       "TDialog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = p.file;
    c.patch(file);
    ASSERT_TRUE(Inspect(file).ok());
    const Decompiled d = DecompileResourceFile(file, &ExampleNames());
    ASSERT_TRUE(d.refusal);
    EXPECT_TRUE(d.source.empty());
    EXPECT_EQ(d.refusal->key, c.key) << d.refusal->Text();
    EXPECT_EQ(d.refusal->field, c.field) << d.refusal->Text();
    EXPECT_EQ(d.refusal->value, c.value) << d.refusal->Text();
    EXPECT_FALSE(d.refusal->reason.empty());
  }
}

// What a source can still say comes back: a text of control characters,
// quotes, commas, code codes and high bytes, and a different current control.
TEST(DecompileDialogs, PatchedFieldsThatASourceGivesComeBack) {
  const Places p;
  std::string file = p.file;
  // Same length as the text it replaces, so every offset stays.
  std::string text("\x01',#^;\xff\x1a\n\0 x''''", 15);
  text.resize(static_cast<unsigned char>(file[p.aboutText + 34]), '~');
  std::copy(text.begin(), text.end(), file.begin() + static_cast<std::ptrdiff_t>(p.aboutText + 35));
  const Decompiled d = DecompileResourceFile(file, nullptr);
  ASSERT_FALSE(d.refusal) << Describe(d.refusal);
  EXPECT_NE(d.source.find("#1''',#^;"), std::string::npos);
}

// The lines of the block that begins with the line first, to its END line.
std::vector<std::string> BlockLines(const std::string& source, const std::string& first) {
  std::vector<std::string> lines;
  size_t at = source.find("\n" + first + "\n");
  if (at == std::string::npos) return lines;
  for (++at; at < source.size();) {
    const size_t end = source.find('\n', at);
    lines.push_back(source.substr(at, end - at));
    if (lines.back() == "END" || end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

// A dialog file whose first dialog has the body lines; every other key the
// example's units name gets an empty dialog.
std::string FileWithDialog(const std::vector<std::string>& body) {
  std::string out = "DIALOG dlgAbout,40,12,'A'\n";
  for (const std::string& line : body) out += line + "\n";
  out += "END\n";
  for (int key = 1; key < 58; ++key)
    if (key != kSaverDialogKey)
      out += "DIALOG " + ExampleNames().NameOf(NameKind::kResourceKey, key) + ",10,5,''\nEND\n";
  return out;
}

// A control of each kind comes back as the line it was written as, in the
// decompiler's own spelling. The round trip alone would pass a default
// option the writer takes wrongly: the line then adds the bit the
// constructor sets anyway.
TEST(DecompileDialogs, EachKindOfControlLineComesBackAsWritten) {
  struct Case {
    const char* what;
    std::vector<std::string> body;
  };
  const Case cases[] = {
      {"input line with its history", {"  INPUTLINE 3,2,30,3,80,hsCopyTarget"}},
      // Without a width it is not selectable unless an option makes it so.
      {"input line without a width", {"  INPUTLINE 3,2,3,3,80,0,$0001"}},
      {"button", {"  BUTTON 9,10,23,12,'~C~opy',cmOK,bfDefault,bfBroadcast", "  HELPCTX hcAbout"}},
      {"check boxes", {"  CHECKBOXES 3,6,33,8,$0008", "    ITEM 'Copy att~r~ibutes'", "    ITEM ''", "  END"}},
      {"radio buttons", {"  RADIOBUTTONS 36,6,61,7", "    ITEM '~A~sk'", "  END"}},
      {"drive check boxes", {"  DRIVECHECKBOXES 2,2,30,4", "    ITEM 'A'", "    ITEM 'B'", "  END"}},
      {"colour point", {"  COLORPOINT 2,2,31"}},
      {"hex line", {"  HEXLINE 2,2,20,3", "  HELPCTX hcAbout"}},
      {"history", {"  HISTORY 30,2,hsCopyTarget"}},
      {"label", {"  LABEL 2,1,'~N~ame',$0008"}},
      {"list box", {"  LISTBOX 2,2,30,10,2,$0008", "  HELPCTX hcAbout"}},
      {"mouse scroll bar", {"  MOUSESCROLLBAR 2,11,30,12"}},
      {"parameter text", {"  PARAMTEXT 3,2,37,3,'Copy %d file(s)',1"}},
      {"static text", {"  STATICTEXT 2,2,38,4,#3'Centred'"}},
      {"scroll bar", {"  SCROLLBAR 30,2,31,10"}},
      {"upper-case table", {"  UPPERTABLE 2,2,34,6"}},
  };
  for (const ControlKeyword& row : kControlKeywords) {
    const std::string begins = "  " + std::string(row.word);
    EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases),
                            [&](const Case& c) { return c.body[0].starts_with(begins); }))
        << row.word << "has no case";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = FileWithDialog(c.body);
    const std::string compiled = CompileExample({{"english.dlg", source}}, {"English"}).at("ENG.DLG");
    const Decompiled d = DecompileResourceFile(compiled, &ExampleNames());
    ASSERT_FALSE(d.refusal) << Describe(d.refusal);
    const std::vector<std::string> written = BlockLines(d.source, "DIALOG dlgAbout,40,12,'A'");
    std::vector<std::string> expected = {"DIALOG dlgAbout,40,12,'A'"};
    expected.insert(expected.end(), c.body.begin(), c.body.end());
    expected.push_back("END");
    for (size_t i = 0; i < expected.size() && i < written.size(); ++i)
      EXPECT_EQ(written[i], expected[i]) << "line " << i;
    EXPECT_EQ(written.size(), expected.size());
  }
}

// Past 32 levels a menu keeps the deepest indent, so a line's length does
// not grow with the depth beyond what the compiler reads.
TEST(DecompileDialogs, DeepMenusKeepTheirLinesShort) {
  constexpr int kDepth = 40;
  std::vector<std::string> expected = {"MENU mnMain"};
  auto indent = [](int level) { return std::string(static_cast<size_t>(std::min(level, 32)) * 2, ' '); };
  for (int level = 1; level <= kDepth; ++level) expected.push_back(indent(level) + "SUBMENU '~L~evel',hcLeftMenu");
  expected.push_back(indent(kDepth + 1) + "MENULINE");
  for (int level = kDepth; level >= 1; --level) {
    expected.push_back(indent(level) + "END");
    expected.push_back(indent(level) + "MENUITEM '~F~ull','',kbNoKey,cmPanelFull,hcPanelMode");
  }
  expected.push_back("END");
  std::string source = testing_support::ReadFile(kExample + "/english.dlg");
  const size_t from = source.find("MENU mnMain\n");
  const size_t to = source.find("\nEND\n", from);
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
  std::string menu;
  for (const std::string& line : expected) menu += line + "\n";
  source.replace(from, to + 5 - from, menu);
  const std::string compiled = CompileExample({{"english.dlg", source}}, {"English"}).at("ENG.DLG");
  const Decompiled d = DecompileResourceFile(compiled, &ExampleNames());
  ASSERT_FALSE(d.refusal) << Describe(d.refusal);
  EXPECT_EQ(BlockLines(d.source, "MENU mnMain"), expected);
}

// Random dialog files for the example's 58 keys: every control kind with
// its options, help contexts and selection lines, menus nested four deep,
// the status line, colour groups and editor commands, texts of any byte
// value written in every form the token rules read.
class SourceGenerator {
 public:
  explicit SourceGenerator(uint32_t seed) : rng_(seed) {}

  std::string File() {
    std::string out;
    for (int key = 0; key < 58; ++key) {
      if (key == 48) continue;
      const std::string name = ExampleNames().NameOf(NameKind::kResourceKey, key);
      if (key == 28 && Chance(2)) out += ColorDialog();
      else if (key == 43 && Chance(2)) out += StatusLine();
      else if (key == 57 && Chance(2)) out += EditorCommands();
      else if (Chance(5)) out += Menu(name);
      else out += Dialog(name, Chance(6) ? 12 : 3);
    }
    return out;
  }

 private:
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int oneIn) { return Int(1, oneIn) == 1; }
  std::string N(int lo, int hi) {
    const int v = Int(lo, hi);
    if (v >= 0 && Chance(4)) {  // hexadecimal too
      static const char kHex[] = "0123456789abcdef";
      std::string h;
      for (int x = v; x; x /= 16) h.insert(h.begin(), kHex[x % 16]);
      return "$" + (h.empty() ? std::string("0") : h);
    }
    return std::to_string(v);
  }
  std::string Opts() {
    // Every option bit but ofTopSelect, which reorders the subviews as they
    // are selected.
    const uint16_t bits = static_cast<uint16_t>(Int(0, 0xFFFF) & ~ofTopSelect);
    return "," + std::to_string(bits);
  }
  // A text of up to max bytes, each written as a quoted character, a #nn
  // code or a ^X code.
  std::string Text(int max) {
    const int n = Int(0, max);
    if (n == 0) return "''";
    std::string out;
    bool open = false;
    for (int i = 0; i < n; ++i) {
      const int c = Chance(3) ? Int(0, 255) : Int(32, 126);
      const int form = Int(0, 3);
      if (c >= 1 && c <= 26 && form == 0) {
        if (open) out += '\'', open = false;
        out += '^';
        out += static_cast<char>('@' + c);
      } else if (c < 32 || c == 127 || form == 1) {
        if (open) out += '\'', open = false;
        out += "#" + std::to_string(c);
      } else {
        if (!open) out += '\'', open = true;
        out += static_cast<char>(c);
        if (c == '\'') out += '\'';
      }
    }
    if (open) out += '\'';
    return out;
  }
  std::string Box() {
    const int x = Int(-2, 60), y = Int(-2, 20);
    return N(x, x) + "," + N(y, y) + "," + N(x + Int(0, 30), x + 30) + "," + N(y, y + 5);
  }

  std::string Dialog(const std::string& name, int controls) {
    std::string out = "DIALOG " + name + "," + N(0, 80) + "," + N(0, 25) + "," + Text(12) + "\n";
    if (Chance(2)) out += "HELPCTX " + N(0, 70000) + "\n";
    bool control = false;  // a control that trailing options may go to
    for (int i = Int(0, controls); i > 0; --i) {
      bool trailing = true;
      switch (Int(0, 15)) {
        case 0: out += "  INPUTLINE " + Box() + "," + N(-3, 300) + "," + N(-2, 70000); break;
        case 1: {
          out += "  BUTTON " + Box() + "," + Text(10) + "," + N(0, 70000);
          const char* flags[] = {"bfDefault", "BFNORMAL", "bfBroadcast", "bfLeftJust", "bfGrabFocus"};
          for (int f = Int(0, 3); f > 0; --f) out += std::string(",") + flags[Int(0, 4)];
          if (Chance(3)) out += Opts();
          break;
        }
        case 2: out += "  STATICTEXT " + Box() + "," + Text(20); break;
        case 3: out += "  PARAMTEXT " + Box() + "," + Text(12) + "," + N(-1, 9); break;
        case 4: out += "  LABEL " + N(0, 60) + "," + N(0, 20) + "," + Text(12); break;
        case 5: out += "  SCROLLBAR " + Box(); trailing = control; break;
        case 6: out += "  MOUSESCROLLBAR " + Box(); trailing = control; break;
        case 7: out += "  LISTBOX " + Box() + "," + N(0, 70000); break;
        case 8:
        case 9: {
          const char* kinds[] = {"CHECKBOXES ", "RADIOBUTTONS ", "DRIVECHECKBOXES "};
          out += std::string("  ") + kinds[Int(0, 2)] + Box() + (Chance(3) ? Opts() : "") + "\n";
          for (int n = Int(0, 4); n > 0; --n) out += "    ITEM " + Text(10) + "\n";
          out += "  END";
          trailing = false;
          control = true;
          break;
        }
        case 10: out += "  HISTORY " + N(0, 60) + "," + N(0, 20) + "," + N(0, 70000); break;
        case 11: out += "  HEXLINE " + Box(); break;
        case 12: out += "  UPPERTABLE " + Box(); break;
        case 13: out += "  COLORPOINT " + N(0, 60) + "," + N(0, 20) + "," + N(0, 300); break;
        case 14: out += "  HELPCTX " + N(0, 70000); trailing = control; break;
        default: out += Chance(2) ? "  SELECTFORWARD" : "  SELECTBACK"; trailing = false; break;
      }
      if (trailing && Chance(6)) out += Opts();
      const std::string_view made = std::string_view(out).substr(out.rfind('\n') + 3);
      for (const char* k : {"INPUTLINE", "BUTTON", "STATICTEXT", "PARAMTEXT", "LISTBOX", "HEXLINE", "UPPERTABLE"})
        if (made.starts_with(k)) control = true;
      out += "\n";
    }
    return out + "END\n";
  }

  std::string MenuItems(int depth) {
    std::string out;
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    for (int i = Int(0, 4); i > 0; --i) {
      const int kind = Int(0, 5);
      if (kind == 0) {
        out += indent + "MENULINE\n";
      } else if (kind == 1 && depth < 4) {
        out += indent + "SUBMENU " + Text(8) + "," + N(0, 70000) + "\n" + MenuItems(depth + 1) + indent + "END\n";
      } else {
        out += indent + "MENUITEM " + Text(8) + "," + Text(6) + "," + N(-1, 70000) + "," + N(0, 4000) + "," +
               N(0, 70000) + "\n";
      }
    }
    return out;
  }
  std::string Menu(const std::string& name) { return "MENU " + name + "\n" + MenuItems(1) + "END\n"; }

  std::string StatusLine() {
    std::string out = "STATUSLINE\n";
    for (int d = Int(0, 3); d > 0; --d) {
      out += "  STATUSDEF " + N(0, 70000) + "," + N(-5, 70000) + "\n";
      for (int i = Int(0, 3); i > 0; --i)
        out += "    STATUSITEM " + Text(10) + "," + N(-1, 70000) + "," + N(0, 70000) + "\n";
    }
    return out + "END\n";
  }
  std::string ColorDialog() {
    std::string out = "COLORDIALOG\n";
    for (int g = Int(0, 3); g > 0; --g) {
      out += "  COLORGROUP " + Text(12) + "\n";
      for (int i = Int(0, 3); i > 0; --i) out += "    COLORITEM " + Text(12) + "," + N(0, 300) + "\n";
    }
    return out + "END\n";
  }
  std::string EditorCommands() {
    std::string out = "EDITOR COMMANDS\n";
    for (int i = Int(0, 5); i > 0; --i)
      out += "  COMMAND " + N(-9, 5000) + "," + N(0, 70000) + "," + N(-1, 9) + "," + Text(3) + "," + Text(3) + "\n";
    return out + "END\n";
  }

  std::mt19937 rng_;
};

// Random sources compile, come back as sources that compile to the same
// bytes with the example's configuration, and are never refused.
TEST(DecompileDialogs, RandomSourcesRoundTrip) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string source = SourceGenerator(seed).File();
    std::string compiled;
    try {
      compiled = CompileExample({{"english.dlg", source}}, {"English"}).at("ENG.DLG");
    } catch (const Error& e) {
      FAIL() << "generated source does not compile: " << e.Message << "\n" << source;
    }
    const Decompiled named = DecompileResourceFile(compiled, &ExampleNames());
    ASSERT_FALSE(named.refusal) << Describe(named.refusal) << "\n" << source;
    ASSERT_TRUE(CompileExample({{"english.dlg", named.source}}, {"English"}).at("ENG.DLG") == compiled) << source;
    const Decompiled plain = DecompileResourceFile(compiled, nullptr);
    ASSERT_FALSE(plain.refusal) << Describe(plain.refusal) << "\n" << source;
  }
}

}  // namespace
