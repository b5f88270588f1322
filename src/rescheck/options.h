// rescheck's command line: the compiler's platform and symbols, and the
// options that pick the checks and their levels as C compilers do.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rescheck/finding.h"

namespace rescheck {

/// Every check, whether it runs when nothing on the command line changes
/// it, and what it finds in a few words.
struct CheckInfo {
  const char* id;
  bool onByDefault;
  const char* description = nullptr;
};
const std::vector<CheckInfo>& Checks();

/// What stops rescomp itself; always on, so not among Checks().
inline constexpr const char* kCompileCheck = "compile";

/// What the check finds in a few words; the id itself for one not described.
std::string CheckDescription(const std::string& id);

/// The growth --room checks at when it names none, in percent.
constexpr int kDefaultRoom = 40;

struct Options {
  std::string platform;              // as for rescomp; empty is O
  std::vector<std::string> symbols;  // as for rescomp
  bool json = false;
  bool sarif = false;
  bool plan = false;  // print the compile plan instead of checking
  bool stats = false;
  bool help = false;
  bool version = false;
  std::string base;  // the base language; empty is the first one listed
  int room = -1;     // --room: the growth in percent the base texts are checked at; -1 when not asked
  std::string since;  // --since: the revision whose texts the base language's are compared with
  std::string where;  // --where: the string key whose uses are listed instead of checking
  // What -W options said, in order: later ones win, as in C compilers.
  std::map<std::string, bool> enabled;      // -Wid / -Wno-id
  std::map<std::string, bool> errorOf;      // -Werror=id / -Wno-error=id
  bool warningsAreErrors = false;           // -Werror
};

/// The options, or the reason the command line is not understood.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// Whether the check reports at all, after the options.
bool Enabled(const Options& o, const std::string& check);

/// The level a finding of the check gets, after the options.
Level LevelOf(const Options& o, const std::string& check, Level level);

}  // namespace rescheck
