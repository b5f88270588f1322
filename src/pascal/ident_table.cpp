#include "pascal/ident_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "driver/fatal.h"
#include "driver/ini_file.h"
#include "driver/text_utils.h"

namespace {

constexpr std::string_view kPrefixEnd("\0", 1);

// The upper-case mapping as a table, for the loops that map every byte.
const std::array<unsigned char, 256>& UpTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = UpCase(static_cast<unsigned char>(c));
    return t;
  }();
  return table;
}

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

// A record's place in a list and the first two words of its name: names of a
// group often share their first eight bytes, rarely sixteen.
struct SortKey {
  uint64_t word;
  uint64_t next;
  uint32_t seq;
};

// Sorts by the two words, equal words in list order (the keys come in list order).
// The keys are spread over buckets by the highest bits in which their words
// differ, about one bucket a key, so that each bucket left to sort is short.
void SortByWord(std::vector<SortKey>& keys) {
  auto before = [](const SortKey& a, const SortKey& b) {
    return a.word != b.word ? a.word < b.word : a.next != b.next ? a.next < b.next : a.seq < b.seq;
  };
  const size_t n = keys.size();
  uint64_t varying = 0;
  for (const SortKey& key : keys) varying |= key.word ^ keys[0].word;
  if (varying == 0) {  // one first word: by the second
    std::stable_sort(keys.begin(), keys.end(), before);
    return;
  }
  const int bits = std::clamp(static_cast<int>(std::bit_width(n)), 1, 10);
  const int top = 63 - std::countl_zero(varying);  // every word has the same bits above
  const int shift = top + 1 > bits ? top + 1 - bits : 0;
  const size_t mask = (size_t{1} << bits) - 1;
  auto bucket = [shift, mask](const SortKey& key) { return static_cast<size_t>(key.word >> shift) & mask; };
  std::vector<uint32_t> start(mask + 2, 0);
  for (const SortKey& key : keys) ++start[bucket(key) + 1];
  for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
  std::vector<SortKey> out(n);
  std::vector<uint32_t> next(start.begin(), start.end() - 1);
  for (const SortKey& key : keys) out[next[bucket(key)]++] = key;
  for (size_t b = 0; b + 1 < start.size(); ++b) {
    SortKey* first = out.data() + start[b];
    SortKey* last = out.data() + start[b + 1];
    if (last - first > 16) {
      std::sort(first, last, before);
      continue;
    }
    for (SortKey* i = first + 1; i < last; ++i) {  // a few keys: by insertion
      SortKey key = *i;
      SortKey* j = i;
      for (; j > first && before(key, j[-1]); --j) *j = j[-1];
      *j = key;
    }
  }
  keys.swap(out);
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

void TIdentName::UpCaseBytes(size_t at) {
  const auto& up = UpTable();
  for (size_t i = at; i < size() && i < at + 8; ++i) block_[i] = static_cast<char>(up[static_cast<unsigned char>(block_[i])]);
}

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

void TIdentGroup::AddAll(std::vector<TIdent*>& records) {
  const size_t k = records.size();
  // The single pass reproduces an array that grows by Delta below its cap;
  // anything else goes one record at a time.
  if (Delta <= 0 || Delta > MaxCollectionCount || Limit < Count || Items.size() < static_cast<size_t>(Limit) ||
      static_cast<int64_t>(Count) + static_cast<int64_t>(k) > MaxCollectionCount) {
    for (TIdent* record : records) {
      int32_t index = 0;
      if (!Search(record, index)) AtInsert(index, record);
    }
    records.clear();
    return;
  }
  // In name order, equal names in list order: of equal names the first is kept.
  std::vector<SortKey> sorted(k);
  for (size_t i = 0; i < k; ++i)
    sorted[i] = {records[i]->Name.Word(0), records[i]->Name.Word(1), static_cast<uint32_t>(i)};
  SortByWord(sorted);
  // Names whose first sixteen bytes are equal are ordered by the whole name.
  for (size_t i = 0; i < k;) {
    size_t j = i + 1;
    while (j < k && sorted[j].word == sorted[i].word && sorted[j].next == sorted[i].next) ++j;
    if (j - i > 1)
      std::sort(sorted.begin() + static_cast<ptrdiff_t>(i), sorted.begin() + static_cast<ptrdiff_t>(j),
                [&records](const SortKey& a, const SortKey& b) {
                  int c = records[a.seq]->Name.Compare(records[b.seq]->Name);
                  return c != 0 ? c < 0 : a.seq < b.seq;
                });
    i = j;
  }
  // Each new name with its insertion point in the present array.
  struct Insertion {
    int32_t at;
    TIdent* record;
  };
  std::vector<Insertion> inserts;
  inserts.reserve(k);
  const TIdent* previous = nullptr;
  int32_t from = 0;
  for (const SortKey& key : sorted) {
    TIdent* record = records[key.seq];
    if (previous && previous->Name.Compare(record->Name) == 0) continue;
    previous = record;
    int32_t at = from;
    if (from < Count && GallopItems(Items, Count, record->Name, from, at)) continue;
    inserts.push_back({at, record});
    from = at;
  }
  // The limit the one-by-one insertions would have reached.
  const int64_t total = static_cast<int64_t>(Count) + static_cast<int64_t>(inserts.size());
  int64_t limit = Limit;
  if (total > limit) limit += (total - limit + Delta - 1) / Delta * Delta;
  if (limit > MaxCollectionCount) limit = MaxCollectionCount;
  if (limit != Limit) SetLimit(static_cast<int32_t>(limit));
  // Merge from the back: every present record moves once.
  auto base = Items.begin();
  int32_t end = Count;
  for (size_t j = inserts.size(); j-- > 0;) {
    int32_t at = inserts[j].at;
    if (at < end) std::move_backward(base + at, base + end, base + end + static_cast<int32_t>(j) + 1);
    Items[static_cast<size_t>(at) + j] = inserts[j].record;
    end = at;
  }
  Count = static_cast<int32_t>(total);
  records.clear();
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

void TIdentTable::ReadParserSection(const TIniFile& config) {
  const TIniSection* section = config.FindSection("Parser");
  if (!section) return;
  for (int32_t i = 0; i < section->Count; ++i) {
    ShortString key = UpperCase(section->KeyAt(i));
    if (key.empty()) continue;
    ShortString value = section->ValueAt(i);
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
  const auto& up = UpTable();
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
