// rescheck on copies of the bundled example: quiet on the example itself,
// and each check firing on the smallest change that plants its finding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/json_text.h"
#include "e2e/e2e.h"

namespace {

using e2e::LineOf;
using e2e::ReplaceIn;

using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::ScratchDir;

namespace fs = std::filesystem;

/// Standard error alone, where the findings go.
RunResult Rescheck(const ScratchDir& dir, const std::vector<std::string>& args = {}) {
  // The order of the redirections matters: standard error is first pointed at the captured output,
  // and then standard output is thrown away. The other way round, both would go to /dev/null. The
  // arguments follow the program as "$@", so the shell does not split or expand them.
  std::vector<std::string> sh = {"-c", "exec \"$0\" \"$@\" 2>&1 >/dev/null", RESCHECK_BIN};
  sh.insert(sh.end(), args.begin(), args.end());
  return RunProgram("/bin/sh", sh, dir.path());
}

// Runs rescheck without the shell's redirections, for the forms that are written to standard
// output: --json, --sarif and --plan.
RunResult RescheckOut(const ScratchDir& dir, const std::vector<std::string>& args) {
  return RunProgram(RESCHECK_BIN, args, dir.path());
}

void CopyExample(const ScratchDir& dir) { testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path()); }

/// Reads a JSON document back with the standard library's parser: the
/// script's output, run on the document; the script opens sys.argv[1].
RunResult ReadBackJson(const ScratchDir& dir, const std::string& document, const std::string& script) {
  // Both files are written into the test's own folder, so a test that compares the folder's
  // contents must not call this before it does so.
  dir.Write("document.json", document);
  // The script is appended after a line at the left margin and has to start there too; it finds
  // the parsed document in d. A document that does not parse, or an assert that fails in the
  // script, makes Python exit with a code other than 0, which the callers check.
  dir.Write("back.py", "import json,sys\nd=json.load(open(sys.argv[1]))\n" + script);
  return RunProgram("/bin/sh", {"-c", "exec python3 back.py document.json"}, dir.path());
}

// googletest makes a new fixture object for each test, so each starts from an unchanged copy of
// the example. Tests that loop over cases make a further copy for each case, so that one planted
// fault cannot show up in the next.
class RescheckE2E : public ::testing::Test {
 protected:
  void SetUp() override { CopyExample(dir); }
  void Replace(const std::string& file, const std::string& from, const std::string& to) {
    ReplaceIn(dir, file, from, to);
  }

  ScratchDir dir;
};

TEST_F(RescheckE2E, TheExamplePassesWithNoFindingAndWritesNoFile) {
  std::vector<std::string> before;
  // Only the names are compared, so this tells a new or a removed file, not a changed one. They
  // are sorted further down because directory_iterator gives no fixed order.
  for (const auto& e : fs::directory_iterator(dir.path())) before.push_back(e.path().filename().string());
  // The first run names no platform and the second names W; both must end in the same result.
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"W"}}) {
    RunResult r = Rescheck(dir, args);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    // The whole output is compared, so a single finding or any other message fails the test, even
    // one that would leave the exit code at 0.
    EXPECT_EQ(r.out, "English: 0 errors, 0 warnings, 0 notes\nRussian: 0 errors, 0 warnings, 0 notes\n");
  }
  std::vector<std::string> after;
  for (const auto& e : fs::directory_iterator(dir.path())) after.push_back(e.path().filename().string());
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
}

// Each check, planted by the smallest change to a copy of the example.
TEST_F(RescheckE2E, EachCheckFiresOnItsPlantedFinding) {
  // One planted change: `from` is replaced by `to` in `file`. The exit code tells the level apart,
  // as an error gives 1 and a warning or note gives 0.
  struct Case {
    const char* check;
    const char* file;
    const char* from;
    const char* to;
    const char* expect;  // the start of the finding, line found from `to`
    int exitCode;
    std::vector<std::string> args;
  };
  // Several cases change the English file and expect the finding in russian.lng, because a
  // translation is compared with the base language and told at its own line. The untranslated case
  // replaces a text by itself: the example already has such texts, and the option turns the check
  // on. In the syntax case column 16 is the stray x: the opening quote of dlYes is at 8, the
  // closing one at 14.
  const Case cases[] = {
      {"hotkey-marker", "english.lng", "dlYes, '~Y~es'", "dlYes, '~Yes'", "english.lng:%d:8: error: ", 1, {}},
      {"hotkey-count", "english.lng", "DLNO, '~N~o'", "DLNO, 'No'", "russian.lng:", 0, {}},
      {"placeholder", "english.lng", "dlCantOpen, 'Can''t open file %s'", "dlCantOpen, 'Can''t open file %s: %d'",
       "russian.lng:", 1, {}},
      {"text-overflow", "english.dlg", "'~O~K',cmOK,bfDefault,ofCenterX", "'~O~K, all understood',cmOK,bfDefault,ofCenterX",
       "english.dlg:%d:3: error: subview 1, TButton \"~O~K, all understood\": needs 18 columns, has 7", 1, {}},
      {"hotkey-conflict", "english.dlg", "  BUTTON 18,9,28,11,'~O~K',cmOK,bfDefault,ofCenterX\n",
       "  BUTTON 18,9,28,11,'~O~K',cmOK,bfDefault,ofCenterX\n  LABEL 2,9,'~O~wner'\n",
       "english.dlg:%d:3: warning: hotkey \"O\" of \"~O~wner\" is already the hotkey of \"~O~K\" in the same dialog", 0,
       {}},
      {"encoding", "english.lng", ";", "\xEF\xBB\xBF;", "english.lng:1:1: error: ", 1, {}},
      {"untranslated", "english.lng", "dlYes, '~Y~es'", "dlYes, '~Y~es'", "russian.lng:", 0, {"-Wuntranslated"}},
      {"syntax", "english.lng", "dlYes, '~Y~es'", "dlYes, '~Y~es' x", "english.lng:%d:16: warning: ", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check);
    ScratchDir planted;
    CopyExample(planted);
    ReplaceIn(planted, c.file, c.from, c.to);
    // The line of the change: the added line when one was added.
    const std::string to = c.to;
    const size_t added = to.find('\n');
    // When `to` adds a line, the text after its first newline is the part that is new, as with "
    // LABEL 2,9,'~O~wner'". Otherwise all of `to` is looked for.
    const std::string mark = added != std::string::npos && added + 1 < to.size() ? to.substr(added + 1) : to;
    char expect[512];
    // `expect` is used as a format with at most one %d, which takes the line of the change. Where
    // it has none, the extra argument is ignored. A percent sign meant literally would have to be
    // doubled.
    std::snprintf(expect, sizeof expect, c.expect, LineOf(planted, c.file, mark));
    RunResult r = Rescheck(planted, c.args);
    EXPECT_EQ(r.exit_code, c.exitCode) << r.out;
    const std::string tag = std::string("[") + c.check + "]\n";
    EXPECT_NE(r.out.find(tag), std::string::npos) << r.out;
    // Goes back from the check's tag to the newline before it, to reach the start of the first
    // finding of this check. No newline means that the finding is the first line of the output.
    const size_t line = r.out.rfind('\n', r.out.find(tag));
    const std::string finding = r.out.substr(line == std::string::npos ? 0 : line + 1);
    // The finding still has the rest of the output behind it, so only its start is compared.
    EXPECT_EQ(finding.rfind(expect, 0), 0u) << finding;
  }
}

