#include "rescheck/config_checks.h"

#include <algorithm>

#include "base/text_utils.h"
#include "compile/compile_plan.h"
#include "config/ini_file.h"
#include "rescheck/text_checks.h"
#include "streams/stream.h"

namespace rescheck {

namespace {

constexpr size_t kIniLineLimit = 255;  // the reader's lines are short strings

// A line as an editor shows it: it ends at CR LF, CR or LF.
struct EditorLine {
  std::string_view raw;  // cut at the reader's limit
  size_t length = 0;     // before the cut
  bool bareLineFeed = false;
};

std::vector<EditorLine> SplitLines(std::string_view bytes) {
  std::vector<EditorLine> lines;
  size_t start = 0;
  for (size_t i = 0; i <= bytes.size(); ++i) {
    const bool end = i == bytes.size();
    if (!end && bytes[i] != '\r' && bytes[i] != '\n') continue;
    if (end && start == bytes.size()) break;  // no line after the last line end
    EditorLine line;
    line.length = i - start;
    line.raw = bytes.substr(start, std::min(line.length, kIniLineLimit));
    line.bareLineFeed = !end && bytes[i] == '\n';
    lines.push_back(line);
    if (!end && bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

// The bytes with every line feed that follows no CR made a CR LF: the
// lines the author meant, as the reader would read them.
std::string AsMeant(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out += '\r';
    out += bytes[i];
  }
  return out;
}

std::string_view TrimSpaceTab(std::string_view s) { return TrimRightView(TrimLeftView(s)); }


class ConfigChecker {
 public:
  ConfigChecker(const std::string& file, std::vector<EditorLine> lines, const CompilePlan& plan, const CanOpen& canOpen)
      : file_(file), lines_(std::move(lines)), plan_(plan), canOpen_(canOpen) {}

  void Run(std::vector<Finding>& out) {
    out_ = &out;
    CheckLineLengths();
    if (!plan_.HasControls) {
      Finding f = Error(At(1, 1), "no [Controls] section: rescomp has nothing to compile");
      AddLookalikeNote(f, "Controls");
      out.push_back(std::move(f));
      return;
    }
    CheckFiles(plan_.Defines, "defines file");
    CheckFiles(plan_.Indexes, "unit");
    if (!plan_.LanguagesPlace) {
      out.push_back(Error(At(plan_.ControlsLine, 1), "the Controls section has no Languages: rescomp compiles nothing"));
      return;
    }
    if (plan_.Languages.empty())
      out.push_back(Error(At(plan_.LanguagesPlace.Line, 1), "Languages is empty: rescomp compiles nothing"));
    for (const PlannedLanguage& language : plan_.Languages) CheckLanguage(language);
  }

 private:
  Place At(int32_t line, int32_t column) const { return Place{file_, line, column}; }
  Place At(ConfigPlace place) const { return At(place.Line, place.Column); }

  Finding Error(const Place& place, std::string message) const {
    return MakeFinding(place, Level::kError, kConfigCheck, std::move(message));
  }

  void CheckLineLengths() {
    for (size_t i = 0; i < lines_.size(); ++i)
      if (lines_[i].length > kIniLineLimit)
        out_->push_back(Error(At(static_cast<int32_t>(i) + 1, static_cast<int32_t>(kIniLineLimit) + 1),
                              "line is " + std::to_string(lines_[i].length) +
                                  " bytes long: the configuration reader keeps only the first 255"));
  }

  void CheckFiles(const std::vector<PlannedName>& names, const char* what) {
    for (const PlannedName& name : names)
      if (!canOpen_(name.Name.str()))
        out_->push_back(Error(At(name.Place), std::string(what) + " " + name.Name.str() + " cannot be opened"));
  }

  void CheckLanguage(const PlannedLanguage& language) {
    const std::string name = language.Name().str();
    if (!language.HasSection) {
      Finding f = Error(At(language.Listed.Place), "language " + name + " has no [" + name + "] section");
      AddLookalikeNote(f, name);
      out_->push_back(std::move(f));
      return;
    }
    // A pseudo-language's inputs are those of the language it copies, checked there.
    const bool own = !language.IsPseudo();
    if (language.Files.CompilesStrings) {
      if (own) RequireFile(language, LanguageKey::kLngInput, "language file");
      RequireFile(language, LanguageKey::kLngOutput, nullptr);
    }
    if (own) RequireFile(language, LanguageKey::kDlgInput, "dialog file");
    RequireFile(language, LanguageKey::kDlgOutput, nullptr);
  }

  // A key rescomp stops without; an input it names must open.
  void RequireFile(const PlannedLanguage& language, LanguageKey key, const char* input) {
    const ShortString& value = language.Value(key);
    const ConfigPlace place = language.PlaceOf(key);
    if (value.empty()) {
      out_->push_back(Error(At(place ? place.Line : language.SectionLine, 1),
                            "language " + language.Name().str() + " has no " + KeyName(key) +
                                ": rescomp stops at this language"));
      return;
    }
    if (input && !canOpen_(value.str()))
      out_->push_back(Error(At(place), std::string(input) + " " + value.str() + " cannot be opened"));
  }

  // A line that looks like the section's header but is not read as one
  // explains why the section is missing.
  void AddLookalikeNote(Finding& f, std::string_view name) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
      std::string_view raw = lines_[i].raw, trimmed = TrimSpaceTab(raw);
      if (!IsSectionHeader(trimmed) || !EqualsIgnoreCase(TrimSpaceTab(trimmed.substr(1, trimmed.size() - 2)), name)) continue;
      const char* why = "a section header must start the file or follow a blank line; this one is read as a line "
                        "of the section above";
      if (trimmed.size() != raw.size())
        why = "a section header starts with '[' and ends with ']', with nothing before or after them";
      else if (!EqualsIgnoreCase(raw.substr(1, raw.size() - 2), name))
        why = "the spaces between the brackets are part of the section's name";
      f.notes.push_back(Note{At(static_cast<int32_t>(i) + 1, 1), std::string("not read as the section's header: ") + why});
      return;
    }
  }

  std::string file_;
  std::vector<EditorLine> lines_;
  const CompilePlan& plan_;
  const CanOpen& canOpen_;
  std::vector<Finding>* out_ = nullptr;
};

}  // namespace

std::vector<Finding> CheckConfig(const std::string& fileName, std::string_view bytes, const CanOpen& canOpen) {
  std::vector<Finding> findings;
  auto error = [&](int line, int column, std::string message) {
    findings.push_back(MakeFinding(Place{fileName, line, column}, Level::kError, kConfigCheck, std::move(message)));
  };
  if (const char* bom = ByteOrderMark(bytes)) {
    error(1, 1, std::string("file starts with a ") + bom +
                    " byte-order mark, which the reader takes as part of the first line: remove it");
    if (bytes[0] != '\xEF') return findings;
    bytes.remove_prefix(3);
  }
  // The reader ends lines at CR only; the other checks read the lines as the
  // author meant them, so that each fault is told once.
  std::vector<EditorLine> lines = SplitLines(bytes);
  if (bytes.find('\r') == std::string_view::npos && bytes.find('\n') != std::string_view::npos) {
    error(1, 1, "lines end in LF only: the reader ends a line at CR, so it reads the whole file as one line "
                "with no sections and rescomp does nothing; save the file with CR LF line ends");
  } else {
    size_t bare = 0, firstBare = 0;
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].bareLineFeed && bare++ == 0) firstBare = i;
    if (bare)
      error(static_cast<int>(firstBare) + 1, static_cast<int>(lines[firstBare].length) + 1,
            "line ends in LF without CR: the reader joins it with the next line" +
                (bare > 1 ? " (and " + Plural(bare - 1, "more line", "more lines") + " like it)" : std::string()));
  }
  const std::string meant = AsMeant(bytes);
  TMemoryStream stream(0, 0);
  stream.Write(meant.data(), static_cast<int32_t>(meant.size()));
  stream.Seek(0);
  const TIniFile config(stream);
  ConfigChecker(fileName, std::move(lines), CompilePlan::Of(config, fileName), canOpen).Run(findings);
  return findings;
}

}  // namespace rescheck
