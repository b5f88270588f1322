#include "compile/run_folders.h"

#include "base/text_utils.h"
#include "platform/system.h"

std::string ProgramDirectory() {
  std::string path = platform::ProgramPath();
  size_t slash = path.rfind(platform::kDirSeparator);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string HomeDirectory::Init() {
  home_.clear();
  known_ = false;
  auto kv2 = platform::GetEnv("KV2");
  if (!kv2 || kv2->empty()) return {};
  if (platform::PathExists(*kv2)) {
    home_ = WithDirSeparator(*kv2);
    known_ = true;
    return {};
  }
  return "Warning! Path specified in KV2 environment variable does not exist!";
}

const std::string& HomeDirectory::Get() {
  // The program's directory costs a system call, and only the fallback
  // loading of a string list ever asks for it.
  if (!known_) {
    home_ = ProgramDirectory();
    known_ = true;
  }
  return home_;
}

FallbackFolders FallbackFoldersOf(HomeDirectory& home) {
  return {[&home] { return home.Get(); }, [] { return ProgramDirectory(); }};
}
