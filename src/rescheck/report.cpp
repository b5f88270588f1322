#include "rescheck/report.h"

#include "base/json_text.h"

namespace rescheck {

namespace {

std::string PlaceText(const Place& p) {
  return p.file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
}

std::string Count(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

const char* LevelName(Level level) {
  switch (level) {
    case Level::kNote: return "note";
    case Level::kWarning: return "warning";
    case Level::kError: return "error";
  }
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
    Json& byCheck = language["findings"] = Json::object();
    for (const auto& [check, n] : s.findings) byCheck[JsonSafeText(check)] = n;
  }
  // One finding and one language a line.
  return JsonText(doc.root, {0, 2}) + "\n";
}

}  // namespace rescheck
