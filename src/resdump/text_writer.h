// The plain-text listing: one fact a line, nested parts indented, texts
// quoted with #nn codes, so two listings compare well with diff.
#pragma once

#include <string>

#include "resdump/inspect.h"
#include "resdump/value_tree.h"

namespace inspect {

/// A scalar as the listing shows it: a number with its name, a quoted text, flags by name.
std::string ScalarText(const Value& v);

/// Whether the value is small enough to stand on its member's line: points,
/// rectangles, links, lists of numbers.
bool FitsOnOneLine(const Value& v);

/// The value on one line, as the listing writes what FitsOnOneLine.
std::string OneLineText(const Value& v);

/// The members of a record as lines, each indented by indent spaces.
std::string MembersText(const Value& record, int indent);

/// The whole listing, problems included where they belong.
std::string ReportText(const Report& report);

}  // namespace inspect
