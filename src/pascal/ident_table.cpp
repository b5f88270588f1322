#include "pascal/ident_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "base/error.h"
#include "base/text_utils.h"

namespace {

constexpr std::string_view kPrefixEnd("\0", 1);

TIdentName& NameOf(void* item) { return static_cast<TIdent*>(item)->Name; }

// The search of items[from..] for the key, for keys that come in order:
// steps of growing length from the last place, then a binary search.
bool GallopItems(const std::vector<void*>& items, int32_t count, const TIdentName& key, int32_t from, int32_t& index);

// Binary search of items[l..h] for the key; index is the position found or
// the insertion point. Names are unique in a group.
bool SearchItems(const std::vector<void*>& items, const TIdentName& key, int32_t l, int32_t h, int32_t& index) {
  const uint64_t first = key.Word(0);
  while (l <= h) {
    int32_t i = static_cast<int32_t>(static_cast<uint32_t>(l + h) >> 1);
    const TIdentName& name = NameOf(items[static_cast<size_t>(i)]);
    // The first word nearly always decides.
    uint64_t w = name.Word(0);
    int c = w != first ? (w < first ? -1 : 1) : name.Compare(key);
    if (c < 0) {
      l = i + 1;
    } else if (c > 0) {
      h = i - 1;
    } else {
      index = i;
      return true;
    }
  }
  index = l;
  return false;
}

// Whether the first record's name orders before the second's.
bool NameBefore(void* a, void* b) {
  const TIdentName& x = NameOf(a);
  const TIdentName& y = NameOf(b);
  uint64_t wx = x.Word(0), wy = y.Word(0);  // the first word nearly always decides
  return wx != wy ? wx < wy : x.Compare(y) < 0;
}

// Sorts the slots by name, equal names in the order they come in.
void SortSlots(void** first, void** last) {
  if (last - first > 32) {
    std::stable_sort(first, last, NameBefore);
    return;
  }
  for (void** i = first + 1; i < last; ++i) {  // a few: by insertion
    void* item = *i;
    void** j = i;
    for (; j > first && NameBefore(item, j[-1]); --j) *j = j[-1];
    *j = item;
  }
}

bool GallopItems(const std::vector<void*>& items, int32_t count, const TIdentName& key, int32_t from, int32_t& index) {
  int32_t low = from;  // items before low order before the key
  int32_t step = 1;
  while (low + step - 1 < count && NameOf(items[static_cast<size_t>(low + step - 1)]).Compare(key) < 0) {
    low += step;
    step *= 2;
  }
  int32_t high = low + step - 1 < count ? low + step - 1 : count - 1;
  return SearchItems(items, key, low, high, index);
}

}  // namespace

TIdent::TIdent(const ShortString& name, int32_t value) : Value(value) { Name.AssignUpperCase(name.view()); }

std::unique_ptr<TIdent> NewIdent(const ShortString& name, int32_t value) {
  return std::make_unique<TIdent>(name, value);
}

// ---------------------------------------------------------------------------
// TIdentGroup

TIdentGroup::TIdentGroup(const ShortString& groupName, bool isTypeGroup)
    : TSortedCollection(50, 50), GroupName(groupName.Substr(0, kGroupNameLength)), IsTypeGroup(isTypeGroup) {}

int TIdentGroup::Compare(void* key1, void* key2) { return NameOf(key1).Compare(NameOf(key2)); }

TIdent* TIdentGroup::IdentAt(int32_t index) { return static_cast<TIdent*>(At(index)); }

bool TIdentGroup::SearchKey(const TIdentName& key, int32_t& index) {
  return SearchItems(Items, key, 0, Count - 1, index);
}

bool TIdentGroup::Search(void* key, int32_t& index) { return SearchKey(NameOf(key), index); }

void TIdentGroup::Insert(void* item) {
  if (!Duplicates && Count > 0 && NameOf(Items[static_cast<size_t>(Count - 1)]).Compare(NameOf(item)) < 0) {
    AtInsert(Count, item);
    return;
  }
  TSortedCollection::Insert(item);
}

void TIdentGroup::SetLimit(int32_t limit) {
  if (limit < Count) limit = Count;
  if (limit > MaxCollectionCount) limit = MaxCollectionCount;
  if (limit == Limit) return;
  // The slots past Count are null, as in a fresh array.
  Items.resize(static_cast<size_t>(limit));
  std::fill(Items.begin() + Count, Items.end(), nullptr);
  Limit = limit;
}

