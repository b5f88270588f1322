// rescheck's findings in the short form the unit tests compare:
// "LINE:COL level check: message".
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rescheck/finding.h"
#include "rescheck/report.h"

namespace testing_support {

/// The bundled example's folder.
inline const std::filesystem::path kExampleFolder =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "example";

// Binary mode keeps line endings as stored, so sizes and columns match the file. A file that
// cannot be opened reads as empty text.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Show(const rescheck::Finding& f) {
  return std::to_string(f.place.line) + ":" + std::to_string(f.place.column) + " " + rescheck::LevelName(f.level) +
         " " + f.check + ": " + f.message;
}

// Order and duplicates are kept, so a comparison with an expected list also checks the sequence of
// the findings.
inline std::vector<std::string> ShowAll(const std::vector<rescheck::Finding>& findings) {
  std::vector<std::string> out;
  for (const rescheck::Finding& f : findings) out.push_back(Show(f));
  return out;
}

}  // namespace testing_support
