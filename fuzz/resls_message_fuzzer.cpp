// resls's message reader and the server behind it: any bytes on standard
// input. The reader gives the same messages however the bytes are split,
// and every answer is one whole frame holding JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "resls/message.h"
#include "resls/server.h"

namespace {

void Fail(const char* what) {
  (void)what;
  std::abort();
}

std::vector<std::string> Bodies(resls::MessageReader& reader) {
  std::vector<std::string> out;
  std::string body, why;
  for (;;) {
    const resls::MessageReader::Result r = reader.Next(&body, &why);
    if (r == resls::MessageReader::Result::kMore) return out;
    if (r == resls::MessageReader::Result::kBadHeader) {
      if (why.empty()) Fail("a bad header without its reason");
      out.push_back("!bad");
      continue;
    }
    if (body.size() > resls::MessageReader::kBodyLimit) Fail("a body over the limit");
    out.push_back(body);
  }
}

void CheckFrame(const std::string& framed) {
  resls::MessageReader reader;
  reader.Feed(framed);
  std::string body, why;
  if (reader.Next(&body, &why) != resls::MessageReader::Result::kMessage || reader.Pending())
    Fail("an answer that is not one frame");
  if (resls::Json::parse(body, nullptr, false).is_discarded()) Fail("an answer that is not JSON");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Whole, and cut in two where the first byte says.
  resls::MessageReader whole, split;
  whole.Feed(input);
  const std::vector<std::string> once = Bodies(whole);
  const size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  split.Feed(input.substr(0, cut));
  std::vector<std::string> twice = Bodies(split);
  split.Feed(input.substr(cut));
  for (std::string& b : Bodies(split)) twice.push_back(std::move(b));
  // A header cut short may be refused as too long only in one of them; bodies must agree.
  if (once != twice && input.find("\r\n\r\n") != std::string_view::npos && size < resls::MessageReader::kHeaderLimit)
    Fail("the bytes split give other messages");

  // The server, started without a folder, behind the connection.
  resls::Server server;
  resls::Connection connection(server, CheckFrame);
  server.SetConnection(&connection);
  connection.Receive(resls::Framed(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":{}}})"));
  connection.Receive(input);
  return 0;
}
