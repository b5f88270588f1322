/*
 * Builds the output texts as strings and leaves the printing to the caller. The plain form joins
 * places, level names and counts; the JSON form is put together by hand, with free text passing
 * through JsonString so that quotes and raw bytes cannot break the document. Both forms take level
 * names from LevelName, so they use the same words.
 */
#include "rescheck/report.h"

#include <cstdio>

#include "base/utf8_text.h"

namespace rescheck {

namespace {

std::string PlaceText(const Place& p) {
  return p.file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
}

// Only 1 takes the singular, so zero reads "0 errors".
std::string Count(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

const char* LevelName(Level level) {
  switch (level) {
    case Level::kNote: return "note";
    case Level::kWarning: return "warning";
    case Level::kError: return "error";
  }
  // Reached only by a value outside the enumeration; returning here keeps the function defined for
  // it.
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
    // The map is ordered by check id, so the same findings give the same line on every run.
    for (const auto& [check, n] : s.findings) out += "; " + check + " " + std::to_string(n);
  }
  return out + "\n";
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char buf[8];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 32 || c == 127) {
      // c is unsigned, so a byte such as 0xFF prints as 00FF and is not sign-extended to more
      // digits.
      std::snprintf(buf, sizeof buf, "\\u%04X", c);
      out += buf;
      ++i;
    } else if (const size_t n = Utf8SequenceLength(s, i)) {
      // A length of 0 means that no valid sequence starts here. A valid one is copied whole, so
      // its later bytes are not looked at on their own.
      out.append(s, i, n);
      i += n;
    } else {
      // One byte is escaped and the scan resumes at the next, so valid text after a bad byte is
      // still copied as it is.
      std::snprintf(buf, sizeof buf, "\\u%04X", c);
      out += buf;
      ++i;
    }
  }
  return out + "\"";
}

namespace {

std::string PlaceJson(const Place& p) {
  return "\"file\": " + JsonString(p.file) + ", \"line\": " + std::to_string(p.line) +
         ", \"column\": " + std::to_string(p.column);
}

}  // namespace

std::string ReportJson(const std::vector<Finding>& findings, const std::vector<LanguageStats>& stats) {
  std::string out = "{\n  \"findings\": [";
  for (size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    // The separator goes before each element but the first, which leaves no trailing comma; JSON
    // does not allow one.
    out += i ? ",\n    {" : "\n    {";
    out += PlaceJson(f.place) + ", \"level\": \"" + LevelName(f.level) + "\", \"check\": " + JsonString(f.check) +
           ", \"message\": " + JsonString(f.message) + ", \"notes\": [";
    for (size_t k = 0; k < f.notes.size(); ++k)
      out += (k ? ", {" : "{") + PlaceJson(f.notes[k].place) + ", \"message\": " + JsonString(f.notes[k].message) + "}";
    out += "]}";
  }
  // An empty list closes on the same line as "[]"; otherwise the bracket gets a line of its own.
  out += findings.empty() ? "],\n" : "\n  ],\n";
  out += "  \"statistics\": [";
  for (size_t i = 0; i < stats.size(); ++i) {
    const LanguageStats& s = stats[i];
    out += i ? ",\n    {" : "\n    {";
    out += "\"language\": " + JsonString(s.language) + ", \"strings\": " + std::to_string(s.strings) +
           ", \"identical\": " + std::to_string(s.identical) + ", \"dialogs\": " + std::to_string(s.dialogs) +
           ", \"controls\": " + std::to_string(s.controls) + ", \"errors\": " + std::to_string(s.errors) +
           ", \"warnings\": " + std::to_string(s.warnings) + ", \"notes\": " + std::to_string(s.notes) +
           ", \"findings\": {";
    // A map has no index to test, so a flag tells whether a comma is due.
    bool first = true;
    for (const auto& [check, n] : s.findings) {
      out += (first ? "" : ", ") + JsonString(check) + ": " + std::to_string(n);
      first = false;
    }
    out += "}}";
  }
  out += stats.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace rescheck
