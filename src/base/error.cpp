/*
 * Stops a compile by throwing an Error of the fitting kind, which Report later turns into text on
 * the sink it is given.
 */
#include "base/error.h"

#include "platform/file.h"

void Error::Report(MessageSink& out) const {
  switch (Kind) {
    case ErrorKind::kFatal:
      // Returns to the start of the line, where a line counter may still stand without a line end.
      out.Write("\r");
      out.WriteLine(Message);
      break;
    case ErrorKind::kUnresolved:
      break;
    case ErrorKind::kWriteFailed:
    case ErrorKind::kNoStringList:
      out.WriteLine(Message);
      break;
  }
}

void Fatal(const ShortString& message) { throw Error(ErrorKind::kFatal, message.str()); }

void StopUnresolved() { throw Error(ErrorKind::kUnresolved, std::string()); }

void FailWrite(const ShortString& line) { throw Error(ErrorKind::kWriteFailed, line.str()); }

void FailNoStringList(const ShortString& line) { throw Error(ErrorKind::kNoStringList, line.str()); }

void RefuseOutputOverInput(const platform::InputFiles* inputs, const ShortString& output) {
  if (!inputs) return;
  // Find gives null when no input matches, and the call then simply returns.
  if (const std::string* input = inputs->Find(output.str()))
    Fatal("Output file " + output + " is the same file as input file " + ShortString(*input));
}
