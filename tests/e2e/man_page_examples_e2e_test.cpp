// The examples of the file-format manual, man/rescomp.5, compile as the page
// says they do, so the page cannot drift from the compiler. An example is an
// .EX/.EE block after a comment line
//   .\" example: KIND                 (accepted)
//   .\" example: KIND error: MESSAGE  (stops with MESSAGE, the run's last line)
// where KIND is config, language-file, dialog-file or dialog-body (lines of a
// DIALOG block's body); every .EX of the page has one. A language-file example
// may list what it defines, one comment line each before the .EX:
//   .\" value: NAME TEXT              (TEXT as resdump --raw shows it)
// Each example is compiled among copies of the bundled example's files; a
// source example gets what it leaves out (the members it does not define)
// from a second run, so only its own lines decide.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/e2e.h"

namespace {

using testing_support::RunResult;
using testing_support::ScratchDir;

constexpr const char* kPage = RESCOMP_SOURCE_DIR "/man/rescomp.5";

struct PageExample {
  int line = 0;          // of its marker in the page, from 1
  std::string kind;      // config, language-file, dialog-file, dialog-body
  std::string error;     // the message it stops with; empty when accepted
  std::vector<std::pair<std::string, std::string>> values;  // name, text
  std::string text;      // its lines, unescaped, each ending in a line feed
  std::string problem;   // why the page could not be read here; empty when it could
};

// Names an example by its place in the page, in test output.
void PrintTo(const PageExample& e, std::ostream* os) { *os << "rescomp.5:" << e.line; }

// The text of an example line: the few escapes examples need, each turned
// into its character; any other escape is a problem, so nothing unread slips by.
bool Unescape(const std::string& line, std::string& out, std::string& problem) {
  static const std::pair<std::string_view, std::string_view> kEscapes[] = {
      {"\\(aq", "'"}, {"\\(ha", "^"}, {"\\(ti", "~"}, {"\\(dq", "\""},
      {"\\(rs", "\\"}, {"\\-", "-"},  {"\\e", "\\"},  {"\\&", ""},
  };
  if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
    problem = "the line \"" + line + "\" is a request to roff, not text";
    return false;
  }
  for (size_t i = 0; i < line.size();) {
    if (line[i] != '\\') {
      out += line[i++];
      continue;
    }
    bool known = false;
    for (const auto& [escape, text] : kEscapes) {
      if (std::string_view(line).substr(i).starts_with(escape)) {
        out += text;
        i += escape.size();
        known = true;
        break;
      }
    }
    if (!known) {
      problem = "the escape at \"" + line.substr(i, 4) + "\" is not one an example may use";
      return false;
    }
  }
  return true;
}

std::vector<PageExample> ReadExamples() {
  std::vector<PageExample> examples;
  const std::string page = testing_support::ReadFile(kPage);
  if (page.empty()) return {PageExample{0, "", "", {}, "", std::string("cannot read ") + kPage}};
  std::vector<std::string> lines;
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);) lines.push_back(line);

  const std::string marker = ".\\\" example: ", valueMarker = ".\\\" value: ", errorMark = " error: ";
  for (size_t i = 0; i < lines.size(); ++i) {
    // Every block of the page is an example: one without a marker would go untried.
    if (lines[i] == ".EX") examples.push_back({static_cast<int>(i) + 1, "", "", {}, "", ".EX without a marker"});
    if (lines[i].rfind(marker, 0) != 0) continue;
    PageExample e;
    e.line = static_cast<int>(i) + 1;
    std::string head = lines[i].substr(marker.size());
    if (size_t at = head.find(errorMark); at != std::string::npos) {
      e.error = head.substr(at + errorMark.size());
      head.resize(at);
    }
    e.kind = head;
    if (e.kind != "config" && e.kind != "language-file" && e.kind != "dialog-file" && e.kind != "dialog-body")
      e.problem = "unknown kind \"" + e.kind + "\"";
    size_t j = i + 1;
    for (; j < lines.size() && lines[j].rfind(valueMarker, 0) == 0; ++j) {
      const std::string value = lines[j].substr(valueMarker.size());
      const size_t space = value.find(' ');
      if (space == std::string::npos) e.problem = "a value line needs a name and a text";
      else e.values.emplace_back(value.substr(0, space), value.substr(space + 1));
    }
    if (!e.values.empty() && (e.kind != "language-file" || !e.error.empty()))
      e.problem = "only an accepted language-file example has values";
    if (j >= lines.size() || lines[j] != ".EX") {
      e.problem = "the marker is not followed by .EX";
      examples.push_back(e);
      i = j - 1;
      continue;
    }
    for (++j; j < lines.size() && lines[j] != ".EE"; ++j) {
      std::string text;
      if (!Unescape(lines[j], text, e.problem)) break;
      e.text += text + "\n";
    }
    if (j >= lines.size()) e.problem = "the example has no .EE";
    examples.push_back(e);
    i = j;
  }
  return examples;
}

