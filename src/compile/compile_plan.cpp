/*
 * Turns a parsed configuration into the files, encodings and code pages of each language, and
 * later tells what would stop one. The plan is built in one pass over the Languages list: a word
 * first gets the values of its own section, then the files of a language it copies, then a list
 * borrowed from an earlier language. Languages refer to each other by index into one vector, so
 * its order must stay as built. The checks change nothing; they follow those indexes back to the
 * line of the configuration to point at.
 */
#include "compile/compile_plan.h"

#include <algorithm>

#include "base/text_utils.h"
#include "base/utf8_text.h"
#include "config/ini_file.h"
#include "platform/file.h"

namespace {

// Indexed by LanguageKey, so the order must be that of the enum. A key added there needs a name
// here and a larger kLanguageKeyCount; a missing name would be a null pointer in the lookup.
constexpr const char* kKeyNames[kLanguageKeyCount] = {"ProcessDLs", "LngInput", "LngOutput",
                                                      "DlgInput",   "DlgOutput", "Encoding",
                                                      "CodePage",   "PseudoOf",  "PseudoGrowth"};

// The value of a key of a section, and where it stands; nothing for a key
// the section lacks. The first line of the key wins, as in every lookup.
std::pair<ShortString, ConfigPlace> KeyOf(const TIniSection* section, const char* key) {
  if (!section) return {};
  const int32_t index = section->IndexOfKey(key);
  if (index < 0) return {};
  const TIniSection::LinePlace place = section->PlaceAt(index);
  return {section->GetValue(key), ConfigPlace{place.Line, place.ValueColumn}};
}

// The words of a list value, each with its place: the value's own column
// plus its offset. A list is split at blanks, as every list of names is.
std::vector<PlannedName> WordsOf(const std::pair<ShortString, ConfigPlace>& key) {
  std::vector<PlannedName> words;
  const std::string_view value = key.first.view();
  size_t i = 0;
  while (i < value.size()) {
    if (IsBlank(static_cast<unsigned char>(value[i]))) {
      ++i;
      continue;
    }
    // Blanks were skipped above, so a word has at least one character and a run of blanks gives no
    // empty names. In "Indexes=one.pas  two.pas" the value stands at column 9 and two.pas at
    // offset 9, which makes column 18.
    const size_t start = i;
    while (i < value.size() && !IsBlank(static_cast<unsigned char>(value[i]))) ++i;
    words.push_back({ShortString(value.substr(start, i - start)),
                     ConfigPlace{key.second.Line, key.second.Column + static_cast<int32_t>(start)}});
  }
  return words;
}

// Text that is no number becomes -1, which CodePageKnown refuses like any value below 1, so the
// mistake comes out later as a fault and does not stop the planning.
int CodePageValue(const ShortString& text) {
  if (text.empty()) return 866;
  return DecimalNumber(text.view()).value_or(-1);
}

PlannedLanguage PlanLanguage(const TIniFile& config, const PlannedName& listed) {
  PlannedLanguage language;
  language.Listed = listed;
  const TIniSection* section = config.FindSection(listed.Name);
  if (section) {
    language.HasSection = true;
    language.Section = section->Name;
    language.SectionLine = section->HeaderLine;
  }
  for (size_t k = 0; k < kLanguageKeyCount; ++k) language.Keys[k] = KeyOf(section, kKeyNames[k]);
  LanguageFiles& files = language.Files;
  files.CompilesStrings = UpperCase(language.Value(LanguageKey::kProcessDLs)) == "YES";
  // Without YES the names stay empty even when the section gives them, until a list is copied or
  // borrowed. The values as written remain in Keys.
  if (files.CompilesStrings) {
    files.LngInput = language.Value(LanguageKey::kLngInput);
    files.LngOutput = language.Value(LanguageKey::kLngOutput);
  }
  files.DlgInput = language.Value(LanguageKey::kDlgInput);
  files.DlgOutput = language.Value(LanguageKey::kDlgOutput);
  const ShortString encoding = UpperCase(language.Value(LanguageKey::kEncoding));
  files.Utf8 = encoding == "UTF-8" || encoding == "UTF8";
  language.CodePageText = language.Value(LanguageKey::kCodePage);
  files.CodePage = CodePageValue(TrimRight(language.CodePageText));
  const ShortString growth = TrimRight(language.Value(LanguageKey::kPseudoGrowth));
  if (!growth.empty()) {
    const std::optional<int> percent = DecimalNumber(growth.view());
    // 1000 is accepted; 1001 and 12.5 both become -1, which PseudoFaults tells with the text as
    // written.
    language.PseudoGrowth = percent && *percent <= kMaxPseudoGrowth ? *percent : -1;
  }
  return language;
}

// The language a pseudo-language names, in any letter case, as sections are
// found; the first when it is listed twice.
std::optional<size_t> Named(const std::vector<PlannedLanguage>& languages, const ShortString& name) {
  // What can be found depends on the vector given: while the plan is built it holds only the
  // languages listed earlier, in PseudoFaults all of them.
  const ShortString wanted = UpperCase(TrimRight(name));
  for (size_t i = 0; i < languages.size(); ++i)
    if (UpperCase(languages[i].Name()) == wanted) return i;
  return std::nullopt;
}

// A pseudo-language reads what the language it copies reads, its borrowed
// list included, in that language's encoding; it writes its own outputs.
void CopyFiles(PlannedLanguage& pseudo, const PlannedLanguage& base) {
  LanguageFiles& files = pseudo.Files;
  files.LngInput = base.Files.LngInput;
  // The pseudo-language's own ProcessDLs has no say. A base that only borrows its list still makes
  // the copy compile that list, because base already carries the lender's LngInput by now.
  files.CompilesStrings = !files.LngInput.empty() && (base.Files.CompilesStrings || base.Lender);
  // Taken from the key again, since PlanLanguage leaves it empty when ProcessDLs is not YES.
  files.LngOutput = files.CompilesStrings ? pseudo.Value(LanguageKey::kLngOutput) : ShortString();
  files.DlgInput = base.Files.DlgInput;
  files.Utf8 = base.Files.Utf8;
  // Its own CodePage wins, so a copy can be compiled into another code page than its base.
  // Otherwise the text is taken along with the number, so that a message shows the value really
  // used.
  if (pseudo.Value(LanguageKey::kCodePage).empty()) {
    pseudo.CodePageText = base.CodePageText;
    files.CodePage = base.Files.CodePage;
  }
}

}  // namespace

