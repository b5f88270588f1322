// rescheck: checks the sources of a configuration as a translator or a CI
// gate needs, compiling every language in memory and writing no file.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/tool_main.h"
#include "platform/console.h"
#include "rescheck/checker.h"
#include "rescheck/options.h"
#include "rescheck/report.h"
#include "rescomp_version.h"

namespace {

// The check ids, the defaults and the 40 percent of --room are typed here by hand. Nothing ties
// them to Checks() and kDefaultRoom, so a change there needs the same change in this text.
constexpr const char* kUsage =
    "usage: rescheck [options] [platform] [symbol ...]\n"
    "       rescheck --plan [--json] [platform] [symbol ...]\n"
    "       rescheck --where KEY [platform] [symbol ...]\n"
    "Checks the configuration in the current folder (TARNOO.INI, or the one the\n"
    "platform picks, as for rescomp) and reports findings on standard error as\n"
    "FILE:LINE:COL: error|warning|note: message [check].\n"
    "  --json           the findings and the statistics as one JSON document on standard output\n"
    "  --sarif          the findings as a SARIF 2.1.0 log on standard output, for code-review and CI\n"
    "                   annotations (not with --json)\n"
    "  --plan           print what each language reads and writes, one file a line, instead of\n"
    "                   checking; with --json as one JSON document. A language the configuration\n"
    "                   leaves without a file it needs is an error on standard error (exit code 1)\n"
    "  --stats          per language: strings, identical strings, dialogs, controls, findings by check\n"
    "  --base LANGUAGE  the language the others are compared with (default: the first one listed)\n"
    "  --room[=PERCENT] report each base-language text that fits its control now but would not\n"
    "                   if it were PERCENT longer (default 40, at least one column)\n"
    "  --since REV      report each text of another language that is the same as in the git\n"
    "                   revision REV while its base-language text changed since (stale)\n"
    "  --where KEY      list, per language, the dialogs, menus and status definitions that show\n"
    "                   the text of the string key KEY, instead of checking\n"
    "  -WCHECK          turn a check on (untranslated and consistency are off by default); -Wall\n"
    "                   turns on every one\n"
    "  -Wno-CHECK       turn a check off\n"
    "  -Werror          make warnings errors; -Werror=CHECK, -Wno-error=CHECK for one check\n"
    "  --help, --version\n"
    "Checks: hotkey-conflict, hotkey-marker, hotkey-count, text-overflow, placeholder,\n"
    "encoding, config, syntax, untranslated, consistency, room, stale. A line\n"
    "\"; rescheck: ignore CHECK\" silences CHECK on the line after it.\n"
    "Exit codes: 0 no error found, 1 an error found, 2 wrong arguments, an unreadable configuration,\n"
    "--since outside a git work tree or with an unknown revision, out of memory or a standard\n"
    "output that could not be written.\n";

// Each piece goes out in one write, so lines of runs side by side cannot mix.
void Print(std::FILE* to, const std::string& text) {
  platform::WriteStdio(to, text, true);
}

// Returns the exit code. The modes are tried in a fixed order, whatever their order on the command
// line: help, version, plan, then a check whose outcome is either a listing or a report. Each mode
// returns on its own, so the first that applies hides the later ones.
int Run(int argc, char** argv) {
  std::string error;
  std::optional<rescheck::Options> options =
      rescheck::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    Print(stderr, "rescheck: " + error + "\n" + kUsage);
    return 2;
  }
  // Comes after the parse test, so a bad argument beside --help still ends with 2: "--help -Wnope"
  // prints the error first.
  if (options->help) {
    Print(stdout, kUsage);
    return 0;
  }
  if (options->version) {
    Print(stdout, VersionText("rescheck"));
    return 0;
  }
  // Returns before Check is called, so with both --plan and --where the plan is printed.
  if (options->plan) {
    const rescheck::PlanOutcome plan = rescheck::Plan(*options);
    if (!plan.usageError.empty()) {
      Print(stderr, "rescheck: " + plan.usageError + "\n");
      return 2;
    }
    // The plan is printed even when there are findings. They go to standard error, which keeps
    // standard output one readable text or JSON document.
    Print(stdout, plan.plan);
    for (const rescheck::Finding& f : plan.findings) Print(stderr, rescheck::FindingText(f));
    // A finding of whatever level gives 1 here, as no level is looked at.
    return plan.findings.empty() ? 0 : 1;
  }
  const rescheck::Outcome outcome = rescheck::Check(*options);
  if (!outcome.usageError.empty()) {
    Print(stderr, "rescheck: " + outcome.usageError + "\n");
    return 2;
  }
  // Neither json nor sarif is looked at in this branch: the listing goes out as Check made it. As
  // with the plan, one finding is enough for exit code 1, even a warning.
  if (!options->where.empty()) {
    Print(stdout, outcome.listing);
    for (const rescheck::Finding& f : outcome.findings) Print(stderr, rescheck::FindingText(f));
    return outcome.findings.empty() ? 0 : 1;
  }
  bool failed = false;
  // Only errors fail the run; warnings and notes leave the code at 0. Run applies no -W options
  // itself, so -Werror counts only through the levels the findings already carry.
  for (const rescheck::Finding& f : outcome.findings) failed |= f.level == rescheck::Level::kError;
  // ParseOptions refuses --json together with --sarif, so the order of these two tests decides
  // nothing. The JSON holds the statistics with or without --stats.
  if (options->json) {
    Print(stdout, rescheck::ReportJson(outcome.findings, outcome.stats));
  } else if (options->sarif) {
    Print(stdout, rescheck::ReportSarif(outcome.findings, kRescompVersion));
  } else {
    for (const rescheck::Finding& f : outcome.findings) Print(stderr, rescheck::FindingText(f));
    // Each language gets its summary without --stats too; the option only changes what SummaryText
    // writes.
    for (const rescheck::LanguageStats& s : outcome.stats) Print(stderr, rescheck::SummaryText(s, options->stats));
  }
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Run catches no exception itself, so one thrown while checking reaches RunTool.
  return RunTool("rescheck", [&] { return Run(argc, argv); });
}
