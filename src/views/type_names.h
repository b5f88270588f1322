// The names of the stored types, by the ids they are registered under, for
// the tools that show objects to people.
#pragma once

#include <cstdint>
#include <string>

class StreamRegistry;
class TObject;

/// Every stored type in the form a reader loads: the views, the string list
/// and the editor's command table. Built once and never changed, so it may be
/// shared; a reader that needs another form starts from a copy.
const StreamRegistry& StoredTypes();

/// The type's name ("TButton"); "type N" for an id no stored type has.
std::string TypeName(uint32_t id);

/// The id the object's type is registered under; 0 for a type that is not stored.
uint32_t TypeIdOf(const TObject& object);

/// The name of the object's type.
inline std::string TypeNameOf(const TObject& object) { return TypeName(TypeIdOf(object)); }
