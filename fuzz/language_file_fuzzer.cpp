// A language file compiled into a string list, read back and looked up, as
// one language of a run does it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "example_members.h"
#include "support/fuzz_support.h"
#include "pascal/define_list.h"
#include "pascal/ident_table.h"
#include "support/test_files.h"
#include "streams/stream_registry.h"
#include "strings/language_compiler.h"
#include "strings/str_list.h"
#include "strings/string_access.h"

namespace {

using example_members::kStrIdx;
using example_members::Member;

// The fuzz target looks up the values of this same array, so the keys it asks for are the ones a
// source can name through this group.
void AddStrIdx(TIdentTable& table) {
  auto group = NewIdentGroup("TStrIdx", true);
  for (const Member& m : kStrIdx) group->Add(NewIdent(m.name, m.value));
  // The group is moved into the table, so all its members must be in it by now.
  table.AddGroup(std::move(group));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StreamRegistry types;
  types.Register(StrListMakerRec());
  LanguageStrings strings(types);
  pascal_testing::MemoryFiles files;
  files.Add("in.lng", fuzzing::AsText(data, size));
  TIdentTable idents(10, 10);
  AddStrIdx(idents);
  TDefineList defines(std::vector<ShortString>{});
  StringCompileInput input{idents, defines, files, fuzzing::Messages(), strings, "in.lng", fuzzing::ScratchFile("out.lng")};
  // The result of the phase is kept because the lookups below depend on it; the input is taken by
  // reference and used before this call returns.
  bool compiled = fuzzing::RunPhase([&] { CompileStrings(true, input); });
  if (compiled && strings.HasList())
    fuzzing::RunPhase([&] {
      // Keys are 16 bits wide, so the member's value is narrowed to the type that Get is called
      // with.
      for (const Member& m : kStrIdx) strings.Get(static_cast<uint16_t>(m.value));
    });
  // Reached whether or not the compile succeeded, so a failed input also gives up what it had
  // loaded before the next one starts.
  strings.Release();
  return 0;
}
