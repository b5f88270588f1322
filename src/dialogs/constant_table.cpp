#include "dialogs/constant_table.h"

#include "pascal/ident_table.h"

uint32_t ConstantTable::Hash(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

size_t ConstantTable::IndexFor(std::string_view name) const {
  size_t mask = slots_.size() - 1;
  size_t i = Hash(name) & mask;
  while (slots_[i].used && slots_[i].name != name) i = (i + 1) & mask;
  return i;
}

void ConstantTable::Rehash(size_t size) {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(size, Slot());
  for (const Slot& s : old)
    if (s.used) slots_[IndexFor(s.name)] = s;
}

void ConstantTable::Reserve(size_t count) {
  size_t needed = 2 * count;
  if (needed <= slots_.size()) return;
  size_t size = 16;
  while (size < needed) size *= 2;
  Rehash(size);
}

void ConstantTable::AddGroup(TIdentGroup& group) {
  Reserve(count_ + static_cast<size_t>(group.Count));
  for (int32_t i = 0; i < group.Count; ++i) {
    const TIdent* ident = group.IdentAt(i);
    std::string_view name = ident->Name.view();
    Slot& slot = slots_[IndexFor(name)];
    if (slot.used) continue;
    slot = Slot{name, ident->Value, true};
    ++count_;
  }
}

const int32_t* ConstantTable::Find(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  const Slot& slot = slots_[IndexFor(name)];
  return slot.used ? &slot.value : nullptr;
}
