// A Pascal unit scanned into the identifier groups that the bundled
// configuration's Parser section declares.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/fuzz_support.h"
#include "pascal/ident_table.h"
#include "pascal/pascal_scanner.h"
#include "support/test_files.h"

namespace {

void AddParserGroups(TIdentTable& table) {
  // The lengths are given because the text holds zero bytes: a view made from the pointer alone
  // would stop at the first one and keep "cm" out of the six bytes that also hold "cd".
  for (std::string_view prefixes : {std::string_view("cm\0cd\0", 6), std::string_view("hc\0", 3),
                                    std::string_view("hs\0", 3), std::string_view("kb\0", 3),
                                    std::string_view("of\0", 3)})
    table.AddGroup(NewIdentGroup(ShortString(prefixes), false));
  table.AddGroup(NewIdentGroup("TStrIdx", true));
  table.AddGroup(NewIdentGroup("TDlgIdx", true));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::Init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pascal_testing::MemoryFiles files;
  // The scan below asks for the unit by this same name, so the input reaches it from memory.
  files.Add("unit.pas", fuzzing::AsText(data, size));
  // A new table for each input keeps the identifiers of one from changing the result of the next.
  TIdentTable table(10, 10);
  AddParserGroups(table);
  fuzzing::RunPhase([&] { ScanPascalUnit(table, "unit.pas", files, fuzzing::Messages()); });
  return 0;
}
