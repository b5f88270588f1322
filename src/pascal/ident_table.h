// The identifier table: named groups of constants and enumeration members
// collected from the Pascal units, declared by the [Parser] section.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/short_string.h"
#include "base/text_utils.h"
#include "streams/collection.h"


/// Longest stored identifier name and group name.
constexpr size_t kIdentNameLength = 30;
constexpr size_t kGroupNameLength = 10;
static_assert(kIdentNameLength <= 30, "a name, a zero and its length fill the 32-byte block");

/// An identifier name of at most 30 bytes, held in a 32-byte block: the bytes,
/// zeros, and the length in the last byte. Comparing two blocks as four
/// big-endian 64-bit words orders the names byte-wise, the shorter prefix
/// first, which makes a comparison a few instructions long.
class IdentName {
 public:
  IdentName() = default;
  /// Keeps the first 30 bytes of the text.
  explicit IdentName(std::string_view text) { Assign(text); }
  /// Keeps the first 30 bytes of the text.
  void Assign(std::string_view text) {
    const size_t n = text.size() < kIdentNameLength ? text.size() : kIdentNameLength;
    std::memset(block_, 0, sizeof block_);
    if (n > 0) std::memcpy(block_, text.data(), n);  // an empty view may have no data
    block_[kLengthByte] = static_cast<char>(n);
  }
  /// Keeps the first 30 bytes of the text, upper-cased.
  void AssignUpperCase(std::string_view text) {
    Assign(text);
    UpperCaseBytes(block_, block_, size());
  }

  /// Keeps the first 30 bytes of the n at p, upper-cased, for text all of
  /// ASCII; reads 32 bytes at p. Returns the bytes it changed, bit i for byte i.
  uint32_t AssignAsciiUpperCase(const char* p, size_t n) {
    if constexpr (std::endian::native != std::endian::little) {
      AssignUpperCase(std::string_view(p, n));
      return ChangedFrom(std::string_view(p, n));
    }
    if (n == 0) {  // an empty name may come with no bytes to read at all
      Assign({});
      return 0;
    }
    if (n > kIdentNameLength) n = kIdentNameLength;
    uint32_t changed = 0;
    for (size_t at = 0; at < 32; at += 8) {
      uint64_t w = 0;
      std::memcpy(&w, p + at, sizeof w);
      const size_t keep = n <= at ? 0 : n - at < 8 ? n - at : 8;  // the name's bytes in the word
      w &= keep == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * keep)) - 1;
      const uint64_t lower = LowerAsciiLetters(w);
      w -= lower >> 2;
      // The multiplication gathers the bytes' marks, one bit each, into the
      // top byte: the marks come with the upper-casing, and the names of every
      // unit pass here, so comparing the bytes again afterwards costs 3 %.
      changed |= static_cast<uint32_t>(((lower >> 7) * 0x0102040810204080u) >> 56) << at;
      std::memcpy(block_ + at, &w, sizeof w);
    }
    block_[kLengthByte] = static_cast<char>(n);
    return changed;
  }
  /// The bytes of the name that differ from the text's, bit i for byte i.
  uint32_t ChangedFrom(std::string_view text) const {
    uint32_t changed = 0;
    for (size_t i = 0; i < size(); ++i)
      if (block_[i] != text[i]) changed |= uint32_t{1} << i;
    return changed;
  }
  /// The name with the bytes of the bits lower-cased by the code page: what an
  /// upper-casing assignment was given, from the bytes it changed.
  IdentName LowerCased(uint32_t bits) const {
    IdentName out = *this;
    for (size_t i = 0; i < size(); ++i)
      if (bits & (uint32_t{1} << i)) out.block_[i] = static_cast<char>(LoCase(static_cast<unsigned char>(block_[i])));
    return out;
  }

  size_t size() const { return static_cast<uint8_t>(block_[kLengthByte]); }
  bool empty() const { return size() == 0; }
  unsigned char operator[](size_t i) const { return static_cast<unsigned char>(block_[i]); }
  std::string_view view() const { return std::string_view(block_, size()); }
  std::string str() const { return std::string(view()); }
  /// The name where a short string is wanted, as in the messages that quote it.
  operator ShortString() const { return ShortString(view()); }

  /// Word 0 to 3 of the block, as a big-endian number.
  uint64_t Word(size_t i) const {
    uint64_t w = 0;
    std::memcpy(&w, block_ + i * 8, sizeof w);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return w;
  }
  /// Negative, 0 or positive as the name orders before, with or after the other.
  int Compare(const IdentName& other) const {
    for (size_t i = 0; i < 4; ++i) {
      uint64_t a = Word(i), b = other.Word(i);
      if (a != b) return a < b ? -1 : 1;
    }
    return 0;
  }

  friend bool operator==(const IdentName& a, const IdentName& b) { return a.view() == b.view(); }
  friend bool operator==(const IdentName& a, const ShortString& b) { return a.view() == b.view(); }
  friend bool operator==(const IdentName& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const IdentName& a, const char* b) { return a.view() == std::string_view(b); }

 private:
  static constexpr size_t kLengthByte = 31;
  char block_[32]{};
};

