// resdump --render on any file: the first byte picks the code page the texts
// are decoded from, whether the example's names are used and whether one key
// or every key is drawn; the rest is the file. Each drawing is written as
// plain text, with ANSI colours and as the page.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "resdump/draw_report.h"
#include "resdump/html_writer.h"
#include "resdump/inspect.h"
#include "resdump/names.h"
#include "resdump/render_text.h"
#include "support/fuzz_support.h"
#include "views/glyphs.h"

#ifndef RESCOMP_EXAMPLE_DIR
#error RESCOMP_EXAMPLE_DIR must name the example folder
#endif

namespace {

constexpr int kCodePages[] = {866, 437, 1251, 850};
GlyphDecoder* g_decoders[4] = {};
const inspect::NameBook* g_names = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::Init(argc, argv);
  for (size_t i = 0; i < 4; ++i) g_decoders[i] = GlyphDecoder::Open(kCodePages[i]).release();
  fuzzing::RunPhase([] { g_names = new inspect::NameBook(inspect::NameBook::Load(RESCOMP_EXAMPLE_DIR, "", {}, fuzzing::Messages())); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  GlyphDecoder* decoder = g_decoders[mode & 3];
  if (!decoder) return 0;
  const inspect::NameBook* names = (mode & 4) ? g_names : nullptr;
  // With bit 3 set, one key: the one the high bits name (0 to 15, then 57).
  const int key = (mode & 8) ? ((mode >> 4) == 15 ? 57 : mode >> 4) : -1;
  fuzzing::RunPhase([&] {
    const inspect::Report report = inspect::Inspect(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    std::vector<drawing::Drawing> drawings = inspect::DrawReport(report, *decoder, names, key);
    for (const drawing::Drawing& d : drawings) {
      inspect::DrawingText(d, false);
      inspect::DrawingText(d, true);
    }
    inspect::DrawingsHtml({{"one", drawings}, {"two", std::move(drawings)}}, "fuzz <&>");
  });
  return 0;
}
