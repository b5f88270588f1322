// Guards around the registered load routines, so that damaged data stops
// with a clear reason instead of exhausting the stack or being read on from
// the wrong place: objects may nest only so deep, and a load routine that
// refuses its data (yields no object) marks the stream as failed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace inspect {

/// Deeper than any object tree the compiler writes (dialog, control, validator).
constexpr int kMaxObjectDepth = 64;

/// Replaces the registered record of each id by a guarded copy that calls the
/// same load routine; ids without a loadable record are skipped. Safe to call
/// again after the registry was rebuilt.
void GuardLoads(const std::vector<uint32_t>& ids);

/// What a guard stopped, since the last ResetGuard.
struct GuardFailure {
  bool set = false;
  int64_t offset = 0;  // where the object's type id begins
  std::string message;
};

const GuardFailure& LastGuardFailure();
void ResetGuard();

}  // namespace inspect
