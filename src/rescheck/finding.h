// What a check found: where a person must edit, how bad it is, which check
// said it, and the notes that point to the other party.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"

namespace rescheck {

enum class Level { kNote, kWarning, kError };

/// A place in a source file; line and column count from 1.
struct Place {
  std::string file;
  int line = 0;
  int column = 0;
};

/// A second place a finding points to: the other control of a conflict, or
/// the base language's line.
struct Note {
  Place place;
  std::string message;
};

struct Finding {
  Place place;
  Level level = Level::kWarning;  // the check's default level; the options may change it
  std::string check;              // the check id: "hotkey-conflict", "placeholder", ...
  std::string message;
  std::vector<Note> notes;
};

/// "1 line", "2 lines": a count and the word that fits it.
inline std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

/// A finding without notes.
inline Finding MakeFinding(Place place, Level level, const char* check, std::string message) {
  Finding f;
  f.place = std::move(place);
  f.level = level;
  f.check = check;
  f.message = std::move(message);
  return f;
}

/// An error's place as a finding shows it: a line and a column that are
/// not known are the first.
inline Place ShownPlace(const ErrorPlace& place) {
  return Place{place.File, std::max(place.Line, 1), std::max(place.Column, 1)};
}

}  // namespace rescheck
