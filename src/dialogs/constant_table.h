// The named constants a dialog source may use, gathered from several
// identifier groups into one hash table, so a lookup is one probe sequence
// instead of a search through every group.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pascal/ident_table.h"

class ConstantTable {
 public:
  /// Makes room for count names, so adding them does not rehash.
  void Reserve(size_t count);
  /// Adds the group's records; a name already present keeps its first value.
  /// The records must outlive the table (it points at them).
  void AddGroup(TIdentGroup& group);
  /// The value stored under a name as the identifier table keeps it
  /// (upper-cased, at most 30 characters); null when absent.
  const int32_t* Find(const IdentName& name) const;

 private:
  static uint64_t Hash(const IdentName& name);
  static bool Same(const IdentName& a, const IdentName& b) {
    for (size_t i = 0; i < 4; ++i)
      if (a.Word(i) != b.Word(i)) return false;
    return true;
  }
  void Rehash(size_t size);
  /// The slot holding the name, or the free slot where it belongs.
  size_t IndexFor(const IdentName& name) const;

  // The records themselves, a pointer a slot: a power of two in size, at most
  // half full, null where free.
  std::vector<const TIdent*> slots_;
  int shift_ = 64;  // what Hash is shifted right by to pick a slot
  size_t count_ = 0;
};