TEST_F(RescheckE2E, ConfigurationThatReadsAsEmptyIsAnError) {
  std::string ini = dir.Read("TARNOO.INI");
  std::string lf;
  for (char ch : ini)
    if (ch != '\r') lf += ch;
  dir.Write("TARNOO.INI", lf);
  RunResult r = Rescheck(dir);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out.rfind("TARNOO.INI:1:", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("[config]"), std::string::npos);
}

TEST_F(RescheckE2E, OptionsSilenceTurnOffAndRaiseFindings) {
  // The new label has the hotkey O, which the OK button of the same dialog already uses. That is a
  // warning, so the level can be moved up and down below.
  Replace("english.dlg", "  BUTTON 18,9,28,11,'~O~K',cmOK,bfDefault,ofCenterX\n",
          "  BUTTON 18,9,28,11,'~O~K',cmOK,bfDefault,ofCenterX\n  LABEL 2,9,'~O~wner'\n");
  EXPECT_EQ(Rescheck(dir).exit_code, 0);
  // A warning becomes an error for all checks, then for the named one; -Wno-error=hotkey-conflict
  // takes that one out again under a general -Werror. -Wno-hotkey-conflict goes further and drops
  // the finding itself.
  EXPECT_EQ(Rescheck(dir, {"-Werror"}).exit_code, 1);
  EXPECT_EQ(Rescheck(dir, {"-Werror=hotkey-conflict"}).exit_code, 1);
  EXPECT_EQ(Rescheck(dir, {"-Werror", "-Wno-error=hotkey-conflict"}).exit_code, 0);
  EXPECT_EQ(Rescheck(dir, {"-Wno-hotkey-conflict"}).out.find("[hotkey-conflict]"), std::string::npos);
  // A comment line before the finding's line silences that check there.
  Replace("english.dlg", "  LABEL 2,9,'~O~wner'\n", "; rescheck: ignore hotkey-conflict\n  LABEL 2,9,'~O~wner'\n");
  // Run with -Werror, so that exit code 0 shows the finding to be gone and not merely lowered to a
  // warning.
  RunResult r = Rescheck(dir, {"-Werror"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out.find("[hotkey-conflict]"), std::string::npos);
}

TEST_F(RescheckE2E, JsonHoldsTheFindingsOfTheTextFormOneForOne) {
  Replace("english.lng", "dlYes, '~Y~es'", "dlYes, '~Yes'");
  Replace("english.dlg", "'~O~K',cmOK,bfDefault,ofCenterX", "'~O~K, all understood',cmOK,bfDefault,ofCenterX");
  // The text form comes from standard error and the JSON from standard output, in two runs over
  // the same files.
  const RunResult text = Rescheck(dir);
  const RunResult json = RescheckOut(dir, {"--json"});
  EXPECT_EQ(json.exit_code, text.exit_code);
  // The document turned back into the text form's lines.
  const std::string script =
      "for f in d['findings']:\n"
      "  print('%s:%d:%d: %s: %s [%s]' % (f['file'],f['line'],f['column'],f['level'],f['message'],f['check']))\n"
      "  for n in f['notes']: print('%s:%d:%d: note: %s' % (n['file'],n['line'],n['column'],n['message']))\n"
      "for s in d['statistics']:\n"
      "  print('%s: %d errors, %d warnings, %d notes' % (s['language'],s['errors'],s['warnings'],s['notes']))\n";
  const RunResult back = ReadBackJson(dir, json.out, script);
  ASSERT_EQ(back.exit_code, 0) << json.out.substr(0, 500);
  // The text form says "1 error" where the loop above says "1 errors".
  std::string expected = text.out;
  // Each entry is turned into the plural the script prints, with the "s" put before the comma or
  // the newline: " 1 error," becomes " 1 errors,". A count of 0 is plural in both forms and needs
  // no change.
  for (const char* one : {" 1 error,", " 1 warning,", " 1 note\n"}) {
    std::string s(one), plural = s;
    plural.insert(s.find_first_of(",\n"), "s");
    // The search goes on behind the text just put in, so the summary lines of both languages are
    // changed.
    for (size_t at = expected.find(s); at != std::string::npos; at = expected.find(s, at + plural.size()))
      expected.replace(at, s.size(), plural);
  }
  EXPECT_EQ(back.out, expected);
}

// What SARIF 2.1.0's schema requires of each kind of object the log uses
// (of physicalLocation's two alternatives, the one it takes), the members
// that must be strings or whole numbers from 1, and the kind of each member
// that is an object or a list of them.
struct SarifKind {
  // A name in `required` must be present. Those in `strings` and `fromOne` are checked only where
  // they occur, so a member that must be there and be a string has to stand in both lists.
  std::vector<std::string> required, strings, fromOne;
  // The kinds named here and in `lists` are looked up in SarifKinds with at(), which throws when
  // there is no entry of that name. A new kind needs its own row.
  std::map<std::string, std::string> objects;  // member -> kind
  std::map<std::string, std::string> lists;    // member -> kind of each item
};

const std::map<std::string, SarifKind>& SarifKinds() {
  // Built at the first call and kept, so the reference returned stays valid. Each row gives
  // required, strings, fromOne, objects and lists in that order. An empty first list, as for
  // location and region, means that no member is demanded.
  static const std::map<std::string, SarifKind> kinds = {
      {"sarifLog", {{"version", "runs"}, {"version", "$schema"}, {}, {}, {{"runs", "run"}}}},
      {"run", {{"tool"}, {"columnKind"}, {}, {{"tool", "tool"}}, {{"results", "result"}}}},
      {"tool", {{"driver"}, {}, {}, {{"driver", "toolComponent"}}, {}}},
      {"toolComponent", {{"name"}, {"name", "version"}, {}, {}, {{"rules", "reportingDescriptor"}}}},
      {"reportingDescriptor", {{"id"}, {"id"}, {}, {{"shortDescription", "multiformatMessageString"}}, {}}},
      {"multiformatMessageString", {{"text"}, {"text"}, {}, {}, {}}},
      {"result",
       {{"message"}, {"ruleId", "level"}, {}, {{"message", "message"}},
        {{"locations", "location"}, {"relatedLocations", "location"}}}},
      {"message", {{"text"}, {"text"}, {}, {}, {}}},
      {"location", {{}, {}, {}, {{"physicalLocation", "physicalLocation"}, {"message", "message"}}, {}}},
      {"physicalLocation",
       {{"artifactLocation"}, {}, {}, {{"artifactLocation", "artifactLocation"}, {"region", "region"}}, {}}},
      {"artifactLocation", {{}, {"uri"}, {}, {}, {}}},
      {"region", {{}, {}, {"startLine", "startColumn"}, {}, {}}},
  };
  return kinds;
}

/// Every fault of the document against SarifKinds and the value rules, one a line.
std::string SarifFaults(const Json& log) {
  std::string faults;
  // A stack of values still to check, each with its kind and its path from the root, such as
  // $.runs[0].tool. The pointers lead into `log`, which is not changed here. The value pushed last
  // is checked first, so the faults do not come in the document's order.
  std::vector<std::tuple<const Json*, std::string, std::string>> pending{{&log, "sarifLog", "$"}};
  while (!pending.empty()) {
    // Taken as a copy, because pop_back destroys the entry; a reference to it would be left
    // dangling.
    const auto [v, kindName, at] = pending.back();
    pending.pop_back();
    // A value that is not an object has no members to look at, so this is its one fault. The
    // members pushed below are not tested for their type first, as that happens here when their
    // turn comes.
    if (!v->is_object()) {
      faults += at + ": not an object\n";
      continue;
    }
    const SarifKind& kind = SarifKinds().at(kindName);
    for (const std::string& name : kind.required)
      if (!v->contains(name)) faults += at + ": " + kindName + " lacks " + name + "\n";
    // The member is read only after contains() has said that it is there, because operator[] on a
    // const Json does not add a missing one.
    for (const std::string& name : kind.strings)
      if (v->contains(name) && !(*v)[name].is_string()) faults += at + "." + name + ": not a string\n";
    for (const std::string& name : kind.fromOne)
      if (v->contains(name) && !((*v)[name].is_number_integer() && (*v)[name].get<int64_t>() >= 1))
        faults += at + "." + name + ": not a whole number from 1\n";
    for (const auto& [name, child] : kind.objects)
      if (v->contains(name)) pending.push_back({&(*v)[name], child, at + "." + name});
    // A member that is not a list is one fault, and the loop's own is_array() test keeps it from
    // being indexed. Each item is pushed with its index in the path, so a fault in the second
    // result reads $.runs[0].results[1].
    for (const auto& [name, child] : kind.lists) {
      if (!v->contains(name)) continue;
      if (!(*v)[name].is_array()) faults += at + "." + name + ": not a list\n";
      for (size_t i = 0; (*v)[name].is_array() && i < (*v)[name].size(); ++i)
        pending.push_back({&(*v)[name][i], child, at + "." + name + "[" + std::to_string(i) + "]"});
    }
    // A missing version gives null here, which differs from "2.1.0" as well, so such a log has two
    // faults: one for the missing member and one for its value.
    if (kindName == "sarifLog" && (*v).value("version", Json()) != "2.1.0") faults += at + ".version: not 2.1.0\n";
    // The level may be left out; when it is there it must be one of these four words.
    if (kindName == "result" && v->contains("level")) {
      const Json& level = (*v)["level"];
      if (level != "none" && level != "note" && level != "warning" && level != "error")
        faults += at + ".level: " + level.dump() + " is not a level\n";
    }
  }
  return faults;
}

// The example with a fault of each level planted, as a SARIF log: valid by
// the schema's rules, and the same findings as the text form.
TEST_F(RescheckE2E, SarifLogHoldsTheFindingsOfTheTextFormAndMeetsTheSchema) {
  Replace("english.lng", "dlYes, '~Y~es'", "dlYes, '~Yes'");
  Replace("english.dlg", "  BUTTON 18,9,28,11,'~O~K',cmOK,bfDefault,ofCenterX\n",
          "  BUTTON 18,9,28,11,'~O~K',cmOK,bfDefault,ofCenterX\n  LABEL 2,9,'~O~wner'\n");
  // The two planted changes give an error and a warning. The option adds the findings of the
  // untranslated check, the third rule expected further down.
  const std::vector<std::string> args = {"-Wuntranslated"};
  const RunResult text = Rescheck(dir, args);
  std::vector<std::string> sarifArgs = args;
  sarifArgs.push_back("--sarif");
  const RunResult sarif = RescheckOut(dir, sarifArgs);
  EXPECT_EQ(sarif.exit_code, 1);
  EXPECT_EQ(sarif.exit_code, text.exit_code);
  // parse throws on text that is not JSON, which fails the test before any member is read.
  const Json log = Json::parse(sarif.out);
  // Stands before the members are used, so that a log of the wrong shape is explained by its list
  // of faults.
  EXPECT_EQ(SarifFaults(log), "");
  EXPECT_EQ(log.value("$schema", ""),
            "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/sarif-schema-2.1.0.json");
  ASSERT_EQ(log["runs"].size(), 1u);
  const Json& run = log["runs"][0];
  const Json& driver = run["tool"]["driver"];
  EXPECT_EQ(driver["name"], "rescheck");
  EXPECT_EQ(driver["version"], RESCOMP_VERSION);

  // One rule a check that occurs, each result pointing at its own; the log
  // turned back into the text form's lines.
  std::set<std::string> ruleIds;
  // insert tells in .second whether the id was new, so a rule listed twice fails. Each rule also
  // needs a description that is not empty.
  for (const Json& rule : driver["rules"]) {
    EXPECT_TRUE(ruleIds.insert(rule["id"].get<std::string>()).second) << rule;
    EXPECT_FALSE(rule["shortDescription"]["text"].get<std::string>().empty()) << rule;
  }
  std::set<std::string> used;
  std::string back;
  // Gives a location as file:line:column, the way the text form starts its lines. It serves both
  // the place of a result and those of its notes.
  auto place = [](const Json& location) {
    const Json& physical = location["physicalLocation"];
    return physical["artifactLocation"]["uri"].get<std::string>() + ":" +
           std::to_string(physical["region"]["startLine"].get<int>()) + ":" +
           std::to_string(physical["region"]["startColumn"].get<int>());
  };
  for (const Json& result : run["results"]) {
    const std::string id = result["ruleId"];
    used.insert(id);
    // A result names its rule twice, by id and by position in the driver's list, and both must
    // lead to the same rule.
    EXPECT_EQ(driver["rules"][result["ruleIndex"].get<size_t>()]["id"], id);
    ASSERT_EQ(result["locations"].size(), 1u);
    back += place(result["locations"][0]) + ": " + result["level"].get<std::string>() + ": " +
            result["message"]["text"].get<std::string>() + " [" + id + "]\n";
    // A result without notes has no relatedLocations, and the empty array then makes the loop do
    // nothing. The findings and their notes are joined in the same order as in the text form.
    for (const Json& note : result.value("relatedLocations", Json::array()))
      back += place(note) + ": note: " + note["message"]["text"].get<std::string>() + "\n";
  }
  // Fails for a rule that no result uses as well as for a result whose rule is not listed.
  EXPECT_EQ(used, ruleIds);
  EXPECT_EQ(used, (std::set<std::string>{"hotkey-marker", "hotkey-conflict", "untranslated"}));
  // The text form ends with one count line a language, of which English comes first. The log has
  // no such lines, so the comparison stops before them.
  EXPECT_EQ(back, text.out.substr(0, text.out.find("English: ")));
  // Ties the warning to the line of the added label, so the places are checked against the source
  // and not just against the other form.
  EXPECT_NE(back.find("english.dlg:" + std::to_string(LineOf(dir, "english.dlg", "LABEL 2,9,'~O~wner'")) +
                      ":3: warning: "),
            std::string::npos)
      << back;
}

// The checker itself, on a log with one fault of each kind it tells.
TEST(SarifCheckTest, FindsEveryKindOfFault) {
  // The second result has two faults: it lacks its message, and its relatedLocations is a number.
  // A startColumn of "2" is wrong although its text is a number, and a startLine of 0 is wrong
  // because lines count from 1. The missing $schema is no fault, as the table does not require it.
  const Json bad = Json::parse(R"({"version": "2.0", "runs": [{"tool": {"driver": {"rules": [{}]}},
      "results": [{"level": "fatal", "message": {"text": 1}, "locations": [{"physicalLocation": {
      "artifactLocation": {"uri": 7}, "region": {"startLine": 0, "startColumn": "2"}}}]},
      {"relatedLocations": 3}]}]})");
  std::string faults = SarifFaults(bad);
  std::vector<std::string> lines;
  // Each fault ends in a newline, so the loop leaves nothing over when no further newline is
  // found.
  for (size_t from = 0, to; (to = faults.find('\n', from)) != std::string::npos; from = to + 1)
    lines.push_back(faults.substr(from, to - from));
  // The stack in SarifFaults decides the order in which faults are told, and sorting makes the
  // comparison independent of it. The expected lines must therefore be in byte order:
  // "results[1].relatedLocations" comes before "results[1]: result lacks message" because "."
  // sorts before ":".
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "$.runs[0].results[0].level: \"fatal\" is not a level",
                       "$.runs[0].results[0].locations[0].physicalLocation.artifactLocation.uri: not a string",
                       "$.runs[0].results[0].locations[0].physicalLocation.region.startColumn: not a whole number from 1",
                       "$.runs[0].results[0].locations[0].physicalLocation.region.startLine: not a whole number from 1",
                       "$.runs[0].results[0].message.text: not a string",
                       "$.runs[0].results[1].relatedLocations: not a list",
                       "$.runs[0].results[1]: result lacks message",
                       "$.runs[0].tool.driver.rules[0]: reportingDescriptor lacks id",
                       "$.runs[0].tool.driver: toolComponent lacks name",
                       "$.version: not 2.1.0",
                   }));
}

