// Registration of the stored view types (and input validators) with the
// stream type registry.
#pragma once

#include <cstdint>
#include <vector>

class StreamRegistry;

/// Registers every view and validator type, in the fixed order of the
/// view-type block; returns the ids whose registration was refused.
std::vector<uint32_t> RegisterViewTypes(StreamRegistry& registry);
