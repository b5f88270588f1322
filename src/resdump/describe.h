// Turns a loaded object into a value tree: its type, every stored field with
// flags decoded to their names, peer links as index and type, and for a
// group its subviews with the current one marked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resdump/value_tree.h"
#include "streams/object.h"
#include "views/type_names.h"

namespace inspect {

/// Every type id the inspector can name and describe.
std::vector<uint32_t> KnownTypeIds();

/// The object as a record: type name and id, then its fields.
Value Describe(const TObject& object);

}  // namespace inspect
