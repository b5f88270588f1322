#include "streams/stream_registry.h"

#include <algorithm>
#include <iterator>
#include <cstdint>

namespace stream_rec_detail {
TypeCacheEntry g_typeCache[kTypeCacheSize];
}  // namespace stream_rec_detail

namespace {
using stream_rec_detail::g_typeCache;
using stream_rec_detail::TypeCacheEntry;

TStreamRec* g_registered = nullptr;  // most recently registered first

void ForgetTypes() { std::fill(std::begin(g_typeCache), std::end(g_typeCache), TypeCacheEntry{}); }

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

const TStreamRec* stream_rec_detail::FindAndRemember(const std::type_info& type) {
  TypeCacheEntry& slot = g_typeCache[(reinterpret_cast<uintptr_t>(&type) >> 4) % kTypeCacheSize];
  slot = TypeCacheEntry{&type, WalkForType(type)};
  return slot.rec;
}

void ClearRegistry() {
  g_registered = nullptr;
  ForgetTypes();
}
