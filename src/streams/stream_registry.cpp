#include "streams/stream_registry.h"

#include <array>
#include <cstdint>

namespace {
TStreamRec* g_registered = nullptr;  // most recently registered first

// Every object put on a stream asks for its type's record, and a dialog puts
// thousands of a few types: remember the answers (null ones too) until the
// registry changes. Direct-mapped on the descriptor's address; a collision
// only costs a walk of the list.
struct TypeCacheEntry {
  const std::type_info* type = nullptr;
  const TStreamRec* rec = nullptr;
};
std::array<TypeCacheEntry, 64> g_typeCache;

TypeCacheEntry& CacheSlot(const std::type_info& type) {
  return g_typeCache[(reinterpret_cast<uintptr_t>(&type) >> 4) % g_typeCache.size()];
}

void ForgetTypes() { g_typeCache.fill(TypeCacheEntry{}); }

const TStreamRec* WalkForType(const std::type_info& type) {
  // The same descriptor object nearly always: try the cheap identity first.
  for (const TStreamRec* r = g_registered; r; r = r->Next)
    if (r->TypeRef == &type) return r;
  for (const TStreamRec* r = g_registered; r; r = r->Next)
    if (*r->TypeRef == type) return r;
  return nullptr;
}
}  // namespace

bool RegisterType(TStreamRec& rec) {
  if (rec.ObjType == 0) return false;
  const TStreamRec* existing = FindStreamRec(rec.ObjType);
  if (!existing) {
    rec.Next = g_registered;
    g_registered = &rec;
    ForgetTypes();
    return true;
  }
  return existing->TypeRef == rec.TypeRef && existing->Load == rec.Load && existing->Store == rec.Store;
}

void ReRegisterType(TStreamRec& rec) {
  if (rec.ObjType == 0) return;
  TStreamRec** link = &g_registered;
  while (*link) {
    if ((*link)->ObjType == rec.ObjType) {
      *link = (*link)->Next;
      break;
    }
    link = &(*link)->Next;
  }
  rec.Next = g_registered;
  g_registered = &rec;
  ForgetTypes();
}

const TStreamRec* FindStreamRec(uint32_t id) {
  for (const TStreamRec* r = g_registered; r; r = r->Next)
    if (r->ObjType == id) return r;
  return nullptr;
}

const TStreamRec* FindStreamRecOf(const TObject& object) {
  const std::type_info& type = typeid(object);
  TypeCacheEntry& slot = CacheSlot(type);
  if (slot.type != &type) slot = TypeCacheEntry{&type, WalkForType(type)};
  return slot.rec;
}

void ClearRegistry() {
  g_registered = nullptr;
  ForgetTypes();
}
