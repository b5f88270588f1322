// A dialog file that compiles is decompiled and compiled again, and the two
// resource files must be the same bytes: once written with the example's
// names and compiled with its units, once written with numbers alone and
// compiled with only the units the decompiler says the source needs. A
// refusal of the decompiler is an ordinary outcome.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compile/compile_session.h"
#include "dialogs/dialog_compiler.h"
#include "pascal/define_list.h"
#include "example_dialogs.h"
#include "round_trip.h"
#include "streams/output_streams.h"
#include "streams/stream.h"
#include "streams/stream_registry.h"
#include "strings/str_list.h"
#include "strings/string_access.h"
#include "views/editor_commands.h"
#include "views/view_registry.h"

namespace {

round_trip::Example* g_example = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::Init(argc, argv);
  g_example = new round_trip::Example(round_trip::LoadExample());
  example_dialogs::StoreStrings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const example_dialogs::Compiled first = example_dialogs::Compile(*g_example->idents, fuzzing::AsText(data, size));
  if (!first.bytes) {
    round_trip::Show("does not compile: " + first.log);
    return 0;
  }
  const std::string& original = *first.bytes;
  round_trip::Check(
      "dialogs, named", original, [&] { return inspect::DecompileResourceFile(original, g_example->names.get()); },
      [&](const inspect::Decompiled& d) { return example_dialogs::Compile(*g_example->idents, d.source); });
  round_trip::Check(
      "dialogs, numbers", original, [&] { return inspect::DecompileResourceFile(original, nullptr); },
      [&](const inspect::Decompiled& d) {
        std::unique_ptr<TIdentTable> idents = round_trip::IdentsOfNeeds(*g_example, d.units);
        return example_dialogs::Compile(*idents, d.source);
      });
  return 0;
}
