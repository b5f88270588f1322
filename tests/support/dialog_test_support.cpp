/*
 * Sets up everything a dialog compile needs, runs it in a scratch folder and takes the written
 * file apart. The constructor enters the folder, registers the stream types, fills the identifier
 * groups and loads the strings, all before the first compile. A compile leaves its messages in
 * memory and its result in out.dlg. The readers fetch that file anew on each call, so they
 * describe the latest compile, and loading an object builds on the index offsets and the byte
 * range found from them.
 */
#include "support/dialog_test_support.h"

#include <algorithm>

#include "dialogs/dialog_compiler.h"
#include "views/editor_commands.h"
#include "base/error.h"
#include "support/run_phase.h"
#include "streams/stream.h"
#include "streams/stream_registry.h"
#include "strings/str_list.h"
#include "strings/string_access.h"
#include "views/view_registry.h"

namespace dialog_testing {
namespace {

struct Constant {
  const char* name;
  int32_t value;
};

void AddGroup(TIdentTable& table, std::string_view name, bool isType, std::initializer_list<Constant> items) {
  auto group = NewIdentGroup(ShortString(name), isType);
  for (const auto& c : items) group->Add(NewIdent(c.name, c.value));
  table.AddGroup(std::move(group));
}

// Loads a string list holding "T<n>" for a few numbers the code-built
// dialogs use, so their texts are known.
void LoadTestStrings(LanguageStrings& strings) {
  TStrListMaker maker(65520, 640);
  for (uint16_t key : {75, 81, 82, 100, 388, 389, 390, 391, 392, 398, 399, 404, 405, 406, 407, 408, 409, 982})
    maker.Put(key, ShortString("T" + std::to_string(key)));
  {
    // The name is relative, so the file lands in the scratch folder the run has already entered.
    // The block destroys the writing stream before the same file is opened for reading.
    TBufStream out("strings.lng", smCreate, 512);
    out.Registry = &strings.Types();
    out.Put(&maker);
  }
  strings.Load(std::make_unique<TBufStream>("strings.lng", smOpenRead, 512));
}

}  // namespace

// The folder member is declared before the one that enters it, so it exists by the time its path
// is used here.
DialogRun::DialogRun(std::vector<Member> members) : cd_(dir_.path()) {
  // Registration comes first because the test strings are put through a stream as a TStrListMaker
  // object further down.
  types_.Register(StrListMakerRec());
  RegisterViewTypes(types_);
  types_.Register(EditorCommandsRec());
  auto dlg = NewIdentGroup("TDlgIdx", true);
  for (const auto& m : members) dlg->Add(NewIdent(ShortString(m.name), m.value));
  idents_.AddGroup(std::move(dlg));
  // The length is given because the text contains zero bytes: a plain literal would stop after
  // "cm" and lose the second prefix.
  AddGroup(idents_, std::string_view("cm\0cd\0", 6), false,
           {{"cmOK", 10}, {"cmCancel", 11}, {"cmQuit", 1}, {"cmMenu", 3}, {"cmAbout", 1000}, {"cdRoot", 3101},
            {"cmDisabled", 45}});
  AddGroup(idents_, std::string_view("hc\0", 3), false, {{"hcDialog", 100}, {"hcButton", 200}, {"hcNoContext", 0}});
  AddGroup(idents_, std::string_view("hs\0", 3), false, {{"hsFind", 5}});
  AddGroup(idents_, std::string_view("kb\0", 3), false, {{"kbF1", 0x3B00}, {"kbAltX", 0x2D00}});
  // cmOK is here a second time with 999, against 10 in the command group, so the value shows which
  // group a lookup used.
  AddGroup(idents_, std::string_view("of\0", 3), false,
           {{"ofCenterX", 0x100}, {"ofFramed", 8}, {"ofValidate", 0x400}, {"cmOK", 999}});
  LoadTestStrings(strings_);
}

// The body runs before any member is destroyed, so the strings are let go while the registry and
// the folder still exist.
DialogRun::~DialogRun() { strings_.Release(); }

// Identifiers and defines carry over from one call to the next, while the collected messages are
// replaced.
int DialogRun::Compile(const std::string& source) {
  files_.Add("in.dlg", source);
  CollectedMessages out;
  int code = testing_support::RunAsProgram(
      out, [&] { CompileDialogs(DialogCompileInput{idents_, defines_, files_, out, strings_, "in.dlg", "out.dlg"}); });
  out_ = out.Take();
  return code;
}

namespace {
// Reads four bytes, lowest first: 10 0E 00 00 in hex gives 3600. Data that ends too early gives
// -1. The top byte is widened to unsigned before its shift so that values from 0x80 do not
// overflow an int.
int32_t Le32(const std::string& b, size_t at) {
  if (at + 4 > b.size()) return -1;
  return static_cast<int32_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8) |
                              (static_cast<uint8_t>(b[at + 2]) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24));
}
}  // namespace

std::string DialogRun::LastMessage() const {
  size_t at = out_.rfind('\r');
  if (at == std::string::npos) return out_;
  if (at > 0 && out_[at - 1] == '\r') --at;
  return out_.substr(at);
}

int DialogRun::Count() const {
  std::string b = Output();
  return b.size() < 2 ? -1 : static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8);
}

// The index follows the two-byte count with four bytes a slot, so key 3 is read at byte 14.
int32_t DialogRun::Offset(int key) const { return Le32(Output(), 2 + 4 * static_cast<size_t>(key)); }

// Objects need not lie in key order, so the end is the smallest offset above the start, or the
// file's end. With offsets 14, 40 and 25 in a 60-byte file, key 0 covers 14 to 25 and key 1 covers
// 40 to 60.
std::string DialogRun::ObjectBytes(int key) const {
  std::string b = Output();
  int32_t start = Offset(key);
  int32_t end = static_cast<int32_t>(b.size());
  for (int k = 0; k < Count(); ++k) {
    int32_t o = Offset(k);
    if (o > start) end = std::min(end, o);
  }
  return start < 0 ? std::string() : b.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

std::unique_ptr<TObject> DialogRun::Load(int key) const {
  std::string b = ObjectBytes(key);
  StreamRegistry types = types_;  // the run's own stays as the compile left it
  TMemoryStream m(0, 0);
  m.Registry = &types;
  m.Write(b.data(), static_cast<int32_t>(b.size()));
  // Writing left the position at the end, so reading has to start over.
  m.Seek(0);
  auto obj = m.Get();
  // A stream error gives null even if an object came back. The explicit move is needed because a
  // local inside a conditional expression is not moved by itself.
  return m.Status == 0 ? std::move(obj) : nullptr;
}

std::vector<Member> FixedKeys(std::vector<Member> more) {
  more.push_back({"dlgSavers", 48});
  return more;
}

}  // namespace dialog_testing
