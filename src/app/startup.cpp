#include "app/startup.h"

#include "base/text_utils.h"
#include "platform/system.h"

namespace {
std::string g_home;
// The program's directory costs a system call, and only the fallback
// loading of a string list ever asks for it: it is worked out then.
bool g_homeKnown = false;

}  // namespace

std::string ProgramDirectory() {
  std::string path = platform::ProgramPath();
  size_t slash = path.rfind(platform::kDirSeparator);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string InitHomeDirectory() {
  g_home.clear();
  g_homeKnown = false;
  auto kv2 = platform::GetEnv("KV2");
  if (!kv2 || kv2->empty()) return {};
  if (platform::PathExists(*kv2)) {
    g_home = WithDirSeparator(*kv2);
    g_homeKnown = true;
    return {};
  }
  return "Warning! Path specified in KV2 environment variable does not exist!";
}

const std::string& HomeDirectory() {
  if (!g_homeKnown) {
    g_home = ProgramDirectory();
    g_homeKnown = true;
  }
  return g_home;
}
