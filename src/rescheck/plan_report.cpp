#include "rescheck/plan_report.h"

#include <algorithm>

#include "base/utf8_text.h"
#include "rescheck/config_checks.h"
#include "rescheck/report.h"
#include "views/glyphs.h"
#include "views/screen.h"

namespace rescheck {

namespace {

std::vector<std::string> FallbackPaths(const FallbackSearch& fallback) {
  std::vector<std::string> paths;
  for (const ShortString& path : fallback.Paths) paths.push_back(path.str());
  return paths;
}

class JsonWriter {
 public:
  explicit JsonWriter(GlyphDecoder& decoder) : decoder_(decoder) {}

  std::string String(const std::string& text) const {
    bool utf8 = true;
    for (size_t i = 0; i < text.size() && utf8;) {
      const size_t n = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : Utf8SequenceLength(text, i);
      utf8 = n != 0;
      i += n;
    }
    return JsonString(utf8 ? text : drawing::Utf8Text(decoder_.Decode(text, false)));
  }
  std::string List(const std::vector<std::string>& items) const {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + String(items[i]);
    return out + "]";
  }

 private:
  GlyphDecoder& decoder_;
};

}  // namespace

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
    if (language.Lender && !language.Files.LngOutput.empty())
      out += name + " uses " + language.Files.LngOutput.str() + " of " +
             plan.Languages[*language.Lender].Name().str() + "\n";
    if (language.NeedsFallbackList())
      for (const std::string& path : FallbackPaths(fallback)) out += name + " looks for " + path + "\n";
    for (const std::string& file : language.Writes()) out += name + " writes " + file + "\n";
  }
  return out;
}

std::string PlanJson(const CompilePlan& plan, const FallbackSearch& fallback, GlyphDecoder& decoder) {
  const JsonWriter json(decoder);
  const std::vector<std::string> reads = plan.Reads();

  std::string out = "{\n  \"config\": " + json.String(plan.Config) + ",\n  \"languages\": [";
  for (size_t i = 0; i < plan.Languages.size(); ++i) {
    const PlannedLanguage& language = plan.Languages[i];
    const LanguageFiles& files = language.Files;
    out += i ? ",\n    {" : "\n    {";
    out += "\"name\": " + json.String(language.Name().str());
    out += ", \"section\": " + (language.HasSection ? json.String(language.Section.str()) : std::string("null"));
    out += std::string(", \"compilesStrings\": ") + (files.CompilesStrings ? "true" : "false");
    out += ", \"borrowsFrom\": " +
           (language.Lender ? json.String(plan.Languages[*language.Lender].Name().str()) : std::string("null"));
    if (language.PseudoOf)
      out += ", \"pseudoOf\": " + json.String(plan.Languages[*language.PseudoOf].Name().str()) +
             ", \"pseudoGrowth\": " + std::to_string(language.PseudoGrowth);
    out += ", \"lngInput\": " + json.String(files.LngInput.str());
    out += ", \"lngOutput\": " + json.String(files.LngOutput.str());
    out += ", \"dlgInput\": " + json.String(files.DlgInput.str());
    out += ", \"dlgOutput\": " + json.String(files.DlgOutput.str());
    out += std::string(", \"encoding\": ") + (files.Utf8 ? "\"UTF-8\"" : "\"code page\"");
    out += ", \"codePage\": " + std::to_string(files.CodePage);
    out += ", \"fallbackList\": " + json.List(language.NeedsFallbackList() ? FallbackPaths(fallback) : std::vector<std::string>{});
    out += ", \"reads\": " + json.List(language.Reads());
    out += ", \"writes\": " + json.List(language.Writes()) + "}";
  }
  out += plan.Languages.empty() ? "],\n" : "\n  ],\n";
  out += "  \"reads\": " + json.List(reads) + ",\n";
  out += "  \"writes\": " + json.List(plan.Writes()) + "\n}\n";
  return out;
}

std::vector<Finding> PlanFindings(const CompilePlan& plan) {
  std::vector<Finding> findings;
  for (size_t i = 0; i < plan.Languages.size(); ++i)
    for (const PlanFault& fault : plan.Faults(i))
      findings.push_back(MakeFinding(ShownPlace(fault.Place), Level::kError, kConfigCheck, fault.Message.str()));
  return findings;
}

}  // namespace rescheck
