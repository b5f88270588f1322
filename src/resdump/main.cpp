// resdump: lists what a compiled string-list file or resource file holds.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "resdump/inspect.h"
#include "resdump/json_writer.h"
#include "resdump/text_writer.h"

namespace {

constexpr const char* kUsage = "usage: resdump [--json] FILE\n";

struct Options {
  bool json = false;
  bool help = false;
  std::string file;
};

/// The options, or nothing when the command line is not understood.
std::optional<Options> ParseArgs(const std::vector<std::string>& args) {
  Options o;
  bool haveFile = false;
  for (const std::string& a : args) {
    if (a == "--json") {
      o.json = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return std::nullopt;
    } else if (haveFile) {
      return std::nullopt;
    } else {
      o.file = a;
      haveFile = true;
    }
  }
  if (!haveFile && !o.help) return std::nullopt;
  return o;
}

std::optional<std::string> ReadWholeFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

void Print(std::FILE* to, const std::string& text) { std::fwrite(text.data(), 1, text.size(), to); }

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = ParseArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    Print(stderr, kUsage);
    return 2;
  }
  if (options->help) {
    Print(stdout, kUsage);
    return 0;
  }
  std::optional<std::string> bytes = ReadWholeFile(options->file);
  if (!bytes) {
    Print(stderr, "resdump: cannot read " + options->file + "\n");
    return 1;
  }
  inspect::RegisterInspectorTypes();
  inspect::Report report = inspect::Inspect(*bytes);
  Print(stdout, options->json ? inspect::ReportJson(report) : inspect::ReportText(report));
  for (const inspect::Problem& p : report.problems) Print(stderr, "resdump: " + options->file + ": " + p.Text() + "\n");
  return report.ok() ? 0 : 1;
}
