#include "dialogs/constant_table.h"

#include <cstring>

#include "pascal/ident_table.h"

uint32_t ConstantTable::Hash(std::string_view name) {
  // Names are short: their length and first and last eight bytes spread them
  // well enough, without a loop over every character.
  uint64_t head = 0, tail = 0;
  size_t n = name.size();
  if (n >= 8) {
    std::memcpy(&head, name.data(), 8);
    std::memcpy(&tail, name.data() + n - 8, 8);
  } else if (n > 0) {
    std::memcpy(&head, name.data(), n);
  }
  uint64_t h = head ^ (tail * 0x9E3779B97F4A7C15ull) ^ n;
  // A full mix, so the low bits that pick the slot depend on every byte.
  h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
  h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
  return static_cast<uint32_t>(h ^ (h >> 33));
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
