// The identifier table: named groups of constants and enumeration members
// collected from the Pascal units, declared by the [Parser] section.
#pragma once

#include <cstdint>
#include <memory>

#include "driver/short_string.h"
#include "streams/collection.h"

class TIniFile;

/// Longest stored identifier name and group name.
constexpr size_t kIdentNameLength = 30;
constexpr size_t kGroupNameLength = 10;

/// One identifier: its upper-cased name, its value, and whether the current
/// language has defined it.
class TIdent : public TObject {
 public:
  TIdent() = default;
  /// Upper-cases the name and keeps its first 30 characters.
  TIdent(const ShortString& name, int32_t value);

  ShortString Name;
  int32_t Value = 0;
  bool Used = false;
};

/// A new identifier record with Used false.
std::unique_ptr<TIdent> NewIdent(const ShortString& name, int32_t value);

/// Identifier records sorted byte-wise by Name, no duplicates; owns its records.
class TIdentGroup : public TSortedCollection {
 public:
  /// Keeps the first 10 characters of the group text.
  TIdentGroup(const ShortString& groupName, bool isTypeGroup);

  /// CONST group: the two-letter prefixes, each followed by character 0;
  /// TYPE group: the enumeration type's name as written.
  ShortString GroupName;
  bool IsTypeGroup = false;

  int Compare(void* key1, void* key2) override;
  /// The collection's binary search, with the name comparison done in line:
  /// every record lookup and insertion runs through it.
  bool Search(void* key, int32_t& index) override;

  /// The record at an index (null for a bad index).
  TIdent* IdentAt(int32_t index);
  /// Inserts in Name order; a name already present keeps its record and the
  /// new one is dropped. True when inserted.
  bool Add(std::unique_ptr<TIdent> ident);
  /// Binary search for a Name exactly as given; index is the position found
  /// or the insertion point.
  bool SearchName(const ShortString& name, int32_t& index);
  /// The record found with a key record built from the name (upper-cased, cut
  /// to 30 characters); null when absent.
  TIdent* FindName(const ShortString& name);
};

/// An empty group named by the first 10 characters of the text.
std::unique_ptr<TIdentGroup> NewIdentGroup(const ShortString& text, bool isTypeGroup);

/// The groups in the order of the [Parser] lines; owns them.
class TIdentTable : public TCollection {
 public:
  explicit TIdentTable(int32_t limit = 10, int32_t delta = 10) : TCollection(limit, delta) {}

  /// The group at an index (null for a bad index).
  TIdentGroup* GroupAt(int32_t index);
  /// Appends a group.
  void AddGroup(std::unique_ptr<TIdentGroup> group);
  /// Appends one group per "CONST=" or "TYPE=" line of the [Parser] section;
  /// any other keyword stops the run.
  void ReadParserSection(const TIniFile& config);

  /// The first group whose GroupName equals the text byte for byte; null when none.
  TIdentGroup* FindGroup(const ShortString& text);
  /// The value of the upper-cased name from the first group holding it.
  bool LookupIdent(const ShortString& name, int32_t& value);
  /// The first CONST group declaring the first two characters of the name as a prefix.
  TIdentGroup* ConstGroupFor(const ShortString& name);
  /// The first TYPE group whose name equals the type name, ignoring case.
  TIdentGroup* TypeGroupFor(const ShortString& typeName);
  /// Clears the Used mark of every record of every group.
  void ClearUsedMarks();
};

/// The group a compiler cannot work without; stops the run when it is not declared.
TIdentGroup& RequireGroup(TIdentTable& table, const ShortString& text);
