/*
 * Tests the reader alone and then a whole connection with a small echoing handler. The reader
 * tests feed frames whole, in pieces, malformed and oversized, and compare the bodies that come
 * out. The connection tests send framed JSON through Receive, unframe each answer with a reader of
 * its own and look at the collected JSON, so both directions of the framing are exercised. Most of
 * them call Initialize first, because requests before it are refused.
 */
#include "resls/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace resls {
namespace {

// Drains the reader until it asks for more bytes, as Receive does, and goes on after a bad header.
// The reasons go to bad when the caller passes it.
std::vector<std::string> Bodies(MessageReader& reader, std::vector<std::string>* bad = nullptr) {
  std::vector<std::string> out;
  std::string body, why;
  for (;;) {
    const MessageReader::Result r = reader.Next(&body, &why);
    if (r == MessageReader::Result::kMore) return out;
    if (r == MessageReader::Result::kBadHeader) {
      if (bad) bad->push_back(why);
      continue;
    }
    out.push_back(body);
  }
}

TEST(MessageReader, SplitsFramesFedInPiecesOrTogether) {
  // The second frame has an extra header before the length and spells Content-Length in lower
  // case, so it also covers skipped headers and names compared without case.
  const std::string two = Framed("{\"a\":1}") + "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n"
                          "content-length: 2\r\n\r\n[]";
  // Byte by byte, every message comes out whole at its last byte.
  MessageReader slow;
  std::vector<std::string> got;
  // Draining after every byte makes the reader stop at each possible split, within the header,
  // within the empty line and within the body.
  for (char c : two) {
    slow.Feed(std::string_view(&c, 1));
    for (std::string& b : Bodies(slow)) got.push_back(b);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"{\"a\":1}", "[]"}));
  EXPECT_FALSE(slow.Pending());
  MessageReader fast;
  fast.Feed(two);
  EXPECT_EQ(Bodies(fast), got);
}

TEST(MessageReader, DropsABadHeaderAndReadsOn) {
  struct Case {
    const char* name;
    std::string header;
  };
  const Case cases[] = {
      {"no length", "Content-Type: x\r\n\r\n"},
      {"a length that is no number", "Content-Length: 12a\r\n\r\n"},
      {"a line without a colon", "Content-Length 3\r\n\r\n"},
      {"an empty length", "Content-Length:\r\n\r\n"},
  };
  for (const Case& c : cases) {
    MessageReader reader;
    reader.Feed(c.header + Framed("{}"));
    std::vector<std::string> bad;
    EXPECT_EQ(Bodies(reader, &bad), std::vector<std::string>{"{}"}) << c.name;
    // Exactly one error shows that reading resumed right behind the bad block; a wrong resume
    // point would spoil the good frame too.
    EXPECT_EQ(bad.size(), 1u) << c.name;
  }
}

TEST(MessageReader, SkipsTheBodyOfAMessageTooLargeToTake) {
  MessageReader reader;
  // One byte over the limit, 67108865 bytes, is the smallest body that is refused.
  const uint64_t length = MessageReader::kBodyLimit + 1;
  reader.Feed("Content-Length: " + std::to_string(length) + "\r\n\r\n");
  std::vector<std::string> bad;
  // The header alone brings the error, before a byte of the body has come; the second call of Next
  // finds nothing to drop and asks for more.
  EXPECT_TRUE(Bodies(reader, &bad).empty());
  ASSERT_EQ(bad.size(), 1u);
  // The refused body's bytes go, however they come, and the next frame is read.
  const std::string chunk(1 << 20, 'x');
  uint64_t fed = 0;
  // Runs 64 times with chunks of 1 MiB and leaves one byte, so the last feed holds the end of the
  // refused body together with the next frame.
  while (fed + chunk.size() <= length) {
    reader.Feed(chunk);
    fed += chunk.size();
    EXPECT_TRUE(Bodies(reader).empty());
  }
  reader.Feed(std::string(length - fed, 'x') + Framed("{}"));
  EXPECT_EQ(Bodies(reader), std::vector<std::string>{"{}"});
}

// A handler that echoes its requests and keeps its notifications.
class Echo : public Handler {
 public:
  std::vector<std::string> notified;
  Json Initialize(const Json&) override { return Json{{"capabilities", Json::object()}}; }
  // Gives back the params as the result, so a test can see that they passed through unchanged.
  // "fail" counts as known and throws, to reach the RequestError path; any other name leads to the
  // unknown-method error.
  Json Request(const std::string& method, const Json& params, bool* known) override {
    *known = method == "echo" || method == "fail";
    if (method == "fail") throw RequestError{kInvalidParams, "bad"};
    return params;
  }
  void Notify(const std::string& method, const Json&) override { notified.push_back(method); }
};

// Members are built in the order they are declared: the connection comes last because it takes a
// reference to echo and its callback writes to sent.
class ConnectionTest : public ::testing::Test {
 protected:
  Echo echo;
  std::vector<Json> sent;
  Connection connection{echo, [this](const std::string& framed) {
                          MessageReader r;
                          r.Feed(framed);
                          std::string body, why;
                          ASSERT_EQ(r.Next(&body, &why), MessageReader::Result::kMessage);
                          // Each call of the callback must carry exactly one frame, with no bytes
                          // left over.
                          ASSERT_FALSE(r.Pending());
                          sent.push_back(Json::parse(body));
                        }};

  void Send(const std::string& body) { connection.Receive(Framed(body)); }
  // Clears sent afterwards, so the tests count their own answers from index 0 without the response
  // to "initialize".
  void Initialize() {
    Send(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{}})");
    Send(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
    sent.clear();
  }
  // The at calls throw when the answer is missing or is no error, which fails the test instead of
  // reading a wrong value.
  int ErrorCode(size_t i) const { return sent.at(i).at("error").at("code").get<int>(); }
};

