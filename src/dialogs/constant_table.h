// The named constants a dialog source may use, gathered from several
// identifier groups into one hash table, so a lookup is one probe sequence
// instead of a search through every group.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class TIdentGroup;

class ConstantTable {
 public:
  /// Makes room for count names, so adding them does not rehash.
  void Reserve(size_t count);
  /// Adds the group's records; a name already present keeps its first value.
  /// The records must outlive the table (it keeps views of their names).
  void AddGroup(TIdentGroup& group);
  /// The value stored under a name given as stored (upper-cased, at most 30
  /// characters); null when absent.
  const int32_t* Find(std::string_view name) const;

 private:
  struct Slot {
    std::string_view name;
    int32_t value = 0;
    bool used = false;
  };
  static uint32_t Hash(std::string_view name);
  void Rehash(size_t size);
  /// The slot holding the name, or the free slot where it belongs.
  size_t IndexFor(std::string_view name) const;

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  size_t count_ = 0;
};
