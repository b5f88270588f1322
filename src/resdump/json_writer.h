// The JSON listing: the same facts as the text listing, as standard JSON
// (ASCII only, texts carrying the same #nn codes).
#pragma once

#include <string>
#include <string_view>

#include "resdump/inspect.h"
#include "resdump/value_tree.h"

namespace inspect {

/// A JSON string literal of ASCII text; other bytes become \u00XX.
std::string JsonString(std::string_view s);

/// The value as indented JSON; short arrays and objects stay on one line.
std::string JsonText(const Value& v);

/// The report as one value: kind, size, keys or strings, and errors.
Value ReportValue(const Report& report);

/// ReportValue as JSON text, ending with a line end.
std::string ReportJson(const Report& report);

}  // namespace inspect
