/*
 * Turns the command line into an Options value and answers from it which checks report and at what
 * level. The table in Checks() is the one source of check ids: the parser refuses ids that are not
 * in it, -Wall walks it, and Enabled falls back on its defaults. ParseOptions only records what
 * the -W options said, in two maps and a flag; Enabled and LevelOf weigh those records later, when
 * a check asks.
 */
#include "rescheck/options.h"

#include "base/text_utils.h"

namespace rescheck {

// The table is built on the first call and lives until the program ends, so pointers into it stay
// valid. A new row is at once known to the -W options and to -Wall.
const std::vector<CheckInfo>& Checks() {
  static const std::vector<CheckInfo> checks = {
      {"hotkey-conflict", true, "Two texts of one dialog or menu box have the same hotkey"},
      {"hotkey-marker", true, "A text has an odd number of hotkey markers"},
      {"hotkey-count", true, "A text has a hotkey where the base language's has none, or the other way round"},
      {"text-overflow", true, "A text needs more columns than its control gives it"},
      {"placeholder", true, "Format specifiers differ from the base language's"},
      {"encoding", true, "A source file is not in its language's code page"},
      {"config", true, "The configuration lacks what rescomp needs, or cannot be read as rescomp reads it"},
      {"syntax", true, "Source text the compilers pass over that most likely hides a typo"},
      {"untranslated", false, "A string is the same as the base language's"},
      {"room", true, "A text that fits now would not fit once a translation makes it longer"},
      {"stale", true, "A translation whose base-language text changed since a revision while it did not"},
      {"consistency", false, "One text translated two ways, or one translation for two texts"},
  };
  return checks;
}

namespace {

// Null for an id that is not in the table, which includes kCompileCheck.
const CheckInfo* Find(const std::string& id) {
  for (const CheckInfo& c : Checks())
    if (id == c.id) return &c;
  return nullptr;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::string CheckDescription(const std::string& id) {
  // Needs its own answer because Find does not know this id.
  if (id == kCompileCheck) return "What stops rescomp itself";
  const CheckInfo* c = Find(id);
  return c && c->description ? c->description : id;
}

// Stops at the first argument it cannot take and leaves the reason in error. On success error is
// not touched, so callers must test the result and not the text.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  bool havePlatform = false;
  // Keeps a mistyped id from being stored in a map where nothing would ever look it up.
  auto known = [&](const std::string& id, const std::string& option) {
    if (Find(id)) return true;
    error = "unknown check '" + id + "' in " + option;
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      o.json = true;
    } else if (a == "--sarif") {
      o.sarif = true;
    } else if (a == "--plan") {
      o.plan = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--base" || StartsWith(a, "--base=")) {
      if (a == "--base") {
        // The comma expression sets the message and then yields the empty optional that is
        // returned; the same form is used below.
        if (++i == args.size()) return error = "--base needs a language", std::nullopt;
        o.base = args[i];
      } else {
        o.base = a.substr(7);
      }
      if (o.base.empty()) return error = "--base needs a language", std::nullopt;
    } else if (a == "--room") {
      // The bare option never takes the next argument: "--room 50" checks at 40 and reads 50 as
      // the platform or a symbol.
      o.room = kDefaultRoom;
    } else if (StartsWith(a, "--room=")) {
      const std::string n = a.substr(7);
      const std::optional<int> percent = DecimalNumber(n);
      if (!percent || *percent > 1000)
        return error = "--room= needs a percentage from 0 to 1000, not '" + n + "'", std::nullopt;
      o.room = *percent;
    } else if (a == "--since" || a == "--where" || StartsWith(a, "--since=") || StartsWith(a, "--where=")) {
      // The third character tells the two names apart. Both are 7 characters long, so one piece of
      // code serves them: a longer argument has "=" at index 7 and its value from index 8.
      const bool since = a[2] == 's';
      std::string value;
      if (a.size() > 7) {
        value = a.substr(8);
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like: "--since --json" makes "--json" the
        // revision.
        value = args[++i];
      }
      if (value.empty()) return error = a.substr(0, 7) + (since ? " needs a revision" : " needs a string key"), std::nullopt;
      (since ? o.since : o.where) = value;
    } else if (a == "-Werror") {
      // The -Werror and -Wno-error forms must be tested before the "-Wno-" and "-W" prefixes,
      // which would otherwise take "error" for a check id.
      o.warningsAreErrors = true;
    } else if (a == "-Wno-error") {
      // Clears only the general flag; a level set with -Werror=CHECK stays.
      o.warningsAreErrors = false;
    } else if (StartsWith(a, "-Werror=")) {
      if (!known(a.substr(8), a)) return std::nullopt;
      // Sets the level but does not turn the check on: -Werror=untranslated alone leaves
      // untranslated off.
      o.errorOf[a.substr(8)] = true;
    } else if (StartsWith(a, "-Wno-error=")) {
      if (!known(a.substr(11), a)) return std::nullopt;
      o.errorOf[a.substr(11)] = false;
    } else if (a == "-Wall") {
      // Writes an entry for each check, so it overrides an earlier -Wno-CHECK and yields to a
      // later one.
      for (const CheckInfo& c : Checks()) o.enabled[c.id] = true;
    } else if (StartsWith(a, "-Wno-")) {
      if (!known(a.substr(5), a)) return std::nullopt;
      o.enabled[a.substr(5)] = false;
    } else if (StartsWith(a, "-W")) {
      if (!known(a.substr(2), a)) return std::nullopt;
      o.enabled[a.substr(2)] = true;
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    } else if (!havePlatform) {
      o.platform = a;
      havePlatform = true;
    } else {
      o.symbols.push_back(a);
    }
  }
  // Checked after the loop, so the order of the two options does not matter.
  if (o.json && o.sarif) return error = "--json and --sarif cannot be used together", std::nullopt;
  if (o.plan && o.sarif) return error = "--plan writes text or --json, not --sarif", std::nullopt;
  return o;
}

// What the command line said beats the table's default. An id in neither gives false.
bool Enabled(const Options& o, const std::string& check) {
  auto at = o.enabled.find(check);
  if (at != o.enabled.end()) return at->second;
  const CheckInfo* c = Find(check);
  return c && c->onByDefault;
}

// Only warnings can change. A setting for the check itself beats the general flag in either order:
// "-Wno-error=room -Werror" leaves room a warning.
Level LevelOf(const Options& o, const std::string& check, Level level) {
  if (level != Level::kWarning) return level;
  auto at = o.errorOf.find(check);
  if (at != o.errorOf.end()) return at->second ? Level::kError : Level::kWarning;
  return o.warningsAreErrors ? Level::kError : Level::kWarning;
}

}  // namespace rescheck
