#include "dialogs/constant_table.h"

#include <bit>

uint64_t ConstantTable::Hash(const IdentName& name) {
  // The name's 32-byte block, zeros and length included, as four words: no
  // loop over the characters and no branch on the length. The slot is taken
  // from the top bits of one more product, which depend on every byte.
  uint64_t h = name.Word(0) ^ (name.Word(1) * 0x9E3779B97F4A7C15ull) ^ (name.Word(2) * 0xC2B2AE3D27D4EB4Full) ^
               (name.Word(3) * 0x165667B19E3779F9ull);
  return (h ^ (h >> 29)) * 0xFF51AFD7ED558CCDull;
}

size_t ConstantTable::IndexFor(const IdentName& name) const {
  size_t mask = slots_.size() - 1;
  size_t i = static_cast<size_t>(Hash(name) >> shift_);
  while (slots_[i] && !Same(slots_[i]->Name, name)) i = (i + 1) & mask;
  return i;
}

void ConstantTable::Rehash(size_t size) {
  std::vector<const TIdent*> old = std::move(slots_);
  slots_.assign(size, nullptr);
  shift_ = 64 - std::countr_zero(size);
  for (const TIdent* ident : old)
    if (ident) slots_[IndexFor(ident->Name)] = ident;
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
    const TIdent*& slot = slots_[IndexFor(ident->Name)];
    if (slot) continue;
    slot = ident;
    ++count_;
  }
}

const int32_t* ConstantTable::Find(const IdentName& name) const {
  if (slots_.empty()) return nullptr;
  const TIdent* ident = slots_[IndexFor(name)];
  return ident ? &ident->Value : nullptr;
}
