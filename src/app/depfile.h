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

/// Whether Make (4.3) and Ninja (a depfile read with deps = gcc) both read
/// the name back as it is once escaped. Tried on both, byte by byte:
///   as it is      letters, digits, ! ( ) + , - . / @ ] _ { } ~, bytes from 0x80
///   escaped       space "\ ", # "\#", : "\:", $ "$$", and % "\%" in a target
///                 (Make reads it as a pattern there; Ninja with deps = gcc
///                 takes no target's name, and a prerequisite's is plain)
///   refused       the control characters 0x01-0x1F and 0x7F (tab, line
///                 feed and carriage return among them), " & ' ; < > ^ ` |
///                 (Ninja ends a name at them or keeps a backslash before
///                 them), * ? [ (globs to Make, the backslash stays for
///                 Ninja), = (a variable to Make)
/// A backslash is kept as it is, doubled before an escaped space or %, and
/// refused at the end of a name or before #, : or $, where the two read it
/// differently; so is a name that ends in a space or a colon.
bool MakeAndNinjaCarry(std::string_view name);

/// A name that both carry, escaped as above; target: it stands before the colon.
std::string EscapedForMake(std::string_view name, bool target = false);

/// The targets and prerequisites of one run, each once, in the order first
/// given, as absolute paths.
class Dependencies {
 public:
  /// folder: the absolute folder that relative names start from.
  explicit Dependencies(std::string folder) : folder_(std::move(folder)) {}
  /// Both stop the run for a name that Make or Ninja would misread.
  void AddTarget(const std::string& name) { AddOnce(targets_, name); }
  void AddPrerequisite(const std::string& name) { AddOnce(prerequisites_, name); }
  /// Stops the run when the name, from the folder, would be misread; safe
  /// to call from several threads at once.
  void Refuse(const std::string& name) const { PathOf(name); }
  /// "targets: prerequisites" with one prerequisite a line after the first,
  /// or empty when there is no target (a rule needs one).
  std::string Text() const;

 private:
  void AddOnce(std::vector<std::string>& names, const std::string& name);
  std::string PathOf(const std::string& name) const;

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

