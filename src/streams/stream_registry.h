// The registry of storable object types: maps the type ids written on streams
// to load constructors and store routines. A type registers with one line:
//   static TStreamRec RButton = StreamRec<TButton>(12);
// where TButton has `static std::unique_ptr<TButton> Load(TStream&)` and
// `void Store(TStream&) const`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>

#include "streams/object.h"

class TStream;

struct TStreamRec {
  using LoadFn = std::unique_ptr<TObject> (*)(TStream&);
  using StoreFn = void (*)(const TObject&, TStream&);

  uint32_t ObjType = 0;
  const std::type_info* TypeRef = nullptr;
  LoadFn Load = nullptr;    // null for a type that is only written
  StoreFn Store = nullptr;  // null for a type that is only read
  TStreamRec* Next = nullptr;
};

namespace stream_rec_detail {
template <class T>
std::unique_ptr<TObject> LoadAs(TStream& s) {
  return T::Load(s);
}
template <class T>
void StoreAs(const TObject& o, TStream& s) {
  static_cast<const T&>(o).Store(s);
}
}  // namespace stream_rec_detail

/// A record for a type that is both loaded and stored.
template <class T>
TStreamRec StreamRec(uint32_t id) {
  return TStreamRec{id, &typeid(T), &stream_rec_detail::LoadAs<T>, &stream_rec_detail::StoreAs<T>};
}

/// A record for a type that is only written.
template <class T>
TStreamRec StoreOnlyStreamRec(uint32_t id) {
  return TStreamRec{id, &typeid(T), nullptr, &stream_rec_detail::StoreAs<T>};
}

/// A record for a type that is only read.
template <class T>
TStreamRec LoadOnlyStreamRec(uint32_t id) {
  return TStreamRec{id, &typeid(T), &stream_rec_detail::LoadAs<T>, nullptr};
}

/// Links a record at the head of the registry. Returns false (and links
/// nothing) for id 0 or when a different record holds the id already;
/// registering the same record again is harmless and returns true.
bool RegisterType(TStreamRec& rec);

/// Replaces the record holding the same id, or adds it.
void ReRegisterType(TStreamRec& rec);

/// The first record with this id, or null.
const TStreamRec* FindStreamRec(uint32_t id);

namespace stream_rec_detail {
// Every object put on a stream asks for its type's record, and a dialog puts
// thousands of a few types: the answers (null ones too) are remembered until
// the registry changes, direct-mapped on the descriptor's address; a
// collision only costs a walk of the list.
struct TypeCacheEntry {
  const std::type_info* type = nullptr;
  const TStreamRec* rec = nullptr;
};
constexpr size_t kTypeCacheSize = 64;
extern TypeCacheEntry g_typeCache[kTypeCacheSize];
/// Looks the type up in the registry and remembers the answer in its slot.
const TStreamRec* FindAndRemember(const std::type_info& type);
}  // namespace stream_rec_detail

/// The first record for the dynamic type of the object, or null.
inline const TStreamRec* FindStreamRecOf(const TObject& object) {
  const std::type_info& type = typeid(object);
  const stream_rec_detail::TypeCacheEntry& slot =
      stream_rec_detail::g_typeCache[(reinterpret_cast<uintptr_t>(&type) >> 4) % stream_rec_detail::kTypeCacheSize];
  return slot.type == &type ? slot.rec : stream_rec_detail::FindAndRemember(type);
}

/// Unlinks every record (for tests that build their own registry).
void ClearRegistry();
