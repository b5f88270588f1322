#include "pascal/ident_table.h"

#include <string_view>

#include "driver/fatal.h"
#include "driver/ini_file.h"
#include "driver/text_utils.h"

namespace {
constexpr std::string_view kPrefixEnd("\0", 1);
}  // namespace

TIdent::TIdent(const ShortString& name, int32_t value) : Name(UpperCase(name)), Value(value) {
  Name.Truncate(kIdentNameLength);
}

std::unique_ptr<TIdent> NewIdent(const ShortString& name, int32_t value) {
  return std::make_unique<TIdent>(name, value);
}

// ---------------------------------------------------------------------------
// TIdentGroup

TIdentGroup::TIdentGroup(const ShortString& groupName, bool isTypeGroup)
    : TSortedCollection(50, 50), GroupName(groupName.Substr(0, kGroupNameLength)), IsTypeGroup(isTypeGroup) {}

int TIdentGroup::Compare(void* key1, void* key2) {
  return CompareStrings(static_cast<TIdent*>(key1)->Name, static_cast<TIdent*>(key2)->Name);
}

TIdent* TIdentGroup::IdentAt(int32_t index) { return static_cast<TIdent*>(At(index)); }

bool TIdentGroup::Search(void* key, int32_t& index) {
  const std::string_view name = static_cast<TIdent*>(key)->Name.view();
  int32_t l = 0, h = Count - 1;
  while (l <= h) {
    int32_t i = static_cast<int32_t>(static_cast<uint32_t>(l + h) >> 1);
    int c = static_cast<TIdent*>(Items[static_cast<size_t>(i)])->Name.view().compare(name);
    if (c < 0) {
      l = i + 1;
    } else if (c > 0) {
      h = i - 1;
    } else {
      index = i;  // names are unique in a group
      return true;
    }
  }
  index = l;
  return false;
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

bool TIdentGroup::SearchName(const ShortString& name, int32_t& index) {
  TIdent key;
  key.Name = name;
  return Search(&key, index);
}

TIdent* TIdentGroup::FindName(const ShortString& name) {
  TIdent key(name, 0);
  int32_t index = 0;
  return Search(&key, index) ? IdentAt(index) : nullptr;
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
  // Not cut to 30 characters: a longer name matches no stored record.
  ShortString upper = UpperCase(name);
  for (int32_t i = 0; i < Count; ++i) {
    TIdentGroup* group = GroupAt(i);
    int32_t index = 0;
    if (group->SearchName(upper, index)) {
      value = group->IdentAt(index)->Value;
      return true;
    }
  }
  value = 0;
  return false;
}

TIdentGroup* TIdentTable::ConstGroupFor(const ShortString& name) {
  // An empty name gives just character 0, which every CONST group contains.
  ShortString prefix = name.Substr(0, 2) + kPrefixEnd;
  for (int32_t i = 0; i < Count; ++i) {
    TIdentGroup* group = GroupAt(i);
    if (!group->IsTypeGroup && TextPos(prefix.view(), group->GroupName) != 0) return group;
  }
  return nullptr;
}

TIdentGroup* TIdentTable::TypeGroupFor(const ShortString& typeName) {
  ShortString wanted = UpperCase(typeName);
  for (int32_t i = 0; i < Count; ++i) {
    TIdentGroup* group = GroupAt(i);
    if (group->IsTypeGroup && UpperCase(group->GroupName) == wanted) return group;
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
