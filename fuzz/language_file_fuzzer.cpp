// A language file compiled into a string list, read back and looked up, as
// one language of a run does it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/fuzz_support.h"
#include "pascal/define_list.h"
#include "pascal/ident_table.h"
#include "support/test_files.h"
#include "streams/stream_registry.h"
#include "strings/language_compiler.h"
#include "strings/str_list.h"
#include "strings/string_access.h"

namespace {

struct Member {
  const char* name;
  int32_t value;
};

// Names of the bundled example; the gaps and the run of more than 16 make
// the compiled index hold several runs.
constexpr Member kStrIdx[] = {
    {"dlYes", 0},          {"dlNo", 1},           {"dlAll", 2},          {"dlSkip", 3},
    {"dlRetry", 4},        {"dlAbort", 5},        {"dlIgnore", 6},       {"dlAppend", 7},
    {"dlOverwrite", 8},    {"dlInformation", 9},  {"dlWarning", 10},     {"dlError", 11},
    {"dlConfirmation", 12}, {"dlPleaseWait", 13}, {"dlQuitPrompt", 14},  {"dlCantOpen", 15},
    {"dlCantCreate", 16},  {"dlDiskFull", 17},    {"dlFileExists", 40},  {"dlFileInUse", 41},
    {"dlEditionName", 100}, {"dlCopyProgress", 101}, {"dlLast", 982},
};

void AddStrIdx(TIdentTable& table) {
  auto group = NewIdentGroup("TStrIdx", true);
  for (const Member& m : kStrIdx) group->Add(NewIdent(m.name, m.value));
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
  bool compiled = fuzzing::RunPhase([&] { CompileStrings(true, input); });
  if (compiled && strings.HasList())
    fuzzing::RunPhase([&] {
      for (const Member& m : kStrIdx) strings.Get(static_cast<uint16_t>(m.value));
    });
  strings.Release();
  return 0;
}
