// The drawings as lines for a terminal: UTF-8 with box-drawing characters,
// hotkey letters underlined by a combining low line, and with ANSI colours
// the areas, the hotkeys, the selected control and the overflows set apart.
#pragma once

#include <string>

#include "views/screen.h"

namespace inspect {

/// The header "key K NAME: TITLE", the 25 rows, then the current control
/// and every overflow, each on a line of its own, and an empty line.
std::string DrawingText(const drawing::Drawing& drawing, bool ansi);

}  // namespace inspect
