// resdump: lists what a compiled string-list file or resource file holds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "resdump/inspect.h"
#include "resdump/code_page.h"
#include "resdump/json_writer.h"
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

/// Why a file given is refused before its content is looked at.
std::string NotAFile(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file";
}

std::string TooLarge() { return "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB"; }

struct Input {
  std::string bytes;
  std::string error;  // after "resdump: FILE: "; empty when read
  bool unreadable = false;
};

/// Reads a regular file (through symbolic links) of at most kMaxFileBytes.
Input ReadInput(const std::string& name) {
  Input in;
  struct stat st {};
  // Checked before opening: opening a FIFO without a writer would wait.
  if (stat(name.c_str(), &st) != 0) {
    in.unreadable = true;
    return in;
  }
  if (!S_ISREG(st.st_mode)) {
    in.error = NotAFile(st);
    return in;
  }
  if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    in.error = TooLarge();
    return in;
  }
  // The path may have been replaced since: the non-blocking open and fstat
  // check what was really opened.
  int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    in.unreadable = true;
    return in;
  }
  if (fstat(fd, &st) != 0) {
    in.unreadable = true;
  } else if (!S_ISREG(st.st_mode)) {
    in.error = NotAFile(st);
  } else {
    in.bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
      ssize_t n = read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) in.unreadable = true;
      if (n <= 0) break;
      in.bytes.append(chunk, static_cast<size_t>(n));
      // The file grew since it was checked.
      if (in.bytes.size() > kMaxFileBytes) {
        in.error = TooLarge();
        break;
      }
    }
  }
  close(fd);
  return in;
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
  Input input = ReadInput(options->file);
  if (input.unreadable) {
    Print(stderr, "resdump: cannot read " + options->file + "\n");
    return 1;
  }
  if (!input.error.empty()) {
    Print(stderr, "resdump: " + options->file + ": " + input.error + "\n");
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
  inspect::Report report = inspect::Inspect(input.bytes);
  if (decoder) inspect::ShowTexts(report, *decoder);
  Print(stdout, options->json ? inspect::ReportJson(report) : inspect::ReportText(report));
  for (const inspect::Problem& p : report.problems) Print(stderr, "resdump: " + options->file + ": " + p.Text() + "\n");
  return report.ok() ? 0 : 1;
}
