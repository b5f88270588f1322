// Line-by-line reading of text sources. A line ends at a line feed, carriage
// returns are dropped, character 26 ends the data, and a line keeps at most
// 255 characters (the rest of a longer line is skipped).
#pragma once

#include <map>
#include <functional>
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
  /// Reads the next line into *line; false, with nothing read, when no
  /// further line can be read. The text stays valid until the next call.
  virtual bool NextLine(std::string_view* line) = 0;
  /// Why the lines ended early: the system's error code of a read that
  /// failed, EFBIG for a device or pipe that gave more than any source
  /// holds; 0 when they ended at the end of the text.
  virtual int ReadError() const { return 0; }
  /// Called with the error code when a read fails, before the lines end;
  /// it may throw, to stop the reader there. A source that cannot fail
  /// never calls it.
  virtual void OnReadError(std::function<void(int error)> handler) { (void)handler; }
};

/// Splits bytes already in memory into lines.
class MemoryTextSource : public TextSource {
 public:
  explicit MemoryTextSource(std::string data);
  bool NextLine(std::string_view* line) override;

 private:
  bool Eof() const;
  std::string_view ReadLine();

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
  bool NextLine(std::string_view* line) override;
  int ReadError() const override { return error_; }
  void OnReadError(std::function<void(int error)> handler) override { onError_ = std::move(handler); }

 private:
  bool Fill();
  bool Eof();
  // Out of line, so that the common line pays none of its register saves.
  [[gnu::noinline]] bool NextLineSlow(std::string_view* line);
  std::string_view ReadLineSlow();

  File file_;
  bool ok_ = false;
  bool ended_ = false;  // no more bytes will come from the file
  int error_ = 0;
  uint64_t total_ = 0;  // bytes read so far
  std::unique_ptr<char[]> buf_;  // not zeroed: only the bytes read are looked at
  std::unique_ptr<uint64_t[]> marks_;  // a bit for each byte read that is 26 or less
  size_t pos_ = 0;
  size_t end_ = 0;
  size_t words_ = 0;  // the words of marks_ that cover the bytes read
  std::string line_;  // lines that cross a refill or hold stray carriage returns
  std::function<void(int)> onError_;
};

/// Where the compilers open their text sources; tests substitute files in memory.
class TextFileOpener {
 public:
  virtual ~TextFileOpener() = default;
  /// Opens a text source, or returns null when the file cannot be opened.
  virtual std::unique_ptr<TextSource> Open(const std::string& name) = 0;
  /// The file's bytes whole, for a text that is converted before it is split
  /// into lines; false when it cannot be read. Reads the file on disk.
  virtual bool ReadAll(const std::string& name, std::string* bytes);
};

/// Opens real files.
TextFileOpener& DiskFiles();

/// Opens texts held in memory by name; a name it does not hold cannot be
/// opened, nor read whole.
class MemoryFiles : public TextFileOpener {
 public:
  void Add(const std::string& name, std::string content) { files_[name] = std::move(content); }
  std::unique_ptr<TextSource> Open(const std::string& name) override;
  bool ReadAll(const std::string& name, std::string* bytes) override;

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace platform