// The configuration a source example is compiled in: the bundled example's
// units and groups, and one language whose other file is the example's own.
std::string ConfigFor(const std::string& lngInput, const std::string& dlgInput) {
  return "[Controls]\n"
         "Defines=defines.inc\n"
         "Indexes=commands.pas helpctx.pas keys.pas options.pas strindex.pas dlgindex.pas\n"
         "Languages=English\n"
         "\n"
         "[Parser]\n"
         "CONST=cm cd\nCONST=hc\nCONST=hs\nCONST=kb\nCONST=of\nTYPE=TStrIdx\nTYPE=TDlgIdx\n"
         "\n"
         "[English]\n"
         "ProcessDLs=YES\n"
         "LngInput=" + lngInput + "\n"
         "LngOutput=EX.LNG\n"
         "DlgInput=" + dlgInput + "\n"
         "DlgOutput=EX.DLG\n";
}

// The members a run listed as unresolved, in its order.
std::vector<std::string> Unresolved(const std::string& out) {
  std::vector<std::string> names;
  const std::string mark = "Unresolved identifier \"";
  for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at)) {
    at += mark.size();
    const size_t end = out.find('"', at);
    if (end == std::string::npos) break;
    names.push_back(out.substr(at, end - at));
  }
  return names;
}

RunResult Compile(const ScratchDir& dir) { return e2e::Rescomp(dir, {}, {{"RESCOMP_JOBS", "1"}}); }

class ManPageExample : public testing::TestWithParam<PageExample> {};

TEST_P(ManPageExample, CompilesAsThePageSays) {
  const PageExample& e = GetParam();
  ASSERT_EQ(e.problem, "") << kPage << ":" << e.line;
  SCOPED_TRACE(std::string(kPage) + ":" + std::to_string(e.line) + " (" + e.kind + ")");
  ScratchDir dir;
  testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path());

  RunResult r;
  if (e.kind == "config") {
    e2e::WriteIni(dir, "TARNOO.INI", e.text);
    r = Compile(dir);
  } else {
    const bool strings = e.kind == "language-file";
    const std::string source = strings ? "example.lng" : "example.dlg";
    e2e::WriteIni(dir, "TARNOO.INI", strings ? ConfigFor(source, "english.dlg") : ConfigFor("english.lng", source));
    std::string text = e.text;
    if (e.kind == "dialog-body") text = "DIALOG dlgAbout, 64, 20, 'Example'\n" + text + "END\n";
    dir.Write(source, text);
    r = Compile(dir);
    // What the example leaves undefined comes after it, the example's line
    // numbers unchanged.
    if (const std::vector<std::string> missing = Unresolved(r.out); r.exit_code == 1 && !missing.empty()) {
      text += "\n";
      for (const std::string& name : missing)
        text += strings ? name + " 'x'\n" : "DIALOG " + name + ", 20, 6, 'x'\nEND\n";
      dir.Write(source, text);
      r = Compile(dir);
    }
  }

  if (e.error.empty()) {
    EXPECT_EQ(r.exit_code, 0) << r.out;
  } else {
    EXPECT_NE(r.exit_code, 0) << r.out;
    const std::string last = "\r" + e.error + "\n";
    EXPECT_TRUE(r.out.size() >= last.size() && r.out.compare(r.out.size() - last.size(), last.size(), last) == 0)
        << "the run does not end with the page's message \"" << e.error << "\":\n" << r.out;
  }

  if (!e.values.empty() && r.exit_code == 0) {
    const RunResult dump = testing_support::RunProgram(RESDUMP_BIN, {"--raw", "--config", ".", "EX.LNG"}, dir.path());
    ASSERT_EQ(dump.exit_code, 0) << dump.out;
    for (const auto& [name, value] : e.values) {
      const std::string key = "\nkey " + name + " (";
      const size_t at = dump.out.find(key);
      ASSERT_NE(at, std::string::npos) << name << " is not in the string list:\n" << dump.out;
      const size_t start = dump.out.find("): ", at) + 3;
      EXPECT_EQ(dump.out.substr(start, dump.out.find('\n', start) - start), value) << name;
    }
  }
}

std::string ExampleName(const testing::TestParamInfo<PageExample>& info) {
  std::string kind;
  for (char c : info.param.kind) kind += c == '-' ? '_' : c;
  return "line_" + std::to_string(info.param.line) + (kind.empty() ? "" : "_" + kind);
}

INSTANTIATE_TEST_SUITE_P(Page, ManPageExample, testing::ValuesIn(ReadExamples()), ExampleName);

}  // namespace
