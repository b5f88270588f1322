// Guards around the registered load routines, so that damaged data stops
// with a clear reason instead of exhausting the stack or being read on from
// the wrong place: objects may nest only so deep, and a load routine that
// refuses its data (yields no object) marks the stream as failed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "streams/stream.h"

class StreamRegistry;

namespace inspect {

/// Deeper than any object tree the compiler writes (dialog, control, validator).
constexpr int kMaxObjectDepth = 64;

/// What a guard stopped.
struct GuardFailure {
  bool set = false;
  int64_t offset = 0;  // where the object's type id begins
  std::string message;
};

/// A stream in memory whose loads the guards watch: how deep they nest now,
/// and the first thing they stopped.
class GuardedStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  void ResetGuard() {
    Depth = 0;
    Failure = GuardFailure{};
  }

  int Depth = 0;
  GuardFailure Failure;
};

/// Replaces the registered record of each id by a guarded copy that calls the
/// same load routine; ids without a loadable record are skipped. The guards
/// watch only streams that are a GuardedStream. Meant to be called once, while
/// the registry of the inspector is made.
void GuardLoads(StreamRegistry& registry, const std::vector<uint32_t>& ids);

}  // namespace inspect
