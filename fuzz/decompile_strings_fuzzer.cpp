// A language file that compiles is decompiled and compiled again, and the two
// string lists must be the same bytes: once written with the example's names
// and compiled with its units, once written with numbers alone and compiled
// with only the units the decompiler says the source needs. A refusal of the
// decompiler is an ordinary outcome.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pascal/define_list.h"
#include "round_trip.h"
#include "streams/output_streams.h"
#include "streams/stream_registry.h"
#include "strings/language_compiler.h"
#include "strings/str_list.h"
#include "strings/string_access.h"

namespace {

round_trip::Example* g_example = nullptr;

round_trip::Compiled Compile(TIdentTable& idents, const std::string& source) {
  StreamRegistry types;
  types.Register(StrListMakerRec());
  LanguageStrings strings(types);
  platform::MemoryFiles files;
  files.Add("in.lng", source);
  TDefineList defines(std::vector<ShortString>{});
  MemoryOutputs outputs;
  CollectedMessages messages;
  round_trip::Compiled compiled;
  try {
    CompileStrings(true, StringCompileInput{idents, defines, files, messages, strings, "in.lng", "out.lng", nullptr, &outputs});
    if (const std::string* bytes = outputs.Bytes("out.lng")) compiled.bytes = *bytes;
  } catch (const Error& error) {
    error.Report(messages);
  }
  strings.Release();
  compiled.log = messages.Take();
  return compiled;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::Init(argc, argv);
  g_example = new round_trip::Example(round_trip::LoadExample());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const round_trip::Compiled first = Compile(*g_example->idents, fuzzing::AsText(data, size));
  if (!first.bytes) {
    round_trip::Show("does not compile: " + first.log);
    return 0;
  }
  const std::string& original = *first.bytes;
  round_trip::Check(
      "strings, named", original, [&] { return inspect::DecompileStringList(original, g_example->names.get()); },
      [&](const inspect::Decompiled& d) { return Compile(*g_example->idents, d.source); });
  round_trip::Check(
      "strings, numbers", original, [&] { return inspect::DecompileStringList(original, nullptr); },
      [&](const inspect::Decompiled& d) {
        std::unique_ptr<TIdentTable> idents = round_trip::IdentsOfNeeds(*g_example, d.units);
        return Compile(*idents, d.source);
      });
  return 0;
}
