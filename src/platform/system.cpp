#include "platform/system.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {
std::vector<std::string> g_args;
}

void SetArguments(int argc, char** argv) {
  g_args.assign(argv, argv + argc);
}

// Leaves out the program name: with argc 3 this is 2, and Arg(1) and Arg(2) are valid.
int ArgCount() { return g_args.empty() ? 0 : static_cast<int>(g_args.size()) - 1; }

std::string Arg(int n) {
  if (n < 0 || n >= static_cast<int>(g_args.size())) return {};
  return g_args[n];
}

std::string ProgramPath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink writes no terminator, so the length comes from n.
  if (n > 0) return std::string(buf, static_cast<size_t>(n));
  return g_args.empty() ? std::string() : g_args[0];
}

std::optional<std::string> GetEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

std::string CurrentFolder() {
  std::error_code ignored;
  return std::filesystem::current_path(ignored).string();
}

int ProcessorCount() {
  // The affinity mask, not the machine: a run started on two processors
  // (taskset, a container's share) uses two.
  cpu_set_t set;
  CPU_ZERO(&set);
  // Fails where the kernel's mask is larger than cpu_set_t; the online count then serves.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

bool PathExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  // stat follows links, so a dangling link counts as absent.
  return stat(path.c_str(), &st) == 0;
}

std::string ErrorText(int error) {
  // strerror's buffer is shared between threads; the languages compile on several.
  char buf[256];
  return ::strerror_r(error, buf, sizeof buf);
}

}  // namespace platform
