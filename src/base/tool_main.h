// How a companion tool (resdump, rescheck) ends, the way GNU tools end: out
// of memory, an error that reached the top, and standard output that could
// not be written are each one line on standard error and exit status 2.
#pragma once

#include <functional>

/// Runs the tool and returns its exit status; name starts each message.
int RunTool(const char* name, const std::function<int()>& run);
