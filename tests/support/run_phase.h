// Runs a phase of a compile the way the program does, for tests and fuzzers
// that compare with a run: an error is shown on the sink and gives the exit
// code the program would give.
#pragma once

#include "app/exit_codes.h"
#include "base/error.h"

namespace testing_support {

/// 0 when the phase returned.
template <class Phase>
int RunAsProgram(MessageSink& out, Phase phase) {
  try {
    phase();
  } catch (const Error& error) {
    error.Report(out);
    return ExitCodeOf(error.Kind);
  }
  return 0;
}

}  // namespace testing_support
