// resdump: lists what a compiled string-list file or resource file holds,
// or draws its views as the file manager shows them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text_utils.h"
#include "base/tool_main.h"
#include "platform/console.h"
#include "platform/file.h"
#include "resdump/code_page.h"
#include "resdump/decompile.h"
#include "resdump/diff.h"
#include "resdump/draw_report.h"
#include "resdump/html_writer.h"
#include "resdump/inspect.h"
#include "resdump/json_writer.h"
#include "resdump/names.h"
#include "resdump/render_text.h"
#include "resdump/text_writer.h"
#include "rescomp_version.h"
#include "views/glyphs.h"

namespace {

constexpr const char* kUsage =
    "usage: resdump [--json] [--raw | --codepage N] [--config DIR [--platform P] [--define SYMBOL]...] FILE\n"
    "       resdump --render[=text|ansi|html] [--key K] [--codepage N] [--config DIR ...] FILE...\n"
    "       resdump --source [--config DIR ...] [--units DIR] FILE\n"
    "       resdump diff [--json] [--config DIR ...] A B\n"
    "       resdump --help | --version\n"
    "Lists what a string list or resource file holds, draws its views, writes the\n"
    "source that compiles back to it, or compares two files of one kind.\n"
    "  --json          the same facts as one JSON document\n"
    "  --codepage N    decode the stored texts from code page N (default 866) to UTF-8\n"
    "  --raw           keep the stored bytes: every byte outside printable ASCII as #nn\n"
    "  --config DIR    name keys, commands, help contexts and key codes as the sources do,\n"
    "                  reading the configuration in DIR and the Pascal units it names\n"
    "  --platform P    the configuration of that platform (O, W or D, as for rescomp)\n"
    "  --define SYMBOL a conditional symbol for the units, as for rescomp (repeatable)\n"
    "  --render[=FORM] draw every dialog, menu and status line on an 80 x 25 screen:\n"
    "                  text (the default), ansi (in colour) or html (one page for all FILEs)\n"
    "  --key K         draw the view of that key only (a number, or with --config a name)\n"
    "  --source        write the language or dialog file that compiles back to FILE's bytes\n"
    "  --units DIR     write what the Pascal units must hold as units in DIR, not as comments\n"
    "  diff            compare two files of one kind: key (name): path.to.field: old -> new\n"
    "  --help, -h      print this text\n"
    "  --version       print the version\n"
    "Exit codes:\n"
    "  0  listed, drawn or written back; for diff, the files hold the same\n"
    "  1  a file that is damaged, unreadable or not of the kind needed, or that no source\n"
    "     gives, or a unit that cannot be written; for diff, the files differ\n"
    "  2  wrong arguments, an unknown code page or key, or a configuration that cannot be\n"
    "     read; for diff, also files that cannot be read or compared; in every form, out of\n"
    "     memory, or a standard output that could not be written\n";

// The code page the compiler itself works in.
constexpr int kDefaultCodePage = 866;

// kNone means that nothing is drawn; a listing, --source and diff all leave it so.
enum class Render { kNone, kText, kAnsi, kHtml };

// ParseArgs fills this and refuses combinations that make no sense, so the functions below index
// files[0] (and Diff files[1]) without checking the count again.
struct Options {
  bool json = false;
  bool help = false;
  bool version = false;
  bool raw = false;
  int codePage = kDefaultCodePage;
  // Tells an explicit "--codepage 866" from the default of the same value: only the default gives
  // way to the code page the configuration names.
  bool codePageGiven = false;
  Render render = Render::kNone;
  bool source = false;
  bool diff = false;
  std::string units;
  // Empty means no key was asked for, which is why ParseArgs refuses an empty --key value.
  std::string key;
  std::string config;  // never empty when given
  std::string platform;
  std::vector<std::string> symbols;
  std::vector<std::string> files;
};

/// The options, or nothing when the command line is not understood; then
/// unknown holds the option that was not known, if that was why.
std::optional<Options> ParseArgs(const std::vector<std::string>& args, std::string& unknown) {
  Options o;
  // "--name VALUE" or "--name=VALUE"; false when the value is missing.
  size_t i = 0;
  auto value = [&](const std::string& a, const std::string& name, std::string& out) {
    if (a == name) {
      if (i + 1 == args.size()) return false;
      out = args[++i];
      return true;
    }
    out = a.substr(name.size() + 1);
    return true;
  };
  auto is = [](const std::string& a, const std::string& name) { return a == name || a.rfind(name + "=", 0) == 0; };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--json") {
      o.json = true;
    } else if (a == "--raw") {
      o.raw = true;
    } else if (is(a, "--codepage")) {
      if (!value(a, "--codepage", v)) return std::nullopt;
      std::optional<int> n = DecimalNumber(v);
      if (!n) return std::nullopt;
      o.codePage = *n;
      o.codePageGiven = true;
    } else if (a == "--render" || a.rfind("--render=", 0) == 0) {
      const std::string form = a == "--render" ? "text" : a.substr(9);
      if (form == "text") o.render = Render::kText;
      else if (form == "ansi") o.render = Render::kAnsi;
      else if (form == "html") o.render = Render::kHtml;
      else return std::nullopt;
    } else if (is(a, "--key")) {
      if (!value(a, "--key", o.key) || o.key.empty()) return std::nullopt;
    } else if (is(a, "--config")) {
      if (!value(a, "--config", o.config) || o.config.empty()) return std::nullopt;
    } else if (is(a, "--platform")) {
      if (!value(a, "--platform", o.platform)) return std::nullopt;
    } else if (is(a, "--define")) {
      if (!value(a, "--define", v) || v.empty()) return std::nullopt;
      o.symbols.push_back(v);
    } else if (a == "--source") {
      o.source = true;
    } else if (is(a, "--units")) {
      if (!value(a, "--units", o.units) || o.units.empty()) return std::nullopt;
    } else if (a == "diff" && i == 0) {
      o.diff = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a.size() > 1 && a[0] == '-') {
      unknown = a;
      return std::nullopt;
    } else {
      o.files.push_back(a);
    }
  }
  if (o.help || o.version) return o;
  if (o.files.empty()) return std::nullopt;
  // A platform and symbols pick what a configuration means.
  if (o.config.empty() && (!o.platform.empty() || !o.symbols.empty())) return std::nullopt;
  const bool drawing = o.render != Render::kNone;
  // The other forms go alone: one file to write back, two to compare.
  if (o.source && (drawing || o.diff || o.json || o.raw || o.files.size() != 1 || !o.key.empty())) return std::nullopt;
  if (!o.units.empty() && !o.source) return std::nullopt;
  if (o.diff) {
    if (drawing || o.raw || o.files.size() != 2 || !o.key.empty()) return std::nullopt;
    return o;
  }
  if (o.source) return o;
  // A listing is of one file; drawings are never raw bytes or JSON.
  if (!drawing && (o.files.size() > 1 || !o.key.empty())) return std::nullopt;
  if (drawing && (o.json || o.raw)) return std::nullopt;
  return o;
}

