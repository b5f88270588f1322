// Micro-benchmarks of the pieces that a compile runs through for every line
// and every stored object: the argument reader of dialog lines, writes
// through a buffered file stream, the Pascal unit scanner, and the resource
// file from its first Put to its closing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/token_reader.h"
#include "pascal/ident_table.h"
#include "pascal/pascal_scanner.h"
#include "support/test_files.h"
#include "base/error.h"
#include "platform/console.h"
#include "streams/resource_file.h"
#include "streams/stream.h"
#include "streams/stream_registry.h"
#include "views/button.h"
#include "views/static_text.h"
#include "views/view_registry.h"
#include "views/window.h"

namespace {

// Dialog source lines as the block readers see them; reading starts at the
// keyword's length, as the block readers set the position.
struct SourceLine {
  const char* name;
  const char* text;
  size_t keyword_length;
};

const SourceLine kLines[] = {
    {"button", "BUTTON 10,38,22,40,'~O~K',cmOK,bfDefault", 7},
    {"inputline", "INPUTLINE 41,3,75,4,79,hsCopyTarget", 10},
    {"label", "LABEL 2,14,'Target ~c~ancel owner'", 6},
    {"control_chars", "STATICTEXT 3,2,43,7,^C'File Manager'^M^M^C'Version 1.51'", 11},
    {"menuitem", "MENUITEM '~O~pen','F3',kbF3,cmOpenFile,hcOpenFile", 9},
    {"quotes_and_codes", "PARAMTEXT 3,2,61,3,'It''s %d file(s)'#13#10'to:',1", 10},
};

void BM_ReadToken(benchmark::State& state) {
  const SourceLine& source = kLines[state.range(0)];
  const ShortString line(source.text);
  int64_t tokens = 0;
  for (auto _ : state) {
    size_t pos = source.keyword_length;
    while (pos <= line.size()) {  // every call moves pos forward
      ShortString token = ReadToken(line, pos);
      benchmark::DoNotOptimize(token);
      ++tokens;
    }
  }
  state.SetLabel(source.name);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size() - source.keyword_length));
  state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadToken)->DenseRange(0, static_cast<int>(std::size(kLines)) - 1);

std::string ScratchFile(const char* what) {
  return (std::filesystem::temp_directory_path() /
          ("rescomp_microbench_" + std::string(what) + "_" + std::to_string(getpid()) + ".tmp"))
      .string();
}

// Writes `count` values per iteration, then seeks back to 0 so that the file
// stays small; the seek flushes the last buffer.
void BM_BufStreamWriteU32(benchmark::State& state) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  const std::string name = ScratchFile("u32");
  {
    TBufStream stream(ShortString(name), smCreate, 512);
    if (stream.Status != stOk) {
      state.SkipWithError("cannot create the scratch file");
      return;
    }
    for (auto _ : state) {
      for (int32_t i = 0; i < count; ++i) stream.WriteU32(static_cast<uint32_t>(i) * 2654435761u);
      stream.Seek(0);
    }
    if (stream.Status != stOk) state.SkipWithError("the stream reported an error");
  }
  std::remove(name.c_str());
  state.SetBytesProcessed(state.iterations() * count * 4);
}
BENCHMARK(BM_BufStreamWriteU32)->Arg(16)->Arg(1024)->Arg(16384);

// Stream strings (length byte and bytes) of the lengths the language files
// give: 1 to 40 characters, about 15 on average.
void BM_BufStreamWriteStr(benchmark::State& state) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  std::vector<ShortString> texts;
  int64_t bytes = 0;
  for (int32_t i = 0; i < 64; ++i) {
    const size_t length = 1 + (i * 37) % 30 + (i % 8 == 0 ? 10 : 0);
    texts.emplace_back(std::string(length, static_cast<char>('a' + i % 26)));
  }
  for (int32_t i = 0; i < count; ++i) bytes += 1 + static_cast<int64_t>(texts[i % 64].size());
  const std::string name = ScratchFile("str");
  {
    TBufStream stream(ShortString(name), smCreate, 512);
    if (stream.Status != stOk) {
      state.SkipWithError("cannot create the scratch file");
      return;
    }
    for (auto _ : state) {
      for (int32_t i = 0; i < count; ++i) stream.WriteStr(texts[i % 64]);
      stream.Seek(0);
    }
    if (stream.Status != stOk) state.SkipWithError("the stream reported an error");
  }
  std::remove(name.c_str());
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_BufStreamWriteStr)->Arg(64)->Arg(3000);

// A unit of `range` constants and as many enumeration members, in the layout
// the file manager's units use.
std::string GeneratedUnit(int count) {
  std::string unit = "unit Gen;\ninterface\nconst\n";
  for (int i = 0; i < count; ++i)
    unit += "  cmGen" + std::to_string(i) + " = $" + std::to_string(1000 + i) + ";  { command " +
            std::to_string(i) + " }\n";
  unit += "type\n  TStrIdx = (\n";
  for (int i = 0; i < count; ++i) unit += "    dlGen" + std::to_string(i) + (i + 1 < count ? ",\n" : ");\n");
  return unit + "implementation\nend.\n";
}

void BM_ScanPascalUnit(benchmark::State& state) {
  const std::string unit = GeneratedUnit(static_cast<int>(state.range(0)));
  pascal_testing::MemoryFiles files;
  files.Add("gen.pas", unit);
  for (auto _ : state) {
    TIdentTable table;
    table.AddGroup(NewIdentGroup(ShortString(std::string_view("cm\0cd\0", 6)), false));
    table.AddGroup(NewIdentGroup("TStrIdx", true));
    CollectedMessages out;
    ScanPascalUnit(table, "gen.pas", files, out);
    benchmark::DoNotOptimize(table.Count);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(unit.size()));
}
BENCHMARK(BM_ScanPascalUnit)->Arg(200)->Arg(2000);

// Puts `range` dialogs of 40 controls into a resource file and closes it:
// the stored forms go to the temporary file and are copied behind the index.
void BM_ResourceFileClose(benchmark::State& state) {
  const int dialogs = static_cast<int>(state.range(0));
  const std::filesystem::path dir = ScratchFile("res");
  std::filesystem::create_directories(dir);
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);  // the temporary file lives in the current directory
  StreamRegistry types;
  RegisterViewTypes(types);
  std::vector<std::unique_ptr<TDialog>> built;
  for (int d = 0; d < dialogs; ++d) {
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 60, 20), "Dialog " + std::to_string(d));
    for (int c = 0; c < 20; ++c) {
      dialog->Insert(std::make_unique<TStaticText>(TRect(2, c, 30, c + 1), "Text of line " + std::to_string(c)));
      dialog->Insert(std::make_unique<TButton>(TRect(32, c, 42, c + 1), "~B~utton", 1000 + c, 0));
    }
    built.push_back(std::move(dialog));
  }
  int64_t bytes = 0;
  for (auto _ : state) {
    auto out = std::make_unique<TBufStream>("out.res", smCreate, 32768);
    out->Registry = &types;
    TResourceFile res(std::move(out));
    for (int d = 0; d < dialogs; ++d) res.Put(built[static_cast<size_t>(d)].get(), d);
    benchmark::DoNotOptimize(res.Close());
    bytes = static_cast<int64_t>(std::filesystem::file_size("out.res"));
  }
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ResourceFileClose)->Arg(10)->Arg(120);

}  // namespace

BENCHMARK_MAIN();
