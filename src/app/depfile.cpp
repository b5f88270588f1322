/*
 * Turns the names of a run's files into one rule for a build tool. A name is joined to the folder,
 * normalised and checked when it is added, and stored unescaped; escaping happens only when the
 * rule is written, since a target and a prerequisite differ in it. The opener at the end knows
 * nothing of rules and just passes names to a callback.
 */
#include "app/depfile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "base/error.h"
#include "base/short_string.h"

bool MakeAndNinjaCarry(std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // The search also matches the string's closing zero, but a zero byte has already been refused
    // as a control character.
    if (c < 0x20 || c == 0x7F || std::strchr("\"&';<>^`|*?[=", c)) return false;
    if (c == '\\' && (i + 1 == name.size() || std::strchr("#:$", name[i + 1]))) return false;
  }
  // An empty name is accepted, and testing for it first keeps back() off an empty view.
  return name.empty() || (name.back() != ' ' && name.back() != ':');
}

std::string EscapedForMake(std::string_view name, bool target) {
  std::string out;
  out.reserve(name.size());
  size_t backslashes = 0;  // just before c
  for (char c : name) {
    if (c == ' ' || (target && c == '%')) {
      // For a name of a, one backslash, a space and b, the count is 1: one more backslash is added
      // here and the escape follows, giving three before the space.
      out.append(backslashes, '\\');  // each read as one before the escape
      out += '\\';
    } else if (c == '#' || c == ':') {
      out += '\\';
    } else if (c == '$') {
      out += '$';
    }
    out += c;
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  return out;
}

// An absolute name replaces the folder when joined. Normalising works on the text alone, so links
// on disk are not resolved.
std::string Dependencies::PathOf(const std::string& name) const {
  // Paths are only put together here: the folder was asked for once.
  std::string path = (std::filesystem::path(folder_) / name).lexically_normal().string();
  if (!MakeAndNinjaCarry(path))
    Fatal("Make or Ninja would misread the name of file " + ShortString(path) + " in a dependency file");
  return path;
}

// Names are compared after normalising, so two spellings of one path are stored once.
void Dependencies::AddOnce(std::vector<std::string>& names, const std::string& name) {
  std::string path = PathOf(name);
  if (std::find(names.begin(), names.end(), path) == names.end()) names.push_back(std::move(path));
}

std::string Dependencies::Text() const {
  if (targets_.empty()) return {};
  std::string text;
  for (const std::string& target : targets_) {
    if (!text.empty()) text += ' ';
    text += EscapedForMake(target, true);
  }
  text += ':';
  // The continuation comes before each name, so the last line has none left open.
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
