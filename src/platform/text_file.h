// Line-by-line reading of text sources. A line ends at a line feed, carriage
// returns are dropped, character 26 ends the data, and a line keeps at most
// 255 characters (the rest of a longer line is skipped).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace platform {

/// A source of text lines; the compilers read through this so tests can feed text.
class TextSource {
 public:
  virtual ~TextSource() = default;
  /// True when no further line can be read.
  virtual bool Eof() = 0;
  /// Reads the next line (empty at the end of the data); the text stays
  /// valid until the next call.
  virtual const std::string& ReadLine() = 0;
};

/// Splits bytes already in memory into lines.
class MemoryTextSource : public TextSource {
 public:
  explicit MemoryTextSource(std::string data);
  bool Eof() override;
  const std::string& ReadLine() override;

 private:
  std::string data_;
  size_t pos_ = 0;
  std::string line_;
};

/// Reads a file through a large buffer.
class FileTextSource : public TextSource {
 public:
  /// Opens the file; check ok().
  explicit FileTextSource(const std::string& name);
  bool ok() const { return ok_; }
  bool Eof() override;
  const std::string& ReadLine() override;

 private:
  bool Fill();
  int Peek();

  File file_;
  bool ok_ = false;
  bool ended_ = false;
  std::vector<char> buf_;
  size_t pos_ = 0;
  size_t end_ = 0;
  std::string line_;  // reused, so reading a line does not allocate
};

/// Where the compilers open their text sources; tests substitute files in memory.
class TextFileOpener {
 public:
  virtual ~TextFileOpener() = default;
  /// Opens a text source, or returns null when the file cannot be opened.
  virtual std::unique_ptr<TextSource> Open(const std::string& name) = 0;
};

/// Opens real files.
TextFileOpener& DiskFiles();

}  // namespace platform
