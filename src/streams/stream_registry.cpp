#include "streams/stream_registry.h"

namespace {
TStreamRec* g_registered = nullptr;  // most recently registered first
}

bool RegisterType(TStreamRec& rec) {
  if (rec.ObjType == 0) return false;
  const TStreamRec* existing = FindStreamRec(rec.ObjType);
  if (!existing) {
    rec.Next = g_registered;
    g_registered = &rec;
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
}

const TStreamRec* FindStreamRec(uint32_t id) {
  for (const TStreamRec* r = g_registered; r; r = r->Next)
    if (r->ObjType == id) return r;
  return nullptr;
}

const TStreamRec* FindStreamRecOf(const TObject& object) {
  const std::type_info& type = typeid(object);
  // The same descriptor object nearly always: try the cheap identity first.
  for (const TStreamRec* r = g_registered; r; r = r->Next)
    if (r->TypeRef == &type) return r;
  for (const TStreamRec* r = g_registered; r; r = r->Next)
    if (*r->TypeRef == type) return r;
  return nullptr;
}

void ClearRegistry() { g_registered = nullptr; }
