// A file given to resdump: recognised, every key loaded through the
// registered load routines, listed as text and as JSON, and its views drawn
// as text and as a page.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "views/editor_commands.h"
#include "support/fuzz_support.h"
#include "resdump/draw_report.h"
#include "resdump/html_writer.h"
#include "resdump/inspect.h"
#include "resdump/json_writer.h"
#include "resdump/render_text.h"
#include "resdump/text_writer.h"
#include "streams/stream_registry.h"
#include "views/glyphs.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::RunPhase([&] {
    inspect::Report report = inspect::Inspect(std::string_view(reinterpret_cast<const char*>(data), size));
    inspect::ReportText(report);
    inspect::ReportJson(report);
    static std::unique_ptr<GlyphDecoder> decoder = GlyphDecoder::Open(866);
    std::vector<drawing::Drawing> drawings = inspect::DrawReport(report, *decoder, nullptr);
    for (const drawing::Drawing& d : drawings) inspect::DrawingText(d, true);
    inspect::DrawingsHtml({{"fuzz", std::move(drawings)}}, "");
  });
  return 0;
}
