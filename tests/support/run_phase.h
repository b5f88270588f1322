// Runs a phase of a compile the way the program does, for tests and fuzzers
// that compare with a run: an error is shown on the sink and gives the exit
// code the program would give.
#pragma once

#include "base/error.h"

namespace testing_support {

/// The exit code the program gives for each kind (src/app/exit_codes.h):
/// tests of the libraries below the program see the same numbers.
inline int ExitCodeOf(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kFatal:
    case ErrorKind::kUnresolved:
      return 1;
    case ErrorKind::kWriteFailed:
      return 2;
    case ErrorKind::kNoStringList:
      return 219;
  }
  return 1;
}

/// 0 when the phase returned.
template <class Phase>
int RunAsProgram(MessageSink& out, Phase phase) {
  try {
    phase();
  } catch (const Error& error) {
    error.Report(out);
    return testing_support::ExitCodeOf(error.Kind);
  }
  return 0;
}

}  // namespace testing_support