/// Compiled files are a few MiB at most; anything past this is not one.
constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;

void Print(std::FILE* to, const std::string& text) { platform::WriteStdio(to, text); }

/// Reads a file whole; prints why not and returns false when it cannot.
bool ReadInput(const std::string& file, std::string& bytes) {
  switch (platform::ReadRegularFile(file, kMaxFileBytes, &bytes)) {
    case platform::ReadResult::kRead:
      return true;
    case platform::ReadResult::kUnreadable:
      Print(stderr, "resdump: cannot read " + file + "\n");
      return false;
    case platform::ReadResult::kDirectory:
      Print(stderr, "resdump: " + file + ": is a directory\n");
      return false;
    case platform::ReadResult::kNotRegular:
      Print(stderr, "resdump: " + file + ": not a regular file\n");
      return false;
    case platform::ReadResult::kTooLarge:
      Print(stderr, "resdump: " + file + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB\n");
      return false;
  }
  // Reached only if the result is none of the cases above; it then counts as a failed read.
  return false;
}

// Warnings of the configuration's readers, for the user on standard error.
class WarningSink : public MessageSink {
 public:
  void Write(std::string_view text) override { line_ += text; }
  // Joins what earlier Write calls collected with this last piece, so a message built in parts
  // gets a single "resdump: " prefix. A line that ends up empty prints nothing.
  void WriteLine(std::string_view text) override {
    line_ += text;
    if (!line_.empty()) Print(stderr, "resdump: " + line_ + "\n");
    line_.clear();
  }

 private:
  std::string line_;
};

// Problems go to standard error, which keeps a JSON or text listing on standard output free of
// them.
void PrintProblems(const std::string& file, const inspect::Report& report) {
  for (const inspect::Problem& p : report.problems) Print(stderr, "resdump: " + file + ": " + p.Text() + "\n");
}

/// The code page of a file's texts: --codepage, else the one the
/// configuration gives the file's language, else the compiler's own.
int CodePageOf(const Options& o, const inspect::NameBook* names, const std::string& file) {
  // The order of precedence is explicit option, then configuration, then default. Without
  // --codepage, o.codePage still holds 866, so returning it covers the last two fallbacks as well.
  if (o.codePageGiven || !names) return o.codePage;
  const inspect::NameBook::Encoding* e = names->EncodingOf(file);
  return e ? e->codePage : o.codePage;
}

bool IsDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c); });
}

