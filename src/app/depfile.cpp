/*
 * Gathers names as normalised paths and joins them into one Make rule, while the opener passes on
 * a name only after its file has opened or been read.
 */
#include "app/depfile.h"

#include <algorithm>
#include <filesystem>

std::string EscapedForMake(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    // The escape goes in front and the character itself follows below, so "$" comes out doubled.
    if (c == ' ' || c == '#') out += '\\';
    else if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// An absolute name replaces the folder when joined. Normalising works on the text alone, without
// looking at the disk: in /w, "./out/../ENG.DLG" becomes /w/ENG.DLG and counts as a repeat of
// "ENG.DLG".
void Dependencies::AddOnce(std::vector<std::string>& names, const std::string& name) {
  // Paths are only put together here: the folder was asked for once.
  std::string path = (std::filesystem::path(folder_) / name).lexically_normal().string();
  if (std::find(names.begin(), names.end(), path) == names.end()) names.push_back(std::move(path));
}

std::string Dependencies::Text() const {
  if (targets_.empty()) return {};
  std::string text;
  for (const std::string& target : targets_) {
    if (!text.empty()) text += ' ';
    text += EscapedForMake(target);
  }
  text += ':';
  for (const std::string& prerequisite : prerequisites_) text += " \\\n  " + EscapedForMake(prerequisite);
  text += '\n';
  return text;
}

std::unique_ptr<platform::TextSource> RecordingOpener::Open(const std::string& name) {
  std::unique_ptr<platform::TextSource> source = files_.Open(name);
  if (source) note_(name);
  return source;
}

bool RecordingOpener::ReadAll(const std::string& name, std::string* bytes) {
  const bool read = files_.ReadAll(name, bytes);
  if (read) note_(name);
  return read;
}
