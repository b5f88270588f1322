// What every fuzz target shares: quiet output, a private scratch folder, and
// the one ending of a run that is expected (a fatal error or a halt).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/error.h"

namespace fuzzing {

/// Call from LLVMFuzzerInitialize: captures standard output, creates the
/// scratch folder and keeps crash reports in the starting folder.
void Init(int* argc, char*** argv);

/// The scratch folder, created by Init and removed at exit.
const std::string& ScratchDir();
/// A path in the scratch folder.
std::string ScratchFile(const std::string& name);
/// Writes bytes to a file in the scratch folder; returns its path.
std::string WriteScratchFile(const std::string& name, const std::string& bytes);

/// The input as text.
inline std::string AsText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

/// Where the phases under test send their messages.
MessageSink& Messages();

/// Drops what the run printed; with RESCOMP_FUZZ_SHOW_OUTPUT set in the
/// environment it goes to standard error instead, to see what a seed does.
void DiscardOutput();

/// Runs one phase the way the driver does: a fatal error ends it and is an
/// ordinary outcome. True when the phase returned normally.
template <class Phase>
bool RunPhase(Phase phase) {
  bool done = false;
  try {
    phase();
    done = true;
  } catch (const Error& error) {
    error.Report(Messages());
  }
  DiscardOutput();
  return done;
}

/// Enters the scratch folder for the lifetime of the object: the dialog
/// compiler writes its temporary file to the current folder. Entering it only
/// around the compile keeps the fuzzer's own relative paths (corpus, dictionary,
/// logs) working.
class InScratchDir {
 public:
  InScratchDir();
  ~InScratchDir();

 private:
  int saved_;  // descriptor of the folder to return to
};

}  // namespace fuzzing
