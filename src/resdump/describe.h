// Turns a loaded object into a value tree: its type, every stored field with
// flags decoded to their names, peer links as index and type, and for a
// group its subviews with the current one marked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resdump/value_tree.h"
#include "streams/object.h"

namespace inspect {

/// The id the object's type is registered under, or 0.
uint32_t TypeIdOf(const TObject& object);

/// The type name of an id; "type N" for an id the inspector does not know.
std::string TypeName(uint32_t id);

/// Every type id the inspector can name and describe.
std::vector<uint32_t> KnownTypeIds();

/// The object as a record: type name and id, then its fields.
Value Describe(const TObject& object);

}  // namespace inspect
