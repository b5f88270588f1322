/*
 * Prepares a fuzzing process and looks after what its runs share: a temporary folder, a rewritten
 * command line and one message buffer. Init must come first, since the folder's name is empty
 * until then. Messages collect until DiscardOutput takes them. InScratchDir changes the working
 * directory of the whole process, so relative paths used during its lifetime resolve in the
 * scratch folder.
 */
#include "support/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>


namespace fuzzing {
namespace {

std::string g_scratch;
bool g_showOutput = false;
CollectedMessages g_messages;

// Runs at exit, where the error_code overload keeps a failed removal from throwing.
void RemoveScratch() {
  std::error_code ignored;
  if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ignored);
}

// Crash reports go to the folder the fuzzer was started in even while a run
// is inside the scratch folder: a relative prefix is made absolute, and a
// missing one is added.
void AnchorArtifacts(int* argc, char*** argv) {
  // Static because the new argv points into these strings after the function returns.
  static std::vector<std::string> owned;
  static std::vector<char*> args;
  std::string cwd = std::filesystem::current_path().string() + "/";
  constexpr std::string_view kFlag = "-artifact_prefix=";
  constexpr std::string_view kExact = "-exact_artifact_path=";
  bool found = false;
  for (int i = 0; i < *argc; ++i) {
    std::string a = (*argv)[i];
    for (std::string_view flag : {kFlag, kExact}) {
      if (a.compare(0, flag.size(), flag) != 0) continue;
      if (flag == kFlag) found = true;
      std::string value = a.substr(flag.size());
      // Started in /work, a value of out/ becomes /work/out/ and an empty one becomes /work/.
      if (value.empty() || value[0] != '/') a = std::string(flag) + cwd + value;
    }
    owned.push_back(a);
  }
  if (!found) owned.push_back(std::string(kFlag) + cwd);
  // Pointers are taken only once owned is complete, because a growing vector can move its strings.
  for (std::string& a : owned) args.push_back(a.data());
  args.push_back(nullptr);
  *argc = static_cast<int>(owned.size());
  *argv = args.data();
}

}  // namespace

MessageSink& Messages() { return g_messages; }

void Init(int* argc, char*** argv) {
  g_showOutput = std::getenv("RESCOMP_FUZZ_SHOW_OUTPUT") != nullptr;
  // Must run while the current folder is still the starting one, as that is the path it records.
  AnchorArtifacts(argc, argv);
  std::string pattern = (std::filesystem::temp_directory_path() / "rescomp-fuzz-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern then holds the real name.
  if (!mkdtemp(pattern.data())) {
    std::perror("rescomp fuzz: cannot create a scratch folder");
    std::abort();
  }
  g_scratch = pattern;
  std::atexit(RemoveScratch);
}

void DiscardOutput() {
  std::string out = g_messages.Take();
  if (g_showOutput) std::fprintf(stderr, "%s\n", out.c_str());
}

const std::string& ScratchDir() { return g_scratch; }

std::string ScratchFile(const std::string& name) { return g_scratch + "/" + name; }

std::string WriteScratchFile(const std::string& name, const std::string& bytes) {
  std::string path = ScratchFile(name);
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

InScratchDir::InScratchDir() : saved_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (saved_ < 0 || chdir(g_scratch.c_str()) != 0) {
    std::perror("rescomp fuzz: cannot enter the scratch folder");
    std::abort();
  }
}

InScratchDir::~InScratchDir() {
  // Aborts because later relative paths would otherwise resolve in the wrong folder.
  if (fchdir(saved_) != 0) {
    std::perror("rescomp fuzz: cannot return from the scratch folder");
    std::abort();
  }
  close(saved_);
}


}  // namespace fuzzing
