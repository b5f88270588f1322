// The JSON listing: the same facts as the text listing, as standard JSON
// (texts carrying the same #nn codes; decoded texts in UTF-8).
#pragma once

#include <string>

#include "base/json_text.h"
#include "resdump/inspect.h"
#include "resdump/value_tree.h"

namespace inspect {

/// The value as JSON, into a null value of a JsonDocument: an object's
/// record opens with its type, its id and the current mark; a number with a
/// name has it in a member beside it; a flag word is {value, flags}.
void ValueJson(const Value& v, Json& into);

/// The report as one value: kind, size, keys or strings, and errors.
Value ReportValue(const Report& report);

/// ReportValue as JSON text, ending with a line end.
std::string ReportJson(const Report& report);

}  // namespace inspect
