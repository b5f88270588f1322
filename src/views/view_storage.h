// Storage for views and the item records they are built from. A compiler
// builds a dialog of many small objects and destroys it whole, dialog after
// dialog: a freed block waits on the list of its size for the next object of
// that size, so neither building nor destroying goes through the general heap.
#pragma once

#include <cstddef>

namespace view_storage {
/// A block of at least size bytes, aligned for any view.
void* Allocate(std::size_t size);
/// Takes back a block that Allocate gave for the same size; nothing for null.
void Release(void* block, std::size_t size) noexcept;
}  // namespace view_storage