const char* KeyName(LanguageKey key) { return kKeyNames[static_cast<size_t>(key)]; }

CompilePlan CompilePlan::Of(const TIniFile& config, const std::string& configName) {
  CompilePlan plan;
  plan.Config = configName;
  const TIniSection* controls = config.FindSection("Controls");
  if (controls) {
    plan.HasControls = true;
    plan.ControlsLine = controls->HeaderLine;
  }
  const auto defines = KeyOf(controls, "Defines"), indexes = KeyOf(controls, "Indexes"),
             languages = KeyOf(controls, "Languages");
  plan.DefinesPlace = defines.second;
  plan.IndexesPlace = indexes.second;
  plan.LanguagesPlace = languages.second;
  plan.Defines = WordsOf(defines);
  plan.Indexes = WordsOf(indexes);
  plan.Parser = config.SectionLines("Parser");
  if (const TIniSection* parser = config.FindSection("Parser")) plan.ParserLine = parser->HeaderLine;

  // A language that compiles no strings uses the list of the last one
  // before it that did.
  std::optional<size_t> lender;
  for (const PlannedName& listed : WordsOf(languages)) {
    PlannedLanguage language = PlanLanguage(config, listed);
    if (language.IsPseudo()) {
      // This entry is not in plan.Languages yet, so neither it nor a language listed later is
      // found. PseudoOf then stays unset, and Faults tells why. A pseudo-language is not accepted
      // as a base either, so PseudoOf leads to a language with texts of its own.
      const std::optional<size_t> base = Named(plan.Languages, language.Value(LanguageKey::kPseudoOf));
      if (base && !plan.Languages[*base].IsPseudo()) {
        language.PseudoOf = base;
        CopyFiles(language, plan.Languages[*base]);
      }
    }
    if (language.Files.CompilesStrings) {
      // The size is the index this entry is about to get. The test has to follow CopyFiles, which
      // decides whether a pseudo-language compiles strings and so can lend its list.
      lender = plan.Languages.size();
    } else if (lender) {
      language.Lender = lender;
      // CompilesStrings stays false beside these names; that is how Reads, Writes and Faults tell
      // a borrowed list from the language's own.
      language.Files.LngInput = plan.Languages[*lender].Files.LngInput;
      language.Files.LngOutput = plan.Languages[*lender].Files.LngOutput;
    }
    plan.Languages.push_back(std::move(language));
  }
  return plan;
}

