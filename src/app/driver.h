// The program driver: runs every phase of one compile in its fixed order.
#pragma once

/// Runs the compiler on the recorded command line; returns the exit code.
int RunRescomp();
