// Test helper: text files held in memory, opened by name.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/text_file.h"

namespace pascal_testing {

// Keeps file contents in a map by name and serves them through the opener interface, as a text
// source or as raw bytes, without touching the disk. A name that was not added gives null or
// false.
class MemoryFiles : public platform::TextFileOpener {
 public:
  // Adding a name again replaces its content.
  void Add(const std::string& name, std::string content) { files_[name] = std::move(content); }
  std::unique_ptr<platform::TextSource> Open(const std::string& name) override {
    auto it = files_.find(name);
    if (it == files_.end()) return nullptr;
    return std::make_unique<platform::MemoryTextSource>(it->second);
  }
  bool ReadAll(const std::string& name, std::string* bytes) override {
    auto it = files_.find(name);
    if (it == files_.end()) return false;
    *bytes = it->second;
    return true;
  }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace pascal_testing
