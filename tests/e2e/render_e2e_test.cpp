// The drawings of the bundled example's views, in both languages, against
// tests/golden/*.render.txt (a guard for reshaping: the rules themselves are
// tested beside the drawing code), and the command line of --render.
//
// When a change of the drawing rules is meant to move cells, look at the new
// drawings, then rewrite them with tests/golden/refresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e.h"

namespace {

using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;

// Root of the source tree. The tests read the golden files and the example in place below it, and
// copy the example into a ScratchDir before they change a source or the configuration.
const std::string kSource = RESCOMP_SOURCE_DIR;

// Runs resdump with a new scratch folder as its current folder, so a relative path in args would
// be looked up there and not in the source tree. The tests pass paths built on kSource or on their
// own ScratchDir.
RunResult Resdump(const std::vector<std::string>& args) {
  ScratchDir dir;
  return RunProgram(RESDUMP_BIN, args, dir.path());
}

/// Standard error joins standard output, for the messages.
RunResult ResdumpAll(const std::vector<std::string>& args) {
  ScratchDir dir;
  // The shell takes the word after the script as $0 and the rest as "$@", so arguments with spaces
  // or quotes reach resdump unparsed. With exec the exit code is resdump's own.
  std::vector<std::string> sh = {"-c", "exec \"$0\" \"$@\" 2>&1", RESDUMP_BIN};
  sh.insert(sh.end(), args.begin(), args.end());
  return RunProgram("/bin/sh", sh, dir.path());
}

TEST(RenderE2E, ExampleDrawingsMatchTheGoldenFiles) {
  for (const char* language : {"ENG", "RUS"}) {
    const std::string dlg = kSource + "/tests/golden/" + language + ".DLG";
    RunResult r = Resdump({"--render", "--config", kSource + "/example", dlg});
    EXPECT_EQ(r.exit_code, 0) << language;
    const std::string golden = testing_support::ReadFile(kSource + "/tests/golden/" + language + ".render.txt");
    // The texts are compared as one bool, so a failure prints a byte offset and not two files of
    // drawings. The four-iterator form of mismatch stops at the end of the shorter text: for "abc"
    // against "abcd" it gives 3, where the shorter one ends.
    EXPECT_TRUE(r.out == golden) << language << ": the drawings moved; first difference at byte "
                                 << std::mismatch(r.out.begin(), r.out.end(), golden.begin(), golden.end()).first -
                                        r.out.begin();
  }
}

/// The 25 rows of each drawing of --render (text), in order.
std::vector<std::vector<std::string>> DrawnRows(const std::string& out) {
  std::vector<std::string> lines;
  // Splits at newlines. For "a\nb" the first round takes "a" and moves to 2; the second finds no
  // newline, takes the rest, "b", and sets at to the size, which ends the loop. A newline at the
  // very end adds no empty line.
  for (size_t at = 0; at < out.size();) {
    const size_t end = out.find('\n', at);
    lines.push_back(out.substr(at, end - at));
    at = end == std::string::npos ? out.size() : end + 1;
  }
  std::vector<std::vector<std::string>> drawings;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind("key ", 0) == 0 && i + 25 < lines.size())
      drawings.emplace_back(lines.begin() + static_cast<long>(i) + 1, lines.begin() + static_cast<long>(i) + 26);
  return drawings;
}

TEST(RenderE2E, TheStatusLineTakesTheBottomRow) {
  for (const char* language : {"ENG", "RUS"}) {
    RunResult r = Resdump({"--render", "--config", kSource + "/example", "--key", "dlgStatusLine",
                           kSource + "/tests/golden/" + language + ".DLG"});
    EXPECT_EQ(r.exit_code, 0);
    // DrawnRows keeps whole drawings only, so rows[0] to rows[24] exist in each one below.
    const std::vector<std::vector<std::string>> drawings = DrawnRows(r.out);
    ASSERT_EQ(drawings.size(), 3u) << language;  // one a status definition
    for (const std::vector<std::string>& rows : drawings) {
      // The top row must be blank over its full 80 columns.
      EXPECT_EQ(rows[0], std::string(80, ' ')) << language;
      // U+0332 is a combining low line that follows the character it underlines, so "F1" is
      // underlined here and the row has more bytes than columns. A result of 0 from rfind with
      // position 0 means "starts with"; the tests below use the same form.
      EXPECT_EQ(rows[24].rfind(" F\u0332" "1\u0332", 0), 0u) << language << ": " << rows[24];
      // Rows 1 to 23 hold no plain space at all. The status line starts with one, so if it were
      // drawn a row too high it would fail here.
      for (int y = 1; y < 24; ++y) EXPECT_EQ(rows[static_cast<size_t>(y)].find(' '), std::string::npos) << y;
    }
  }
}

