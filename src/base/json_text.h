// JSON goes out one way: a document is built as the library's ordered value
// and written by JsonText, laid out for a person to read. The library's own
// writer calls itself once a level, which a deeply nested menu's listing
// would overflow the stack with; this walk keeps its place on the heap and
// leaves every scalar and key to the library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

/// Takes the document apart item by item, deepest last items first, so that
/// it ends as an empty list or object or a scalar; needs no memory.
void ReleaseJson(Json& doc) noexcept;

/// A document whose release needs no memory. The library's own release
/// gathers the items of each list in a new vector, and memory that has just
/// run out ends the program there. So a document is built in place in one of
/// these: a list or object with items anywhere else is released the
/// library's way.
struct JsonDocument {
  Json root;

  JsonDocument() = default;
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;
  ~JsonDocument() { ReleaseJson(root); }
};

/// Text as a JSON string can hold it: valid UTF-8 stays, and every other
/// byte is taken as the Latin-1 character of that number.
std::string JsonSafeText(std::string_view bytes);

/// Where JsonText breaks lines. A list or object stays on one line when it
/// lies at flatDepth or deeper (the document is depth 0), when it holds
/// only scalars and flatScalars is set, or when its one-line form fits in
/// the width left after its indent; otherwise each item goes on a line of
/// its own, two spaces further in. An empty one is always "[]" or "{}".
struct JsonLayout {
  size_t width = 100;
  size_t flatDepth = std::string::npos;
  bool flatScalars = false;
};

/// The document as text, with no line end after it. Items are separated by
/// ", " and keys by ": "; text that is not UTF-8 never stops it (such bytes
/// become U+FFFD, though JsonSafeText leaves none).
std::string JsonText(const Json& doc, JsonLayout layout = {});
