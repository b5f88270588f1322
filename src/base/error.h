// How a compile reports. Libraries never print or exit: what they tell as
// they go goes to a MessageSink they are given, and a phase that must stop
// the run throws Error, whose kind the program maps to its exit code.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/short_string.h"

/// Where a compile sends its progress lines, warnings and line counter.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  /// Text without a line end.
  virtual void Write(std::string_view text) = 0;
  /// Text and a line end.
  virtual void WriteLine(std::string_view text) = 0;
  /// Text that only tells how the run goes (the banner, each file read and
  /// written, the line counter) and not what it found: written as the rest
  /// unless the sink leaves such text out.
  virtual void Progress(std::string_view text) { Write(text); }
  virtual void ProgressLine(std::string_view text) { WriteLine(text); }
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

/// Where in a source or the configuration an error happened.
struct ErrorPlace {
  std::string File;
  int32_t Line = 0;    // from 1
  int32_t Column = 0;  // from 1; 0 when only the line is known
  friend bool operator==(const ErrorPlace&, const ErrorPlace&) = default;
};

/// Why a compile stopped.
class Error : public std::exception {
 public:
  Error(ErrorKind kind, std::string message) : Kind(kind), Message(std::move(message)) {}
  Error(ErrorKind kind, std::string message, std::string detail, std::optional<ErrorPlace> place)
      : Kind(kind), Message(std::move(message)), Detail(std::move(detail)), Place(std::move(place)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  /// Shows the error as the run ends with it.
  void Report(MessageSink& out) const;
  /// What went wrong, without the place and without the console's carriage
  /// returns: for a tool that shows Place itself.
  std::string Description() const;
  /// Gives the error its place unless it has one already.
  void PlaceAt(const ErrorPlace& place) {
    if (!Place) Place = place;
  }

  ErrorKind Kind;
  std::string Message;  // as the run shows it; empty for kUnresolved
  std::string Detail;   // the description when Message holds more than it (its place); else empty
  std::optional<ErrorPlace> Place;
};

/// Stops the run with a message that names its own place; detail is the
/// message without it.
[[noreturn]] void FatalAt(const ShortString& message, const std::string& detail, const ErrorPlace& place);

/// Stops the run after the unresolved names were reported; the error
/// describes them, at the place where the source ended.
[[noreturn]] void StopUnresolved(const std::vector<std::string>& names, const ErrorPlace& place);

/// Stops the run with a message.
[[noreturn]] void Fatal(const ShortString& message);

/// Stops the run: the resource file could not be written.
[[noreturn]] void FailWrite(const ShortString& line);

/// Stops the run: no usable string list was found.
[[noreturn]] void FailNoStringList(const ShortString& line);
