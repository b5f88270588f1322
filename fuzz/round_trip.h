// What the decompiler targets share: the bundled example's identifiers and
// names, and the check that a decompiled source compiles back to the bytes it
// came from. A mismatch, or a source that does not compile, stops the fuzzer.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "config/ini_file.h"
#include "pascal/ident_table.h"
#include "pascal/pascal_scanner.h"
#include "platform/text_file.h"
#include "resdump/decompile.h"
#include "resdump/names.h"
#include "example_members.h"
#include "support/fuzz_support.h"

namespace round_trip {

using inspect::NameBook;
using inspect::UnitNeeds;
using inspect::UnitNeedsUnits;

/// With RESCOMP_FUZZ_SHOW_OUTPUT set, says what became of an input.
inline void Show(const std::string& what) {
  static const bool show = std::getenv("RESCOMP_FUZZ_SHOW_OUTPUT") != nullptr;
  if (show) std::fprintf(stderr, "%s\n", what.c_str());
}

inline const std::string kExampleDir = RESCOMP_EXAMPLE_DIR "/";
// The example's files that stay as they are.
inline constexpr const char* kKept[] = {"TARNOO.INI", "defines.inc", "commands.pas", "helpctx.pas",
                                        "keys.pas",   "options.pas", "dlgindex.pas"};
// The units, in the order the configuration lists them.
inline constexpr const char* kUnits[] = {"commands.pas", "helpctx.pas", "keys.pas",
                                         "options.pas",  "strindex.pas", "dlgindex.pas"};

using example_members::Member;
using example_members::kStrIdx;
// TDlgIdx stays the example's: a resource file with an empty slot is not one
// the decompiler takes, and the compiler fills every slot only when every
// member is defined.

/// The enumeration as the decompiler's needs give it: a member at every
/// value, a gap held by repeating the member before it.
template <size_t N>
inline UnitNeeds::Enumeration Enumeration(const char* type, const Member (&members)[N]) {
  UnitNeeds::Enumeration e{type, {}};
  for (const Member& m : members) {
    while (static_cast<int32_t>(e.members.size()) < m.value) e.members.push_back(e.members.back());
    e.members.push_back(m.name);
  }
  return e;
}

/// The example's configuration and units, TStrIdx cut down, as a folder of
/// the scratch folder, and read from there.
struct Example {
  std::string dir;
  std::vector<std::pair<ShortString, ShortString>> parser;  // the [Parser] section
  std::unique_ptr<TIdentTable> idents;                      // its groups with every unit scanned
  std::unique_ptr<inspect::NameBook> names;                 // resdump's names from the same folder
};

inline std::unique_ptr<TIdentTable> ParserGroups(const Example& example) {
  auto table = std::make_unique<TIdentTable>(10, 10);
  table->ReadParserSection(example.parser);
  return table;
}

inline Example LoadExample() {
  Example example;
  example.dir = fuzzing::ScratchFile("example") + "/";
  std::filesystem::create_directories(example.dir);
  for (const char* name : kKept) std::filesystem::copy_file(kExampleDir + name, example.dir + name);
  UnitNeeds needs;
  needs.enumerations = {Enumeration("TStrIdx", kStrIdx)};
  for (const auto& [name, text] : UnitNeedsUnits(needs)) std::ofstream(example.dir + name, std::ios::binary) << text;
  int32_t status = 0;
  TIniFile config(ShortString(example.dir + "TARNOO.INI"), status);
  if (status != 0) {
    std::fprintf(stderr, "rescomp fuzz: cannot read %sTARNOO.INI\n", example.dir.c_str());
    std::abort();
  }
  example.parser = config.SectionLines("Parser");
  example.idents = ParserGroups(example);
  for (const char* unit : kUnits)
    ScanPascalUnit(*example.idents, ShortString(example.dir + unit), platform::DiskFiles(), fuzzing::Messages());
  try {
    example.names = std::make_unique<NameBook>(NameBook::Load(example.dir, "", {}, fuzzing::Messages()));
  } catch (const Error& error) {
    CollectedMessages message;
    error.Report(message);
    std::fprintf(stderr, "rescomp fuzz: cannot load the example's names: %s\n", message.Text().c_str());
    std::abort();
  }
  fuzzing::DiscardOutput();
  return example;
}

/// The identifiers a source decompiled without names needs: the
/// configuration's groups and the units the decompiler says must exist.
inline std::unique_ptr<TIdentTable> IdentsOfNeeds(const Example& example, const inspect::UnitNeeds& needs) {
  std::unique_ptr<TIdentTable> table = ParserGroups(example);
  platform::MemoryFiles files;
  for (const auto& [name, text] : inspect::UnitNeedsUnits(needs)) {
    files.Add(name, text);
    ScanPascalUnit(*table, ShortString(name), files, fuzzing::Messages());
  }
  fuzzing::DiscardOutput();
  return table;
}

/// A compile's outcome: the output's bytes, or none, and what it reported.
struct Compiled {
  std::optional<std::string> bytes;
  std::string log;
};

/// Stops the fuzzer unless the source compiled back to exactly original;
/// again is a compile's outcome (bytes and log).
template <class Outcome>
void ExpectSame(const char* mode, const std::string& original, const inspect::Decompiled& decompiled,
                const Outcome& again) {
  if (!again.bytes) {
    std::fprintf(stderr, "round trip (%s): the decompiled source does not compile:\n%s\n--- source:\n%s\n--- end\n",
                 mode, again.log.c_str(), decompiled.source.c_str());
    std::abort();
  }
  const std::string& back = *again.bytes;
  if (back == original) return;
  size_t first = 0;
  while (first < original.size() && first < back.size() && original[first] == back[first]) ++first;
  // The common tail, so that both files' differing ranges are known.
  size_t tail = 0;
  while (tail < original.size() - first && tail < back.size() - first &&
         original[original.size() - 1 - tail] == back[back.size() - 1 - tail])
    ++tail;
  auto byteAt = [](const std::string& s, size_t at) {
    return at < s.size() ? std::to_string(static_cast<unsigned char>(s[at])) : std::string("end");
  };
  std::fprintf(stderr,
               "round trip (%s): the recompiled bytes differ: original %zu bytes, recompiled %zu bytes;\n"
               "first difference at byte %zu of the original (%s) and byte %zu of the recompiled (%s);\n"
               "differing ranges [%zu, %zu) of the original and [%zu, %zu) of the recompiled\n--- source:\n%s\n--- end\n",
               mode, original.size(), back.size(), first, byteAt(original, first).c_str(), first,
               byteAt(back, first).c_str(), first, original.size() - tail, first, back.size() - tail,
               decompiled.source.c_str());
  std::abort();
}

/// Decompiles with the decompiler given and, unless it refuses, compiles
/// the source back with the identifiers given and compares.
template <class Decompile, class CompileBack>
void Check(const char* mode, const std::string& original, Decompile decompile, CompileBack compileBack) {
  inspect::Decompiled decompiled;
  try {
    decompiled = decompile();
  } catch (const Error& error) {
    CollectedMessages message;
    error.Report(message);
    std::fprintf(stderr, "round trip (%s): the decompiler raised an error on a compiled file: %s\n", mode,
                 message.Text().c_str());
    std::abort();
  }
  if (decompiled.refusal) {
    Show(std::string("refused (") + mode + "): " + decompiled.refusal->Text());
    return;
  }
  ExpectSame(mode, original, decompiled, compileBack(decompiled));
  Show(std::string("round trip (") + mode + "): the same " + std::to_string(original.size()) + " bytes");
}

}  // namespace round_trip
