/*
 * Turns findings and per-language counts into compiler-style text lines, a JSON document or a
 * SARIF log, and returns each as a string without writing it anywhere. The text functions join
 * pieces directly. The two document functions build a tree in place: they add a node to its
 * parent, keep a reference to it and let small helpers fill in places and messages through that
 * reference. SARIF needs two passes over the findings, since results refer to rules by number.
 */
#include "rescheck/report.h"

#include <map>

#include "base/json_text.h"
#include "rescheck/options.h"

namespace rescheck {

namespace {

std::string PlaceText(const Place& p) {
  // A line or column that is not known is still printed as the number it holds, whereas
  // SarifLocation leaves it out.
  return p.file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
}

// Only 1 takes the singular, so 0 gives "0 errors".
std::string Count(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

const char* LevelName(Level level) {
  switch (level) {
    case Level::kNote: return "note";
    case Level::kWarning: return "warning";
    case Level::kError: return "error";
  }
  // Reached only by a value outside the enumerators; it then reads as the gravest level.
  return "error";
}

std::string FindingText(const Finding& f) {
  std::string out = PlaceText(f.place) + ": " + LevelName(f.level) + ": " + f.message + " [" + f.check + "]\n";
  for (const Note& n : f.notes) out += PlaceText(n.place) + ": note: " + n.message + "\n";
  return out;
}

std::string SummaryText(const LanguageStats& s, bool detail) {
  std::string out = s.language + ": " + Count(s.errors, "error", "errors") + ", " +
                    Count(s.warnings, "warning", "warnings") + ", " + Count(s.notes, "note", "notes");
  if (detail) {
    out += "; " + Count(s.strings, "string", "strings") + " (" + std::to_string(s.identical) +
           " identical to the base), " + Count(s.dialogs, "dialog", "dialogs") + ", " +
           Count(s.controls, "control", "controls");
    // The map is ordered by check id, so the counts come out in the same order on every run.
    for (const auto& [check, n] : s.findings) out += "; " + check + " " + std::to_string(n);
  }
  return out + "\n";
}

namespace {

// Built in place, as everything of a JsonDocument is.
void PlaceJson(const Place& p, Json& into) {
  into["file"] = JsonSafeText(p.file);
  into["line"] = p.line;
  into["column"] = p.column;
}

}  // namespace

std::string ReportJson(const std::vector<Finding>& findings, const std::vector<LanguageStats>& stats) {
  JsonDocument doc;
  doc.root = Json::object();
  Json& list = doc.root["findings"] = Json::array();
  for (const Finding& f : findings) {
    // The reference is used only within this round: the next emplace_back may move the elements of
    // the list.
    Json& finding = list.emplace_back(Json::object());
    PlaceJson(f.place, finding);
    finding["level"] = LevelName(f.level);
    finding["check"] = JsonSafeText(f.check);
    finding["message"] = JsonSafeText(f.message);
    Json& notes = finding["notes"] = Json::array();
    for (const Note& n : f.notes) {
      Json& note = notes.emplace_back(Json::object());
      PlaceJson(n.place, note);
      note["message"] = JsonSafeText(n.message);
    }
  }
  Json& languages = doc.root["statistics"] = Json::array();
  for (const LanguageStats& s : stats) {
    Json& language = languages.emplace_back(Json::object());
    language["language"] = JsonSafeText(s.language);
    language["strings"] = s.strings;
    language["identical"] = s.identical;
    language["dialogs"] = s.dialogs;
    language["controls"] = s.controls;
    language["errors"] = s.errors;
    language["warnings"] = s.warnings;
    language["notes"] = s.notes;
    // Here "findings" is an object from check id to count, unlike the array of the same name at
    // the top of the document.
    Json& byCheck = language["findings"] = Json::object();
    for (const auto& [check, n] : s.findings) byCheck[JsonSafeText(check)] = n;
  }
  // One finding and one language a line.
  return JsonText(doc.root, {0, 2}) + "\n";
}

namespace {

constexpr const char* kSarifSchema = "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/sarif-schema-2.1.0.json";

/// A file name as a URI reference: letters, digits, "-._~" and "/" stay and
/// every other byte is %XX, so a ':' or a space cannot change what it names;
/// an absolute name becomes a file: URI.
std::string FileUri(const std::string& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = !file.empty() && file[0] == '/' ? "file://" : "";
  for (const char ch : file) {
    // Unsigned, as a byte from 0x80 up could otherwise be negative and index kHex out of its
    // bounds below.
    const unsigned char c = static_cast<unsigned char>(ch);
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~' || c == '/';
    if (keep) {
      out += ch;
    } else {
      out += '%';
      // High half first, then the low one: ':' is 0x3A and gives "%3A".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// A place as a location of the log; a line or column not known is left out.
void SarifLocation(const Place& p, Json& into) {
  Json& physical = into["physicalLocation"] = Json::object();
  physical["artifactLocation"] = Json::object();
  physical["artifactLocation"]["uri"] = FileUri(p.file);
  // Without a line the whole region is left out, even when a column is known, because a column
  // means nothing alone.
  if (p.line < 1) return;
  Json& region = physical["region"] = Json::object();
  region["startLine"] = p.line;
  if (p.column >= 1) region["startColumn"] = p.column;
}

void SarifMessage(const std::string& text, Json& into) {
  into["message"] = Json::object();
  into["message"]["text"] = JsonSafeText(text);
}

}  // namespace

std::string ReportSarif(const std::vector<Finding>& findings, const std::string& version) {
  JsonDocument doc;
  doc.root = Json::object();
  doc.root["$schema"] = kSarifSchema;
  doc.root["version"] = "2.1.0";
  // The assignment returns the node inside the document, so the run is added there and not to a
  // temporary array.
  Json& run = (doc.root["runs"] = Json::array()).emplace_back(Json::object());
  Json& driver = (run["tool"] = Json::object())["driver"] = Json::object();
  driver["name"] = "rescheck";
  driver["version"] = JsonSafeText(version);
  Json& rules = driver["rules"] = Json::array();
  std::map<std::string, size_t> ruleIndex;
  for (const Finding& f : findings) {
    // rules.size() is read before the rule is added and so is the index it will get. For checks b,
    // a, b the map holds b at 0 and a at 1; the second b fails to insert and adds no rule.
    if (!ruleIndex.emplace(f.check, rules.size()).second) continue;
    Json& rule = rules.emplace_back(Json::object());
    rule["id"] = JsonSafeText(f.check);
    rule["shortDescription"] = Json::object();
    rule["shortDescription"]["text"] = JsonSafeText(CheckDescription(f.check));
  }
  // Columns count the characters of a line, as the sources' code page has them.
  run["columnKind"] = "unicodeCodePoints";
  Json& results = run["results"] = Json::array();
  for (const Finding& f : findings) {
    Json& result = results.emplace_back(Json::object());
    result["ruleId"] = JsonSafeText(f.check);
    // at() finds an entry for each finding, as the loop above went through the same list.
    result["ruleIndex"] = ruleIndex.at(f.check);
    result["level"] = LevelName(f.level);
    SarifMessage(f.message, result);
    SarifLocation(f.place, (result["locations"] = Json::array()).emplace_back(Json::object()));
    if (f.notes.empty()) continue;
    Json& related = result["relatedLocations"] = Json::array();
    for (size_t i = 0; i < f.notes.size(); ++i) {
      Json& location = related.emplace_back(Json::object());
      // Ids count from 0 anew in each result.
      location["id"] = i;
      SarifLocation(f.notes[i].place, location);
      SarifMessage(f.notes[i].message, location);
    }
  }
  return JsonText(doc.root) + "\n";
}

}  // namespace rescheck
