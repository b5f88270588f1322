// Files for the inspector's tests, written with the project's own classes
// (the resource file) or from the format's rules (string lists, hand-made
// objects).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace inspect_testing {

/// Where the parts of the sample dialog ended up, for the checks.
struct SampleLayout {
  int inputIndex = 0;    // the input line's position in the dialog
  int currentIndex = 0;  // the dialog's current subview
  int subviews = 0;
};

/// A resource file holding a dialog (key 0), a menu bar (1), a status line
/// (2) and the editor command table (3), put in the order 2, 0, 3, 1.
/// Needs the inspector's types registered; writes its temporary file in a
/// scratch directory.
std::string SampleResourceFile(SampleLayout* layout = nullptr);

/// The index slots of a resource file.
std::vector<int64_t> Slots(const std::string& file);
/// Sets slot k of a resource file.
void SetSlot(std::string& file, int key, int32_t offset);
/// Overwrites four bytes with a little-endian value.
void Poke32(std::string& file, size_t at, uint32_t value);

/// One run of a string list: its first key and its strings.
struct StringRun {
  uint16_t key;
  std::vector<std::string> strings;
};

/// A string-list file built from the format's rules: the id, the string
/// area and the run table in the order given.
std::string StringListFile(const std::vector<StringRun>& runs);

/// A resource file with one key whose object is given as bytes.
std::string OneObjectFile(const testing_support::Bytes& object);

}  // namespace inspect_testing
