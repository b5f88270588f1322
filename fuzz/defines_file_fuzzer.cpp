// A defines file: comments, conditional directives and DEFINE/UNDEF read
// into the symbol set, with the default symbols of a run.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/fuzz_support.h"
#include "pascal/define_list.h"
#include "support/test_files.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pascal_testing::MemoryFiles files;
  files.Add("defines.inc", fuzzing::AsText(data, size));
  TDefineList defines(std::vector<ShortString>{});
  fuzzing::RunPhase([&] {
    defines.ReadDefinesFile("defines.inc", files);
    // The conditional state carries over into the sources read next.
    defines.FilterSourceLine("x");
  });
  return 0;
}
