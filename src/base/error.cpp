/*
 * Builds and throws the errors that stop a compile, and turns a caught one into text: Report picks
 * the console output by kind, while Description gives a tool the cause alone.
 */
#include "base/error.h"

#include <algorithm>

void Error::Report(MessageSink& out) const {
  switch (Kind) {
    case ErrorKind::kFatal:
      out.Write("\r");
      out.WriteLine(Message);
      break;
    // Message is empty for this kind, so WriteLine would add a blank line.
    case ErrorKind::kUnresolved:
      break;
    case ErrorKind::kWriteFailed:
    case ErrorKind::kNoStringList:
      out.WriteLine(Message);
      break;
  }
}

void Fatal(const ShortString& message) { throw Error(ErrorKind::kFatal, message.str()); }

std::string Error::Description() const {
  std::string text = Detail.empty() ? Message : Detail;
  std::erase(text, '\r');
  return text;
}

void FatalAt(const ShortString& message, const std::string& detail, const ErrorPlace& place) {
  throw Error(ErrorKind::kFatal, message.str(), detail, place);
}

void StopUnresolved(const std::vector<std::string>& names, const ErrorPlace& place) {
  std::string detail = names.size() == 1 ? "Unresolved identifier " : "Unresolved identifiers ";
  // The separator carries the opening quote: A and B give "A", "B" after the plural prefix.
  for (size_t i = 0; i < names.size(); ++i) detail += (i ? ", \"" : "\"") + names[i] + "\"";
  throw Error(ErrorKind::kUnresolved, std::string(), detail, place);
}

void FailWrite(const ShortString& line) { throw Error(ErrorKind::kWriteFailed, line.str()); }

void FailNoStringList(const ShortString& line) { throw Error(ErrorKind::kNoStringList, line.str()); }
