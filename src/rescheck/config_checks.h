// The check of a configuration file: what makes it read other than it
// looks, and what stops or empties a run. Sections and keys are those of
// the compile plan, read by the configuration reader itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rescheck/finding.h"

namespace rescheck {

inline constexpr const char* kConfigCheck = "config";

/// Whether a file named as the configuration writes it can be opened.
using CanOpen = std::function<bool(const std::string&)>;

/// config (error): a byte-order mark, lines that end in a line feed alone,
/// lines longer than the reader keeps; no Controls section, no languages, a
/// language without its section, its DlgInput or DlgOutput (LngInput and
/// LngOutput too with ProcessDLs=YES), a defines file, unit or input file
/// that cannot be opened. After a byte-order mark or a line feed without CR
/// is reported, the lines are read as the author meant them, so that each
/// fault is told once.
std::vector<Finding> CheckConfig(const std::string& fileName, std::string_view bytes, const CanOpen& canOpen);

}  // namespace rescheck
