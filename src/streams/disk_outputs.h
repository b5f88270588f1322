// Outputs that are files. Each is made in memory and written, in one write,
// to a fresh file beside the one it replaces, which takes its place only
// once complete: a run that stops on the way leaves the previous output as
// it was, and no file of its own. An output whose bytes are those of the
// file already there leaves that file in place, only its time set to now.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "base/short_string.h"
#include "streams/output_streams.h"
#include "streams/resource_file.h"

class DiskOutputs : public OutputStreams {
 public:
  /// spillBound: how much of a resource file's temporary data stays in memory.
  explicit DiskOutputs(size_t spillBound = kSpillBound) : spillBound_(spillBound) {}

  /// The replacement of the file of that name, made at once; one that
  /// cannot be made stops the run (FailCreateOutput).
  std::unique_ptr<TStream> Create(const std::string& name, OutputKind kind = OutputKind::kStringList) override;
  /// The file, read through a page of read-ahead; null when it cannot be opened.
  std::unique_ptr<TStream> OpenRead(const std::string& name) override;
  /// Memory, then past the bound a private file without a name in the
  /// folder of the output created last (CreateTemporaryData).
  std::unique_ptr<TStream> CreateTemporary() override;

 private:
  size_t spillBound_;
  std::string folder_ = ".";  // of the output created last
};

/// How the run stops when an output cannot be made, or did not all get
/// written, in the words of its kind.
[[noreturn]] void FailCreateOutput(OutputKind kind, const ShortString& name);
[[noreturn]] void FailWriteOutput(OutputKind kind, const ShortString& name);
