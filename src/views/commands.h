// Which commands are available: decides the disabled flag of buttons and
// menu items when they are built.
#pragma once

#include <bitset>
#include <cstdint>

/// The shared command state of the view library.
struct TCommandState {
  std::bitset<256> Set;     // low 8 bits of the commands up to 255 that are enabled
  bool Admit3043 = true;    // the switch that admits command 3043
};

/// The process-wide command state; starts with every number but 4 to 8 and 45.
TCommandState& CommandState();

/// Plain availability: a fixed list is never enabled, 3043 follows its switch,
/// commands up to 255 follow the set by their low 8 bits, the rest are enabled.
bool CommandEnabled(int32_t command);
