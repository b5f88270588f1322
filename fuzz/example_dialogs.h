// A dialog compile in memory as one language of a run does it: a string
// list loaded for the dialogs built in code, every storable type registered.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "config/ini_file.h"
#include "dialogs/dialog_compiler.h"
#include "pascal/define_list.h"
#include "pascal/ident_table.h"
#include "pascal/pascal_scanner.h"
#include "platform/text_file.h"
#include "streams/output_streams.h"
#include "streams/stream.h"
#include "streams/stream_registry.h"
#include "strings/str_list.h"
#include "strings/string_access.h"
#include "support/fuzz_support.h"
#include "views/editor_commands.h"
#include "views/view_registry.h"

class DialogObserver;

namespace example_dialogs {

/// A compile's outcome: the output's bytes, or none, and what it reported.
struct Compiled {
  std::optional<std::string> bytes;
  std::string log;
};

// String keys of the dialogs built in code.
inline constexpr uint16_t kCodeBuiltStrings[] = {75,  81,  82,  100, 388, 389, 390, 391, 392, 398, 399, 404,
                                          405, 406, 407, 408, 409, 851, 852, 853, 854, 855, 856, 982};

inline TMemoryStream* g_strings = nullptr;  // the stored string list, made once by StoreStrings

inline void StoreStrings() {
  StreamRegistry types;
  types.Register(StrListMakerRec());
  TStrListMaker maker(65520, 640);
  for (uint16_t key : kCodeBuiltStrings) maker.Put(key, ShortString("~S~tring " + std::to_string(key)));
  g_strings = new TMemoryStream(0, 0);
  g_strings->Registry = &types;
  g_strings->Put(&maker);
  g_strings->Registry = nullptr;
}

inline void LoadStrings(LanguageStrings& strings) {
  g_strings->Reset();
  g_strings->Seek(0);
  strings.SetCurrent(strings.ReadList(g_strings));
  g_strings->Registry = nullptr;
}

/// The bundled configuration's identifier groups with the constants of the
/// units given; a configuration that cannot be read ends the fuzzer.
inline TIdentTable* ExampleIdentifiers(const std::vector<const char*>& units) {
  const std::string dir = RESCOMP_EXAMPLE_DIR "/";
  int32_t status = 0;
  TIniFile config(ShortString(dir + "TARNOO.INI"), status);
  if (status != 0) {
    std::fprintf(stderr, "rescomp fuzz: cannot read %sTARNOO.INI\n", dir.c_str());
    std::abort();
  }
  auto* idents = new TIdentTable(10, 10);
  idents->ReadParserSection(config.SectionLines("Parser"));
  for (const char* unit : units) ScanPascalUnit(*idents, ShortString(dir + unit), platform::DiskFiles(), fuzzing::Messages());
  fuzzing::DiscardOutput();
  return idents;
}

/// Compiles a dialog source in memory with the identifiers given and the
/// stored string list loaded; observer, when given, hears the compiler.
inline Compiled Compile(TIdentTable& idents, const std::string& source, DialogObserver* observer = nullptr) {
  StreamRegistry types;
  types.Register(StrListMakerRec());
  RegisterViewTypes(types);
  types.Register(EditorCommandsRec());
  LanguageStrings strings(types);
  LoadStrings(strings);
  platform::MemoryFiles files;
  files.Add("in.dlg", source);
  TDefineList defines(std::vector<ShortString>{});
  MemoryOutputs outputs;
  CollectedMessages messages;
  Compiled compiled;
  try {
    CompileDialogs(DialogCompileInput{idents, defines, files, messages, strings, "in.dlg", "out.dlg", nullptr, &outputs, observer});
    if (const std::string* bytes = outputs.Bytes("out.dlg")) compiled.bytes = *bytes;
  } catch (const Error& error) {
    error.Report(messages);
  }
  strings.Release();
  compiled.log = messages.Take();
  return compiled;
}

}  // namespace example_dialogs
