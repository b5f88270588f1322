// rescheck's checks on any input. The whole input is checked as a
// configuration file and for its encoding, and compiled as a dialog file of
// the example with the dialog checks listening; split at its first NUL byte
// it is a text and its base language's text for the string checks, and
// split into KEY=TEXT lines, two languages for the checks of every string.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/ini_file.h"
#include "example_dialogs.h"
#include "pascal/pascal_scanner.h"
#include "rescheck/config_checks.h"
#include "rescheck/dialog_checks.h"
#include "rescheck/text_checks.h"
#include "support/fuzz_support.h"
#include "views/glyphs.h"

namespace {

constexpr const char* kUnits[] = {"commands.pas", "helpctx.pas", "keys.pas",
                                  "options.pas",  "strindex.pas", "dlgindex.pas"};

TIdentTable* g_idents = nullptr;
GlyphDecoder* g_decoder = nullptr;

void BuildIdentifiers() {
  g_idents = example_dialogs::ExampleIdentifiers({std::begin(kUnits), std::end(kUnits)});
}

// KEY=TEXT lines as a language's strings; lines without "=" are skipped.
std::vector<rescheck::SourceString> Strings(std::string_view text, const char* file) {
  std::vector<rescheck::SourceString> out;
  int line = 0;
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    ++line;
    const std::string_view l = text.substr(at, end - at);
    if (size_t eq = l.find('='); eq != std::string_view::npos)
      out.push_back({std::string(l.substr(0, eq)), std::string(l.substr(eq + 1)), rescheck::Place{file, line, 1}});
    at = end + 1;
  }
  return out;
}

// Every specifier and stray "%" lies where it says, on a "%" of the text.
void CheckSpecifiers(std::string_view text) {
  const rescheck::FormatSpecifiers found = rescheck::ParseFormatSpecifiers(text);
  for (const rescheck::FormatSpecifier& s : found.specifiers)
    if (s.offset >= text.size() || text[s.offset] != '%' || text.substr(s.offset, s.text.size()) != s.text) {
      std::fprintf(stderr, "rescheck: specifier \"%s\" is not at offset %zu\n", s.text.c_str(), s.offset);
      std::abort();
    }
  for (size_t at : found.stray)
    if (at >= text.size() || text[at] != '%') {
      std::fprintf(stderr, "rescheck: stray %% at offset %zu is not a %%\n", at);
      std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::Init(argc, argv);
  BuildIdentifiers();
  example_dialogs::StoreStrings();
  g_decoder = GlyphDecoder::Open(866).release();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzzing::AsText(data, size);
  fuzzing::RunPhase([&] {
    // Files of odd-length names cannot be opened.
    rescheck::CheckConfig("TARNOO.INI", input, [](const std::string& name) { return name.size() % 2 == 0; });
    rescheck::CheckEncoding("in.lng", input, rescheck::FileLanguage{"Russian", "TARNOO.INI", 866});
    rescheck::ByteOrderMark(input);
  });

  const size_t nul = input.find('\0');
  const std::string_view text = std::string_view(input).substr(0, nul);
  const std::string_view base = nul == std::string::npos ? std::string_view() : std::string_view(input).substr(nul + 1);
  fuzzing::RunPhase([&] {
    const rescheck::SourceString a{"sText", std::string(text), {"in.lng", 1, 1}};
    const rescheck::SourceString b{"sText", std::string(base), {"base.lng", 1, 1}};
    rescheck::Hotkeys(text);
    rescheck::CheckHotkeyMarkers(text, a.place);
    rescheck::CheckHotkeyCount(a, b);
    CheckSpecifiers(text);
    CheckSpecifiers(base);
    rescheck::CheckPlaceholders(a, b);
    rescheck::CheckUntranslated(a, b);
    const rescheck::StringCheckResult result = rescheck::CheckStrings(Strings(text, "in.lng"), Strings(base, "base.lng"));
    if (result.untranslated > result.compared) std::abort();
  });

  const std::vector<rescheck::SourceString> strings = Strings(input, "in.lng");
  rescheck::DialogChecks checks("in.dlg", *g_decoder, strings);
  example_dialogs::Compile(*g_idents, input, &checks);
  return 0;
}
