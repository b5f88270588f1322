// The members the language-file targets give TStrIdx: a few names of the
// bundled example, since a fuzzed source defines only a few and the compiler
// wants a definition of every member. The gaps and the run of more than 16
// make the compiled list hold several runs.
#pragma once

#include <cstdint>

namespace example_members {

struct Member {
  const char* name;
  int32_t value;
};

inline constexpr Member kStrIdx[] = {
    {"dlYes", 0},          {"dlNo", 1},           {"dlAll", 2},          {"dlSkip", 3},
    {"dlRetry", 4},        {"dlAbort", 5},        {"dlIgnore", 6},       {"dlAppend", 7},
    {"dlOverwrite", 8},    {"dlInformation", 9},  {"dlWarning", 10},     {"dlError", 11},
    {"dlConfirmation", 12}, {"dlPleaseWait", 13}, {"dlQuitPrompt", 14},  {"dlCantOpen", 15},
    {"dlCantCreate", 16},  {"dlDiskFull", 17},    {"dlFileExists", 40},  {"dlFileInUse", 41},
    {"dlEditionName", 100}, {"dlCopyProgress", 101}, {"dlLast", 982},
};

}  // namespace example_members
