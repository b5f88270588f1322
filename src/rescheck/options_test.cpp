/*
 * Tests the command line parser, the comment that silences a check, and the text, JSON and SARIF
 * reports. The option tests go through ParseOptions and then ask Enabled and LevelOf, so they pin
 * the combined effect of several options and not the stored maps. The report tests build findings
 * by hand and compare whole lines or parsed JSON, so a changed key or rule order fails them.
 */
#include "rescheck/options.h"

#include <gtest/gtest.h>

#include "base/json_text.h"
#include "rescheck/checker.h"
#include "rescheck/report.h"

namespace rescheck {
namespace {

// For command lines that must be accepted. A refusal fails the test with the parser's message, and
// the default Options then let the remaining expectations run.
Options Parse(const std::vector<std::string>& args) {
  std::string error;
  std::optional<Options> o = ParseOptions(args, error);
  EXPECT_TRUE(o) << error;
  return o.value_or(Options{});
}

TEST(OptionsTest, LaterOptionsWinAsInCCompilers) {
  // warningBecomes is the level a warning of the check ends with; it is tested even where the
  // check is off, as LevelOf does not ask Enabled.
  struct Case {
    std::vector<std::string> args;
    const char* check;
    bool enabled;
    Level warningBecomes;
  };
  // The rows come in groups: defaults, turning checks on and off, then levels. The last row shows
  // that -Werror=CHECK leaves the other checks alone.
  const Case cases[] = {
      {{}, "hotkey-conflict", true, Level::kWarning},
      {{}, "untranslated", false, Level::kWarning},
      {{}, "syntax", true, Level::kWarning},
      {{"-Wuntranslated"}, "untranslated", true, Level::kWarning},
      {{"-Wall", "-Wno-hotkey-count"}, "hotkey-count", false, Level::kWarning},
      {{"-Wno-hotkey-count", "-Whotkey-count"}, "hotkey-count", true, Level::kWarning},
      {{"-Werror"}, "hotkey-conflict", true, Level::kError},
      {{"-Werror", "-Wno-error=hotkey-conflict"}, "hotkey-conflict", true, Level::kWarning},
      {{"-Werror=hotkey-count"}, "hotkey-count", true, Level::kError},
      {{"-Werror=hotkey-count"}, "hotkey-conflict", true, Level::kWarning},
  };
  for (const Case& c : cases) {
    const Options o = Parse(c.args);
    EXPECT_EQ(Enabled(o, c.check), c.enabled) << c.check;
    EXPECT_EQ(LevelOf(o, c.check, Level::kWarning), c.warningBecomes) << c.check;
    // Errors stay errors and notes stay notes.
    EXPECT_EQ(LevelOf(o, c.check, Level::kError), Level::kError);
    // Holds in the -Werror rows too, where only the warning is raised.
    EXPECT_EQ(LevelOf(o, c.check, Level::kNote), Level::kNote);
  }
}

TEST(OptionsTest, RoomSinceAndWhereTakeTheirValues) {
  // -1 means not asked for, which has to stay distinct from the 0 that --room=0 gives.
  EXPECT_EQ(Parse({}).room, -1);
  EXPECT_EQ(Parse({"--room"}).room, kDefaultRoom);
  EXPECT_EQ(Parse({"--room=0"}).room, 0);
  // The highest percentage accepted; 1001 is among the refused ones below.
  EXPECT_EQ(Parse({"--room=1000"}).room, 1000);
  // Mixes the two spellings: --since takes the next argument and --where has its value after "=".
  // "HEAD~2" must not be left over as the platform, which is "W".
  const Options o = Parse({"--since", "HEAD~2", "--where=dlYes", "W"});
  EXPECT_EQ(o.since, "HEAD~2");
  EXPECT_EQ(o.where, "dlYes");
  EXPECT_EQ(o.platform, "W");
  // The same two options with the spellings swapped.
  EXPECT_EQ(Parse({"--since=v1.0", "--where", "dlNo"}).since, "v1.0");
}

TEST(OptionsTest, PlatformSymbolsAndTheRest) {
  // Options stand between the plain words on purpose. The first plain word is the platform and
  // later ones are symbols, while "Russian" belongs to --base and must not show up among them.
  const Options o = Parse({"--stats", "W", "EXTATTR", "--base", "Russian", "DEBUG", "--json"});
  EXPECT_EQ(o.platform, "W");
  EXPECT_EQ(o.symbols, (std::vector<std::string>{"EXTATTR", "DEBUG"}));
  EXPECT_EQ(o.base, "Russian");
  EXPECT_TRUE(o.stats);
  EXPECT_TRUE(o.json);
  // The first element names its type so that the type of the list can be deduced; the bare braces
  // after it could not supply it. The rows cover unknown ids and options, missing and empty
  // values, and percentages that are malformed or out of range.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"-Wnope"}, {"-Werror=nope"}, {"--base"}, {"--base="}, {"-x"}, {"--room="},
        {"--room=4x"}, {"--room=1001"}, {"--room=-1"}, {"--since"}, {"--since="}, {"--where"}, {"--where="}}) {
    std::string error;
    EXPECT_FALSE(ParseOptions(bad, error)) << bad[0];
    // A refusal must come with a reason, since main prints it before the usage text.
    EXPECT_FALSE(error.empty());
  }
}

