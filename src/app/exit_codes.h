// The exit code the program ends with for each kind of error.
#pragma once

#include "base/error.h"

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
