// The names the sources use for the numbers a compiled file holds: keys,
// commands, help contexts, key codes and history ids, read from the same
// configuration and Pascal units as the compiler reads them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/error.h"
#include "resdump/inspect.h"

class CompilePlan;
class TIdentTable;

namespace inspect {

/// The identifier group a stored number is named from.
enum class NameKind {
  kResourceKey,  // a key of a resource file: a TDlgIdx member
  kStringKey,    // a key of a string list: a TStrIdx member
  kCommand,      // the "cm cd" constants
  kHelpCtx,      // the "hc" constants
  kKeyCode,      // the "kb" constants
  kHistory,      // the "hs" constants
};

class NameBook {
 public:
  /// Reads the configuration in folder dir that the platform picks (as for
  /// the compiler: "" or O, OS2, W, W32, D, D32) with its defines file and
  /// units, the symbols defined as the compiler defines them. Raises Error
  /// with a message for the user when the configuration cannot be used;
  /// what the readers report on the way goes to warnings.
  static NameBook Load(const std::string& dir, const std::string& platform, const std::vector<std::string>& symbols,
                       MessageSink& warnings);
  /// The book of a plan whose units were read into idents already, as Load
  /// makes it for the configuration in dir; configPath names it in the warnings.
  static NameBook Of(const CompilePlan& plan, TIdentTable& idents, const std::string& dir,
                     const std::string& configPath, MessageSink& warnings);

  /// The one name of that value in the kind's group, spelled as the unit
  /// declares it; empty when no name or more than one has the value.
  std::string NameOf(NameKind kind, int64_t value) const;
  /// The value of a name of the kind's group, in any letter case.
  std::optional<int64_t> ValueOf(NameKind kind, std::string_view name) const;

  /// How the configuration says a language's sources are written.
  struct Encoding {
    bool utf8 = false;  // Encoding=UTF-8
    int codePage = 866;  // CodePage=N: what the texts are compiled into
  };
  /// The encoding of the language one of whose outputs has the file's name
  /// (its last path part); null when no language names it.
  const Encoding* EncodingOf(const std::string& file) const;
  /// The string list a resource file's dialogs take their texts with: the
  /// LngOutput of the language whose DlgOutput has the file's name (its
  /// last path part), in the configuration's folder; empty when none.
  std::string StringListOf(const std::string& file) const;

 private:
  // The copy of one identifier group that the book keeps.
  struct Group {
    std::unordered_map<int64_t, std::string> byValue;  // "" where two or more names share the value
    std::unordered_map<std::string, int64_t> byName;   // by the upper-cased name
  };
  static constexpr size_t kKinds = 6;

  const Group& GroupOf(NameKind kind) const { return groups_[static_cast<size_t>(kind)]; }

  std::array<Group, kKinds> groups_;
  std::map<std::string, Encoding> encodings_;  // by output file name
  std::map<std::string, std::string> stringLists_;  // by resource file name
};

/// Puts the names beside the numbers of the report: its keys, and the
/// commands, help contexts, key codes and history ids of its objects.
void NameReport(Report& report, const NameBook& names);

}  // namespace inspect
