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

Slot g_slots[kSlots];
int g_depth = 0;
GuardFailure g_failure;

void Fail(TStream& s, int64_t offset, std::string message) {
  if (!g_failure.set) g_failure = GuardFailure{true, offset, std::move(message)};
  s.Error(stReadError, 0);
}

std::unique_ptr<TObject> GuardedLoad(size_t slot, TStream& s) {
  const int64_t at = int64_t{s.Position} - 4;  // the type id was just read
  const uint32_t id = g_slots[slot].rec.ObjType;
  if (g_depth >= kMaxObjectDepth) {
    Fail(s, at, "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep at offset " +
                    std::to_string(at));
    return nullptr;
  }
  struct DepthScope {
    DepthScope() { ++g_depth; }
    ~DepthScope() { --g_depth; }
  } scope;
  std::unique_ptr<TObject> object = g_slots[slot].inner(s);
  if (!object && s.Status == stOk)
    Fail(s, at, TypeName(id) + " (id " + std::to_string(id) + ") at offset " + std::to_string(at) +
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

void GuardLoads(const std::vector<uint32_t>& ids) {
  for (uint32_t id : ids) {
    const TStreamRec* rec = FindStreamRec(id);
    if (!rec || !rec->Load || IsGuarded(*rec)) continue;
    size_t i = SlotFor(id);
    if (i == kSlots) continue;
    // Only one record per id is linked, so this slot is not linked now.
    g_slots[i].inner = rec->Load;
    g_slots[i].rec = *rec;
    g_slots[i].rec.Load = kTrampolines[i];
    ReRegisterType(g_slots[i].rec);
  }
}

const GuardFailure& LastGuardFailure() { return g_failure; }

void ResetGuard() {
  g_failure = GuardFailure{};
  g_depth = 0;
}

}  // namespace inspect
