#include "views/view_storage.h"

namespace view_storage::detail {

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;  // carved into blocks as needed

// Chunks are never given back: they hold at most what the largest set of
// live objects needed, and the next dialog takes the blocks again.
struct Chunk {
  Chunk* previous;  // keeps every chunk reachable
  alignas(std::max_align_t) char bytes[kChunkSize - sizeof(std::max_align_t)];
};

struct Carving {
  char* next;  // the unused part of the newest chunk
  char* end;
  Chunk* chunks;
};

constinit thread_local Carving g_carving{};

}  // namespace

constinit thread_local FreeBlock* g_free[kClasses] = {};

void* Carve(std::size_t sizeClass) {
  std::size_t bytes = sizeClass * kGrain;
  Carving& c = g_carving;
  if (static_cast<std::size_t>(c.end - c.next) < bytes) {
    auto* chunk = static_cast<Chunk*>(::operator new(sizeof(Chunk)));
    chunk->previous = c.chunks;
    c.chunks = chunk;
    c.next = chunk->bytes;
    c.end = chunk->bytes + sizeof(chunk->bytes);
  }
  void* block = c.next;
  c.next += bytes;
  return block;
}

}  // namespace view_storage::detail
