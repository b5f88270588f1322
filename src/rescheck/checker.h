// One run of rescheck: reads the configuration in the current folder,
// compiles every language in memory with the sources' places told, runs the
// checks, and gives the findings as the options want them.
#pragma once

#include <string>
#include <vector>

#include "rescheck/finding.h"
#include "rescheck/options.h"
#include "rescheck/report.h"

namespace rescheck {

struct Outcome {
  std::vector<Finding> findings;      // reported ones, levels as the options set them
  std::vector<LanguageStats> stats;   // one a language, in the configuration's order
  std::string usageError;             // set when the run could not start (exit code 2)
  std::string listing;                // with --where, what shows the key's text; findings then only what stopped a language
};

/// Checks the configuration the platform picks, in the current folder.
Outcome Check(const Options& options);

struct PlanOutcome {
  std::string plan;                // as text or JSON, as the options want it
  std::vector<Finding> findings;   // what would stop rescomp at a language
  std::string usageError;          // set when the run could not start (exit code 2)
};

/// The compile plan of the configuration the platform picks, in the current folder.
PlanOutcome Plan(const Options& options);

/// Whether a source line silences the check on the line after it:
/// "; rescheck: ignore ID[, ID...]" ("all" silences every check).
bool Silences(std::string_view line, const std::string& check);

}  // namespace rescheck