TEST(SilencesTest, ACommentNamesTheChecksItSilences) {
  struct Case {
    const char* line;
    bool silences;
  };
  // Spaces around the marker are optional, several ids may be listed with commas, and "all" covers
  // every check. Ids must match whole: "hotkey-conflicts" does not silence "hotkey-conflict". The
  // colon after the name is required.
  const Case cases[] = {
      {"; rescheck: ignore hotkey-conflict", true},
      {"  ;rescheck:ignore text-overflow, hotkey-conflict", true},
      {"; rescheck: ignore all", true},
      {"; rescheck: ignore hotkey-count", false},  // another check
      {"; rescheck: ignore hotkey-conflicts", false},
      {"; rescheck: ignore", false},
      {"; rescheck ignore hotkey-conflict", false},
      {"  BUTTON 1,1,9,3,'~O~K' ; rescheck: ignore hotkey-conflict", false},  // only a comment line
      {"", false},
  };
  // Each line is asked about the same check, so a row naming another one has to give false.
  for (const Case& c : cases) EXPECT_EQ(Silences(c.line, "hotkey-conflict"), c.silences) << c.line;
}

TEST(ReportTest, FindingLinesAndJson) {
  Finding f{Place{"a.dlg", 3, 5}, Level::kWarning, "hotkey-conflict", "hotkey \"O\" twice", {}};
  f.notes.push_back(Note{Place{"a.dlg", 1, 2}, "first here"});
  // A note follows its finding on a line of its own, without a check id in brackets.
  EXPECT_EQ(FindingText(f), "a.dlg:3:5: warning: hotkey \"O\" twice [hotkey-conflict]\na.dlg:1:2: note: first here\n");
  LanguageStats s;
  s.language = "English";
  s.errors = 1;
  s.warnings = 2;
  s.findings["hotkey-conflict"] = 1;
  // One finding and one language a line; UTF-8 passes, a byte that is not
  // UTF-8 (here an overlong form and a lone 0xFF) is its Latin-1 character.
  f.message = "К \"q\" \\ \x01\xC0\x80\xFF";
  EXPECT_EQ(ReportJson({f}, {s}),
            "{\n"
            "  \"findings\": [\n"
            "    {\"file\": \"a.dlg\", \"line\": 3, \"column\": 5, \"level\": \"warning\", \"check\": \"hotkey-conflict\", "
            "\"message\": \"К \\\"q\\\" \\\\ \\u0001\xC3\x80\xC2\x80\xC3\xBF\", "
            "\"notes\": [{\"file\": \"a.dlg\", \"line\": 1, \"column\": 2, \"message\": \"first here\"}]}\n"
            "  ],\n"
            "  \"statistics\": [\n"
            "    {\"language\": \"English\", \"strings\": 0, \"identical\": 0, \"dialogs\": 0, \"controls\": 0, "
            "\"errors\": 1, \"warnings\": 2, \"notes\": 0, \"findings\": {\"hotkey-conflict\": 1}}\n"
            "  ]\n"
            "}\n");
  // Empty lists close on the same line, and both keys are still there.
  EXPECT_EQ(ReportJson({}, {}), "{\n  \"findings\": [],\n  \"statistics\": []\n}\n");
  // The short form leaves out the count by check, though the statistics hold one. "1 error" beside
  // "0 notes" covers both word forms.
  EXPECT_EQ(SummaryText(s, false), "English: 1 error, 2 warnings, 0 notes\n");
}

