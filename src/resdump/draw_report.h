// The drawings of a resource file's views, named from the configuration
// when one was read.
#pragma once

#include <vector>

#include "resdump/inspect.h"
#include "views/screen.h"

class GlyphDecoder;

namespace inspect {

class NameBook;

/// The drawings of every key of the report, or of one key when key >= 0
/// (see DrawObject); keys that hold no view, or no object, give none.
/// With the string list the file was compiled with, each drawing names the
/// string keys whose texts its object shows: byte for byte, as the compiler
/// takes them from the list for what it builds in code (a text a dialog
/// file writes out alike is named too).
std::vector<drawing::Drawing> DrawReport(const Report& report, GlyphDecoder& decoder, const NameBook* names,
                                         int key = -1, const std::vector<StringEntry>* strings = nullptr);

}  // namespace inspect