TEST_F(RescheckE2E, WrongArgumentsAndAMissingConfigurationAreExitCode2) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // X is no platform at all, while D is one whose configuration the example does not have, so the
  // two get different messages. The last two cases run on into the start of the usage text.
  const Case cases[] = {
      {{"-Wnonsense"}, "rescheck: unknown check 'nonsense' in -Wnonsense\n"},
      {{"--frobnicate"}, "rescheck: unknown option '--frobnicate'\n"},
      {{"X"}, "rescheck: invalid platform \"X\": use O, OS2, W, W32, D or D32\n"},
      {{"D"}, "rescheck: cannot read the configuration TARNOD.INI\n"},
      {{"--base", "Klingon"}, "rescheck: the base language Klingon is not in the Languages of TARNOO.INI\n"},
      {{"--json", "--sarif"}, "rescheck: --json and --sarif cannot be used together\nusage: rescheck"},
      {{"--sarif", "--plan"}, "rescheck: --plan writes text or --json, not --sarif\nusage: rescheck"},
  };
  for (const Case& c : cases) {
    RunResult r = Rescheck(dir, c.args);
    EXPECT_EQ(r.exit_code, 2) << c.args[0];
    // Only the start is compared, because the usage text goes on behind some of the messages.
    EXPECT_EQ(r.out.rfind(c.message, 0), 0u) << r.out;
  }
}

