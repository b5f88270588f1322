// How the run ends early. Libraries never print or exit: a phase that must stop
// the run throws ExitRequest, and main prints its text and returns its code.
#pragma once

#include <exception>
#include <string>

#include "base/short_string.h"

namespace platform {
class InputFiles;
}

struct ExitRequest : std::exception {
  int code = 1;
  std::string text;        // printed before exiting; empty prints nothing
  bool carriage_return = true;  // a carriage return precedes the text

  ExitRequest(int c, std::string t, bool cr) : code(c), text(std::move(t)), carriage_return(cr) {}
  const char* what() const noexcept override { return text.c_str(); }
};

/// Stops the run: carriage return, message, line end, exit code 1.
[[noreturn]] void Fatal(const ShortString& message);

/// Stops the run with an exit code and no message.
[[noreturn]] void Halt(int code);

/// Stops the run with a plain message line (no carriage return) and an exit code.
[[noreturn]] void HaltWithLine(int code, const ShortString& line);

/// Stops the run, before anything is written, when the output is the same
/// file as one of the inputs (none is checked while inputs is null).
void RefuseOutputOverInput(const platform::InputFiles* inputs, const ShortString& output);

/// Prints what an ExitRequest carries, as the program does when it stops.
void ReportExit(const ExitRequest& request);