std::optional<size_t> CompilePlan::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < Languages.size(); ++i)
    if (Languages[i].Name().view() == name) return i;
  return std::nullopt;
}

std::vector<std::string> PlannedLanguage::Reads() const {
  std::vector<std::string> reads;
  if (Files.CompilesStrings && !Files.LngInput.empty()) reads.push_back(Files.LngInput.str());
  if (!Files.DlgInput.empty()) reads.push_back(Files.DlgInput.str());
  return reads;
}

std::vector<std::string> PlannedLanguage::Writes() const {
  std::vector<std::string> writes;
  if (Files.CompilesStrings && !Files.LngOutput.empty()) writes.push_back(Files.LngOutput.str());
  if (!Files.DlgOutput.empty()) writes.push_back(Files.DlgOutput.str());
  return writes;
}

std::vector<std::string> CompilePlan::Reads() const {
  std::vector<std::string> reads = {Config};
  for (const PlannedName& name : Defines) reads.push_back(name.Name.str());
  for (const PlannedName& name : Indexes) reads.push_back(name.Name.str());
  for (const PlannedLanguage& language : Languages)
    for (std::string& file : language.Reads()) reads.push_back(std::move(file));
  return reads;
}

platform::InputFiles CompilePlan::Inputs() const {
  platform::InputFiles inputs;
  for (const std::string& name : Reads())
    if (!name.empty()) inputs.Add(name);
  return inputs;
}

std::vector<std::string> CompilePlan::Writes() const {
  std::vector<std::string> writes;
  // A file that several languages write keeps the position of its first writer. Names are compared
  // byte by byte, so ENG.DLG and eng.dlg count as two.
  for (const PlannedLanguage& language : Languages)
    for (std::string& name : language.Writes())
      if (std::find(writes.begin(), writes.end(), name) == writes.end()) writes.push_back(std::move(name));
  return writes;
}

std::vector<PlanFault> CompilePlan::Faults(size_t index) const {
  const PlannedLanguage& language = Languages[index];
  const LanguageFiles& files = language.Files;
  const ShortString quoted = "\"" + language.Name() + "\".";
  std::vector<PlanFault> faults;
  auto fault = [&](LanguageKey key, const ShortString& message) {
    faults.push_back({key, message, PlaceOfKey(language, key)});
  };
  if (language.IsPseudo()) {
    PseudoFaults(index, faults);
    // Its files are those of the language it copies, whose faults are that language's.
    if (!language.PseudoOf) return faults;
  }
  const ShortString& encoding = language.Value(LanguageKey::kEncoding);
  // A pseudo-language is left out because PseudoFaults already refuses an Encoding of its own.
  if (!language.IsPseudo() && !files.Utf8 && !encoding.empty())
    fault(LanguageKey::kEncoding, "Encoding " + encoding + " of language \"" + language.Name() +
                                      "\" is not known here: use UTF-8, or leave the key out for code-page text");
  // Asked only for UTF-8 sources: a language with CodePage=99999 and no Encoding gets no fault
  // here.
  if (files.Utf8 && !CodePageKnown(files.CodePage))
    fault(LanguageKey::kCodePage, "Code page " + language.CodePageText + " of language " + quoted + " is not known here");
  if (files.CompilesStrings && files.LngInput.empty())
    fault(LanguageKey::kLngInput, "No LNG input file defined for language " + quoted);
  if (files.CompilesStrings && files.LngOutput.empty())
    fault(LanguageKey::kLngOutput, "No LNG output file defined for language " + quoted);
  if (files.DlgInput.empty()) fault(LanguageKey::kDlgInput, "No DLG input file defined for language " + quoted);
  if (files.DlgOutput.empty()) fault(LanguageKey::kDlgOutput, "No DLG output file defined for language " + quoted);
  return faults;
}