/// The decoder of the screen font for the code page; null, with the
/// message, when the C library does not know it.
std::unique_ptr<GlyphDecoder> OpenDecoder(int codePage) {
  std::unique_ptr<GlyphDecoder> decoder = GlyphDecoder::Open(codePage);
  if (!decoder) Print(stderr, "resdump: code page " + std::to_string(codePage) + " is not known here\n");
  return decoder;
}

/// The string list the configuration compiles with the resource file, its
/// keys named; none when there is none or it cannot be read whole.
std::optional<inspect::Report> StringListOf(const std::string& file, const inspect::NameBook& names) {
  const std::string list = names.StringListOf(file);
  std::string bytes;
  if (list.empty() || platform::ReadRegularFile(list, kMaxFileBytes, &bytes) != platform::ReadResult::kRead)
    return std::nullopt;
  inspect::Report report = inspect::Inspect(bytes);
  if (report.kind != inspect::FileKind::StringList || !report.ok()) return std::nullopt;
  inspect::NameReport(report, names);
  return report;
}

// Exit code 0 means a report without problems, 1 an unreadable file or a report with problems, 2
// an unknown code page.
int List(const Options& o, const inspect::NameBook* names) {
  std::string bytes;
  if (!ReadInput(o.files[0], bytes)) return 1;
  // Stays null with --raw, which is what skips the decoding of texts below.
  std::unique_ptr<inspect::CodePageText> decoder;
  if (!o.raw) {
    const int codePage = CodePageOf(o, names, o.files[0]);
    decoder = inspect::CodePageText::Open(codePage);
    if (!decoder) {
      Print(stderr, "resdump: code page " + std::to_string(codePage) + " is not known here\n");
      return 2;
    }
  }
  inspect::Report report = inspect::Inspect(bytes);
  if (decoder) inspect::ShowTexts(report, *decoder);
  if (names) inspect::NameReport(report, *names);
  // The report is printed even when it holds problems, so whatever could be read is still shown;
  // the exit code tells the difference.
  Print(stdout, o.json ? inspect::ReportJson(report) : inspect::ReportText(report));
  PrintProblems(o.files[0], report);
  return report.ok() ? 0 : 1;
}

int Draw(const Options& o, const inspect::NameBook* names, const std::string& command) {
  std::unique_ptr<GlyphDecoder> decoder = OpenDecoder(CodePageOf(o, names, o.files[0]));
  if (!decoder) return 2;
  int key = -1;
  std::string keyText = o.key;  // as the messages name it
  // A key that no file can hold is kept as one past any count, so that each
  // file names it with the keys it has.
  constexpr int kNoSuchKey = std::numeric_limits<int>::max();
  if (!o.key.empty()) {
    const std::optional<int64_t> named =
        names ? names->ValueOf(inspect::NameKind::kResourceKey, o.key) : std::nullopt;
    if (IsDigits(o.key)) {
      key = DecimalNumber(o.key).value_or(kNoSuchKey);
    } else if (named) {
      const int64_t value = named.value_or(-1);
      key = value >= 0 && value < kNoSuchKey ? static_cast<int>(value) : kNoSuchKey;
      keyText += " (" + std::to_string(value) + ")";
    } else {
      Print(stderr, "resdump: no key " + o.key + (names ? " in TDlgIdx" : " (a name needs --config)") + "\n");
      return 2;
    }
  }
  int code = 0;
  std::vector<drawing::FileDrawings> files;
  for (const std::string& file : o.files) {
    std::string bytes;
    if (!ReadInput(file, bytes)) {
      code = std::max(code, 1);
      continue;
    }
    inspect::Report report = inspect::Inspect(bytes);
    PrintProblems(file, report);
    if (!report.ok()) code = std::max(code, 1);
    if (report.kind != inspect::FileKind::Resource) {
      // A file of neither kind has said so in its one problem.
      if (report.kind == inspect::FileKind::StringList)
        Print(stderr, "resdump: " + file + ": not a resource file: it holds no views to draw\n");
      code = std::max(code, 1);
      continue;
    }
    if (key >= report.count) {
      Print(stderr, "resdump: " + file + ": no key " + keyText +
                        (report.count == 0 ? ": it has no keys"
                                           : ": its keys are 0 to " + std::to_string(report.count - 1)) +
                        "\n");
      code = 2;
      continue;
    }
    // The page names the string keys of each drawing's texts, from the list the configuration compiles with it.
    std::optional<inspect::Report> strings;
    if (o.render == Render::kHtml && names) strings = StringListOf(file, *names);
    drawing::FileDrawings drawn{file,
                                inspect::DrawReport(report, *decoder, names, key, strings ? &strings->strings : nullptr)};
    // The key asked for holds something no one sees: the editor's command table, say.
    if (key >= 0 && drawn.drawings.empty()) {
      Print(stderr, "resdump: " + file + ": key " + keyText + " holds no view to draw\n");
      code = std::max(code, 1);
      continue;
    }
    files.push_back(std::move(drawn));
  }
  if (o.render == Render::kHtml) {
    Print(stdout, inspect::DrawingsHtml(files, command));
  } else {
    for (const drawing::FileDrawings& f : files) {
      if (o.files.size() > 1) Print(stdout, "== " + f.file + "\n\n");
      for (const drawing::Drawing& d : f.drawings) Print(stdout, inspect::DrawingText(d, o.render == Render::kAnsi));
    }
  }
  return code;
}

