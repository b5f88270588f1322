// Two compiled files of the same kind compared object by object and field by
// field: strings by key, views by their place in the tree.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace inspect {

class NameBook;

/// One difference: "key (name): path.to.field: old -> new".
struct Change {
  int key = -1;
  std::string name;  // the key's name when known
  std::string path;  // the field's path; empty for a key added or removed
  std::string before, after;  // as the listing shows them; "(none)" for what one side lacks

  std::string Text() const;
};

struct DiffResult {
  std::vector<Change> changes;
  std::string error;  // set when the files cannot be compared (not the same kind, damaged)
};

/// Compares two files of the same kind (string lists or resource files).
DiffResult DiffFiles(std::string_view a, std::string_view b, const NameBook* names);

/// The changes as a JSON list.
std::string ChangesJson(const std::vector<Change>& changes);

}  // namespace inspect
