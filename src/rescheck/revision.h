// The sources as a git revision holds them, for comparing a translation
// with the base language's texts of then. git runs as a child process.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/text_file.h"

namespace rescheck {

/// Opens each file as the revision holds it, by its name from the current
/// folder (`git show REV:./NAME`); a file the revision does not hold cannot
/// be opened. An absolute name is outside the work tree's history and is
/// read from the disk as it is now.
class RevisionFiles : public platform::TextFileOpener {
 public:
  /// The revision given, or the reason it cannot be read: the current
  /// folder is not in a git work tree, git cannot be run, or the work tree
  /// knows no such revision.
  static std::optional<RevisionFiles> At(const std::string& revision, std::string& error);

  std::unique_ptr<platform::TextSource> Open(const std::string& name) override;
  bool ReadAll(const std::string& name, std::string* bytes) override;

  /// The revision as it was given.
  const std::string& Name() const { return name_; }

 private:
  RevisionFiles(std::string name, std::string commit) : name_(std::move(name)), commit_(std::move(commit)) {}
  const std::optional<std::string>& Bytes(const std::string& name);

  std::string name_;
  std::string commit_;  // the revision's commit, as git names it
  std::map<std::string, std::optional<std::string>> files_;
};

}  // namespace rescheck
