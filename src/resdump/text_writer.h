// The plain-text listing: one fact a line, nested parts indented, texts
// quoted with #nn codes, so two listings compare well with diff.
#pragma once

#include <string>

#include "resdump/inspect.h"
#include "resdump/value_tree.h"

namespace inspect {

/// The members of a record as lines, each indented by indent spaces.
std::string MembersText(const Value& record, int indent);

/// The whole listing, problems included where they belong.
std::string ReportText(const Report& report);

}  // namespace inspect
