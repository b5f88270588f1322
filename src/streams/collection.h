// Collections: growable arrays of item pointers that own their items. Errors
// (a bad index, an array that cannot grow) are recorded, never printed.
// A derived class that overrides FreeItem calls FreeAll in its own destructor.
#pragma once

#include <cstdint>
#include <vector>

#include "base/short_string.h"
#include "streams/object.h"

class TStream;

constexpr int32_t MaxCollectionCount = 33554432;
constexpr int32_t coIndexError = -1;
constexpr int32_t coOverflow = -2;

class TCollection : public TObject {
 public:
  TCollection(int32_t limit, int32_t delta);
  ~TCollection() override;

  std::vector<void*> Items;  // Limit slots (a loaded collection: at least Count, more on demand)
  int32_t Count = 0;
  int32_t Limit = 0;
  int32_t Delta = 0;
  int32_t ErrorCode = 0;
  int32_t ErrorInfo = 0;

  /// Item at an index; null and an index error when out of range.
  void* At(int32_t index);
  void AtInsert(int32_t index, void* item);
  void AtDelete(int32_t index);
  void AtFree(int32_t index);
  /// Forgets every item without destroying it.
  void DeleteAll();
  /// Destroys every item, last to first.
  void FreeAll();
  /// Removes the null entries.
  void Pack();

  virtual void Error(int32_t code, int32_t info);
  virtual void FreeItem(void* item);
  virtual void* GetItem(TStream& s);
  virtual int32_t IndexOf(void* item);
  virtual void Insert(void* item);
  virtual void PutItem(TStream& s, void* item) const;
  virtual void SetLimit(int32_t limit);

  /// First item, from index 0 up, for which test(item) holds; null if none.
  template <class Test>
  void* FirstThat(Test test) {
    for (int32_t i = 0; i < Count; ++i)
      if (test(Items[static_cast<size_t>(i)])) return Items[static_cast<size_t>(i)];
    return nullptr;
  }
  template <class Action>
  void ForEach(Action action) {
    for (int32_t i = 0; i < Count; ++i) action(Items[static_cast<size_t>(i)]);
  }

  /// Writes Count, Limit, Delta and the items.
  virtual void Store(TStream& s) const;
  /// Fills this (empty) collection from its stored form; false when the stored
  /// form is refused (count above limit, negative delta) or an item fails.
  virtual bool LoadFrom(TStream& s);
};

class TSortedCollection : public TCollection {
 public:
  TSortedCollection(int32_t limit, int32_t delta) : TCollection(limit, delta) {}

  bool Duplicates = false;

  /// Order of two keys: negative, 0 or positive.
  virtual int Compare(void* key1, void* key2) = 0;
  virtual void* KeyOf(void* item) { return item; }
  /// Binary search; index receives the position found or the insertion point.
  virtual bool Search(void* key, int32_t& index);
  int32_t IndexOf(void* item) override;
  void Insert(void* item) override;

  void Store(TStream& s) const override;
  bool LoadFrom(TStream& s) override;
};

/// The items of a string collection over either base: owned short strings
/// (ShortString*, null for empty), stored as their bytes.
template <class Base>
class StringItems : public Base {
 public:
  using Base::Base;
  ~StringItems() override { this->FreeAll(); }

  void FreeItem(void* item) override;
  void* GetItem(TStream& s) override;
  void PutItem(TStream& s, void* item) const override;

  /// The string at an index (empty for null or a bad index).
  ShortString StrAt(int32_t index);
};
extern template class StringItems<TCollection>;
extern template class StringItems<TSortedCollection>;

/// Sorted, byte-wise ordered short strings.
class TStringCollection : public StringItems<TSortedCollection> {
 public:
  using StringItems::StringItems;

  int Compare(void* key1, void* key2) override;
};

/// Short strings in insertion order.
class TUnsortedStringCollection : public StringItems<TCollection> {
 public:
  using StringItems::StringItems;
};

/// A heap copy of a string; null for the empty string.
ShortString* NewStr(const ShortString& s);
/// Compares two short strings byte by byte, the shorter prefix first.
int CompareStrings(const ShortString& a, const ShortString& b);
