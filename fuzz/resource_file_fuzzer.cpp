// A file given to resdump: recognised, every key loaded through the
// registered load routines, and listed as text and as JSON.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "views/editor_commands.h"
#include "support/fuzz_support.h"
#include "resdump/inspect.h"
#include "resdump/json_writer.h"
#include "resdump/text_writer.h"
#include "streams/stream_registry.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::RunPhase([&] {
    inspect::Report report = inspect::Inspect(std::string_view(reinterpret_cast<const char*>(data), size));
    inspect::ReportText(report);
    inspect::ReportJson(report);
  });
  return 0;
}