void CompilePlan::PseudoFaults(size_t index, std::vector<PlanFault>& faults) const {
  const PlannedLanguage& language = Languages[index];
  const ShortString name = "\"" + language.Name() + "\"";
  const ShortString named = TrimRight(language.Value(LanguageKey::kPseudoOf));
  // Every fault of its keys stops it before it reads anything.
  auto fault = [&](LanguageKey key, const ShortString& message) {
    faults.push_back({key == LanguageKey::kPseudoGrowth ? key : LanguageKey::kPseudoOf, message,
                      PlaceOfKey(language, key)});
  };
  // The whole list is searched here, so a language listed later is found and gets its own message.
  // The order of the tests matters: the language itself is a pseudo-language, so PseudoOf=P in [P]
  // must be caught before the test for copying a copy.
  const std::optional<size_t> base = Named(Languages, named);
  if (!base)
    fault(LanguageKey::kPseudoOf, "Language " + name + " is a pseudo-language of \"" + named +
                                      "\", which is not in the Languages list.");
  else if (*base == index)
    fault(LanguageKey::kPseudoOf, "Language " + name + " cannot be a pseudo-language of itself.");
  else if (Languages[*base].IsPseudo())
    fault(LanguageKey::kPseudoOf, "Language " + name + " is a pseudo-language of \"" + Languages[*base].Name() +
                                      "\", itself a pseudo-language: name a language with texts of its own.");
  else if (*base > index)
    fault(LanguageKey::kPseudoOf, "Language " + name + " is a pseudo-language of \"" + Languages[*base].Name() +
                                      "\", listed after it: list it after that language.");
  if (language.PseudoGrowth < 0)
    fault(LanguageKey::kPseudoGrowth, "PseudoGrowth " + TrimRight(language.Value(LanguageKey::kPseudoGrowth)) +
                                          " of language " + name + " is not a whole number from 0 to " +
                                          std::to_string(kMaxPseudoGrowth) + ".");
  // It reads the files of the language it copies, in that language's encoding.
  for (LanguageKey key : {LanguageKey::kLngInput, LanguageKey::kDlgInput, LanguageKey::kEncoding})
    if (const ConfigPlace place = language.PlaceOf(key))
      faults.push_back({LanguageKey::kPseudoOf,
                        "Language " + name + " is a pseudo-language and reads the files of the language it copies: " +
                            "it gives no " + KeyName(key) + ".",
                        At(place)});
}

ErrorPlace CompilePlan::At(ConfigPlace place) const { return ErrorPlace{Config, place.Line, place.Column}; }

ErrorPlace CompilePlan::PlaceOfKey(const PlannedLanguage& language, LanguageKey key) const {
  const bool listKey = key == LanguageKey::kLngInput || key == LanguageKey::kLngOutput;
  // Each step goes to an entry listed earlier, so the recursion ends. It can take more than one: a
  // copy's LngInput leads to its base, and from there to the base's lender. The lender is tried
  // first because a borrower's list names came from it.
  if (listKey && language.Lender) return PlaceOfKey(Languages[*language.Lender], key);
  const bool readKey = key == LanguageKey::kLngInput || key == LanguageKey::kDlgInput || key == LanguageKey::kEncoding;
  // The outputs are not followed, because a pseudo-language writes its own.
  if (readKey && language.PseudoOf) return PlaceOfKey(Languages[*language.PseudoOf], key);
  if (ConfigPlace place = language.PlaceOf(key)) return At(place);
  if (language.HasSection) return At(ConfigPlace{language.SectionLine, 1});
  return At(language.Listed.Place);
}
