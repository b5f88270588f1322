// The configuration file: sections, key lookups as the driver makes them,
// and the identifier groups of the Parser section.
#include <cstddef>
#include <cstdint>

#include "config/ini_file.h"
#include "base/text_utils.h"
#include "support/fuzz_support.h"
#include "pascal/ident_table.h"
#include "streams/stream.h"

namespace {

// The values found are dropped, since the calls are made only to run on damaged input. Indexes go
// from 0 to Count - 1, so a file without sections skips the loops and goes straight to the
// lookups.
void ReadConfiguration(const TIniFile& config) {
  for (int32_t i = 0; i < config.Count; ++i) {
    const TIniSection* section = config.SectionAt(i);
    for (int32_t j = 0; j < section->Count; ++j) {
      section->KeyAt(j);
      section->ValueAt(j);
    }
  }
  config.GetValue("Controls", "Defines");
  config.GetValue("Controls", "Indexes");
  // The words of the input's own Languages value serve as section names here: two words give ten
  // lookups, none of which need find anything.
  ForEachWord(config.GetValue("Controls", "Languages"), [&](const ShortString& language) {
    for (const char* key : {"ProcessDLs", "LngInput", "LngOutput", "DlgInput", "DlgOutput"})
      config.GetValue(language, key);
  });
  TIdentTable idents(10, 10);
  idents.ReadParserSection(config.SectionLines("Parser"));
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
