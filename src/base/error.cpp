#include "base/error.h"

void Error::Report(MessageSink& out) const {
  switch (Kind) {
    case ErrorKind::kFatal:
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
