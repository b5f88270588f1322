// The configuration file: sections, the compile plan made of them with its
// faults and places, and the identifier groups of the Parser section.
#include <cstddef>
#include <cstdint>

#include "compile/compile_plan.h"
#include "config/ini_file.h"
#include "support/fuzz_support.h"
#include "pascal/ident_table.h"
#include "streams/stream.h"

namespace {

void ReadConfiguration(const TIniFile& config) {
  for (int32_t i = 0; i < config.Count; ++i) {
    const TIniSection* section = config.SectionAt(i);
    for (int32_t j = 0; j < section->Count; ++j) {
      section->KeyAt(j);
      section->ValueAt(j);
    }
  }
  const CompilePlan plan = CompilePlan::Of(config, "FUZZ.INI");
  plan.Inputs();
  plan.Writes();
  for (size_t i = 0; i < plan.Languages.size(); ++i) {
    plan.Faults(i);
    for (size_t k = 0; k < kLanguageKeyCount; ++k) plan.PlaceOfKey(plan.Languages[i], static_cast<LanguageKey>(k));
  }
  TIdentTable idents(10, 10);
  idents.ReadParserSection(plan.Parser);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream s(0, 0);
  s.Write(data, static_cast<int32_t>(size));
  // The write left the position behind the last byte, and the parser is to start at the first.
  s.Seek(0);
  TIniFile config(s);
  fuzzing::RunPhase([&] { ReadConfiguration(config); });
  return 0;
}
