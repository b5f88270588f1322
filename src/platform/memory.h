// How much room the process has left, for telling a request no memory could
// meet from memory running out.
#pragma once

#include <cstddef>

namespace platform {

/// Whether bytes of address space can still be had: reserved and given back
/// at once, nothing committed.
bool RoomFor(size_t bytes);

}  // namespace platform
