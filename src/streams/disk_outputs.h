// Outputs that are files. Each is written to a fresh file beside the one it
// replaces and takes its place only once complete: a run that stops on the
// way leaves the previous output as it was, and no file of its own.
#pragma once

#include <memory>
#include <string>

#include "base/short_string.h"
#include "streams/output_streams.h"

class DiskOutputs : public OutputStreams {
 public:
  /// The replacement of the file of that name: a string list written
  /// unbuffered, a resource file through a large buffer. One that cannot
  /// be made stops the run (FailCreateOutput).
  std::unique_ptr<TStream> Create(const std::string& name, OutputKind kind = OutputKind::kStringList) override;
  /// The file, read through a page of read-ahead; null when it cannot be opened.
  std::unique_ptr<TStream> OpenRead(const std::string& name) override;
  /// A private file without a name in the folder of the output created last.
  std::unique_ptr<TStream> CreateTemporary() override;

 private:
  std::string folder_ = ".";  // of the output created last
};

/// How the run stops when an output cannot be made, or did not all get
/// written, in the words of its kind.
[[noreturn]] void FailCreateOutput(OutputKind kind, const ShortString& name);
[[noreturn]] void FailWriteOutput(OutputKind kind, const ShortString& name);
