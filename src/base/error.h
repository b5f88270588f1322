// How a compile reports. Libraries never print or exit: what they tell as
// they go goes to a MessageSink they are given, and a phase that must stop
// the run throws Error, whose kind the program maps to its exit code.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "base/short_string.h"

/// Where a compile sends its progress lines, warnings and line counter.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  /// Text without a line end (the line counter).
  virtual void Write(std::string_view text) = 0;
  /// Text and a line end.
  virtual void WriteLine(std::string_view text) = 0;
};

/// Keeps everything written, for callers that look at it afterwards.
class CollectedMessages : public MessageSink {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  void WriteLine(std::string_view text) override {
    text_.append(text);
    text_.push_back('\n');
  }
  const std::string& Text() const { return text_; }
  /// Returns what was collected and starts again.
  std::string Take() { return std::exchange(text_, std::string()); }

 private:
  std::string text_;
};

enum class ErrorKind {
  kFatal,         // a message, shown after a carriage return
  kUnresolved,    // the unresolved names were already reported, one a line
  kWriteFailed,   // the resource file could not be written; a plain line
  kNoStringList,  // no usable string list for the code-built dialogs; a plain line
};

/// Why a compile stopped.
class Error : public std::exception {
 public:
  Error(ErrorKind kind, std::string message) : Kind(kind), Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  /// Shows the error as the run ends with it.
  void Report(MessageSink& out) const;

  ErrorKind Kind;
  std::string Message;  // empty for kUnresolved
};

/// Stops the run with a message.
[[noreturn]] void Fatal(const ShortString& message);

/// Stops the run after the unresolved names were reported.
[[noreturn]] void StopUnresolved();

/// Stops the run: the resource file could not be written.
[[noreturn]] void FailWrite(const ShortString& line);

/// Stops the run: no usable string list was found.
[[noreturn]] void FailNoStringList(const ShortString& line);
