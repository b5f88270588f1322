#include "views/commands.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<int32_t, 17> kNeverEnabled = {122,  173,  209,  3016,  3033,  3034,  3035,  3049, 3055,
                                                   3056, 3067, 3239, 11031, 11032, 12183, 19015, 19026};

TCommandState MakeInitialState() {
  TCommandState state;
  state.Set.set();
  for (int c : {4, 5, 6, 7, 8, 45}) state.Set.reset(static_cast<size_t>(c));
  return state;
}
}  // namespace

TCommandState& CommandState() {
  static TCommandState state = MakeInitialState();
  return state;
}

bool CommandEnabled(int32_t command) {
  if (std::find(kNeverEnabled.begin(), kNeverEnabled.end(), command) != kNeverEnabled.end()) return false;
  if (command == 3043) return CommandState().Admit3043;
  if (command <= 255) return CommandState().Set.test(static_cast<uint32_t>(command) & 0xFF);
  return true;
}
