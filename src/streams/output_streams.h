// Where a compile writes its outputs and reads them back. Without one the
// outputs are files; a checker that compiles only to look at the results
// keeps them in memory and leaves the disk alone.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "streams/stream.h"

class OutputStreams {
 public:
  virtual ~OutputStreams() = default;
  /// The stream the output of that name is written to. What is written
  /// becomes the output only when Commit succeeds; until then an earlier
  /// output of that name stays as it was.
  virtual std::unique_ptr<TStream> Create(const std::string& name) = 0;
  /// A stream reading the output of that name as last committed, from its
  /// start; null when there is none.
  virtual std::unique_ptr<TStream> OpenRead(const std::string& name) = 0;
  /// A stream for data a compile keeps for itself while it works (written,
  /// then read back after a Seek); gone with the stream.
  virtual std::unique_ptr<TStream> CreateTemporary() = 0;
};

/// Keeps every output's bytes in memory by name. Its writing streams must
/// not outlive it; a reading stream keeps the bytes it reads alive itself.
class MemoryOutputs : public OutputStreams {
 public:
  MemoryOutputs();
  ~MemoryOutputs() override;

  std::unique_ptr<TStream> Create(const std::string& name) override;
  std::unique_ptr<TStream> OpenRead(const std::string& name) override;
  std::unique_ptr<TStream> CreateTemporary() override;

  /// The bytes last committed under the name, or null; valid until the name
  /// is committed again or this goes.
  const std::string* Bytes(const std::string& name) const;
  /// The names of the outputs committed, in order.
  std::vector<std::string> Names() const;

 private:
  class ByteStream;
  std::map<std::string, std::shared_ptr<const std::string>> outputs_;
};
