// Reads a compiled string-list file or resource file through the project's
// own registry and load constructors, checks that every object loads cleanly
// and fills exactly its bytes, and reports what each key holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "resdump/value_tree.h"

class StreamRegistry;
class TObject;

namespace inspect {

enum class FileKind { Unknown, StringList, Resource };

/// Something wrong with the file, with the key and byte offset it concerns.
struct Problem {
  int key = -1;         // -1 when it concerns no single key
  int64_t offset = -1;  // -1 when the key's offset is unusable
  std::string message;

  /// "key K at offset O: message", leaving out what is unknown.
  std::string Text() const;
};

/// One key of a resource file: where its object lies and what it holds.
struct KeyEntry {
  int key = 0;
  int64_t offset = 0;
  int64_t length = 0;  // up to the next object or the end of the file
  std::string error;   // empty when the object loaded cleanly
  Value object;        // Null for a null object or when loading failed
  std::shared_ptr<const TObject> loaded;  // the object itself, for drawing; null as object is
  std::string name{};  // the key's name in the sources; empty when none is known
};

/// One string of a string list.
struct StringEntry {
  uint32_t key = 0;
  std::string text;  // raw bytes, or UTF-8 once shown
  bool shown = false;
  std::string name{};  // the key's name in the sources; empty when none is known
};

struct Report {
  FileKind kind = FileKind::Unknown;
  int64_t size = 0;
  int count = 0;  // index slots of a resource file, runs of a string list
  std::vector<KeyEntry> keys;
  std::vector<StringEntry> strings;
  std::vector<Problem> problems;

  bool ok() const { return problems.empty(); }
};

/// Every storable type for reading (the reader form of the string list
/// included), their load routines guarded. Made once; never changes after.
const StreamRegistry& InspectorRegistry();

/// Recognises the file from its content and lists it.
Report Inspect(std::string_view bytes);

}  // namespace inspect
