#include "base/tool_main.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/error.h"
#include "platform/system.h"
#include "platform/console.h"

namespace {

void Say(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stderr); }

}  // namespace

int RunTool(const char* name, const std::function<int()>& run) {
  int code = 0;
  try {
    code = run();
  } catch (const std::bad_alloc&) {
    // Written as it is: there may be no memory to build a message.
    std::fputs(name, stderr);
    std::fputs(": out of memory\n", stderr);
    return 2;
  } catch (const Error& e) {
    Say(std::string(name) + ": " + e.Description() + "\n");
    return 2;
  }
  // What was printed may have been lost on the way: a full disk, a closed pipe.
  if (const int error = platform::CloseStandardOutput()) {
    Say(std::string(name) + ": cannot write standard output: " + platform::ErrorText(error) + "\n");
    return 2;
  }
  return code;
}
