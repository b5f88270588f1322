// How findings and statistics go out: one line a finding (and one a note) in
// the form compilers use, a summary line a language, one JSON document, or
// a SARIF log.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "rescheck/finding.h"

namespace rescheck {

/// What one language holds and what was found in it.
struct LanguageStats {
  std::string language;
  size_t strings = 0;
  size_t identical = 0;  // strings byte-identical to the base language's
  size_t dialogs = 0;
  size_t controls = 0;
  std::map<std::string, size_t> findings;  // by check id, as reported
  size_t errors = 0, warnings = 0, notes = 0;
};

const char* LevelName(Level level);

/// "FILE:LINE:COL: level: message [check]", then a "note:" line a note; each
/// line ends with a line end.
std::string FindingText(const Finding& f);

/// "LANGUAGE: N errors, N warnings, N notes"; with detail the counts of the
/// language and the findings by check.
std::string SummaryText(const LanguageStats& s, bool detail);

/// The findings and the statistics as one JSON document.
std::string ReportJson(const std::vector<Finding>& findings, const std::vector<LanguageStats>& stats);

/// The findings as a SARIF 2.1.0 log of one run of rescheck of that version:
/// a rule for each check that occurs, in the order they first do, and a
/// result for each finding, its notes as related locations; the files as
/// URIs relative to the configuration's folder.
std::string ReportSarif(const std::vector<Finding>& findings, const std::string& version);

}  // namespace rescheck
