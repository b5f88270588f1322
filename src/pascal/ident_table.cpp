#include "pascal/ident_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <string_view>

#include "base/error.h"
#include "base/text_utils.h"

namespace {

// The length is given because a view made from the literal alone would stop at the zero and be
// empty.
constexpr std::string_view kPrefixEnd("\0", 1);

constexpr auto NameBefore = [](const TIdent& a, const TIdent& b) { return a.Name.Compare(b.Name) < 0; };

}  // namespace

TIdent::TIdent(const ShortString& name, int32_t value) : Value(value) {
  Name.AssignUpperCase(name.view());
  Lowered = Name.ChangedFrom(name.view());
}

std::unique_ptr<TIdent> NewIdent(const ShortString& name, int32_t value) {
  return std::make_unique<TIdent>(name, value);
}

// ---------------------------------------------------------------------------
// TIdentGroup

TIdentGroup::TIdentGroup(const ShortString& groupName, bool isTypeGroup)
    : GroupName(groupName.Substr(0, kGroupNameLength)), IsTypeGroup(isTypeGroup) {}

TIdent* TIdentGroup::IdentAt(int32_t index) {
  return index >= 0 && index < Count ? &records_[static_cast<size_t>(index)] : nullptr;
}

// Sets index on a miss as well: it is then the place where the key would keep the order, up to
// records_.size() when every stored name is smaller.
bool TIdentGroup::SearchKey(const IdentName& key, int32_t& index) const {
  auto at = std::lower_bound(records_.begin(), records_.end(), key,
                             [](const TIdent& record, const IdentName& k) { return record.Name.Compare(k) < 0; });
  index = static_cast<int32_t>(at - records_.begin());
  return at != records_.end() && at->Name.Compare(key) == 0;
}

bool TIdentGroup::Add(std::unique_ptr<TIdent> ident) {
  int32_t index = 0;
  if (SearchKey(ident->Name, index)) return false;
  // The failed search left index at the insertion point. The record is copied into the vector, and
  // the object passed in is freed on return.
  records_.insert(records_.begin() + index, *ident);
  Count = static_cast<int32_t>(records_.size());
  return true;
}

const TIdent* TIdentGroup::FindNewRecord(const IdentName& key) const {
  for (const TIdent& record : new_)
    if (record.Name.Compare(key) == 0) return &record;
  return nullptr;
}

void TIdentGroup::SortNewRecords() {
  // The records' places are sorted, not the records, which are larger: a
  // key a record holds the first sixteen bytes of its name and, in place of
  // the last bits, its place in making order, so that the keys order by those
  // bytes and alike ones in making order. Records alike in those bytes then
  // go by their whole names, still in making order where equal.
  const size_t n = new_.size();
  const uint64_t placeMask = (uint64_t{1} << std::bit_width(n - 1)) - 1;
  std::vector<std::pair<uint64_t, uint64_t>> keys(n);
  for (size_t i = 0; i < n; ++i) keys[i] = {new_[i].Name.Word(0), (new_[i].Name.Word(1) & ~placeMask) | i};
  std::sort(keys.begin(), keys.end());
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = static_cast<size_t>(keys[i].second & placeMask);
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && keys[j].first == keys[i].first && (keys[j].second ^ keys[i].second) <= placeMask) ++j;
    if (j - i > 1)
      std::stable_sort(order.begin() + static_cast<ptrdiff_t>(i), order.begin() + static_cast<ptrdiff_t>(j),
                       [this](size_t a, size_t b) { return new_[a].Name.Compare(new_[b].Name) < 0; });
    i = j;
  }
  // The records move to their places in the array they are in, one cycle of
  // the order at a time: place i takes the record made order[i]-th.
  for (size_t i = 0; i < n; ++i) {
    if (order[i] == i) continue;
    TIdent first = new_[i];
    size_t j = i;
    while (order[j] != i) {
      const size_t from = order[j];
      new_[j] = new_[from];
      order[j] = j;
      j = from;
    }
    new_[j] = first;
    order[j] = j;
  }
}

void TIdentGroup::AddNewRecords() {
  if (new_.empty()) return;
  SortNewRecords();  // equal names stay in making order, so unique keeps the first made
  new_.erase(std::unique(new_.begin(), new_.end(),
                         [](const TIdent& a, const TIdent& b) { return a.Name.Compare(b.Name) == 0; }),
             new_.end());
  if (records_.empty()) {
    records_.swap(new_);
  } else {
    // Of a name in both, the union takes the record already present.
    std::vector<TIdent> merged;
    merged.reserve(records_.size() + new_.size());
    std::set_union(records_.begin(), records_.end(), new_.begin(), new_.end(), std::back_inserter(merged), NameBefore);
    records_.swap(merged);
  }
  new_.clear();
  Count = static_cast<int32_t>(records_.size());
}

bool TIdentGroup::SearchName(const ShortString& name, int32_t& index) const {
  // The key keeps its case here, unlike in FindName, so a lower-case name does not match its
  // upper-cased record.
  if (name.size() <= kIdentNameLength) return SearchKey(IdentName(name.view()), index);
  // No stored name is this long; it orders just after its first 30 bytes.
  if (SearchKey(IdentName(name.view()), index)) ++index;
  return false;
}

TIdent* TIdentGroup::FindName(const ShortString& name) {
  IdentName key;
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
      // The added space gives the last prefix its closing character 0 too: "cm   cd" is squeezed
      // to "cm cd", becomes "cm cd " and ends as cm, 0, cd, 0.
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
  IdentName key;
  key.AssignUpperCase(name.view());
  for (int32_t i = 0; i < Count; ++i) {
    TIdentGroup* group = GroupAt(i);
    int32_t index = 0;
    if (group->SearchKey(key, index)) {
      value = group->IdentAt(index)->Value;
      return true;
    }
    // A unit's scan looks names up while it makes records, and joins them
    // once, at the unit's end.
    if (const TIdent* made = group->FindNewRecord(key)) {
      value = made->Value;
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
  // Takes in one zero after the copied characters, so "cmQuit" searches for c, m, 0 and "d" for d,
  // 0. The latter also matches the end of a longer prefix such as "cd". Case counts: "CMQUIT" does
  // not match "cm".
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
    // Equal lengths are required first, so the loop below can index both names by the same j.
    if (!group->IsTypeGroup || group->GroupName.size() != typeName.size()) continue;
    size_t j = 0;
    while (j < typeName.size() && up[group->GroupName[j]] == up[typeName[j]]) ++j;
    if (j == typeName.size()) return group;
  }
  return nullptr;
}


TIdentGroup& RequireGroup(TIdentTable& table, const ShortString& text) {
  TIdentGroup* group = table.FindGroup(text);
  if (!group) {
    // A CONST group's name is shown as its configuration line writes it.
    ShortString shown = text;
    // Zeros become spaces and the outer ones are trimmed, so the prefix kb with its zero is
    // reported as "kb". Fatal throws, so the return below is reached only with a group.
    ReplaceAll(shown, kPrefixEnd, " ");
    Fatal("Identifier group \"" + TrimSpaces(shown) + "\" is not declared in [Parser] section");
  }
  return *group;
}