bool TIdentGroup::Add(std::unique_ptr<TIdent> ident) {
  int32_t index = 0;
  if (Search(ident.get(), index)) return false;
  int32_t before = Count;
  AtInsert(index, ident.get());
  if (Count == before) return false;  // the array could not grow
  ident.release();
  return true;
}

int32_t TIdentGroup::LimitFor(int64_t total) const {
  int64_t limit = Limit;
  if (total > limit) limit += (total - limit + Delta - 1) / Delta * Delta;
  return static_cast<int32_t>(limit < MaxCollectionCount ? limit : MaxCollectionCount);
}

void TIdentGroup::SortMade(size_t first, size_t n, void** out) const {
  for (size_t i = 0; i < n; ++i) out[i] = MadeRecord(first + i);
  SortSlots(out, out + n);
}

void TIdentGroup::AddNewRecords() {
  const size_t first = offered_, made = RecordsMade();
  offered_ = made;
  const size_t k = made - first;
  if (k == 0) return;
  // The records are sorted in the slots after the present ones, which must
  // be free: inserting one by one leaves the slots past the new count as
  // they were. The single pass also reproduces only an array that grows by
  // Delta below its cap; anything else goes one record at a time.
  const size_t count = static_cast<size_t>(Count);
  bool onePass = Delta > 0 && Delta <= MaxCollectionCount && Limit >= Count && Items.size() >= static_cast<size_t>(Limit) &&
                 count + k <= static_cast<size_t>(MaxCollectionCount);
  for (size_t i = count; onePass && i < Items.size() && i < count + k; ++i) onePass = Items[i] == nullptr;
  if (!onePass) {
    for (size_t i = first; i < made; ++i) {
      int32_t index = 0;
      if (!Search(MadeRecord(i), index)) AtInsert(index, MadeRecord(i));
    }
    return;
  }
  const size_t oldSlots = Items.size();
  if (count + k > oldSlots) {
    // Storage for the limit the records may bring, taken once; geometric
    // growth where small batches come one after another.
    if (count + k > Items.capacity())
      Items.reserve(std::max(static_cast<size_t>(LimitFor(static_cast<int64_t>(count + k))),
                             std::min(2 * Items.capacity(), static_cast<size_t>(MaxCollectionCount))));
    Items.resize(count + k);
  }
  void** sorted = Items.data() + count;
  SortMade(first, k, sorted);
  // Of equal names the first made stays in, and a name already present keeps its record.
  size_t added = 0;
  if (count == 0) {
    for (size_t i = 0; i < k; ++i)
      if (added == 0 || NameOf(sorted[added - 1]).Compare(NameOf(sorted[i])) != 0) sorted[added++] = sorted[i];
  } else {
    // Each new name with its insertion point in the present array.
    struct Insertion {
      int32_t at;
      void* record;
    };
    std::vector<Insertion> inserts;
    inserts.reserve(k);
    const TIdentName* previous = nullptr;
    int32_t from = 0;
    for (size_t i = 0; i < k; ++i) {
      const TIdentName& name = NameOf(sorted[i]);
      if (previous && previous->Compare(name) == 0) continue;
      previous = &name;
      int32_t at = from;
      if (from < Count && GallopItems(Items, Count, name, from, at)) continue;
      inserts.push_back({at, sorted[i]});
      from = at;
    }
    added = inserts.size();
    // Merge from the back: every present record moves once.
    auto base = Items.begin();
    int32_t end = Count;
    for (size_t j = added; j-- > 0;) {
      int32_t at = inserts[j].at;
      if (at < end) std::move_backward(base + at, base + end, base + end + static_cast<int32_t>(j) + 1);
      Items[static_cast<size_t>(at) + j] = inserts[j].record;
      end = at;
    }
  }
  // The limit the one-by-one insertions would have reached, and the slots
  // past the new count free again, as the growth by Delta leaves them.
  const size_t total = count + added;
  const int32_t limit = LimitFor(static_cast<int64_t>(total));
  const size_t slots = limit != Limit ? static_cast<size_t>(limit) : oldSlots;
  Items.resize(slots);
  std::fill(Items.begin() + static_cast<ptrdiff_t>(total), Items.begin() + static_cast<ptrdiff_t>(std::min(slots, count + k)), nullptr);
  Limit = limit;
  Count = static_cast<int32_t>(total);
}

TIdent* TIdentGroup::NewBlock() {
  blocks_.push_back(std::make_unique<TIdent[]>(kBlockSize));
  lastBlock_ = blocks_.back().get();
  for (size_t i = 0; i < kBlockSize; ++i) lastBlock_[i].inBlock_ = true;
  lastBlockUsed_ = 1;
  return lastBlock_;
}

