// The folders of a run: its home directory (the program's own directory, or
// the one the KV2 environment variable names when that exists; both end with
// a separator) and where a compile looks for a fallback string list. Every
// program that compiles takes them from here, so all look in one place.
#pragma once

#include <string>

#include "strings/string_access.h"

class HomeDirectory {
 public:
  /// Reads KV2; returns the warning line to print, or empty.
  std::string Init();
  /// The home directory; the program's own is worked out only when asked for.
  const std::string& Get();

 private:
  std::string home_;
  bool known_ = false;
};

/// The directory of the running program, with a trailing separator.
std::string ProgramDirectory();

/// Where a compile of this run looks for a fallback string list: the folder
/// KVDLG names, else the home directory; then the program's own directory.
/// home must outlive the folders' use.
FallbackFolders FallbackFoldersOf(HomeDirectory& home);
