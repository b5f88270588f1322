// resdump: lists what a compiled string-list file or resource file holds.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "resdump/inspect.h"
#include "resdump/code_page.h"
#include "resdump/json_writer.h"
#include "platform/file.h"
#include "resdump/text_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: resdump [--json] [--raw | --codepage N] FILE\n"
    "  --json        the same facts as one JSON document\n"
    "  --codepage N  decode the stored texts from code page N (default 866) to UTF-8\n"
    "  --raw         keep the stored bytes: every byte outside printable ASCII as #nn\n";

// The code page the compiler itself works in.
constexpr int kDefaultCodePage = 866;

struct Options {
  bool json = false;
  bool help = false;
  bool raw = false;
  int codePage = kDefaultCodePage;
  std::string file;
};

// A whole decimal number of at most six digits.
std::optional<int> CodePageNumber(const std::string& text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

/// The options, or nothing when the command line is not understood.
std::optional<Options> ParseArgs(const std::vector<std::string>& args) {
  Options o;
  bool haveFile = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      o.json = true;
    } else if (a == "--raw") {
      o.raw = true;
    } else if (a == "--codepage" || a.rfind("--codepage=", 0) == 0) {
      std::string value;
      if (a == "--codepage") {
        if (++i == args.size()) return std::nullopt;
        value = args[i];
      } else {
        value = a.substr(11);
      }
      std::optional<int> n = CodePageNumber(value);
      if (!n) return std::nullopt;
      o.codePage = *n;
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

/// Compiled files are a few MiB at most; anything past this is not one.
constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;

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
  std::string bytes;
  switch (platform::ReadRegularFile(options->file, kMaxFileBytes, &bytes)) {
    case platform::ReadResult::kRead:
      break;
    case platform::ReadResult::kUnreadable:
      Print(stderr, "resdump: cannot read " + options->file + "\n");
      return 1;
    case platform::ReadResult::kDirectory:
      Print(stderr, "resdump: " + options->file + ": is a directory\n");
      return 1;
    case platform::ReadResult::kNotRegular:
      Print(stderr, "resdump: " + options->file + ": not a regular file\n");
      return 1;
    case platform::ReadResult::kTooLarge:
      Print(stderr, "resdump: " + options->file + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB\n");
      return 1;
  }
  std::unique_ptr<inspect::CodePageText> decoder;
  if (!options->raw) {
    decoder = inspect::CodePageText::Open(options->codePage);
    if (!decoder) {
      Print(stderr, "resdump: code page " + std::to_string(options->codePage) + " is not known here\n");
      return 2;
    }
  }
  inspect::Report report = inspect::Inspect(bytes);
  if (decoder) inspect::ShowTexts(report, *decoder);
  Print(stdout, options->json ? inspect::ReportJson(report) : inspect::ReportText(report));
  for (const inspect::Problem& p : report.problems) Print(stderr, "resdump: " + options->file + ": " + p.Text() + "\n");
  return report.ok() ? 0 : 1;
}