int Source(const Options& o, const inspect::NameBook* names) {
  std::string bytes;
  if (!ReadInput(o.files[0], bytes)) return 1;
  const inspect::Report report = inspect::Inspect(bytes);
  // Source is written only from a file that was read without problems and whose kind is known; a
  // partial report would not compile back to the same bytes.
  if (!report.ok() || report.kind == inspect::FileKind::Unknown) {
    PrintProblems(o.files[0], report);
    return 1;
  }
  const inspect::Decompiled d = report.kind == inspect::FileKind::StringList
                                    ? inspect::DecompileStringList(bytes, names)
                                    : inspect::DecompileResourceFile(bytes, names);
  if (d.refusal) {
    Print(stderr, "resdump: " + o.files[0] + ": no source gives this file: " + d.refusal->Text() + "\n");
    return 1;
  }
  std::string source = d.source;
  // A language whose sources are written in UTF-8 gets its source so.
  if (const inspect::NameBook::Encoding* e = names ? names->EncodingOf(o.files[0]) : nullptr; e && e->utf8) {
    std::unique_ptr<GlyphDecoder> decoder = OpenDecoder(e->codePage);
    if (!decoder) return 2;
    source = drawing::Utf8Text(decoder->Decode(d.source, false));
  }
  if (o.units.empty()) {
    // Without --units everything shares standard output, so what the units must hold goes in front
    // as a comment.
    Print(stdout, inspect::UnitNeedsComment(d.units) + source);
    return 0;
  }
  // The units are written before the source is printed, so a failed write leaves standard output
  // empty. Units written before the failure stay in place.
  for (const auto& [name, text] : inspect::UnitNeedsUnits(d.units)) {
    const std::string path = o.units + "/" + name;
    // A unit is replaced whole or not at all, as the compiler's outputs are.
    if (!platform::ReplaceFileWith(path, text)) {
      Print(stderr, "resdump: cannot write " + path + "\n");
      return 1;
    }
  }
  Print(stdout, source);
  return 0;
}

// Exit codes differ from the other modes: 0 for no changes, 1 for changes found, 2 when the
// comparison could not be made, an unreadable file included.
int Diff(const Options& o, const inspect::NameBook* names) {
  std::string a, b;
  if (!ReadInput(o.files[0], a) || !ReadInput(o.files[1], b)) return 2;
  const inspect::DiffResult r = inspect::DiffFiles(a, b, names);
  if (!r.error.empty()) {
    Print(stderr, "resdump: " + r.error + "\n");
    return 2;
  }
  if (o.json) {
    Print(stdout, inspect::ChangesJson(r.changes));
  } else {
    for (const inspect::Change& c : r.changes) Print(stdout, c.Text() + "\n");
  }
  return r.changes.empty() ? 0 : 1;
}

int Run(int argc, char** argv) {
  std::string unknown;
  std::optional<Options> options = ParseArgs(std::vector<std::string>(argv + 1, argv + argc), unknown);
  if (!options) {
    // A mistyped option is named; the whole usage would bury it.
    Print(stderr, unknown.empty() ? std::string(kUsage)
                                  : "resdump: unknown option '" + unknown + "'\n"
                                    "try 'resdump --help' for the forms and the options\n");
    return 2;
  }
  if (options->version) {
    Print(stdout, VersionText("resdump"));
    return 0;
  }
  if (options->help) {
    Print(stdout, kUsage);
    return 0;
  }
  std::optional<inspect::NameBook> names;
  if (!options->config.empty()) {
    WarningSink warnings;
    try {
      names = inspect::NameBook::Load(options->config, options->platform, options->symbols, warnings);
    } catch (const Error& e) {
      Print(stderr, "resdump: " + e.Message + "\n");
      return 2;
    }
  }
  const inspect::NameBook* book = names ? &*names : nullptr;
  if (options->source) return Source(*options, book);
  if (options->diff) return Diff(*options, book);
  if (options->render == Render::kNone) return List(*options, book);
  std::string command = "resdump";
  for (int i = 1; i < argc; ++i) command += std::string(" ") + argv[i];
  return Draw(*options, book, command);
}

}  // namespace

int main(int argc, char** argv) {
  return RunTool("resdump", [&] { return Run(argc, argv); });
}