/// One identifier: its upper-cased name, its spelling and its value.
class TIdent {
 public:
  TIdent() = default;
  /// Upper-cases the name and keeps its first 30 characters.
  TIdent(const ShortString& name, int32_t value);

  /// The name as its declaration writes it (its first 30 characters), for
  /// tools that show names to people.
  IdentName Spelling() const { return Name.LowerCased(Lowered); }

  IdentName Name;
  int32_t Value = 0;
  /// The characters of Name that upper-casing changed, bit i for character
  /// i: a mask rather than a copy of the spelling keeps records small to sort.
  uint32_t Lowered = 0;
};

/// A new identifier record.
std::unique_ptr<TIdent> NewIdent(const ShortString& name, int32_t value);

/// Identifier records sorted byte-wise by Name, no duplicates. Records move
/// when others join (Add, AddNewRecords): a pointer to one holds until then.
class TIdentGroup : public TObject {
 public:
  /// Keeps the first 10 characters of the group text.
  TIdentGroup(const ShortString& groupName, bool isTypeGroup);

  /// CONST group: the two-letter prefixes, each followed by character 0;
  /// TYPE group: the enumeration type's name as written.
  ShortString GroupName;
  bool IsTypeGroup = false;
  /// The number of records; the group keeps it, others only read it.
  int32_t Count = 0;

  /// The record at an index (null for a bad index).
  TIdent* IdentAt(int32_t index);
  /// Inserts in Name order; a name already present keeps its record and the
  /// new one is dropped. True when inserted.
  bool Add(std::unique_ptr<TIdent> ident);
  /// A blank record that joins the group at the next AddNewRecords; the
  /// pointer holds until the next NewRecord.
  TIdent* NewRecord() { return &new_.emplace_back(); }
  /// The first made of the records NewRecord made that have not joined yet
  /// whose Name is the key; null when none.
  const TIdent* FindNewRecord(const IdentName& key) const;
  /// Joins the records made by NewRecord since the last call in one sort and
  /// merge, with the result Add would give one after another in making order:
  /// of equal names the first made is kept, and a name already present keeps
  /// its record.
  void AddNewRecords();
  /// Binary search for a stored name; index is the position found or the
  /// insertion point.
  bool SearchKey(const IdentName& key, int32_t& index) const;
  /// Binary search for a Name exactly as given; index is the position found
  /// or the insertion point.
  bool SearchName(const ShortString& name, int32_t& index) const;
  /// The record found with a key built from the name (upper-cased, cut to 30
  /// characters); null when absent.
  TIdent* FindName(const ShortString& name);
  /// The index of a record of this group.
  int32_t IndexOf(const TIdent* record) const { return static_cast<int32_t>(record - records_.data()); }
  /// Calls action(TIdent*) for every record in name order.
  template <class Action>
  void ForEach(Action action) {
    for (TIdent& record : records_) action(&record);
  }

 private:
  /// Puts the records made by NewRecord in name order, equal names in making order.
  void SortNewRecords();

  std::vector<TIdent> records_;  // in name order
  std::vector<TIdent> new_;      // made by NewRecord, in making order
};

/// Which records of one group a compile has defined. Kept by the compile,
/// not in the records, so that compiles side by side share one table.
class DefinedMarks {
 public:
  explicit DefinedMarks(const TIdentGroup& group) : group_(group), marks_(static_cast<size_t>(group.Count)) {}
  bool Defined(const TIdent* record) const { return marks_[static_cast<size_t>(group_.IndexOf(record))]; }
  void Define(const TIdent* record) { marks_[static_cast<size_t>(group_.IndexOf(record))] = true; }

 private:
  const TIdentGroup& group_;
  std::vector<bool> marks_;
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
  /// Appends one group per "CONST=" or "TYPE=" line (key and value) of the
  /// configuration's [Parser] section; any other keyword stops the run.
  void ReadParserSection(const std::vector<std::pair<ShortString, ShortString>>& lines);

  /// The first group whose GroupName equals the text byte for byte; null when none.
  TIdentGroup* FindGroup(const ShortString& text);
  /// The value of the upper-cased name from the first group holding it; a
  /// record made but not yet joined counts as held, as it will be once joined.
  bool LookupIdent(const ShortString& name, int32_t& value);
  /// The first CONST group declaring the first two characters of the name as a prefix.
  TIdentGroup* ConstGroupFor(const ShortString& name);
  /// The first TYPE group whose name equals the type name, ignoring case.
  TIdentGroup* TypeGroupFor(const ShortString& typeName);
};

/// The group a compiler cannot work without; stops the run when it is not declared.
TIdentGroup& RequireGroup(TIdentTable& table, const ShortString& text);
