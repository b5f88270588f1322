// The names of the stored types, by the ids they are registered under, for
// the tools that show objects to people.
#pragma once

#include <cstdint>
#include <string>

class TObject;

/// The type's name ("TButton"); "type N" for an id no stored type has.
std::string TypeName(uint32_t id);

/// The id the object's type is registered under; 0 for a type that is not stored.
uint32_t TypeIdOf(const TObject& object);

/// The name of the object's type.
inline std::string TypeNameOf(const TObject& object) { return TypeName(TypeIdOf(object)); }
