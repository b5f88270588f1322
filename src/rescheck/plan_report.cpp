/*
 * Writes a compile plan for people or for programs, and turns its faults into findings. The text
 * and the JSON walk the same planned languages; a language that borrows from another or copies its
 * texts holds that one's index in the plan, which is resolved to a name here. The fallback search
 * is passed in separately, and its paths are shown only for languages that need the list. Faults
 * appear in neither output, so a caller has to ask PlanFindings as well.
 */
#include "rescheck/plan_report.h"

#include <algorithm>

#include "base/json_text.h"
#include "base/utf8_text.h"
#include "rescheck/config_checks.h"
#include "views/glyphs.h"
#include "views/screen.h"

namespace rescheck {

namespace {

std::vector<std::string> FallbackPaths(const FallbackSearch& fallback) {
  std::vector<std::string> paths;
  for (const ShortString& path : fallback.Paths) paths.push_back(path.str());
  return paths;
}

// Names as JSON holds them: one that is not UTF-8 is read as the
// configuration's code page. Lists are built in place, as everything of a
// JsonDocument is.
class JsonNames {
 public:
  explicit JsonNames(GlyphDecoder& decoder) : decoder_(decoder) {}

  // One bad byte makes the whole name count as code page text; the two readings are never mixed
  // within a name.
  Json String(const std::string& text) const {
    bool utf8 = true;
    for (size_t i = 0; i < text.size() && utf8;) {
      // A length of 0 marks a malformed sequence. It also ends the loop, which would otherwise
      // stay at the same byte.
      const size_t n = Utf8SequenceLength(text, i);
      utf8 = n != 0;
      i += n;
    }
    return JsonSafeText(utf8 ? text : drawing::Utf8Text(decoder_.Decode(text, false)));
  }
  void List(const std::vector<std::string>& items, Json& into) const {
    // Assigned first so that an empty list becomes [] and not null.
    into = Json::array();
    for (const std::string& item : items) into.push_back(String(item));
  }

 private:
  GlyphDecoder& decoder_;
};

}  // namespace

// Takes no decoder: names go out with the bytes they have in the plan. The files read for the
// whole configuration come first, then each language's lines, with its name in front.
std::string PlanText(const CompilePlan& plan, const FallbackSearch& fallback) {
  std::string out;
  out += "reads " + plan.Config + "\n";
  for (const PlannedName& name : plan.Defines) out += "reads " + name.Name.str() + "\n";
  for (const PlannedName& name : plan.Indexes) out += "reads " + name.Name.str() + "\n";
  for (const PlannedLanguage& language : plan.Languages) {
    const std::string name = language.Name().str();
    if (language.PseudoOf)
      out += name + " copies the texts of " + plan.Languages[*language.PseudoOf].Name().str() + ", " +
             std::to_string(language.PseudoGrowth) + " % longer\n";
    for (const std::string& file : language.Reads()) out += name + " reads " + file + "\n";
    // A lender alone is not enough: without a string output file there is no name to show, and the
    // line is left out.
    if (language.Lender && !language.Files.LngOutput.empty())
      out += name + " uses " + language.Files.LngOutput.str() + " of " +
             plan.Languages[*language.Lender].Name().str() + "\n";
    if (language.NeedsFallbackList())
      for (const std::string& path : FallbackPaths(fallback)) out += name + " looks for " + path + "\n";
    for (const std::string& file : language.Writes()) out += name + " writes " + file + "\n";
  }
  return out;
}

// The decoder serves the names that are not UTF-8.
std::string PlanJson(const CompilePlan& plan, const FallbackSearch& fallback, GlyphDecoder& decoder) {
  const JsonNames json(decoder);
  JsonDocument doc;
  doc.root = Json::object();
  doc.root["config"] = json.String(plan.Config);
  Json& languages = doc.root["languages"] = Json::array();
  for (const PlannedLanguage& language : plan.Languages) {
    const LanguageFiles& files = language.Files;
    // Refers to the entry inside the document, so the fields below are filled in place.
    Json& out = languages.emplace_back(Json::object());
    out["name"] = json.String(language.Name().str());
    // The key is there for each language, null when it has no section; borrowsFrom works the same
    // way.
    out["section"] = language.HasSection ? json.String(language.Section.str()) : Json(nullptr);
    out["compilesStrings"] = files.CompilesStrings;
    out["borrowsFrom"] = language.Lender ? json.String(plan.Languages[*language.Lender].Name().str()) : Json(nullptr);
    // These two keys, by contrast, are left out for a language that copies no other, so a reader
    // must test for them.
    if (language.PseudoOf) {
      out["pseudoOf"] = json.String(plan.Languages[*language.PseudoOf].Name().str());
      out["pseudoGrowth"] = language.PseudoGrowth;
    }
    out["lngInput"] = json.String(files.LngInput.str());
    out["lngOutput"] = json.String(files.LngOutput.str());
    out["dlgInput"] = json.String(files.DlgInput.str());
    out["dlgOutput"] = json.String(files.DlgOutput.str());
    out["encoding"] = files.Utf8 ? "UTF-8" : "code page";
    out["codePage"] = files.CodePage;
    // An empty list when the language needs no fallback, so the key can be relied on.
    json.List(language.NeedsFallbackList() ? FallbackPaths(fallback) : std::vector<std::string>{}, out["fallbackList"]);
    json.List(language.Reads(), out["reads"]);
    json.List(language.Writes(), out["writes"]);
  }
  json.List(plan.Reads(), doc.root["reads"]);
  json.List(plan.Writes(), doc.root["writes"]);
  // One language and one list of files a line.
  return JsonText(doc.root, {0, 2, true}) + "\n";
}

// Findings follow the order of the languages. Each is an error from the start; the -W options are
// not consulted here. A fault without a known line or column is shown at the first one.
std::vector<Finding> PlanFindings(const CompilePlan& plan) {
  std::vector<Finding> findings;
  for (size_t i = 0; i < plan.Languages.size(); ++i)
    for (const PlanFault& fault : plan.Faults(i))
      findings.push_back(MakeFinding(ShownPlace(fault.Place), Level::kError, kConfigCheck, fault.Message.str()));
  return findings;
}

}  // namespace rescheck
