/*
 * Turns the client's bytes into calls of a Handler and frames what goes back. Received bytes
 * collect in the reader's buffer, Next cuts them into bodies, Receive parses a whole batch, and
 * Dispatch checks each message before the handler sees it. Responses, errors and notifications
 * leave by one way, through Framed and send_. The lifecycle flags decide which methods pass, so
 * the order of the checks in Dispatch decides which error a client gets.
 */
#include "resls/message.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/text_utils.h"

namespace resls {

namespace {

std::string_view Trimmed(std::string_view s) { return TrimRightView(TrimLeftView(s)); }

// The length a header block gives, or why it gives none.
bool ContentLength(std::string_view block, uint64_t* length, std::string* why) {
  bool found = false;
  while (!block.empty()) {
    const size_t end = block.find("\r\n");
    // The block comes without its closing empty line, so its last line has no "\r\n"; end is then
    // npos and substr takes all that is left.
    const std::string_view line = block.substr(0, end);
    block = end == std::string_view::npos ? std::string_view() : block.substr(end + 2);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      *why = "a header line without a colon";
      return false;
    }
    // Other headers are passed over, but only after the colon check: a line without one spoils the
    // block whatever it was meant to be.
    if (!EqualsIgnoreCase(Trimmed(line.substr(0, colon)), "Content-Length")) continue;
    const std::string_view value = Trimmed(line.substr(colon + 1));
    // Nineteen digits are at most 9999999999999999999, below the 64-bit maximum of
    // 18446744073709551615, so stoull cannot overflow and throw.
    if (value.empty() || value.size() > 19 || value.find_first_not_of("0123456789") != std::string_view::npos) {
      *why = "a Content-Length that is not a number";
      return false;
    }
    *length = std::stoull(std::string(value));
    // The loop goes on after a hit, so of two valid Content-Length lines the later one counts.
    found = true;
  }
  if (!found) *why = "a header without Content-Length";
  return found;
}

}  // namespace

// To be called until it gives kMore: one Feed may complete several messages. start_ moves over
// what is used up, so a batch of small messages does not shift the buffer for each one.
MessageReader::Result MessageReader::Next(std::string* body, std::string* why) {
  // The rest of a refused body must go before a header is looked for, since body bytes could hold
  // something that looks like one.
  if (skip_ > 0) {
    const uint64_t drop = std::min<uint64_t>(skip_, buffer_.size() - start_);
    start_ += drop;
    skip_ -= drop;
    if (skip_ > 0) {
      buffer_.clear();
      start_ = 0;
      return Result::kMore;
    }
  }
  const size_t end = buffer_.find("\r\n\r\n", start_);
  if (end == std::string::npos) {
    if (buffer_.size() - start_ > kHeaderLimit) {
      buffer_.clear();
      start_ = 0;
      *why = "a header longer than " + std::to_string(kHeaderLimit) + " bytes";
      return Result::kBadHeader;
    }
    // Keep only what is still to be read.
    buffer_.erase(0, start_);
    // The erase moved the unread bytes to the front, so the start must follow it.
    start_ = 0;
    return Result::kMore;
  }
  uint64_t length = 0;
  const std::string_view block(buffer_.data() + start_, end - start_);
  if (!ContentLength(block, &length, why)) {
    // Without a length nobody can tell where the body ends, so reading resumes right after the
    // "\r\n\r\n", taking what follows as the next header block.
    start_ = end + 4;
    return Result::kBadHeader;
  }
  if (length > kBodyLimit) {
    start_ = end + 4;
    // The length is known here, so the next calls can drop exactly the body, including bytes that
    // have not arrived yet.
    skip_ = length;
    *why = "a body of " + std::to_string(length) + " bytes, more than " + std::to_string(kBodyLimit);
    return Result::kBadHeader;
  }
  // The subtraction cannot wrap, because find has seen the four bytes at end. On kMore the header
  // stays in the buffer and is parsed again at the next call.
  if (buffer_.size() - (end + 4) < length) {
    buffer_.erase(0, start_);
    start_ = 0;
    return Result::kMore;
  }
  // For "Content-Length: 2\r\n\r\n[]" end is 17, the body starts at 21 and start_ becomes 23, the
  // whole size, so the buffer is emptied below.
  body->assign(buffer_, end + 4, length);
  start_ = end + 4 + length;
  if (start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  }
  return Result::kMessage;
}

// The length counts bytes, not characters, as the header requires for UTF-8 text.
std::string Framed(std::string_view body) {
  std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  out.append(body);
  return out;
}

Connection::Connection(Handler& handler, std::function<void(const std::string&)> send)
    : handler_(handler), send_(std::move(send)) {}

