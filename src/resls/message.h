// The protocol's transport: messages framed by a Content-Length header, and
// JSON-RPC 2.0 requests, notifications and responses over them. It knows
// nothing of what the methods do; a Handler answers them.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace resls {

using Json = nlohmann::json;

/// The protocol's error codes.
enum ErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
  kRequestCancelled = -32800,
};

/// Splits a byte stream into message bodies. A header block ends with an
/// empty line; it must hold a Content-Length, and may hold others, which
/// are skipped.
class MessageReader {
 public:
  /// A body larger than this is refused and its bytes skipped.
  static constexpr uint64_t kBodyLimit = uint64_t{64} << 20;
  /// A header block longer than this is no client's.
  static constexpr size_t kHeaderLimit = 64 * 1024;

  enum class Result {
    kMessage,    // *body holds the next message
    kMore,       // no whole message yet: feed more bytes
    kBadHeader,  // a header block without a usable length was dropped; *why says why
  };

  void Feed(std::string_view bytes) { buffer_.append(bytes); }
  Result Next(std::string* body, std::string* why);
  /// Whether bytes of a message not yet whole are waiting.
  bool Pending() const { return buffer_.size() > start_ || skip_ > 0; }

 private:
  std::string buffer_;
  size_t start_ = 0;   // where the next header block begins
  uint64_t skip_ = 0;  // bytes of a refused body still to drop
};

/// A body with its header, as it goes on the wire.
std::string Framed(std::string_view body);

/// An error a handler raises for the response to its request.
struct RequestError {
  int code;
  std::string message;
};

/// The methods of a server, apart from the lifecycle's.
class Handler {
 public:
  virtual ~Handler() = default;
  /// The result of "initialize": the server's capabilities and name.
  virtual Json Initialize(const Json& params) = 0;
  /// The result of a request; false in *known for a method the server lacks.
  /// Raises RequestError for an error response.
  virtual Json Request(const std::string& method, const Json& params, bool* known) = 0;
  /// A notification; those of unknown methods are ignored.
  virtual void Notify(const std::string& method, const Json& params) = 0;
};

/// One client's connection: frames in and out, the lifecycle (initialize,
/// initialized, shutdown, exit), errors for malformed messages, and the
/// cancellation of requests not yet answered.
class Connection {
 public:
  /// send gets each framed message to write.
  Connection(Handler& handler, std::function<void(const std::string&)> send);

  /// Takes bytes from the client and handles every message they complete,
  /// in order. A request cancelled by a later message of the same bytes is
  /// answered as cancelled without running.
  void Receive(std::string_view bytes);
  /// Sends a notification to the client.
  void Notify(const std::string& method, const Json& params);

  /// Whether "exit" came; the process's status is then ExitCode().
  bool Exited() const { return exited_; }
  /// 0 when "shutdown" came before "exit", else 1.
  int ExitCode() const { return shutDown_ ? 0 : 1; }

 private:
  void Respond(const Json& id, const Json& result);
  void Fail(const Json& id, int code, const std::string& message);
  void Dispatch(const Json& message);

  Handler& handler_;
  std::function<void(const std::string&)> send_;
  MessageReader reader_;
  std::set<std::string> cancelled_;  // ids (as JSON text) of requests cancelled before they ran
  bool initialized_ = false;
  bool shutDown_ = false;
  bool exited_ = false;
};

}  // namespace resls
