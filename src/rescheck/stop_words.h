// What rescomp could not read where it stopped: the word at the error's
// place in the source, and the name that was most likely meant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rescheck/source_checks.h"

class Error;
class TIdentTable;

namespace rescheck {

/// The edit distance of two names compared without ASCII letter case, as
/// Pascal names are: an insertion, a deletion, a change or a swap of two
/// neighbours is one step each.
size_t NameDistance(std::string_view a, std::string_view b);

/// The candidate the word most likely misspells: at most two steps from it,
/// fewer steps than half its length, and nearer than every other candidate
/// (the same name in another letter case is the same candidate). Empty when
/// none is, or when the word is a candidate itself.
std::string ClosestName(std::string_view word, const std::vector<std::string>& candidates);

/// The sources of the language rescomp stopped in, as it read them; null
/// for one it does not compile or that could not be read.
struct StopSources {
  const SourceText* lng = nullptr;
  const SourceText* dlg = nullptr;
};

/// What the finding of a stop says after "rescomp stops here: ". For an
/// unknown name in a language's own source, read at the error's place: the
/// first word of a definition line, a dialog line's keyword, or a value's
/// name, as `Unknown identifier "WORD"`, with ", did you mean NAME?" where
/// a keyword, a TStrIdx member or a member of the value's constant group
/// is close. Anything else: rescomp's own description.
std::string StopDescription(const Error& error, const StopSources& sources, TIdentTable& idents);

}  // namespace rescheck
