// A dialog file through the whole dialog compiler, set up as one language of
// a run: the bundled configuration's identifier groups with the constants of
// its units, a fixed set of resource keys, every storable type registered and
// a string list loaded for the dialogs built in code.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "dialogs/dialog_compiler.h"
#include "views/editor_commands.h"
#include "config/ini_file.h"
#include "support/fuzz_support.h"
#include "pascal/define_list.h"
#include "pascal/ident_table.h"
#include "pascal/pascal_scanner.h"
#include "support/test_files.h"
#include "platform/text_file.h"
#include "streams/stream.h"
#include "streams/stream_registry.h"
#include "strings/str_list.h"
#include "strings/string_access.h"
#include "views/view_registry.h"

namespace {

struct Member {
  const char* name;
  int32_t value;
};

// The members of TDlgIdx a source may name: a few dialogs and menus of the
// bundled example and every key the compiler treats specially.
constexpr Member kDlgIdx[] = {
    {"dlgAbout", 0},  {"dlgFindFile", 5},    {"dlgColors", 28}, {"mnEditor", 42},
    {"dlgStatusLine", 43}, {"dlgDrives", 45}, {"dlgSavers", 48}, {"dlgEditorKeys", 57},
};

// The units that declare the constants dialog sources use.
constexpr const char* kUnits[] = {"commands.pas", "helpctx.pas", "keys.pas", "options.pas"};

// String keys of the dialogs built in code.
constexpr uint16_t kCodeBuiltStrings[] = {75,  81,  82,  100, 388, 389, 390, 391, 392, 398, 399, 404,
                                          405, 406, 407, 408, 409, 851, 852, 853, 854, 855, 856, 982};

TIdentTable* g_idents = nullptr;
TMemoryStream* g_strings = nullptr;  // the stored string list

void BuildIdentifiers() {
  const std::string dir = RESCOMP_EXAMPLE_DIR "/";
  int32_t status = 0;
  TIniFile config(ShortString(dir + "TARNOO.INI"), status);
  if (status != 0) {
    std::fprintf(stderr, "rescomp fuzz: cannot read %sTARNOO.INI\n", dir.c_str());
    std::abort();
  }
  g_idents = new TIdentTable(10, 10);
  g_idents->ReadParserSection(config.SectionLines("Parser"));
  for (const char* unit : kUnits) ScanPascalUnit(*g_idents, ShortString(dir + unit), platform::DiskFiles(), fuzzing::Messages());
  TIdentGroup& dlgIdx = RequireGroup(*g_idents, "TDlgIdx");
  for (const Member& m : kDlgIdx) dlgIdx.Add(NewIdent(m.name, m.value));
  fuzzing::DiscardOutput();
}

void StoreStrings() {
  StreamRegistry types;
  types.Register(StrListMakerRec());
  TStrListMaker maker(65520, 640);
  for (uint16_t key : kCodeBuiltStrings) maker.Put(key, ShortString("~S~tring " + std::to_string(key)));
  g_strings = new TMemoryStream(0, 0);
  g_strings->Registry = &types;
  g_strings->Put(&maker);
  g_strings->Registry = nullptr;
}

void LoadStrings(LanguageStrings& strings) {
  strings.Types().ReRegister(StringListRec());
  g_strings->Reset();
  g_strings->Seek(0);
  g_strings->Registry = &strings.Types();
  std::unique_ptr<TObject> object = g_strings->Get();
  g_strings->Registry = nullptr;
  strings.SetCurrent(std::unique_ptr<TStringList>(dynamic_cast<TStringList*>(object.release())));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::Init(argc, argv);
  BuildIdentifiers();
  StoreStrings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StreamRegistry types;
  types.Register(StrListMakerRec());
  RegisterViewTypes(types);
  types.Register(EditorCommandsRec());
  LanguageStrings strings(types);
  LoadStrings(strings);

  pascal_testing::MemoryFiles files;
  files.Add("in.dlg", fuzzing::AsText(data, size));
  TDefineList defines(std::vector<ShortString>{});
  {
    fuzzing::InScratchDir scratch;
    fuzzing::RunPhase([&] { CompileDialogs(DialogCompileInput{*g_idents, defines, files, fuzzing::Messages(), strings, "in.dlg", "out.dlg"}); });
  }
  strings.Release();
  g_idents->ClearUsedMarks();
  return 0;
}
