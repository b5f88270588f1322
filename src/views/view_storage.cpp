#include "views/view_storage.h"

#include <new>

// Under the address sanitizer every block comes from the general heap, so
// that a use after destruction is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define VIEW_STORAGE_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIEW_STORAGE_PLAIN 1
#endif
#endif

namespace view_storage {

#ifdef VIEW_STORAGE_PLAIN

void* Allocate(std::size_t size) { return ::operator new(size); }
void Release(void* block, std::size_t size) noexcept {
  if (block) ::operator delete(block, size);
}

#else

namespace {

constexpr std::size_t kGrain = 16;                   // sizes are kept in steps of this
constexpr std::size_t kLargest = 1024;               // larger blocks: the general heap
constexpr std::size_t kChunkSize = 64 * 1024;        // carved into blocks as needed
constexpr std::size_t kClasses = kLargest / kGrain + 1;

struct FreeBlock {
  FreeBlock* next;
};

// Chunks are never given back: they hold at most what the largest set of
// live objects needed, and the next dialog takes the blocks again.
struct Chunk {
  Chunk* previous;  // keeps every chunk reachable
  alignas(std::max_align_t) char bytes[kChunkSize - sizeof(std::max_align_t)];
};

struct Storage {
  FreeBlock* free[kClasses];  // by size class
  char* next;                 // the unused part of the newest chunk
  char* end;
  Chunk* chunks;
};

constinit Storage g_storage{};

std::size_t SizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain; }

void* Carve(std::size_t bytes) {
  Storage& s = g_storage;
  if (static_cast<std::size_t>(s.end - s.next) < bytes) {
    auto* chunk = static_cast<Chunk*>(::operator new(sizeof(Chunk)));
    chunk->previous = s.chunks;
    s.chunks = chunk;
    s.next = chunk->bytes;
    s.end = chunk->bytes + sizeof(chunk->bytes);
  }
  void* block = s.next;
  s.next += bytes;
  return block;
}

}  // namespace

void* Allocate(std::size_t size) {
  if (size > kLargest) return ::operator new(size);
  std::size_t c = SizeClass(size == 0 ? 1 : size);
  if (FreeBlock* block = g_storage.free[c]) {
    g_storage.free[c] = block->next;
    return block;
  }
  return Carve(c * kGrain);
}

void Release(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kLargest) {
    ::operator delete(block, size);
    return;
  }
  std::size_t c = SizeClass(size == 0 ? 1 : size);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = g_storage.free[c];
  g_storage.free[c] = b;
}

#endif

}  // namespace view_storage
