#include "rescheck/stop_words.h"

#include <algorithm>
#include <optional>

#include "base/error.h"
#include "base/text_utils.h"
#include "dialogs/dialog_compiler.h"
#include "dialogs/token_reader.h"
#include "pascal/ident_table.h"

namespace rescheck {

size_t NameDistance(std::string_view a, std::string_view b) {
  auto same = [](char x, char y) { return UpCase(static_cast<unsigned char>(x)) == UpCase(static_cast<unsigned char>(y)); };
  // Three rows of the table: two back for a swap, one back, and this one.
  std::vector<size_t> twoBack(b.size() + 1), back(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) back[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      row[j] = std::min({back[j] + 1, row[j - 1] + 1, back[j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
        row[j] = std::min(row[j], twoBack[j - 2] + 1);
    }
    std::swap(twoBack, back);
    std::swap(back, row);
  }
  return back[b.size()];
}

std::string ClosestName(std::string_view word, const std::vector<std::string>& candidates) {
  const std::string* best = nullptr;
  size_t bestSteps = 0;
  bool tie = false;
  for (const std::string& c : candidates) {
    const size_t steps = NameDistance(word, c);
    if (steps == 0) return {};
    if (best && steps == bestSteps && !EqualsIgnoreCase(*best, c)) tie = true;
    if (!best || steps < bestSteps) {
      best = &c;
      bestSteps = steps;
      tie = false;
    }
  }
  if (!best || tie || bestSteps > 2 || 2 * bestSteps >= word.size()) return {};
  return *best;
}

namespace {

constexpr const char* kTypeGroupOfStrings = "TStrIdx";

std::string Unknown(std::string_view word, const std::string& meant) {
  std::string text = "Unknown identifier \"" + std::string(word) + "\"";
  if (!meant.empty()) text += ", did you mean " + meant + "?";
  return text;
}

std::vector<std::string> Spellings(TIdentGroup& group) {
  std::vector<std::string> names;
  group.ForEach([&](void* item) { names.push_back(static_cast<TIdent*>(item)->Spelling().str()); });
  return names;
}

// The first word of a definition line that names no TStrIdx member.
std::optional<std::string> UnknownDefinition(const SourceText& lng, int line, TIdentTable& idents) {
  TIdentGroup* group = idents.FindGroup(ShortString(kTypeGroupOfStrings));
  if (!group) return std::nullopt;
  for (const LanguageValue& v : ReadLanguageValues(lng)) {
    if (v.line != line) continue;
    if (group->FindName(ShortString(v.word))) return std::nullopt;  // known: rescomp stopped for another reason
    return Unknown(v.word, ClosestName(v.word, Spellings(*group)));
  }
  return std::nullopt;
}

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(static_cast<unsigned char>(c)); }

// The line's first word, where the compiler looks for its keyword.
std::optional<std::string> UnknownKeyword(std::string_view line, size_t at) {
  size_t end = at;
  while (end < line.size() && IsNameChar(line[end])) ++end;
  if (end == at || !IsNameStart(line[at])) return std::nullopt;
  const std::string_view word = line.substr(at, end - at);
  // Keywords are matched by their first words; a line may be shown whole ("EDITOR COMMANDS").
  std::vector<std::string> firstWords;
  std::vector<std::string_view> shown;
  for (std::string_view w : DialogLineWords()) {
    const std::string_view keyword = TrimRightView(w);
    const std::string_view first = keyword.substr(0, keyword.find(' '));
    if (EqualsIgnoreCase(first, word)) return std::nullopt;  // a keyword rescomp knows: not what stopped it
    firstWords.emplace_back(first);
    shown.push_back(keyword);
  }
  const std::string meant = ClosestName(word, firstWords);
  const auto pick = std::find(firstWords.begin(), firstWords.end(), meant);
  return Unknown(word, meant.empty() ? "" : std::string(shown[static_cast<size_t>(pick - firstWords.begin())]));
}

// The named constants' groups of a dialog file, and of them those whose
// prefixes the name begins with (in any letter case).
std::vector<TIdentGroup*> ConstantGroups(TIdentTable& idents, std::string_view name, bool byPrefix) {
  std::vector<TIdentGroup*> groups;
  for (std::string_view groupName : kConstantGroups) {
    TIdentGroup* group = idents.FindGroup(ShortString(groupName));
    if (!group) continue;
    bool prefixed = false;
    for (size_t i = 0; i + 2 < groupName.size(); i += 3)
      prefixed |= name.size() >= 2 && EqualsIgnoreCase(name.substr(0, 2), groupName.substr(i, 2));
    if (!byPrefix || prefixed) groups.push_back(group);
  }
  return groups;
}

// A value argument that is no number and names no constant.
std::optional<std::string> UnknownValue(std::string_view line, size_t at, TIdentTable& idents) {
  const ArgScan scan = ScanArgument(line, at);
  if (scan.shape == ArgShape::kPieces) return std::nullopt;
  const std::string_view text = ValueText(scan.text);
  int32_t number = 0;
  if (text.empty() || ParseNumber(text, &number)) return std::nullopt;
  for (TIdentGroup* group : ConstantGroups(idents, text, false))
    if (group->FindName(ShortString(text))) return std::nullopt;
  std::vector<TIdentGroup*> groups = ConstantGroups(idents, text, true);
  if (groups.empty()) groups = ConstantGroups(idents, text, false);
  std::vector<std::string> names;
  for (TIdentGroup* group : groups)
    for (std::string& n : Spellings(*group)) names.push_back(std::move(n));
  return Unknown(text, ClosestName(text, names));
}

}  // namespace

std::string StopDescription(const Error& error, const StopSources& sources, TIdentTable& idents) {
  if (error.Kind != ErrorKind::kFatal || !error.Place) return error.Description();
  const ErrorPlace& at = *error.Place;
  std::optional<std::string> told;
  // The string compiler places its stops at a line; the dialog compiler at
  // the line's keyword, or at the value it could not read.
  if (sources.lng && at.File == sources.lng->file && at.Column == 0 && sources.lng->Taken(at.Line)) {
    told = UnknownDefinition(*sources.lng, at.Line, idents);
  } else if (sources.dlg && at.File == sources.dlg->file && at.Column >= 1 && sources.dlg->Taken(at.Line)) {
    const std::string_view line = sources.dlg->Line(at.Line);
    const size_t offset = static_cast<size_t>(at.Column) - 1;
    if (offset < line.size())
      told = offset == static_cast<size_t>(TrimLeftView(line).data() - line.data()) ? UnknownKeyword(line, offset)
                                                                                     : UnknownValue(line, offset, idents);
  }
  return told ? *told : error.Description();
}

}  // namespace rescheck
