// Which commands are available: decides the disabled flag of buttons and
// menu items when they are built.
#pragma once

#include <bitset>
#include <cstdint>

/// The shared command state of the view library.
struct CommandState {
  std::bitset<256> Set;     // low 8 bits of the commands up to 255 that are enabled
  bool Admit3043 = true;    // the switch that admits command 3043
};

/// The state the compiler builds every view under: every number but 4 to 8
/// and 45, and 3043 admitted. Nothing changes it during a compile.
const CommandState& InitialCommandState();

/// Plain availability: a fixed list is never enabled, 3043 follows its switch,
/// commands up to 255 follow the set by their low 8 bits, the rest are enabled.
bool CommandEnabled(int32_t command, const CommandState& state = InitialCommandState());
