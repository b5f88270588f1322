/*
 * Keeps owned item pointers in a growable array, with a sorted variant that places items by binary
 * search and string variants that hold short strings. Inserts pass through AtInsert, which asks
 * SetLimit for more slots when Count reaches Limit; removals lower Count and may leave old
 * pointers behind it. Store and LoadFrom reach the items through the virtual PutItem and GetItem,
 * so a derived class can change the item format alone.
 */
#include "streams/collection.h"

#include <algorithm>

#include "streams/stream.h"

TCollection::TCollection(int32_t limit, int32_t delta) {
  Delta = delta;
  SetLimit(limit);
}

// Derived parts are already gone here, so FreeItem resolves to the TObject version; a class with
// other items must have brought Count to 0 before.
TCollection::~TCollection() { FreeAll(); }

void* TCollection::At(int32_t index) {
  if (index < 0 || index >= Count) {
    Error(coIndexError, index);
    return nullptr;
  }
  return Items[static_cast<size_t>(index)];
}

void TCollection::AtInsert(int32_t index, void* item) {
  if (index < 0 || index > Count) {
    Error(coIndexError, index);
    return;
  }
  // With Delta 0 the limit stays put and the insert ends in coOverflow: at limit 4 a fifth
  // appended item is refused with ErrorInfo 4.
  if (Count == Limit) SetLimit(Limit + Delta);
  if (Limit > Count) {
    // A loaded collection may hold fewer slots than its limit (see LoadFrom).
    if (Items.size() <= static_cast<size_t>(Count)) Items.resize(static_cast<size_t>(Limit), nullptr);
    auto base = Items.begin();
    // The ranges overlap, so the move runs from the back; a forward move would overwrite items not
    // yet shifted.
    std::move_backward(base + index, base + Count, base + Count + 1);
    Items[static_cast<size_t>(index)] = item;
    ++Count;
  } else {
    Error(coOverflow, index);
  }
}

void TCollection::AtDelete(int32_t index) {
  if (index < 0 || index >= Count) {
    Error(coIndexError, index);
    return;
  }
  auto base = Items.begin();
  std::move(base + index + 1, base + Count, base + index);
  --Count;
}

void TCollection::AtFree(int32_t index) {
  if (index < 0 || index >= Count) {
    Error(coIndexError, index);
    return;
  }
  void* item = Items[static_cast<size_t>(index)];
  AtDelete(index);
  FreeItem(item);
}

void TCollection::DeleteAll() { Count = 0; }

void TCollection::FreeAll() {
  for (int32_t i = Count - 1; i >= 0; --i) FreeItem(Items[static_cast<size_t>(i)]);
  Count = 0;
}

void TCollection::Pack() {
  int32_t out = 0;
  for (int32_t i = 0; i < Count; ++i)
    if (Items[static_cast<size_t>(i)]) Items[static_cast<size_t>(out++)] = Items[static_cast<size_t>(i)];
  Count = out;
}

void TCollection::Error(int32_t code, int32_t info) {
  ErrorCode = code;
  ErrorInfo = info;
}

void TCollection::FreeItem(void* item) { delete static_cast<TObject*>(item); }

void* TCollection::GetItem(TStream& s) { return s.Get().release(); }

int32_t TCollection::IndexOf(void* item) {
  for (int32_t i = 0; i < Count; ++i)
    if (Items[static_cast<size_t>(i)] == item) return i;
  return -1;
}

void TCollection::Insert(void* item) { AtInsert(Count, item); }

void TCollection::PutItem(TStream& s, void* item) const { s.Put(static_cast<TObject*>(item)); }

void TCollection::SetLimit(int32_t limit) {
  if (limit < Count) limit = Count;
  if (limit > MaxCollectionCount) limit = MaxCollectionCount;
  if (limit == Limit) return;
  size_t slots = static_cast<size_t>(limit);
  // From capacity 6 with Delta 3, asking for 9 slots reserves 12, so the next step needs no new
  // allocation.
  if (slots > Items.size()) {
    // Growing by Delta again and again: let the storage underneath grow
    // geometrically, so that filling a collection costs linear time. The
    // slots past Count read null, as in a fresh array.
    if (slots > Items.capacity())
      Items.reserve(std::max(slots, std::min(2 * Items.capacity(), static_cast<size_t>(MaxCollectionCount))));
    // AtDelete, DeleteAll and Pack leave old pointers past Count, and resize clears only the slots
    // it adds.
    std::fill(Items.begin() + Count, Items.end(), nullptr);
    Items.resize(slots, nullptr);
  } else {
    std::vector<void*> items(slots, nullptr);
    std::copy(Items.begin(), Items.begin() + Count, items.begin());
    Items.swap(items);
  }
  Limit = limit;
}

