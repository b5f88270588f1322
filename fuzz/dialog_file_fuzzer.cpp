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
#include "example_dialogs.h"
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

TIdentTable* g_idents = nullptr;

void BuildIdentifiers() {
  g_idents = example_dialogs::ExampleIdentifiers({std::begin(kUnits), std::end(kUnits)});
  TIdentGroup& dlgIdx = RequireGroup(*g_idents, "TDlgIdx");
  for (const Member& m : kDlgIdx) dlgIdx.Add(NewIdent(m.name, m.value));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::Init(argc, argv);
  BuildIdentifiers();
  example_dialogs::StoreStrings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StreamRegistry types;
  types.Register(StrListMakerRec());
  RegisterViewTypes(types);
  types.Register(EditorCommandsRec());
  LanguageStrings strings(types);
  example_dialogs::LoadStrings(strings);

  pascal_testing::MemoryFiles files;
  files.Add("in.dlg", fuzzing::AsText(data, size));
  TDefineList defines(std::vector<ShortString>{});
  {
    fuzzing::InScratchDir scratch;
    fuzzing::RunPhase([&] { CompileDialogs(DialogCompileInput{*g_idents, defines, files, fuzzing::Messages(), strings, "in.dlg", "out.dlg"}); });
  }
  strings.Release();
  return 0;
}