TEST(RenderE2E, OneKeyByNumberOrByName) {
  const std::string dlg = kSource + "/tests/golden/ENG.DLG";
  // A number needs no configuration, and the heading then shows the number alone. With --config
  // the heading carries the name too, as byName expects.
  RunResult byNumber = Resdump({"--render", "--key", "1", dlg});
  // The name is given in capitals and joined with "=", which checks that letter case does not
  // matter and that both ways of writing the option work. The heading still prints the name as
  // dlgFileCopy.
  RunResult byName = Resdump({"--render", "--key=DLGFILECOPY", "--config", kSource + "/example", dlg});
  EXPECT_EQ(byNumber.exit_code, 0);
  EXPECT_EQ(byNumber.out.rfind("key 1: TDialog \"Copy\"\n", 0), 0u) << byNumber.out.substr(0, 200);
  EXPECT_EQ(byName.out.rfind("key 1 dlgFileCopy: TDialog \"Copy\"\n", 0), 0u) << byName.out.substr(0, 200);
  // The first heading stands at offset 0 with no newline before it, so a match here would be a
  // second drawing, which one dialog key must not give.
  EXPECT_EQ(byName.out.find("\nkey "), std::string::npos);
  // A menu is one picture a submenu, all under its key.
  RunResult menu = Resdump({"--render", "--key", "44", dlg});
  EXPECT_NE(menu.out.find("key 44: TMenuBar, submenu "), std::string::npos);
}

TEST(RenderE2E, ColouredAndPageForms) {
  const std::string eng = kSource + "/tests/golden/ENG.DLG", rus = kSource + "/tests/golden/RUS.DLG";
  RunResult ansi = Resdump({"--render=ansi", "--key", "0", eng});
  EXPECT_EQ(ansi.exit_code, 0);
  // The escape sequence resets the attributes, then sets white (37) on blue (44).
  EXPECT_NE(ansi.out.find("\x1b[0;37;44m"), std::string::npos);  // the desktop
  // Two files go into one page, so the page has to name the file a drawing comes from; the checks
  // below look for a key name and for the second file's name.
  RunResult html = Resdump({"--render=html", "--config", kSource + "/example", eng, rus});
  EXPECT_EQ(html.exit_code, 0);
  EXPECT_EQ(html.out.find("<script"), std::string::npos);
  EXPECT_NE(html.out.find("dlgFileCopy"), std::string::npos);
  EXPECT_NE(html.out.find("RUS.DLG"), std::string::npos);
}

// Counts matches that do not overlap, since each search starts after the last match: "aa" is found
// twice in "aaaa". The text looked for must not be empty, or the search would never move on.
size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

TEST(RenderE2E, ThePageOfTheExampleFindsKeysByNameAndIsCompact) {
  RunResult r = Resdump({"--render=html", "--config", kSource + "/example", kSource + "/tests/golden/ENG.DLG",
                         kSource + "/tests/golden/RUS.DLG"});
  EXPECT_EQ(r.exit_code, 0);
  // One block serves both files: a second element with the same id would make links to
  // #dlgFileCopy ambiguous, so the count must be exactly 1 although two files hold the key.
  EXPECT_EQ(Count(r.out, "<div class=\"key\" id=\"dlgFileCopy\" data-key=\"1\">"), 1u);
  EXPECT_EQ(Count(r.out, "<section class=\"view\" id=\"mnMain-part-8\">"), 1u);
  EXPECT_EQ(r.out.find("id=\"key-"), std::string::npos);  // every key of the example has a name
  // The index gives each file's title of a view.
  EXPECT_NE(r.out.find("<a href=\"#dlgFileCopy\">key 1 dlgFileCopy</a></td><td><a href=\"#dlgFileCopy-part-0\">TDialog "
                       "&quot;Copy&quot;</a></td><td><a href=\"#dlgFileCopy-part-0\">TDialog "
                       "&quot;\u041a\u043e\u043f\u0438\u0440\u043e\u0432\u0430\u043d\u0438\u0435&quot;</a></td></tr>"),
            std::string::npos);
  EXPECT_NE(r.out.find("<h2>Texts that do not fit</h2>\n<p class=\"fits\">Every text fits.</p>"), std::string::npos);
  // The same page was 1,286,822 bytes while every run of cells had its own
  // span and every cell of the desktop its characters.
  EXPECT_LT(r.out.size(), 1286822u / 2);
}

