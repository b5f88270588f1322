// Draws stored views as the file manager shows them on an 80 x 25 screen:
// the menu bar on the top row, the status line on the bottom row, every
// other view on the desktop between them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "views/screen.h"

class GlyphDecoder;
class TObject;

namespace drawing {

/// The names a drawing shows where the sources have them.
class DrawNames {
 public:
  virtual ~DrawNames() = default;
  /// The key's name, or empty.
  virtual std::string KeyName(int key) const = 0;
  /// The help context's name, or empty.
  virtual std::string HelpCtxName(int64_t value) const = 0;
};

/// The drawings of the object stored under the key: one for a dialog or
/// window, one per submenu for a menu bar (with the boxes that lead to it
/// open), one per definition for a status line; none for what is not a view.
std::vector<Drawing> DrawObject(const TObject& object, int key, GlyphDecoder& decoder, const DrawNames* names);

}  // namespace drawing
