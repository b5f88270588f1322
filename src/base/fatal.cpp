/*
 * Ends a run by throwing an ExitRequest that carries the code and text, which ReportExit later
 * prints to standard output.
 */
#include "base/fatal.h"

#include "platform/console.h"
#include "platform/file.h"

void Fatal(const ShortString& message) { throw ExitRequest(1, message.str(), true); }

void Halt(int code) { throw ExitRequest(code, std::string(), false); }

void HaltWithLine(int code, const ShortString& line) { throw ExitRequest(code, line.str(), false); }

void ReportExit(const ExitRequest& request) {
  auto& out = platform::StdOut();
  if (request.carriage_return) out.Write("\r");
  // Fatal with an empty message still ends its line after the carriage return, while Halt prints
  // nothing.
  if (!request.text.empty() || request.carriage_return) out.WriteLine(request.text);
}

void RefuseOutputOverInput(const platform::InputFiles* inputs, const ShortString& output) {
  if (!inputs) return;
  if (const std::string* input = inputs->Find(output.str()))
    Fatal("Output file " + output + " is the same file as input file " + ShortString(*input));
}
