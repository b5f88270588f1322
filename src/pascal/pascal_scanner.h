// The constant and enumeration extractor: a line-oriented state machine that
// finds the CONST and TYPE sections of a Pascal unit and stores the constants
// and enumeration members that the identifier groups ask for. It is not a
// Pascal parser; conditional directives are comments to it.
#pragma once

#include <cstdint>

#include "base/short_string.h"

class MessageSink;
class TIdentTable;
namespace platform {
class TextFileOpener;
}

/// What the scanner expects of the next text.
enum TParseMode : uint8_t { pmSkip, pmComment, pmConst, pmStartType, pmSeekType, pmType };

/// Scans one unit into the table; a unit that cannot be opened adds nothing.
void ScanPascalUnit(TIdentTable& table, const ShortString& fileName, platform::TextFileOpener& files,
                    MessageSink& out);

/// Evaluates the value at the start of an upper-cased text: a decimal or $hex
/// number or a known identifier, with signs. The text keeps what was not
/// consumed. Unknown identifiers print "Undefined variable " and give 0.
int32_t EvaluateConstant(TIdentTable& table, ShortString& text, MessageSink& out);
