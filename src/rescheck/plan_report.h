// rescheck --plan: the compile plan of a configuration for a build system
// or a person, as text or as one JSON document, and the faults that would
// stop rescomp before it reads a source.
#pragma once

#include <string>
#include <vector>

#include "compile/compile_plan.h"
#include "rescheck/finding.h"
#include "strings/string_access.h"

class GlyphDecoder;

namespace rescheck {

/// One line a file: "reads FILE" for each file the run reads before the
/// languages, then per language "NAME reads FILE", "NAME writes FILE",
/// "NAME uses FILE of LENDER" for a borrowed list and "NAME looks for FILE"
/// for each place of the fallback list it needs. Names are the
/// configuration's bytes.
std::string PlanText(const CompilePlan& plan, const FallbackSearch& fallback);

/// The plan as one JSON document; a name that is not UTF-8 is read as text
/// of code page 866, as the configuration is.
std::string PlanJson(const CompilePlan& plan, const FallbackSearch& fallback, GlyphDecoder& decoder);

/// The faults of the plan (a language's code page or file it lacks), as
/// errors at their places in the configuration.
std::vector<Finding> PlanFindings(const CompilePlan& plan);

}  // namespace rescheck
