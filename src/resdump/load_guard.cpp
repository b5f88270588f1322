#include "resdump/load_guard.h"

#include <array>
#include <memory>
#include <utility>

#include "resdump/describe.h"
#include "streams/stream.h"
#include "streams/stream_registry.h"

namespace inspect {

namespace {

// A load routine is a plain function pointer, so each guarded type gets its
// own trampoline that knows its slot.
constexpr size_t kSlots = 64;

struct Slot {
  TStreamRec rec;
  TStreamRec::LoadFn inner = nullptr;
};

// Filled once, while the inspector's registry is made, and only read after.
Slot g_slots[kSlots];

void Fail(GuardedStream& s, int64_t offset, std::string message) {
  if (!s.Failure.set) s.Failure = GuardFailure{true, offset, std::move(message)};
  s.Error(stReadError, 0);
}

std::unique_ptr<TObject> GuardedLoad(size_t slot, TStream& stream) {
  auto* s = dynamic_cast<GuardedStream*>(&stream);
  if (!s) return g_slots[slot].inner(stream);
  const int64_t at = int64_t{s->Position} - 4;  // the type id was just read
  const uint32_t id = g_slots[slot].rec.ObjType;
  if (s->Depth >= kMaxObjectDepth) {
    Fail(*s, at, "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep at offset " +
                     std::to_string(at));
    return nullptr;
  }
  struct DepthScope {
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    int& depth_;
  } scope(s->Depth);
  std::unique_ptr<TObject> object = g_slots[slot].inner(stream);
  if (!object && s->Status == stOk)
    Fail(*s, at, TypeName(id) + " (id " + std::to_string(id) + ") at offset " + std::to_string(at) +
                     " refused its stored data");
  return object;
}

template <size_t I>
std::unique_ptr<TObject> Trampoline(TStream& s) {
  return GuardedLoad(I, s);
}

template <size_t... I>
constexpr std::array<TStreamRec::LoadFn, kSlots> MakeTrampolines(std::index_sequence<I...>) {
  return {&Trampoline<I>...};
}

constexpr std::array<TStreamRec::LoadFn, kSlots> kTrampolines = MakeTrampolines(std::make_index_sequence<kSlots>{});

bool IsGuarded(const TStreamRec& rec) {
  for (size_t i = 0; i < kSlots; ++i)
    if (&rec == &g_slots[i].rec) return true;
  return false;
}

/// The slot already used for the id, or the first free one; kSlots when full.
size_t SlotFor(uint32_t id) {
  for (size_t i = 0; i < kSlots; ++i)
    if (g_slots[i].inner && g_slots[i].rec.ObjType == id) return i;
  for (size_t i = 0; i < kSlots; ++i)
    if (!g_slots[i].inner) return i;
  return kSlots;
}

}  // namespace

void GuardLoads(StreamRegistry& registry, const std::vector<uint32_t>& ids) {
  for (uint32_t id : ids) {
    const TStreamRec* rec = registry.Find(id);
    if (!rec || !rec->Load || IsGuarded(*rec)) continue;
    size_t i = SlotFor(id);
    if (i == kSlots) continue;
    // Only one record per id is linked, so this slot is not linked now.
    g_slots[i].inner = rec->Load;
    g_slots[i].rec = *rec;
    g_slots[i].rec.Load = kTrampolines[i];
    registry.ReRegister(g_slots[i].rec);
  }
}

}  // namespace inspect
