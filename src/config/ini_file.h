// The configuration file: sections of normalised "key=value" lines, loaded
// once from an INI file and queried by section name and key, ignoring case.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "base/short_string.h"
#include "streams/collection.h"

/// Whether a line, as the reader keeps it, is read as a section's header:
/// it starts with '[' and ends with ']'.
bool IsSectionHeader(std::string_view line);

class TStream;

/// One section: its stored lines (heap strings) in file order.
class TIniSection : public TUnsortedStringCollection {
 public:
  TIniSection() : TUnsortedStringCollection(5, 5) {}

  /// Text between the brackets of the header; empty for a section without one.
  ShortString Name;
  /// The line of the header, or of the first line of a section without one; from 1.
  int32_t HeaderLine = 0;
  /// Where each stored line stands in the file, in the same order.
  struct LinePlace {
    int32_t Line = 0;         // from 1; lines end at a carriage return, as the reader reads them
    int32_t ValueColumn = 0;  // of the value's first byte, from 1; 0 without "="
  };
  std::vector<LinePlace> Places;

  /// The section's name, or the empty string for none.
  const ShortString& GetName() const { return Name; }
  /// Index of the first line whose text begins with key followed by "="; -1 when none.
  int32_t IndexOfKey(const ShortString& key) const;
  /// Everything after the first "=" of the key's line; empty when no line has the key.
  ShortString GetValue(const ShortString& key) const;
  /// The line's text before its first "=", trailing spaces removed; empty without "=".
  ShortString KeyAt(int32_t index) const;
  /// The line's text after its first "=", leading spaces removed; empty without "=".
  ShortString ValueAt(int32_t index) const;
  /// The stored line at an index (empty for a bad index).
  ShortString LineAt(int32_t index) const;
  /// Where the line at an index stands; all zero for a bad index.
  LinePlace PlaceAt(int32_t index) const;
};

/// The sections of a configuration file in file order.
class TIniFile : public TCollection {
 public:
  /// Loads the file; status is 0 when it could be opened, else the stream's status.
  TIniFile(const ShortString& fileName, int32_t& status);
  /// Loads the sections from a stream positioned at the start of the data.
  explicit TIniFile(TStream& s);

  /// The first section whose name equals the argument, ignoring case; null when none.
  TIniSection* FindSection(const ShortString& name) const;
  /// The key's value in the named section; empty when the section or key is missing.
  ShortString GetValue(const ShortString& section, const ShortString& key) const;
  /// The section at an index, in file order.
  TIniSection* SectionAt(int32_t index) const;
  /// The key and value of every line of the named section, in file order;
  /// none when the section is missing.
  std::vector<std::pair<ShortString, ShortString>> SectionLines(const ShortString& section) const;

 private:
  /// Appends every section of the stream.
  void ReadSections(TStream& s);
  /// Reads one section from the stream, whose next line is line; null when
  /// nothing was left to read.
  static TIniSection* ReadSection(TStream& s, int32_t& line);
};

/// Reads one raw line: up to a carriage return (an optional line feed after it
/// is consumed), or to the end of the data; cut at 255 characters.
ShortString ReadIniLine(TStream& s);

/// The configuration the platform argument picks: TARNO, the platform's
/// first letter and .INI, for "" (which is O), O, OS2, W, W32, D or D32 in
/// any letter case; empty for any other argument.
std::string ConfigFileName(std::string_view platform);
/// Trims spaces around the first "=" (or around the whole line without one).
ShortString NormalizeIniLine(const ShortString& line);
