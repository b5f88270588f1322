// Storage for views and the item records they are built from. A compiler
// builds a dialog of many small objects and destroys it whole, dialog after
// dialog: a freed block waits on the list of its size for the next object of
// that size, so neither building nor destroying goes through the general heap.
// Blocks above 1 KiB, and every block under the address or thread sanitizer
// (so that they still see a use after destruction or a race), come from the
// general heap. Each thread keeps lists and chunks of its own: a compile
// builds and destroys its views on one thread, and compiles on other threads
// never share a block. A thread's chunks stay until the process ends.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VIEW_STORAGE_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VIEW_STORAGE_PLAIN 1
#endif
#endif

namespace view_storage {

namespace detail {
constexpr std::size_t kGrain = 16;      // sizes are kept in steps of this
constexpr std::size_t kLargest = 1024;  // larger blocks: the general heap
constexpr std::size_t kClasses = kLargest / kGrain + 1;

struct FreeBlock {
  FreeBlock* next;
};

/// Free blocks by size class, this thread's.
extern thread_local FreeBlock* g_free[kClasses];

constexpr std::size_t SizeClass(std::size_t size) { return size == 0 ? 1 : (size + kGrain - 1) / kGrain; }
/// A new block of the class, from the newest chunk or a new one.
void* Carve(std::size_t sizeClass);
}  // namespace detail

/// A block of at least size bytes, aligned for any view.
inline void* Allocate(std::size_t size) {
#ifndef VIEW_STORAGE_PLAIN
  if (size <= detail::kLargest) {
    std::size_t c = detail::SizeClass(size);
    if (detail::FreeBlock* block = detail::g_free[c]) {
      detail::g_free[c] = block->next;
      return block;
    }
    return detail::Carve(c);
  }
#endif
  return ::operator new(size);
}

/// Takes back a block that Allocate gave for the same size; nothing for null.
inline void Release(void* block, [[maybe_unused]] std::size_t size) noexcept {
  if (!block) return;
#ifndef VIEW_STORAGE_PLAIN
  if (size <= detail::kLargest) {
    std::size_t c = detail::SizeClass(size);
    auto* b = static_cast<detail::FreeBlock*>(block);
    b->next = detail::g_free[c];
    detail::g_free[c] = b;
    return;
  }
#endif
  ::operator delete(block);  // the unsized form: not every compiler declares the other by default
}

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
