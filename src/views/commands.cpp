/*
 * Decides whether a command is available: a fixed list of refusals wins, then 3043 follows its own
 * flag, commands up to 255 follow the state's set, and other higher ones are enabled.
 */
#include "views/commands.h"

namespace {
// The commands never available, as a switch rather than a search of a list.
bool NeverEnabled(int32_t command) {
  switch (command) {
    case 122: case 173: case 209: case 3016: case 3033: case 3034: case 3035: case 3049: case 3055:
    case 3056: case 3067: case 3239: case 11031: case 11032: case 12183: case 19015: case 19026:
      return true;
    default:
      return false;
  }
}

CommandState MakeInitialState() {
  CommandState state;
  state.Set.set();
  for (int c : {4, 5, 6, 7, 8, 45}) state.Set.reset(static_cast<size_t>(c));
  return state;
}
}  // namespace

const CommandState& InitialCommandState() {
  static const CommandState state = MakeInitialState();
  return state;
}

bool CommandEnabled(int32_t command, const CommandState& state) {
  if (NeverEnabled(command)) return false;
  if (command == 3043) return state.Admit3043;
  // Negative numbers also get here and are cut to their low byte, so -1 tests bit 255.
  if (command <= 255) return state.Set.test(static_cast<uint32_t>(command) & 0xFF);
  return true;
}
