// A dialog compile in memory as one language of a run does it: a string
// list loaded for the dialogs built in code, every storable type registered.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "dialogs/dialog_compiler.h"
#include "pascal/define_list.h"
#include "pascal/ident_table.h"
#include "platform/text_file.h"
#include "streams/output_streams.h"
#include "streams/stream.h"
#include "streams/stream_registry.h"
#include "strings/str_list.h"
#include "strings/string_access.h"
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
  strings.Types().ReRegister(StringListRec());
  g_strings->Reset();
  g_strings->Seek(0);
  g_strings->Registry = &strings.Types();
  std::unique_ptr<TObject> object = g_strings->Get();
  g_strings->Registry = nullptr;
  strings.SetCurrent(std::unique_ptr<TStringList>(dynamic_cast<TStringList*>(object.release())));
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
  idents.ClearUsedMarks();
  compiled.log = messages.Take();
  return compiled;
}

}  // namespace example_dialogs
