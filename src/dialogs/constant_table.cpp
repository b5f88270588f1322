#include "dialogs/constant_table.h"

uint32_t ConstantTable::Hash(const TIdentName& name) {
  // The name's 32-byte block, zeros and length included, as four words: no
  // loop over the characters and no branch on the length.
  uint64_t h = name.Word(0) ^ (name.Word(1) * 0x9E3779B97F4A7C15ull) ^ (name.Word(2) * 0xC2B2AE3D27D4EB4Full) ^
               (name.Word(3) * 0x165667B19E3779F9ull);
  // A full mix, so the low bits that pick the slot depend on every byte.
  h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
  h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
  return static_cast<uint32_t>(h ^ (h >> 33));
}

size_t ConstantTable::IndexFor(const TIdentName& name) const {
  size_t mask = slots_.size() - 1;
  size_t i = Hash(name) & mask;
  while (slots_[i] && !Same(slots_[i]->Name, name)) i = (i + 1) & mask;
  return i;
}

void ConstantTable::Rehash(size_t size) {
  std::vector<const TIdent*> old = std::move(slots_);
  slots_.assign(size, nullptr);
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

const int32_t* ConstantTable::Find(const TIdentName& name) const {
  if (slots_.empty()) return nullptr;
  const TIdent* ident = slots_[IndexFor(name)];
  return ident ? &ident->Value : nullptr;
}