TEST(RenderE2E, ThePageSumsUpTheTextsThatDoNotFit) {
  ScratchDir dir;
  testing_support::CopyFiles(kSource + "/example", dir.path());
  std::string source = dir.Read("russian.dlg");
  const std::string ok = "'~O~K',cmOK,bfDefault,ofCenterX";
  // Stops the test if the example's text has changed, as replace would throw on a position of
  // npos.
  ASSERT_NE(source.find(ok), std::string::npos);
  // The new title takes 18 columns, as the tildes around the hotkey are not drawn: "OK, all
  // understood". The button runs from column 18 to 28, and of these 10 columns 3 are not the
  // title's, which leaves the 7 of the message below.
  source.replace(source.find(ok), ok.size(), "'~O~K, all understood',cmOK,bfDefault,ofCenterX");
  dir.Write("russian.dlg", source);
  // resdump draws compiled files, so the changed source has to be compiled before the page can
  // show it.
  ASSERT_EQ(e2e::Rescomp(dir, {}, {{"RESCOMP_JOBS", "1"}}).exit_code, 0);

  RunResult r = Resdump({"--render=html", "--config", dir.path(), dir.File("ENG.DLG"), dir.File("RUS.DLG")});
  EXPECT_EQ(r.exit_code, 0);
  // RUS.DLG is the second file on the command line, hence "file-2" in the link. Quotes inside the
  // text must come out as &quot;.
  const std::string item = "<li><a href=\"#dlgAbout-part-0-file-2\">" + dir.File("RUS.DLG") +
                           " key 0 dlgAbout</a>: subview 1, TButton &quot;~O~K, all understood&quot;: needs 18 "
                           "columns, has 7</li>";
  const size_t summary = r.out.find("<section class=\"summary\" id=\"overflow-summary\">");
  ASSERT_NE(summary, std::string::npos);
  // The expected list must begin at the first <ul> after the summary's start, and it is matched
  // through to </section>. A second item, or another list before it, therefore fails the test.
  EXPECT_EQ(r.out.find("<ul>\n" + item + "\n</ul>\n</section>", summary), r.out.find("<ul>", summary))
      << r.out.substr(summary, 600);
  // The link leads to the drawing that outlines the text.
  const size_t figure = r.out.find("<figure class=\"drawing\" id=\"dlgAbout-part-0-file-2\" data-file=\"" +
                                   dir.File("RUS.DLG") + "\" data-key=\"0\" data-part=\"0\">");
  ASSERT_NE(figure, std::string::npos);
  // Cut down to this one figure, so that an overflow mark in another drawing cannot satisfy the
  // check below.
  const std::string drawing = r.out.substr(figure, r.out.find("</figure>", figure) - figure);
  EXPECT_NE(drawing.find("data-overflow=\"subview 1, TButton &quot;~O~K, all understood&quot;: needs 18 columns, "
                         "has 7\""),
            std::string::npos);
}

TEST(RenderE2E, RefusesWhatItCannotDraw) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  const std::string dlg = kSource + "/tests/golden/ENG.DLG", lng = kSource + "/tests/golden/ENG.LNG";
  // Exit code 2 stands for a command line or configuration that cannot be used, and 1 for a file
  // or key that was read but holds nothing to draw. The name dlgFileCopy is refused without
  // --config and dlgNone is refused with it, each with its own message.
  const Case cases[] = {
      {{"--render=pdf", dlg}, 2, "usage: resdump"},
      {{"--render", "--json", dlg}, 2, "usage: resdump"},
      {{"--render", "--key", "dlgFileCopy", dlg}, 2, "resdump: no key dlgFileCopy (a name needs --config)"},
      {{"--render", "--key", "dlgNone", "--config", kSource + "/example", dlg}, 2, "resdump: no key dlgNone in TDlgIdx"},
      {{"--render", lng}, 1, "not a resource file: it holds no views to draw"},
      {{"--render", "--key", "57", dlg}, 1, "ENG.DLG: key 57 holds no view to draw"},
      {{"--render", "--codepage", "99999", dlg}, 2, "resdump: code page 99999 is not known here"},
      {{"--render", "--config", "/nonexistent", dlg}, 2, "resdump: "},
  };
  for (const Case& c : cases) {
    RunResult r = ResdumpAll(c.args);
    // The failure text reads args[1], so a new case needs at least two arguments.
    EXPECT_EQ(r.exit_code, c.code) << c.args[0] << " " << c.args[1];
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out.substr(0, 300);
  }
}

// The code page the configuration gives a language is the one an unknown
// code page message names.
TEST(RenderE2E, AnUnknownCodePageOfTheConfigurationIsNamed) {
  ScratchDir dir;
  testing_support::CopyFiles(kSource + "/example", dir.path());
  std::string config = dir.Read("TARNOO.INI");
  const std::string english = "[English]\r\n";
  // Put directly after the section's heading, so that the key belongs to [English] whatever keys
  // follow, and ended with \r\n like the other lines of the configuration.
  config.insert(config.find(english) + english.size(), "CodePage=99999\r\n");
  dir.Write("TARNOO.INI", config);
  // The compiled golden file is stored under the output name the configuration gives English, so
  // nothing has to be compiled with the unknown code page.
  dir.Write("ENG.DLG", testing_support::ReadFile(kSource + "/tests/golden/ENG.DLG"));
  RunResult r = ResdumpAll({"--render", "--config", dir.path(), dir.File("ENG.DLG")});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.out.find("resdump: code page 99999 is not known here"), std::string::npos) << r.out.substr(0, 300);
}

}  // namespace
