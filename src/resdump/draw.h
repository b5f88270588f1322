// Draws the views of a resource file as the file manager shows them on an
// 80 x 25 screen: the menu bar on the top row, the status line on the
// bottom row, every other view on the desktop between them.
#pragma once

#include <vector>

#include "resdump/inspect.h"
#include "resdump/screen.h"

class GlyphDecoder;

namespace inspect {

class NameBook;

/// The drawings of every view of the report, or of one key when key >= 0:
/// one for a dialog or window, one per submenu for a menu (with the boxes
/// that lead to it open), one per definition for a status line. Keys that
/// hold no view, or no object, give none.
std::vector<Drawing> DrawReport(const Report& report, GlyphDecoder& decoder, const NameBook* names, int key = -1);

}  // namespace inspect
