/*
 * Serves files as a git revision holds them, running git for each name not asked for before. At
 * checks the work tree and resolves the revision to a commit id once, so a branch that moves later
 * does not change what is read. Open and ReadAll both go through Bytes, which keeps every outcome
 * for the life of the object.
 */
#include "rescheck/revision.h"

#include "platform/file.h"
#include "platform/process.h"

namespace rescheck {

namespace {

// git's first line of error output, for a message of ours.
std::string FirstLine(const std::string& text) {
  // Without a line end, find gives npos and the whole text is taken.
  std::string line = text.substr(0, text.find('\n'));
  if (line.rfind("fatal: ", 0) == 0) line.erase(0, 7);
  return line;
}

}  // namespace

std::optional<RevisionFiles> RevisionFiles::At(const std::string& revision, std::string& error) {
  platform::ProcessResult tree = platform::RunProcess({"git", "rev-parse", "--is-inside-work-tree"});
  if (!tree.started) {
    error = "--since needs git, which cannot be run: " + tree.error;
    return std::nullopt;
  }
  // The output is compared too, since git exits with 0 but prints "false" inside the .git folder.
  if (!tree.exited || tree.status != 0 || tree.out != "true\n") {
    error = "--since needs a git work tree, and the current folder is not in one";
    if (!tree.err.empty()) error += " (" + FirstLine(tree.err) + ")";
    return std::nullopt;
  }
  // "^{commit}" follows a tag to its commit and refuses other objects; "--end-of-options" keeps a
  // revision that starts with "-" from being read as an option.
  platform::ProcessResult commit = platform::RunProcess(
      {"git", "rev-parse", "--verify", "--quiet", "--end-of-options", revision + "^{commit}"});
  if (!commit.exited || commit.status != 0 || commit.out.empty()) {
    error = "--since " + revision + ": the git work tree has no such revision";
    return std::nullopt;
  }
  std::string id = commit.out;
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
  return RevisionFiles(revision, id);
}

// The reference stays valid through later calls, as map nodes do not move and no entry is erased.
const std::optional<std::string>& RevisionFiles::Bytes(const std::string& name) {
  auto at = files_.find(name);
  if (at != files_.end()) return at->second;
  std::optional<std::string> bytes;
  if (!name.empty() && name[0] == '/') {
    std::string disk;
    if (platform::DiskFiles().ReadAll(name, &disk)) bytes = std::move(disk);
  } else if (!name.empty()) {
    // "./" makes the path one from the current folder, not from the work tree's top.
    platform::ProcessResult shown = platform::RunProcess({"git", "show", commit_ + ":./" + name});
    if (shown.exited && shown.status == 0) bytes = std::move(shown.out);
  }
  // A failure is stored as an empty optional, so a missing file is not looked up again; an empty
  // file is stored as an empty string.
  return files_.emplace(name, std::move(bytes)).first->second;
}

std::unique_ptr<platform::TextSource> RevisionFiles::Open(const std::string& name) {
  const std::optional<std::string>& bytes = Bytes(name);
  if (!bytes) return nullptr;
  return std::make_unique<platform::MemoryTextSource>(*bytes);
}

bool RevisionFiles::ReadAll(const std::string& name, std::string* bytes) {
  const std::optional<std::string>& found = Bytes(name);
  if (!found) return false;
  *bytes = *found;
  return true;
}

}  // namespace rescheck
