// Back to source: a compiled string list or resource file written as the
// language or dialog file that compiles to exactly its bytes, with what the
// Pascal units must hold for that, or the reason no source can produce it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inspect {

class NameBook;

/// A stored value that no source line produces: the file is not written back.
struct Refusal {
  int key = -1;        // the key of the object or string; -1 for the file as a whole
  std::string field;   // the field's path in the object: "Subviews[3].State"
  std::string value;   // the value as the listing shows it
  std::string reason;  // why no source gives it

  /// "key K: FIELD VALUE: REASON"
  std::string Text() const;
};

/// What the Pascal units must declare for the source to compile back.
struct UnitNeeds {
  /// One enumeration (TStrIdx or TDlgIdx): its members in order; a member
  /// at each value from 0 to the highest one the file uses.
  struct Enumeration {
    std::string type;
    std::vector<std::string> members;
  };
  /// Constants the source names, with their values.
  struct Constant {
    std::string name;
    int64_t value = 0;
  };
  std::vector<Enumeration> enumerations;
  std::vector<Constant> constants;
};

struct Decompiled {
  std::string source;  // the language or dialog file, bytes as the compiler reads them
  UnitNeeds units;
  std::optional<Refusal> refusal;  // set when the file cannot be written back; source is then empty
};

/// A string list as a language file (the caller recognised the file).
Decompiled DecompileStringList(std::string_view bytes, const NameBook* names);

/// A resource file as a dialog file (the caller recognised the file).
Decompiled DecompileResourceFile(std::string_view bytes, const NameBook* names);

/// The needs as comment lines for the top of a source (";" comments).
std::string UnitNeedsComment(const UnitNeeds& units);

/// The needs as Pascal units: one file name and text per unit.
std::vector<std::pair<std::string, std::string>> UnitNeedsUnits(const UnitNeeds& units);

}  // namespace inspect
