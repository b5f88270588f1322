// The language server on the example, as an editor drives it: a one-line
// change of the Russian dialog file until its diagnostics are sent, and a
// hover on a dialog's header until its drawing is sent. The work is the
// whole of a message's handling: the JSON read and written, the compile in
// memory and the checks.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "resls/files.h"
#include "resls/message.h"
#include "resls/server.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A copy of the example in a folder of its own, removed at the end.
class Copy {
 public:
  Copy() {
    std::string name = (fs::temp_directory_path() / "resls-bench-XXXXXX").string();
    if (!mkdtemp(name.data())) std::abort();
    dir_ = name;
    for (const fs::directory_entry& e : fs::directory_iterator(RESCOMP_EXAMPLE_DIR))
      if (e.is_regular_file()) fs::copy_file(e.path(), dir_ / e.path().filename());
  }
  ~Copy() { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// A server initialized on the copy, with russian.dlg open.
struct Session {
  Copy copy;
  resls::Server server;
  size_t sent = 0;
  resls::Connection connection{server, [this](const std::string& framed) { sent += framed.size(); }};
  std::string uri = resls::UriOfPath((copy.dir() / "russian.dlg").string());
  std::string text = ReadText(copy.dir() / "russian.dlg");
  int version = 1;

  Session() {
    server.SetConnection(&connection);
    Send({{"jsonrpc", "2.0"},
          {"id", 0},
          {"method", "initialize"},
          {"params", {{"rootUri", resls::UriOfPath(copy.dir().string())}, {"capabilities", resls::Json::object()}}}});
    Send({{"jsonrpc", "2.0"},
          {"method", "textDocument/didOpen"},
          {"params", {{"textDocument", {{"uri", uri}, {"languageId", "rescomp"}, {"version", 1}, {"text", text}}}}}});
  }
  void Send(const resls::Json& message) { connection.Receive(resls::Framed(message.dump())); }
  // The text with one button's title changed, or back as it was.
  std::string Change() {
    const bool odd = ++version % 2 != 0;
    std::string changed = text;
    const std::string from = "'~К~опировать'";
    changed.replace(changed.find(from), from.size(), odd ? from : "'~К~опия'");
    return resls::Framed(resls::Json{{"jsonrpc", "2.0"},
                                     {"method", "textDocument/didChange"},
                                     {"params",
                                      {{"textDocument", {{"uri", uri}, {"version", version}}},
                                       {"contentChanges", resls::Json::array({{{"text", changed}}})}}}}
                             .dump());
  }
};

void BM_RussianDialogLineToDiagnostics(benchmark::State& state) {
  Session s;
  const int before = s.server.Space()->LanguageCompiles();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string frame = s.Change();
    state.ResumeTiming();
    s.connection.Receive(frame);
  }
  // One language compiled a change, the units never again.
  state.counters["compiles/change"] =
      static_cast<double>(s.server.Space()->LanguageCompiles() - before) / static_cast<double>(state.iterations());
  state.counters["unit reads"] = s.server.Space()->UnitReads();
}
BENCHMARK(BM_RussianDialogLineToDiagnostics)->Unit(benchmark::kMillisecond);

// On the header of dlgFileCopy.
resls::Json HoverOnHeader(const std::string& uri) {
  return {{"jsonrpc", "2.0"},
          {"id", 1},
          {"method", "textDocument/hover"},
          {"params", {{"textDocument", {{"uri", uri}}}, {"position", {{"line", 27}, {"character", 2}}}}}};
}

// The compiled dialog file is read back from memory and the key drawn.
void BM_HeaderHoverToDrawing(benchmark::State& state) {
  Session s;
  const std::string hover = resls::Framed(HoverOnHeader(s.uri).dump());
  for (auto _ : state) {
    s.sent = 0;
    s.connection.Receive(hover);
  }
  state.counters["bytes sent"] = static_cast<double>(s.sent);
}
BENCHMARK(BM_HeaderHoverToDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
