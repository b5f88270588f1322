// Storage for views and the item records they are built from. A compiler
// builds a dialog of many small objects and destroys it whole, dialog after
// dialog: a freed block waits on the list of its size for the next object of
// that size, so neither building nor destroying goes through the general heap.
#pragma once

#include <cstddef>

namespace view_storage {
/// A block of at least size bytes, aligned for any view.
void* Allocate(std::size_t size);
/// Takes back a block that Allocate gave for the same size; nothing for null.
void Release(void* block, std::size_t size) noexcept;

/// A standard allocator over the same storage, for the lists views keep.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Release(p, n * sizeof(T)); }
  friend bool operator==(const Allocator&, const Allocator&) { return true; }
};

}  // namespace view_storage