// Rules come from the findings alone, so a check added later needs no line
// here; file names become URI references that name the same file.
TEST(ReportTest, SarifTakesItsRulesAndPlacesFromTheFindings) {
  // Line and column 0 stand for a place without a position. The file name holds a space, a
  // Cyrillic letter, a colon and "#", which a URI reference cannot carry as they are here.
  Finding later{Place{"sub dir/\xD0\x9A:1#.lng", 0, 0}, Level::kError, "some-new-check", "bad \xFF", {}};
  Finding conflict{Place{"a.dlg", 3, 5}, Level::kWarning, "hotkey-conflict", "twice", {}};
  conflict.notes.push_back(Note{Place{"/abs/b.dlg", 1, 2}, "first here"});
  // The same finding goes in first and last, so three results must share two rules, numbered in
  // the order they first appear.
  const Json log = Json::parse(ReportSarif({later, conflict, later}, "9.8.7"));
  const Json& driver = log["runs"][0]["tool"]["driver"];
  EXPECT_EQ(driver["version"], "9.8.7");
  // A check that is not in the table is described by its own id, as CheckDescription returns it.
  EXPECT_EQ(driver["rules"], Json::parse(R"([
      {"id": "some-new-check", "shortDescription": {"text": "some-new-check"}},
      {"id": "hotkey-conflict", "shortDescription": {"text": "Two texts of one dialog or menu box have the same hotkey"}}
    ])"));
  const Json& results = log["runs"][0]["results"];
  ASSERT_EQ(results.size(), 3u);
  // No region is written, as the line is 0. In the path, the space becomes %20, the colon %3A and
  // "#" %23, while "/" stays.
  EXPECT_EQ(results[0], Json::parse(R"({"ruleId": "some-new-check", "ruleIndex": 0, "level": "error",
      "message": {"text": "bad \u00ff"},
      "locations": [{"physicalLocation": {"artifactLocation": {"uri": "sub%20dir/%D0%9A%3A1%23.lng"}}}]})"));
  EXPECT_EQ(results[2]["ruleIndex"], 0);
  // A known position gives a region, and the note becomes a related location. Its absolute path
  // turns into a file URI, while the relative one stays relative.
  EXPECT_EQ(results[1], Json::parse(R"({"ruleId": "hotkey-conflict", "ruleIndex": 1, "level": "warning",
      "message": {"text": "twice"},
      "locations": [{"physicalLocation": {"artifactLocation": {"uri": "a.dlg"},
                                          "region": {"startLine": 3, "startColumn": 5}}}],
      "relatedLocations": [{"id": 0, "physicalLocation": {"artifactLocation": {"uri": "file:///abs/b.dlg"},
                            "region": {"startLine": 1, "startColumn": 2}}, "message": {"text": "first here"}}]})"));
  // A run without findings still has its results list, empty and not left out.
  EXPECT_EQ(Json::parse(ReportSarif({}, "1"))["runs"][0]["results"], Json::array());
}

}  // namespace
}  // namespace rescheck