void TIdentGroup::FreeItem(void* item) {
  // Records in the blocks go with the group.
  if (!static_cast<const TIdent*>(item)->inBlock_) TSortedCollection::FreeItem(item);
}

TIdentGroup::~TIdentGroup() { FreeAll(); }

bool TIdentGroup::SearchName(const ShortString& name, int32_t& index) {
  if (name.size() <= kIdentNameLength) return SearchKey(TIdentName(name.view()), index);
  // No stored name is this long; it orders just after its first 30 bytes.
  if (SearchKey(TIdentName(name.view()), index)) ++index;
  return false;
}

TIdent* TIdentGroup::FindName(const ShortString& name) {
  TIdentName key;
  key.AssignUpperCase(name.view());
  int32_t index = 0;
  return SearchKey(key, index) ? IdentAt(index) : nullptr;
}

std::unique_ptr<TIdentGroup> NewIdentGroup(const ShortString& text, bool isTypeGroup) {
  return std::make_unique<TIdentGroup>(text, isTypeGroup);
}

// ---------------------------------------------------------------------------
// TIdentTable

TIdentGroup* TIdentTable::GroupAt(int32_t index) { return static_cast<TIdentGroup*>(At(index)); }

void TIdentTable::AddGroup(std::unique_ptr<TIdentGroup> group) { Insert(group.release()); }

void TIdentTable::ReadParserSection(const std::vector<std::pair<ShortString, ShortString>>& lines) {
  for (const auto& [rawKey, rawValue] : lines) {
    ShortString key = UpperCase(rawKey);
    if (key.empty()) continue;
    ShortString value = rawValue;
    SqueezeSpaces(value);
    if (key == "CONST") {
      ShortString text = value + " ";
      ReplaceAll(text, " ", kPrefixEnd);
      AddGroup(NewIdentGroup(text, false));
    } else if (key == "TYPE") {
      AddGroup(NewIdentGroup(value, true));
    } else {
      Fatal("Undefined keyword \"" + key + " in [Parser] section");
    }
  }
}

TIdentGroup* TIdentTable::FindGroup(const ShortString& text) {
  for (int32_t i = 0; i < Count; ++i)
    if (GroupAt(i)->GroupName == text) return GroupAt(i);
  return nullptr;
}

bool TIdentTable::LookupIdent(const ShortString& name, int32_t& value) {
  value = 0;
  // Not cut to 30 characters: a longer name matches no stored record.
  if (name.size() > kIdentNameLength) return false;
  TIdentName key;
  key.AssignUpperCase(name.view());
  for (int32_t i = 0; i < Count; ++i) {
    TIdentGroup* group = GroupAt(i);
    int32_t index = 0;
    if (group->SearchKey(key, index)) {
      value = group->IdentAt(index)->Value;
      return true;
    }
  }
  return false;
}

TIdentGroup* TIdentTable::ConstGroupFor(const ShortString& name) {
  // An empty name gives just character 0, which every CONST group contains.
  char bytes[3] = {};
  size_t n = name.size() < 2 ? name.size() : 2;
  if (n) std::memcpy(bytes, name.data(), n);
  const std::string_view prefix(bytes, n + 1);
  for (int32_t i = 0; i < Count; ++i) {
    TIdentGroup* group = GroupAt(i);
    if (!group->IsTypeGroup && group->GroupName.view().find(prefix) != std::string_view::npos) return group;
  }
  return nullptr;
}

TIdentGroup* TIdentTable::TypeGroupFor(const ShortString& typeName) {
  const auto& up = UpCaseTable();
  for (int32_t i = 0; i < Count; ++i) {
    TIdentGroup* group = GroupAt(i);
    if (!group->IsTypeGroup || group->GroupName.size() != typeName.size()) continue;
    size_t j = 0;
    while (j < typeName.size() && up[group->GroupName[j]] == up[typeName[j]]) ++j;
    if (j == typeName.size()) return group;
  }
  return nullptr;
}

void TIdentTable::ClearUsedMarks() {
  for (int32_t i = 0; i < Count; ++i) {
    TIdentGroup* group = GroupAt(i);
    for (int32_t j = 0; j < group->Count; ++j) group->IdentAt(j)->Used = false;
  }
}

TIdentGroup& RequireGroup(TIdentTable& table, const ShortString& text) {
  TIdentGroup* group = table.FindGroup(text);
  if (!group) {
    // A CONST group's name is shown as its configuration line writes it.
    ShortString shown = text;
    ReplaceAll(shown, kPrefixEnd, " ");
    Fatal("Identifier group \"" + TrimSpaces(shown) + "\" is not declared in [Parser] section");
  }
  return *group;
}