void TCollection::Store(TStream& s) const {
  {
    FieldBlock f(s);
    f.I32(Count);
    f.I32(Limit);
    f.I32(Delta);
  }
  for (int32_t i = 0; i < Count; ++i) PutItem(s, Items[static_cast<size_t>(i)]);
}

bool TCollection::LoadFrom(TStream& s) {
  int32_t count = s.ReadI32();
  int32_t limit = s.ReadI32();
  int32_t delta = s.ReadI32();
  if (count > limit || delta < 0 || s.Status != stOk) return false;
  // Every item takes at least one byte, so a count beyond the bytes left is
  // damage; and no more slots are made ready than those bytes could fill,
  // while Limit keeps the stored value.
  int64_t bytesLeft = static_cast<int64_t>(s.GetSize()) - s.GetPos();
  if (count > bytesLeft) return false;
  // Until here a refusal leaves the present items untouched; from here on they are gone even if
  // the load fails.
  FreeAll();
  Delta = delta;
  Count = 0;
  SetLimit(0);
  // Set directly, since SetLimit would allocate the whole stored limit. With limit 1000 and 3
  // bytes left, 3 slots are made, and AtInsert resizes to 1000 once they are full.
  Limit = std::clamp(limit, 0, MaxCollectionCount);
  Items.assign(static_cast<size_t>(std::min<int64_t>(Limit, bytesLeft)), nullptr);
  for (int32_t i = 0; i < count; ++i) {
    // AtInsert, unlike a sorted Insert, keeps the stored order and drops no equal item. The item
    // goes in before the status check so that FreeAll releases it too.
    AtInsert(i, GetItem(s));
    if (s.Status != stOk) {
      FreeAll();  // what was read so far is released with the failed load
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------

bool TSortedCollection::Search(void* key, int32_t& index) {
  // Items before l compare below the key, so l ends as the insertion point. For B in A,B,B,C with
  // Duplicates: i=1 matches and h becomes 0, i=0 is below and l becomes 1, giving index 1. An
  // empty collection gives false and 0.
  int32_t l = 0, h = Count - 1;
  bool found = false;
  while (l <= h) {
    int32_t i = static_cast<int32_t>(static_cast<uint32_t>(l + h) >> 1);
    int c = Compare(KeyOf(Items[static_cast<size_t>(i)]), key);
    if (c < 0) {
      l = i + 1;
    } else if (c > 0) {
      h = i - 1;
    } else {
      found = true;
      // With duplicates allowed, keep searching left so the index names the
      // first equal key; IndexOf steps forward from there.
      if (!Duplicates) {
        l = i;
        break;
      }
      h = i - 1;
    }
  }
  index = l;
  return found;
}

int32_t TSortedCollection::IndexOf(void* item) {
  int32_t i = 0;
  if (!Search(KeyOf(item), i)) return -1;
  // Without Duplicates an equal key is enough, even in another object; with them the very same
  // pointer must be found.
  if (Duplicates)
    while (i < Count && Items[static_cast<size_t>(i)] != item) ++i;
  return i < Count ? i : -1;
}

void TSortedCollection::Insert(void* item) {
  int32_t i = 0;
  if (!Search(KeyOf(item), i) || Duplicates) AtInsert(i, item);
}

void TSortedCollection::Store(TStream& s) const {
  TCollection::Store(s);
  s.WriteBool(Duplicates);
}

bool TSortedCollection::LoadFrom(TStream& s) {
  if (!TCollection::LoadFrom(s)) return false;
  Duplicates = s.ReadU8() != 0;
  return true;
}

// ---------------------------------------------------------------------------

ShortString* NewStr(const ShortString& s) { return s.empty() ? nullptr : new ShortString(s); }

int CompareStrings(const ShortString& a, const ShortString& b) {
  auto r = a <=> b;
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

namespace {
const ShortString& StrOf(void* item) {
  static const ShortString empty;
  return item ? *static_cast<ShortString*>(item) : empty;
}
}  // namespace

template <class Base>
void StringItems<Base>::FreeItem(void* item) {
  // String items are not TObjects, so the inherited FreeItem would delete them through the wrong
  // type.
  delete static_cast<ShortString*>(item);
}

template <class Base>
void* StringItems<Base>::GetItem(TStream& s) {
  return NewStr(s.ReadStr());
}

template <class Base>
void StringItems<Base>::PutItem(TStream& s, void* item) const {
  s.WriteStr(StrOf(item));
}

template <class Base>
ShortString StringItems<Base>::StrAt(int32_t index) {
  return StrOf(this->At(index));
}

// The member bodies are visible only here, so a further Base needs its own instantiation line.
template class StringItems<TCollection>;
template class StringItems<TSortedCollection>;

int TStringCollection::Compare(void* key1, void* key2) { return CompareStrings(StrOf(key1), StrOf(key2)); }
