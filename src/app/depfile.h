// The dependency file of a run, for the build tool that runs rescomp: every
// output as a target and every file the run read as a prerequisite, in the
// rule syntax that Make, Ninja and CMake read.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file.h"

/// A name with the characters Make and Ninja read specially escaped: a space
/// as "\ ", "#" as "\#" and "$" as "$$".
std::string EscapedForMake(std::string_view name);

/// The targets and prerequisites of one run, each once, in the order first
/// given, as absolute paths.
class Dependencies {
 public:
  /// folder: the absolute folder that relative names start from.
  explicit Dependencies(std::string folder) : folder_(std::move(folder)) {}
  void AddTarget(const std::string& name) { AddOnce(targets_, name); }
  void AddPrerequisite(const std::string& name) { AddOnce(prerequisites_, name); }
  /// "targets: prerequisites" with one prerequisite a line after the first,
  /// or empty when there is no target (a rule needs one).
  std::string Text() const;

 private:
  void AddOnce(std::vector<std::string>& names, const std::string& name);

  std::string folder_;
  std::vector<std::string> targets_, prerequisites_;
};

/// Opens through another opener and tells each file that opened; a file
/// that cannot be opened was not read.
class RecordingOpener : public platform::TextFileOpener {
 public:
  using Note = std::function<void(const std::string& name)>;
  RecordingOpener(platform::TextFileOpener& files, Note note) : files_(files), note_(std::move(note)) {}
  std::unique_ptr<platform::TextSource> Open(const std::string& name) override;
  bool ReadAll(const std::string& name, std::string* bytes) override;

 private:
  platform::TextFileOpener& files_;
  Note note_;
};

