// The registry of storable object types: maps the type ids written on streams
// to load constructors and store routines. A type registers with one line:
//   static TStreamRec RButton = StreamRec<TButton>(12);
// where TButton has `static std::unique_ptr<TButton> Load(TStream&)` and
// `void Store(TStream&) const`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "streams/object.h"

class TStream;

struct TStreamRec {
  using LoadFn = std::unique_ptr<TObject> (*)(TStream&);
  using StoreFn = void (*)(const TObject&, TStream&);

  uint32_t ObjType = 0;
  const std::type_info* TypeRef = nullptr;
  LoadFn Load = nullptr;    // null for a type that is only written
  StoreFn Store = nullptr;  // null for a type that is only read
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

/// The storable types of one compile: which record reads and writes each
/// type id. Records themselves never change; a registry only lists them.
class StreamRegistry {
 public:
  /// Adds a record. Returns false (and adds nothing) for id 0 or when a
  /// different record holds the id already; adding the same record again
  /// is harmless and returns true.
  bool Register(const TStreamRec& rec);
  /// Replaces the record holding the same id, or adds it.
  void ReRegister(const TStreamRec& rec);
  /// The record with this id, or null.
  const TStreamRec* Find(uint32_t id) const;
  /// The record for the dynamic type of the object, or null; the answer is
  /// remembered for the next object of the type.
  const TStreamRec* FindOf(const TObject& object) {
    const std::type_info& type = typeid(object);
    const TypeCacheEntry& slot = cache_[(reinterpret_cast<uintptr_t>(&type) >> 4) % kTypeCacheSize];
    return slot.type == &type ? slot.rec : FindAndRemember(type);
  }
  /// The same answer, looked for without remembering it: a registry that
  /// never changes may then be shared.
  const TStreamRec* LookUpType(const std::type_info& type) const;
  /// Drops every record.
  void Clear();

 private:
  // Every object put on a stream asks for its type's record, and a dialog
  // puts thousands of a few types: the answers (null ones too) are kept
  // until the registry changes, direct-mapped on the descriptor's address;
  // a collision only costs a walk of the list.
  struct TypeCacheEntry {
    const std::type_info* type = nullptr;
    const TStreamRec* rec = nullptr;
  };
  static constexpr size_t kTypeCacheSize = 64;
  const TStreamRec* FindAndRemember(const std::type_info& type);
  void ForgetTypes();

  std::vector<const TStreamRec*> records_;  // most recently added first
  std::array<TypeCacheEntry, kTypeCacheSize> cache_{};
};