// Where rescomp stops, told at the file, line and column the compiler
// itself gave, with its message once; a fault of the configuration once, at
// its key or its section.
TEST_F(RescheckE2E, CompileFindingsStandWhereTheCompilerStopped) {
  struct Case {
    const char* what;
    const char* file;
    std::string from, to;  // a file removed when from is empty
    const char* expect;    // every finding, as printed
  };
  // The last entry of english.lng, so that an error on the final line of a file is covered too.
  const std::string lastLine = "dlMsc999, 'Message 999'";
  // Columns count from 1 and in characters. In russian.dlg the title's opening quote is at 22, its
  // six Cyrillic letters at 23 to 28, the closing quote at 29 and the comma at 30, so cmCancl is
  // at 31; counting bytes would give 37. In "Languages=English Russian Ukrainian" the third name
  // starts at 27. For LngInput the finding stands at the value, column 10, right after
  // "LngInput=".
  const Case cases[] = {
      {"unknown name, first line", "english.lng", ";\n", "dlNope, 'x'\n",
       "english.lng:1:1: error: rescomp stops here: Unknown identifier \"dlNope\", did you mean dlNo? [compile]\n"},
      {"unknown name, a middle line", "english.lng", "dlYes, '~Y~es'", "dlYess, '~Y~es'",
       "english.lng:12:1: error: rescomp stops here: Unknown identifier \"dlYess\", did you mean dlYes? [compile]\n"},
      {"unknown name, last line", "english.lng", lastLine, "dlMsc9999, 'Message 999'",
       "english.lng:1060:1: error: rescomp stops here: Unknown identifier \"dlMsc9999\", did you mean dlMsc999? "
       "[compile]\n"},
      {"unknown name, nothing close", "english.lng", "dlYes, '~Y~es'", "dlJa, '~Y~es'",
       "english.lng:12:1: error: rescomp stops here: Unknown identifier \"dlJa\" [compile]\n"},
      {"a name defined twice: rescomp's own message", "english.lng", "DLNO, '~N~o'", "DLYES, '~N~o'",
       "english.lng:13:1: error: rescomp stops here: Duplicate identifier \"DLYES,\" [compile]\n"},
      {"missing string", "russian.lng", "dlRetry, '\xD0\x9F~\xD0\xBE~\xD0\xB2\xD1\x82\xD0\xBE\xD1\x80'\n", "",
       "russian.lng:1060:1: error: rescomp stops here: Unresolved identifier \"DLRETRY\" [compile]\n"},
      {"bad dialog line", "english.dlg", "'~O~K',cmOK,bfDefault,ofCenterX", "'~O~K',cmOKAY,bfDefault,ofCenterX",
       "english.dlg:24:28: error: rescomp stops here: Unknown identifier \"cmOKAY\", did you mean cmOK? [compile]\n"},
      {"misspelt keyword", "english.dlg", "  BUTTON 18,9,28,11,'~O~K'", "  BUTON 18,9,28,11,'~O~K'",
       "english.dlg:24:3: error: rescomp stops here: Unknown identifier \"BUTON\", did you mean BUTTON? [compile]\n"},
      {"unknown keyword, nothing close", "english.dlg", "  BUTTON 18,9,28,11,'~O~K'", "  KNOB 18,9,28,11,'~O~K'",
       "english.dlg:24:3: error: rescomp stops here: Unknown identifier \"KNOB\" [compile]\n"},
      {"a flag rescomp reads from a copy: its own message", "english.dlg", "cmOK,bfDefault,ofCenterX",
       "cmOK,bfDefalt,ofCenterX",
       "english.dlg:24:3: error: rescomp stops here: Unknown identifier (BFDEFALT) [compile]\n"},
      {"misspelt value in a UTF-8 file: the column counts characters", "russian.dlg", "cmCancel,bfNormal",
       "cmCancl,bfNormal",
       "russian.dlg:51:31: error: rescomp stops here: Unknown identifier \"cmCancl\", did you mean cmCancel? "
       "[compile]\n"},
      {"character the code page lacks", "russian.dlg", "41,11,55,13,'\xD0\x9E\xD1\x82\xD0\xBC\xD0\xB5",
       "41,11,55,13,'\xD0\x9E\xD1\x82\xD0\xBC\xE2\x82\xAC",
       "russian.dlg:51:26: error: rescomp stops here: character U+20AC is not in code page 866 [compile]\n"},
      {"no DlgInput", "TARNOO.INI", "DlgInput=english.dlg\r\n", "",
       "TARNOO.INI:15:1: error: language English has no DlgInput: rescomp stops at this language [config]\n"},
      {"no section", "TARNOO.INI", "Languages=English Russian", "Languages=English Russian Ukrainian",
       "TARNOO.INI:4:27: error: language Ukrainian has no [Ukrainian] section [config]\n"},
      {"no LngInput", "TARNOO.INI", "LngInput=english.lng\r\n", "",
       "TARNOO.INI:15:1: error: language English has no LngInput: rescomp stops at this language [config]\n"},
      {"LngInput that is not there", "english.lng", "", "",
       "TARNOO.INI:17:10: error: language file english.lng cannot be opened [config]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir planted;
    CopyExample(planted);
    // An empty `from` marks the case where the file itself has to be missing; `to` is then not
    // used.
    if (c.from.empty()) fs::remove(fs::path(planted.path()) / c.file);
    else ReplaceIn(planted, c.file, c.from, c.to);
    const RunResult r = Rescheck(planted);
    EXPECT_EQ(r.exit_code, 1);
    std::string findings;
    // Takes the output line by line, each with its newline, so that the lines can be joined again
    // and compared as they were printed. It counts on the output ending in a newline.
    for (size_t at = 0, end; at < r.out.size(); at = end + 1) {
      end = r.out.find('\n', at);
      const std::string line = r.out.substr(at, end - at + 1);
      // Warnings, notes and the count lines are left out: a stop may bring other findings with it,
      // and this test is about the errors.
      if (line.find(": error: ") != std::string::npos) findings += line;
    }
    // An exact comparison, so the same stop told twice, or a second error caused by the first,
    // fails the case.
    EXPECT_EQ(findings, c.expect) << r.out;
  }
}

// What the compilers silently pass over, told at the fault's own line and
// column; with rescomp's stop where the fault makes it stop.
TEST_F(RescheckE2E, SyntaxFindingsStandAtTheirFault) {
  struct Case {
    const char* what;
    const char* file;
    std::string from, to;
    const char* expect;  // every finding, as printed
    int exitCode;
  };
  // In the second case the quote in "Can't" ends the text: the opening quote is at 13, so this one
  // is at 17. What is left is "Can", without its %s, and so the Russian text has a specifier the
  // base lacks. That placeholder error, not the syntax warning, makes the exit code 1. In the last
  // case the ignore comment stands on the line before the fault, and no finding may be left.
  const Case cases[] = {
      {"no closing quote", "english.lng", "dlYes, '~Y~es'", "dlYes, '~Y~es",
       "english.lng:12:8: warning: the text has no closing quote: the compiler takes it to the end of the line "
       "[syntax]\n",
       0},
      {"a quote not doubled, which drops the format specifier", "english.lng", "'Can''t open file %s'", "'Can't open file %s'",
       "english.lng:27:17: warning: this quote ends the text, and the compiler drops \"t open file %s\" after it: "
       "write '' for a quote inside a text [syntax]\n"
       "russian.lng:28:13: error: has 1 format specifier (%s), the base language has none [placeholder]\n",
       1},
      {"a comment inside a continued text", "english.lng", "because ' +\n", "because ' +\n; the rest\n",
       "english.lng:44:1: error: rescomp stops here: Unknown identifier \"'the\" [compile]\n"
       "english.lng:43:1: warning: this line goes on the text of line 42, as the line before it ends in \"+\", but "
       "adds nothing to it: a comment cannot stand inside a text [syntax]\n",
       1},
      {"a title without its closing quote", "english.dlg", "'~O~K',cmOK,bfDefault,ofCenterX",
       "'~O~K,cmOK,bfDefault,ofCenterX",
       "english.dlg:24:3: error: rescomp stops here: Unknown identifier () [compile]\n"
       "english.dlg:24:21: warning: the text has no closing quote: the compiler takes the rest of the line into it, "
       "commas and all [syntax]\n",
       1},
      {"a letter after a title in a UTF-8 file", "russian.dlg", "'\xD0\x9E\xD1\x82\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB0',",
       "'\xD0\x9E\xD1\x82\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB0'\xD0\xB9,",
       "russian.dlg:51:30: warning: the compiler joins \"\xD0\xB9\" after the closing quote to the text: put it inside "
       "the quotes, or remove it [syntax]\n",
       0},
      {"silenced where it is", "english.lng", "dlYes, '~Y~es'", "; rescheck: ignore syntax\ndlYes, '~Y~es", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir planted;
    CopyExample(planted);
    ReplaceIn(planted, c.file, c.from, c.to);
    const RunResult r = Rescheck(planted);
    EXPECT_EQ(r.exit_code, c.exitCode);
    std::string findings;
    for (size_t at = 0, end; at < r.out.size(); at = end + 1) {
      end = r.out.find('\n', at);
      const std::string line = r.out.substr(at, end - at + 1);
      // Syntax findings are warnings, so these are kept along with the errors. Notes and the count
      // lines are still left out.
      if (line.find(": error: ") != std::string::npos || line.find(": warning: ") != std::string::npos)
        findings += line;
    }
    EXPECT_EQ(findings, c.expect) << r.out;
  }
}

// A language without its Encoding line is told it, for both its files.
TEST_F(RescheckE2E, AUtf8LanguageWithoutItsEncodingLineIsToldIt) {
  Replace("TARNOO.INI", "Encoding=UTF-8\r\n", "");
  const RunResult r = Rescheck(dir);
  EXPECT_EQ(r.exit_code, 1);
  // The place is the first character that is not ASCII. In "dlYes, '~Д~а'" the quote is at 8, the
  // tilde at 9 and the first Cyrillic letter at 10.
  for (const char* file : {"russian.lng:13:10", "russian.dlg:16:27"})
    EXPECT_NE(r.out.find(std::string(file) + ": error: file is UTF-8 throughout ("), std::string::npos)
        << file << "\n" << r.out;
  // The message is checked in two pieces, its start above and its end here, so the words between
  // them are not fixed by this test.
  const std::string fix = ", the first here), which the language reads as code-page bytes: add Encoding=UTF-8 to the "
                          "[Russian] section of TARNOO.INI, or convert the file to code page 866 [encoding]\n";
  size_t told = 0;
  for (size_t at = r.out.find(fix); at != std::string::npos; at = r.out.find(fix, at + 1)) ++told;
  // Once for the string list and once for the dialog file; the English files, in the same run,
  // must not be told it.
  EXPECT_EQ(told, 2u) << r.out;
}

// An Encoding rescomp would stop at is one error at its place, with or without --plan.
TEST_F(RescheckE2E, AnEncodingNotKnownHereIsAnErrorAtItsLine) {
  Replace("TARNOO.INI", "Encoding=UTF-8\r\n", "Encoding=UTF-16\r\n");
  // The line is looked up after the replacement. Column 10 is the value, as "Encoding=" takes the
  // first nine.
  const std::string place = "TARNOO.INI:" + std::to_string(LineOf(dir, "TARNOO.INI", "Encoding=UTF-16")) + ":10: error: ";
  const std::string message = "Encoding UTF-16 of language \"Russian\" is not known here: use UTF-8, or leave the key "
                              "out for code-page text";
  // A normal run reports it as the compiler's stop, tagged [compile]. With --plan the same message
  // comes as a fault of the configuration, tagged [config], without the words about rescomp.
  const struct {
    std::vector<std::string> args;
    std::string finding;
  } cases[] = {
      {{}, place + "rescomp stops here: " + message + " [compile]\n"},
      {{"--plan"}, place + message + " [config]\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = Rescheck(dir, c.args);
    EXPECT_EQ(r.exit_code, 1);
    const size_t at = r.out.find(c.finding);
    EXPECT_NE(at, std::string::npos) << r.out;
    // After the finding the message must not appear again, neither under the other tag nor for the
    // language's second file.
    EXPECT_EQ(r.out.find(message, at + c.finding.size()), std::string::npos) << r.out;
  }
}

// A language's files are judged by its own encoding: a list it borrows is
// its lender's, and a language without a section has no files.
TEST_F(RescheckE2E, OnlyALanguagesOwnFilesAreJudgedByItsEncoding) {
  // The section has no LngInput, so Ukrainian uses the string list of Russian. That file is UTF-8
  // while Ukrainian names no Encoding; judged by the borrower's settings it would give an
  // [encoding] error.
  const std::string borrower = "\r\n[Ukrainian]\r\nDlgInput=english.dlg\r\nDlgOutput=UKR.DLG\r\n";
  // The second round adds Ukrainian to Languages but gives it no section.
  for (const std::string& section : {borrower, std::string()}) {
    SCOPED_TRACE(section.empty() ? "no section" : "borrows the UTF-8 list of Russian");
    ScratchDir planted;
    CopyExample(planted);
    ReplaceIn(planted, "TARNOO.INI", "Languages=English Russian", "Languages=English Russian Ukrainian");
    planted.Write("TARNOO.INI", planted.Read("TARNOO.INI") + section);
    const RunResult r = Rescheck(planted);
    EXPECT_EQ(r.out.find("[encoding]"), std::string::npos) << r.out;
    // Borrowing a list is allowed and passes. A language without a section is an error of the
    // configuration, and that alone accounts for the 1, since no [encoding] finding may be there.
    EXPECT_EQ(r.exit_code, section.empty() ? 1 : 0) << r.out;
  }
}

// rescheck looks for the file manager's own string list where rescomp
// does, so the two agree on whether a language that compiles none can be
// compiled.
TEST(RescheckFallbackE2E, FindsTheFallbackListWhereRescompDoes) {
  ScratchDir built;
  CopyExample(built);
  // The example is compiled in a folder of its own to get a real compiled string list, which the
  // cases then put in place as English.LNG.
  ASSERT_EQ(RunProgram(RESCOMP_BIN, {}, built.path()).exit_code, 0);
  const std::string list = built.Read("ENG.LNG");
  struct Case {
    const char* where;  // the folder English.LNG is put in
    const char* variable;  // names that folder, or null
    bool found;
  };
  // The list is found in the folder KVDLG names, in the one KV2 names, and beside the programs. It
  // must not be found in the current folder, which "." tests, and the last case has no list at
  // all.
  const Case cases[] = {
      {"kvdlg", "KVDLG", true}, {"kv2", "KV2", true}, {"bin", nullptr, true}, {".", nullptr, false},
      {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where ? c.where : "nowhere");
    ScratchDir dir;
    CopyExample(dir);
    // Russian is taken out as well, because otherwise English could have a language with a list of
    // its own beside it. With the next replacement no language compiles a list, and the fallback
    // is the one source left.
    ReplaceIn(dir, "TARNOO.INI", "Languages=English Russian", "Languages=English");
    ReplaceIn(dir, "TARNOO.INI", "ProcessDLs=YES\r\nLngInput=english.lng\r\nLngOutput=ENG.LNG\r\n", "");
    // Both programs beside each other, as they are installed.
    for (const char* folder : {"bin", "kvdlg", "kv2"}) fs::create_directories(fs::path(dir.path()) / folder);
    // The programs are copied and run from there, so that "beside the programs" means this case's
    // bin folder and not the build folder.
    for (const char* program : {RESCOMP_BIN, RESCHECK_BIN})
      fs::copy_file(program, fs::path(dir.path()) / "bin" / fs::path(program).filename());
    if (c.where) dir.Write(std::string(c.where) + "/English.LNG", list);
    // The three variables start without a value, so that settings of the machine running the test
    // cannot lead either program to a list. A case then sets at most one of them.
    std::map<std::string, std::optional<std::string>> env = {{"KVDLG", std::nullopt}, {"KV2", std::nullopt},
                                                              {"KVLNG", std::nullopt}};
    if (c.variable) env[c.variable] = dir.path() + "/" + c.where;
    const RunResult rescomp = RunProgram(dir.path() + "/bin/rescomp", {}, dir.path(), env);
    const RunResult rescheck =
        RunProgram("/bin/sh", {"-c", "exec \"$0\" 2>&1 >/dev/null", dir.path() + "/bin/rescheck"}, dir.path(), env);
    // Both programs must agree on whether the language can be compiled, though their codes for
    // failure differ: 219 from rescomp and 1 from rescheck.
    EXPECT_EQ(rescomp.exit_code, c.found ? 0 : 219) << rescomp.out;
    EXPECT_EQ(rescheck.exit_code, c.found ? 0 : 1) << rescheck.out;
    const bool told = rescheck.out.find("rescomp stops here: Could not open resource file (English.LNG)") !=
                      std::string::npos;
    // The message must be there when the list is missing and absent when it is found, so an exit
    // code of 1 for some other reason does not pass.
    EXPECT_EQ(told, !c.found) << rescheck.out;
  }
}

// The plan names every file a run reads and writes, the same in both forms;
// a language rescomp would stop at is an error at its place.
TEST_F(RescheckE2E, ThePlanNamesWhatEachLanguageReadsAndWrites) {
  // The order matters. Plain stands first, before any language with a string list, and so has to
  // look for English.LNG; Ukrainian stands after Russian and uses the list that Russian writes.
  ReplaceIn(dir, "TARNOO.INI", "Languages=English Russian", "Languages=Plain English Russian Ukrainian");
  dir.Write("TARNOO.INI", dir.Read("TARNOO.INI") +
                              "\r\n[Ukrainian]\r\nDlgInput=english.dlg\r\nDlgOutput=UKR.DLG\r\n"
                              "\r\n[Plain]\r\nDlgInput=english.dlg\r\n");
  // KVDLG gives the first place looked in and the program's own folder the second. The folder
  // "lists" is not created: the plan names the paths whether or not a file is there.
  const std::map<std::string, std::optional<std::string>> env = {
      {"KVDLG", dir.path() + "/lists"}, {"KVLNG", std::nullopt}};
  const RunResult text = RunProgram(RESCHECK_BIN, {"--plan"}, dir.path(), env);
  // Plain's fault makes the run fail, yet the plan is still written in full for the other
  // languages.
  EXPECT_EQ(text.exit_code, 1);
  // The plan prints the folder rescheck runs from, which depends on the build, so the expected
  // text is made from the program's path.
  const std::string program = fs::path(RESCHECK_BIN).parent_path().string() + "/";
  EXPECT_EQ(text.out,
            "reads TARNOO.INI\n"
            "reads defines.inc\n"
            "reads commands.pas\nreads helpctx.pas\nreads keys.pas\nreads options.pas\nreads strindex.pas\n"
            "reads dlgindex.pas\n"
            "Plain reads english.dlg\n"
            "Plain looks for " + dir.path() + "/lists/English.LNG\n"
            "Plain looks for " + program + "English.LNG\n"
            "English reads english.lng\nEnglish reads english.dlg\nEnglish writes ENG.LNG\nEnglish writes ENG.DLG\n"
            "Russian reads russian.lng\nRussian reads russian.dlg\nRussian writes RUS.LNG\nRussian writes RUS.DLG\n"
            "Ukrainian reads english.dlg\nUkrainian uses RUS.LNG of Russian\nUkrainian writes UKR.DLG\n");
  // A second run for standard error, since the plan itself goes to standard output and the fault
  // must not be mixed into it.
  const RunResult errors = RunProgram("/bin/sh", {"-c", "exec \"$0\" --plan 2>&1 >/dev/null", RESCHECK_BIN},
                                      dir.path(), env);
  // Plain has no DlgOutput. There is no line to point at for a key that is missing, so the error
  // stands at the section's heading, column 1.
  const int plain = LineOf(dir, "TARNOO.INI", "[Plain]");
  EXPECT_EQ(errors.out, "TARNOO.INI:" + std::to_string(plain) +
                            ":1: error: No DLG output file defined for language \"Plain\". [config]\n");

  // The script prints the first eight entries of the top-level reads, which are the configuration
  // and the sources shared by all languages, and then each language's own files. Its asserts check
  // what the text form does not show: the joined list of outputs, and the encodings in the order
  // Plain, English, Russian, Ukrainian, of which the third is UTF-8.
  const RunResult json = RunProgram(RESCHECK_BIN, {"--plan", "--json"}, dir.path(), env);
  EXPECT_EQ(json.exit_code, 1);
  // The document read back in the text form.
  const std::string script =
      "for r in d['reads'][:8]: print('reads '+r)\n"
      "for l in d['languages']:\n"
      "  for r in l['reads']: print(l['name']+' reads '+r)\n"
      "  if l['borrowsFrom']: print(l['name']+' uses '+l['lngOutput']+' of '+l['borrowsFrom'])\n"
      "  for p in l['fallbackList']: print(l['name']+' looks for '+p)\n"
      "  for w in l['writes']: print(l['name']+' writes '+w)\n"
      "assert d['writes']==['ENG.LNG','ENG.DLG','RUS.LNG','RUS.DLG','UKR.DLG'], d['writes']\n"
      "assert [l['encoding'] for l in d['languages']]==['code page','code page','UTF-8','code page']\n";
  const RunResult back = ReadBackJson(dir, json.out, script);
  // An assert that fails in the script shows up here as an exit code other than 0.
  ASSERT_EQ(back.exit_code, 0) << json.out;
  EXPECT_EQ(back.out, text.out);
}

}  // namespace
