// The files the server reads: the editor's open buffers over the files on
// disk, names relative to the configuration's folder, and the protocol's
// ways of naming a file (URIs) and a place in it (UTF-16 columns).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace resls {

/// The absolute path a file: URI names; empty for another scheme.
std::string PathOfUri(std::string_view uri);
/// The file: URI of an absolute path.
std::string UriOfPath(std::string_view path);
/// The folder part of a path, without its last separator ("" for none).
std::string FolderOf(std::string_view path);

/// Line n (from 0) of a text, without its line end; empty past the end.
std::string_view LineOf(std::string_view text, int n);
/// The UTF-16 units of the first bytes of a UTF-8 line: the protocol's
/// column of a byte offset. Bytes of no UTF-8 character count one each.
int Utf16Column(std::string_view line, size_t byteOffset);
/// The byte offset of a UTF-16 column of a line (its end when past it).
size_t ByteOffset(std::string_view line, int utf16Column);

/// The buffers open in the editor, by absolute path, over the disk; a
/// relative name is one in the folder.
class OverlayFiles : public platform::TextFileOpener {
 public:
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  const std::string& Folder() const { return folder_; }
  /// The absolute path of a name as the configuration gives it.
  std::string PathOf(const std::string& name) const;

  void Put(const std::string& path, std::string text) { open_[path] = std::move(text); }
  void Drop(const std::string& path) { open_.erase(path); }
  /// The open buffer of the path, or null.
  const std::string* Buffer(const std::string& path) const;
  /// The buffer, or else the file on disk; false when neither is there.
  bool Text(const std::string& path, std::string* text) const;

  std::unique_ptr<platform::TextSource> Open(const std::string& name) override;
  bool ReadAll(const std::string& name, std::string* bytes) override;

 private:
  std::string folder_;
  std::map<std::string, std::string> open_;
};

}  // namespace resls
