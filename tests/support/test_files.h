// Test helper: text files held in memory, opened by name.
#pragma once

#include "platform/text_file.h"

namespace pascal_testing {

using MemoryFiles = platform::MemoryFiles;

}  // namespace pascal_testing
