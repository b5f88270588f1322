// A compiled string-list file loaded with the reader form registered: from a
// file, as a language whose strings are not compiled again loads it, and from
// memory, as the fallback loading does; then looked up.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "support/fuzz_support.h"
#include "pascal/define_list.h"
#include "pascal/ident_table.h"
#include "support/test_files.h"
#include "streams/stream.h"
#include "streams/stream_registry.h"
#include "strings/language_compiler.h"
#include "strings/str_list.h"
#include "strings/string_access.h"

namespace {

// Keys that the index names (first and last of the first runs) and the ends
// of the key range; a bounded set, so a damaged index cannot make the run slow
// through the number of lookups alone.
std::vector<uint16_t> KeysToLookUp(const TStringList& list) {
  std::vector<uint16_t> keys = {0, 65535};
  size_t runs = std::min<size_t>(list.Index.size(), 3);
  for (size_t i = 0; i < runs; ++i) {
    const TStrIndexEntry& e = list.Index[i];
    keys.push_back(e.Key);
    keys.push_back(static_cast<uint16_t>(e.Key + (e.Count ? e.Count - 1 : 0)));
  }
  return keys;
}

void LoadFromFile(const std::string& bytes) {
  StreamRegistry types;
  types.Register(StrListMakerRec());
  LanguageStrings strings(types);
  pascal_testing::MemoryFiles files;
  TIdentTable idents(10, 10);
  TDefineList defines(std::vector<ShortString>{});
  std::string path = fuzzing::WriteScratchFile("in.lng", bytes);
  fuzzing::RunPhase([&] { CompileStrings(false, StringCompileInput{idents, defines, files, fuzzing::Messages(), strings, "", path}); });
  if (strings.HasList())
    fuzzing::RunPhase([&] {
      for (uint16_t key : KeysToLookUp(*strings.Current())) strings.Get(key);
    });
  strings.Release();
}

void LoadFromMemory(const std::string& bytes) {
  StreamRegistry types;
  types.Register(StringListRec());
  TMemoryStream data(static_cast<int32_t>(bytes.size()), 0);
  data.Registry = &types;
  data.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  data.Seek(0);
  std::unique_ptr<TObject> object = data.Get();
  if (auto* list = dynamic_cast<TStringList*>(object.get()))
    for (uint16_t key : KeysToLookUp(*list)) list->Get(key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes = fuzzing::AsText(data, size);
  LoadFromFile(bytes);
  LoadFromMemory(bytes);
  return 0;
}
