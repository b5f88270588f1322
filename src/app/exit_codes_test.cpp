#include "app/exit_codes.h"

#include <gtest/gtest.h>

#include "support/run_phase.h"

namespace {

// The tests of the libraries compare with the program's exit codes through
// a copy of the mapping; it must not drift from the program's own.
TEST(ExitCodeTest, TheTestsMirrorOfTheExitCodesIsTheProgramsOwn) {
  for (ErrorKind kind : {ErrorKind::kFatal, ErrorKind::kUnresolved, ErrorKind::kWriteFailed, ErrorKind::kNoStringList})
    EXPECT_EQ(testing_support::ExitCodeOf(kind), ::ExitCodeOf(kind)) << static_cast<int>(kind);
  EXPECT_EQ(::ExitCodeOf(ErrorKind::kWriteFailed), 2);
  EXPECT_EQ(::ExitCodeOf(ErrorKind::kNoStringList), 219);
}

}  // namespace
