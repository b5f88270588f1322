/*
 * Keeps a list of pointers to records, newest first, searched by id or by type. Answers by type
 * also go into a cache, null ones included, so each change to the list empties it. Records are not
 * copied and must outlive their registry.
 */
#include "streams/stream_registry.h"

#include <algorithm>

void StreamRegistry::ForgetTypes() { cache_.fill(TypeCacheEntry{}); }

bool StreamRegistry::Register(const TStreamRec& rec) {
  if (rec.ObjType == 0) return false;
  const TStreamRec* existing = Find(rec.ObjType);
  if (!existing) {
    records_.insert(records_.begin(), &rec);
    ForgetTypes();
    return true;
  }
  // A separate record with equal fields also counts as the same; the list keeps the first.
  return existing->TypeRef == rec.TypeRef && existing->Load == rec.Load && existing->Store == rec.Store;
}

void StreamRegistry::ReRegister(const TStreamRec& rec) {
  if (rec.ObjType == 0) return;
  auto same = std::find_if(records_.begin(), records_.end(), [&](const TStreamRec* r) { return r->ObjType == rec.ObjType; });
  if (same != records_.end()) records_.erase(same);
  // The replacement goes to the front, so it wins if its type is also listed under another id.
  records_.insert(records_.begin(), &rec);
  ForgetTypes();
}

const TStreamRec* StreamRegistry::Find(uint32_t id) const {
  for (const TStreamRec* r : records_)
    if (r->ObjType == id) return r;
  return nullptr;
}

const TStreamRec* StreamRegistry::FindAndRemember(const std::type_info& type) {
  const TStreamRec* found = LookUpType(type);
  // The slot formula must match FindOf's: address 0x1230 gives 0x123 = 291, slot 35.
  cache_[(reinterpret_cast<uintptr_t>(&type) >> 4) % kTypeCacheSize] = TypeCacheEntry{&type, found};
  return found;
}

const TStreamRec* StreamRegistry::LookUpType(const std::type_info& type) const {
  const TStreamRec* found = nullptr;
  // The same descriptor object nearly always: try the cheap identity first.
  for (const TStreamRec* r : records_)
    if (r->TypeRef == &type) {
      found = r;
      break;
    }
  // One type can have several descriptors across shared libraries, so equality decides when
  // identity finds nothing.
  if (!found)
    for (const TStreamRec* r : records_)
      if (*r->TypeRef == type) {
        found = r;
        break;
      }
  return found;
}

void StreamRegistry::Clear() {
  records_.clear();
  ForgetTypes();
}