TEST_F(ConnectionTest, AnswersRequestsAndNotTheNotifications) {
  Send(R"({"jsonrpc":"2.0","id":1,"method":"echo","params":{"x":1}})");
  ASSERT_EQ(sent.size(), 1u);
  // The request came before "initialize", so it is answered with kServerNotInitialized and does
  // not reach the handler.
  EXPECT_EQ(ErrorCode(0), -32002);
  Initialize();
  Send(R"({"jsonrpc":"2.0","id":"s","method":"echo","params":{"x":1}})");
  Send(R"({"jsonrpc":"2.0","method":"note","params":{}})");
  Send(R"({"jsonrpc":"2.0","method":"$/setTrace","params":{}})");
  // One answer for three messages: neither notification is answered, and the one starting with
  // "$/" does not reach the handler either.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Json::parse(R"({"jsonrpc":"2.0","id":"s","result":{"x":1}})"));
  EXPECT_EQ(echo.notified, std::vector<std::string>{"note"});
}

TEST_F(ConnectionTest, AnswersAMalformedMessageWithItsErrorAndGoesOn) {
  Initialize();
  struct Case {
    const char* body;
    int code;
  };
  // The codes follow the stage that stops the message: the first two do not parse, the next six
  // parse but break the form of a request, "nothing" is unknown to the handler and "fail" makes it
  // throw.
  const Case cases[] = {
      {"{\"jsonrpc\":\"2.0\",\"id\":", -32700},
      {"\xff\xfe", -32700},
      {"[1,2]", -32600},
      {R"({"id":3,"method":"echo"})", -32600},
      {R"({"jsonrpc":"2.0","id":3})", -32600},
      {R"({"jsonrpc":"2.0","id":3,"method":7})", -32600},
      {R"({"jsonrpc":"2.0","id":[3],"method":"echo"})", -32600},
      {R"({"jsonrpc":"2.0","id":3,"method":"echo","params":5})", -32600},
      {R"({"jsonrpc":"2.0","id":3,"method":"nothing"})", -32601},
      {R"({"jsonrpc":"2.0","id":3,"method":"fail"})", -32602},
  };
  for (const Case& c : cases) {
    sent.clear();
    Send(c.body);
    ASSERT_EQ(sent.size(), 1u) << c.body;
    EXPECT_EQ(ErrorCode(0), c.code) << c.body;
    // A good request after each bad one shows that the error left the connection usable.
    Send(R"({"jsonrpc":"2.0","id":9,"method":"echo","params":[]})");
    ASSERT_EQ(sent.size(), 2u) << c.body;
    EXPECT_EQ(sent[1].at("result"), Json::array()) << "still running after " << c.body;
  }
  // A frame without a length is a parse error too.
  sent.clear();
  connection.Receive("Content-Type: x\r\n\r\n");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ErrorCode(0), -32700);
  EXPECT_TRUE(sent[0].at("id").is_null());
}

TEST_F(ConnectionTest, CancelsARequestThatHasNotRun) {
  Initialize();
  // The request and its cancellation come in one read: it does not run.
  connection.Receive(Framed(R"({"jsonrpc":"2.0","id":5,"method":"echo","params":[]})") +
                     Framed(R"({"jsonrpc":"2.0","id":6,"method":"echo","params":[]})") +
                     Framed(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":5}})"));
  // Both requests are answered, in the order they came: the cancelled one with an error, the other
  // with its result.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].at("id"), 5);
  EXPECT_EQ(ErrorCode(0), -32800);
  EXPECT_EQ(sent[1].at("id"), 6);
  EXPECT_TRUE(sent[1].contains("result"));
  // A cancellation of one answered already changes nothing; the id may come again.
  Send(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":6}})");
  Send(R"({"jsonrpc":"2.0","id":5,"method":"echo","params":[]})");
  // Two results from before and one new: the late cancellation is not answered, and id 5 runs this
  // time because the set was cleared after its batch.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_TRUE(sent[2].contains("result"));
}

TEST_F(ConnectionTest, ExitsWithZeroOnlyAfterShutdown) {
  Initialize();
  Send(R"({"jsonrpc":"2.0","id":1,"method":"shutdown"})");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].at("result").is_null());
  EXPECT_FALSE(connection.Exited());
  // After shutdown a request is refused, a notification is dropped.
  Send(R"({"jsonrpc":"2.0","id":2,"method":"echo","params":[]})");
  Send(R"({"jsonrpc":"2.0","method":"note","params":{}})");
  // The response to "shutdown" and the refusal of the request; the notification adds nothing.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(ErrorCode(1), -32600);
  EXPECT_TRUE(echo.notified.empty());
  // Messages after exit in the same read are not handled.
  connection.Receive(Framed(R"({"jsonrpc":"2.0","method":"exit"})") +
                     Framed(R"({"jsonrpc":"2.0","id":3,"method":"echo","params":[]})"));
  EXPECT_TRUE(connection.Exited());
  EXPECT_EQ(connection.ExitCode(), 0);
  // The count is unchanged, so the request behind "exit" got no answer at all, not even an error.
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(ConnectionTest, ExitsWithOneWithoutShutdown) {
  Initialize();
  Send(R"({"jsonrpc":"2.0","method":"exit"})");
  EXPECT_TRUE(connection.Exited());
  EXPECT_EQ(connection.ExitCode(), 1);
  // "exit" is a notification, so it ends the session without a response.
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace resls
