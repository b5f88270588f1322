// The plan of a configuration: what every language reads and writes, worked
// out once from the configuration before anything is compiled. rescomp's
// run, its workers, rescheck, resdump and the build system's function all
// take a language's files from here; nothing else reads [Controls] or a
// language section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/short_string.h"
#include "platform/file.h"

class TIniFile;

/// The files one language compiles from and to. LngInput and LngOutput are
/// those of the most recent language before it that compiled its strings
/// when it does not compile them itself: it uses that list.
struct LanguageFiles {
  bool CompilesStrings = false;  // its ProcessDLs is YES, in any letter case
  ShortString LngInput, LngOutput, DlgInput, DlgOutput;
  bool Utf8 = false;   // Encoding=UTF-8: the language and dialog files are written in UTF-8
  int CodePage = 866;  // CodePage=N: what their texts are compiled into; -1 when not a number
};

/// Where something stands in the configuration; Line 0 when it is not there.
struct ConfigPlace {
  int32_t Line = 0;    // from 1
  int32_t Column = 0;  // from 1; of a key's value, or of a word in it
  explicit operator bool() const { return Line != 0; }
};

/// A word of a list in the configuration and where it stands.
struct PlannedName {
  ShortString Name;
  ConfigPlace Place;
};

/// The keys of a language section that say what it compiles.
enum class LanguageKey {
  kProcessDLs, kLngInput, kLngOutput, kDlgInput, kDlgOutput, kEncoding, kCodePage, kPseudoOf, kPseudoGrowth
};
inline constexpr size_t kLanguageKeyCount = 9;

/// How much longer a pseudo-language makes its texts without PseudoGrowth, in
/// percent, and the most it may ask for.
inline constexpr int kDefaultPseudoGrowth = 40;
inline constexpr int kMaxPseudoGrowth = 1000;

/// The key as the configuration writes it ("DlgInput").
const char* KeyName(LanguageKey key);

/// One language of the configuration, as it will be compiled.
struct PlannedLanguage {
  PlannedName Listed;             // its word in Languages
  bool HasSection = false;        // a section of its name, in any letter case, was found
  ShortString Section;            // that section's name as written
  int32_t SectionLine = 0;        // its header's line
  LanguageFiles Files;            // with the borrowed list's names when it compiles no strings
  std::optional<size_t> Lender;   // the language whose list it uses, when it compiles no strings
  /// A pseudo-language (PseudoOf given) reads the files of the language it
  /// names, listed before it, and writes its own outputs with every text
  /// transformed; that language's index, when it is one that can be copied.
  std::optional<size_t> PseudoOf;
  int PseudoGrowth = kDefaultPseudoGrowth;  // percent; -1 when not a whole number from 0 to kMaxPseudoGrowth
  ShortString CodePageText;       // CodePage as written, for the message when it is unknown
  /// The value and place of each key of its section; empty values and no
  /// place for a key it lacks.
  std::pair<ShortString, ConfigPlace> Keys[kLanguageKeyCount];

  const ShortString& Name() const { return Listed.Name; }
  bool IsPseudo() const { return !Value(LanguageKey::kPseudoOf).empty(); }
  /// Its own language and dialog files, in the order it reads them: not a borrowed list.
  std::vector<std::string> Reads() const;
  /// The outputs it writes, in order.
  std::vector<std::string> Writes() const;
  const ShortString& Value(LanguageKey key) const { return Keys[static_cast<size_t>(key)].first; }
  ConfigPlace PlaceOf(LanguageKey key) const { return Keys[static_cast<size_t>(key)].second; }
  /// Whether its strings must be found without a list of the run: it
  /// compiles none and no language before it did.
  bool NeedsFallbackList() const { return !Files.CompilesStrings && !Lender; }
};

/// What stops the compile of a language before its sources are read: a
/// code page that is not known, or a file it does not name.
struct PlanFault {
  LanguageKey Key;
  ShortString Message;  // as rescomp shows it
  ErrorPlace Place;
};

/// What a configuration makes a run read and write, in the order the run does.
class CompilePlan {
 public:
  /// The plan of a configuration read from the file configName.
  static CompilePlan Of(const TIniFile& config, const std::string& configName);

  std::string Config;                 // the configuration's file name
  bool HasControls = false;
  int32_t ControlsLine = 0;
  ConfigPlace LanguagesPlace;         // of the Languages value; no place without the key
  ConfigPlace DefinesPlace, IndexesPlace;
  std::vector<PlannedName> Defines;   // read first, in order
  std::vector<PlannedName> Indexes;   // the units, scanned next
  /// [Parser]: one identifier group a line, its key and value.
  std::vector<std::pair<ShortString, ShortString>> Parser;
  int32_t ParserLine = 0;
  std::vector<PlannedLanguage> Languages;

  /// The index of the language listed under the name (the first, when
  /// listed twice); none when it is not listed.
  std::optional<size_t> IndexOf(std::string_view name) const;
  /// Every file the run reads as an input, in order: the configuration,
  /// the defines files, the units, and each language's own files.
  std::vector<std::string> Reads() const;
  /// The same as the files no output may overwrite.
  platform::InputFiles Inputs() const;
  /// The files the languages write, in order, each once.
  std::vector<std::string> Writes() const;
  /// The faults of the language at an index, in the order the compile
  /// meets them: a pseudo-language's keys, its code page, LngInput,
  /// LngOutput, DlgInput, DlgOutput.
  std::vector<PlanFault> Faults(size_t language) const;
  /// A place of the configuration as an error's place.
  ErrorPlace At(ConfigPlace place) const;
  /// Where a key of a language is to be found, for an error about it: the
  /// key's own place, that of the lender's key for a borrowed list, its
  /// section's header without the key, its word in Languages without a section.
  /// A pseudo-language's files are found at the keys of the language it copies.
  ErrorPlace PlaceOfKey(const PlannedLanguage& language, LanguageKey key) const;

 private:
  void PseudoFaults(size_t language, std::vector<PlanFault>& faults) const;
};
