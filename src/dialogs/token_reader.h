// The argument reader of dialog sources: splits a line at commas, with quoted
// text, ^X control characters and #nn character codes.
#pragma once

#include <cstddef>

#include "driver/short_string.h"

/// Reads the argument that starts at the 1-based position pos (leading spaces
/// skipped) and moves pos past it and past one following comma. Blanks do not
/// end an argument; a ^ or # at the very end of the line adds nothing.
ShortString ReadToken(const ShortString& line, size_t& pos);

/// The text of a value argument: trailing blanks and one trailing comma removed.
ShortString TrimValueToken(const ShortString& token);