// Works in two passes: the first parses all complete messages and notes the cancellations, the
// second runs them. Dispatching while parsing would run a request before its cancellation in the
// same bytes was seen.
void Connection::Receive(std::string_view bytes) {
  reader_.Feed(bytes);
  std::vector<Json> messages;
  std::string body, why;
  for (;;) {
    const MessageReader::Result r = reader_.Next(&body, &why);
    if (r == MessageReader::Result::kMore) break;
    if (r == MessageReader::Result::kBadHeader) {
      Fail(nullptr, kParseError, "unreadable message: " + why);
      continue;
    }
    // With exceptions turned off a parse failure gives a discarded value, which keeps its place in
    // the batch, so its error is sent in order.
    Json message = Json::parse(body, nullptr, false);
    // A cancellation counts for the requests before it that wait in these bytes.
    if (message.is_object() && message.value("method", Json()) == "$/cancelRequest" && message.contains("params") &&
        message["params"].is_object() && message["params"].contains("id"))
      cancelled_.insert(message["params"]["id"].dump());
    messages.push_back(std::move(message));
  }
  for (const Json& message : messages) {
    if (exited_) break;
    if (message.is_discarded()) Fail(nullptr, kParseError, "the message is not JSON");
    else Dispatch(message);
  }
  // Cancelled ids count for one batch only; left in the set, they would cancel a later request
  // that uses the same id again.
  cancelled_.clear();
}

// The replace handler puts U+FFFD for bytes that are not valid UTF-8, where the default would make
// dump throw and the response would be lost.
void Connection::Respond(const Json& id, const Json& result) {
  send_(Framed(Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

void Connection::Fail(const Json& id, int code, const std::string& message) {
  const Json error{{"code", code}, {"message", message}};
  send_(Framed(Json{{"jsonrpc", "2.0"}, {"id", id}, {"error", error}}.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

void Connection::Notify(const std::string& method, const Json& params) {
  send_(Framed(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump(-1, ' ', false,
                                                                                      Json::error_handler_t::replace)));
}

void Connection::Dispatch(const Json& message) {
  if (!message.is_object()) {
    Fail(nullptr, kInvalidRequest, "a message must be an object");
    return;
  }
  const auto idAt = message.find("id");
  const bool hasId = idAt != message.end();
  const Json id = hasId ? *idAt : Json();
  const auto methodAt = message.find("method");
  if (message.value("jsonrpc", Json()) != "2.0") {
    // An id is echoed when it is an integer or a string; any other id, or none, is answered with
    // null.
    Fail(hasId && (id.is_number_integer() || id.is_string()) ? id : Json(), kInvalidRequest,
         "the message lacks \"jsonrpc\": \"2.0\"");
    return;
  }
  if (methodAt == message.end()) {
    // A response to a request of ours: the server sends none that wait for one.
    if (hasId && (message.contains("result") || message.contains("error"))) return;
    Fail(hasId ? id : Json(), kInvalidRequest, "the message has no method");
    return;
  }
  if (!methodAt->is_string() || (hasId && !id.is_number_integer() && !id.is_string())) {
    Fail(hasId && (id.is_number_integer() || id.is_string()) ? id : Json(), kInvalidRequest,
         !methodAt->is_string() ? "the method is not a string" : "the id is neither a number nor a string");
    return;
  }
  const std::string method = methodAt->get<std::string>();
  static const Json kNoParams = Json::object();
  const auto paramsAt = message.find("params");
  const Json& params = paramsAt == message.end() ? kNoParams : *paramsAt;
  // An explicit null is refused here as well; a message without params gets the empty object
  // instead.
  if (paramsAt != message.end() && !params.is_object() && !params.is_array()) {
    if (hasId) Fail(id, kInvalidRequest, "the params are neither an object nor an array");
    return;
  }

  if (!hasId) {
    // Tested before the lifecycle flags, so "exit" works before "initialize" and after "shutdown"
    // alike.
    if (method == "exit") {
      exited_ = true;
    } else if (method == "initialized" || !initialized_ || shutDown_ || method.rfind("$/", 0) == 0) {
      // Nothing to do, or nothing allowed: notifications are not answered.
    } else {
      try {
        handler_.Notify(method, params);
      } catch (const RequestError&) {
        // A notification gets no answer, not even an error.
      } catch (const Json::exception&) {
      }
    }
    return;
  }

  // The ids are compared as JSON text, so 5 and "5" stay different. As this comes before the
  // lifecycle checks, a cancelled "shutdown" does not set its flag.
  if (cancelled_.count(id.dump())) {
    Fail(id, kRequestCancelled, "cancelled");
    return;
  }
  if (shutDown_) {
    Fail(id, kInvalidRequest, "the server is shut down");
    return;
  }
  if (method == "initialize") {
    if (initialized_) {
      Fail(id, kInvalidRequest, "initialize came twice");
      return;
    }
    try {
      Json result = handler_.Initialize(params);
      // Set after the handler has returned: when it throws, the client may send "initialize"
      // again.
      initialized_ = true;
      Respond(id, result);
    } catch (const RequestError& e) {
      Fail(id, e.code, e.message);
    } catch (const Json::exception& e) {
      Fail(id, kInvalidParams, e.what());
    }
    return;
  }
  if (!initialized_) {
    Fail(id, kServerNotInitialized, "initialize must come first");
    return;
  }
  if (method == "shutdown") {
    shutDown_ = true;
    Respond(id, nullptr);
    return;
  }
  try {
    // The handler clears this for a method it lacks; its result is then ignored and the client
    // gets kMethodNotFound.
    bool known = true;
    Json result = handler_.Request(method, params, &known);
    if (known) Respond(id, result);
    else Fail(id, kMethodNotFound, "no method " + method);
  } catch (const RequestError& e) {
    Fail(id, e.code, e.message);
  } catch (const Json::exception& e) {
    Fail(id, kInvalidParams, e.what());
  }
}

}  // namespace resls
