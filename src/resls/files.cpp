/*
 * Converts between file URIs and paths, finds lines and columns in UTF-8 text, and reads files
 * with the editor's open buffers taking precedence over the disk. Both column functions step
 * through a line with CharAt, so they agree on where characters begin. Open and ReadAll first make
 * a name into a path with PathOf, then look for a buffer under exactly that path, and go to the
 * disk when there is none.
 */
#include "resls/files.h"

#include "base/text_utils.h"

namespace resls {

std::string PathOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (!StartsWithIgnoreCase(uri, kScheme)) return {};
  uri.remove_prefix(kScheme.size());
  // A host, when there is one, is this machine.
  const size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return {};
  uri.remove_prefix(slash);
  std::string path;
  for (size_t i = 0; i < uri.size(); ++i) {
    // Both digits must be there and be hex, or the '%' is kept as it stands. "%2f" gives 2 * 16 +
    // 15 = 47, a '/'.
    if (uri[i] == '%' && i + 2 < uri.size() && HexDigit(uri[i + 1]) >= 0 &&
        HexDigit(uri[i + 2]) >= 0) {
      path += static_cast<char>(HexDigit(uri[i + 1]) * 16 + HexDigit(uri[i + 2]));
      i += 2;
    } else {
      path += uri[i];
    }
  }
  return path;
}

std::string UriOfPath(std::string_view path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 127. Each byte of a UTF-8
  // character gets its own escape, and '%' is escaped too, so PathOfUri gives the same path back.
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string_view LineOf(std::string_view text, int n) {
  size_t at = 0;
  for (int i = 0; i < n; ++i) {
    const size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return {};
    at = end + 1;
  }
  // On a last line without a line end, find gives npos and substr stops at the end of the text.
  // The result points into text and must not outlive it.
  std::string_view line = text.substr(at, text.find('\n', at) - at);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

namespace {

// The length of the UTF-8 character at i and its UTF-16 units; one byte and
// one unit for a byte that starts none.
std::pair<size_t, int> CharAt(std::string_view s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  // The top bits of the first byte give the length; a continuation byte matches none and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return {1, 1};
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return {1, 1};
  // Four-byte characters lie above U+FFFF and take a surrogate pair in UTF-16.
  return {n, n == 4 ? 2 : 1};
}

}  // namespace

int Utf16Column(std::string_view line, size_t byteOffset) {
  int column = 0;
  // An offset inside a character counts the whole of it.
  for (size_t i = 0; i < line.size() && i < byteOffset;) {
    const auto [bytes, units] = CharAt(line, i);
    i += bytes;
    column += units;
  }
  if (byteOffset > line.size()) column += static_cast<int>(byteOffset - line.size());
  return column;
}

size_t ByteOffset(std::string_view line, int utf16Column) {
  size_t i = 0;
  int column = 0;
  // A column between the two units of a pair moves on past the character: in "aж😀", column 3 gives
  // byte 7.
  while (i < line.size() && column < utf16Column) {
    const auto [bytes, units] = CharAt(line, i);
    i += bytes;
    column += units;
  }
  return i;
}

std::string OverlayFiles::PathOf(const std::string& name) const {
  if (!name.empty() && name[0] == '/') return name;
  return folder_.empty() ? name : folder_ + "/" + name;
}

const std::string* OverlayFiles::Buffer(const std::string& path) const {
  // Paths are compared as spelled, so Put and Drop need the same form that PathOf gives.
  auto at = open_.find(path);
  return at == open_.end() ? nullptr : &at->second;
}

bool OverlayFiles::Text(const std::string& path, std::string* text) const {
  // An open buffer that is empty still counts and hides the file.
  if (const std::string* open = Buffer(path)) {
    *text = *open;
    return true;
  }
  return platform::DiskFiles().ReadAll(path, text);
}

std::unique_ptr<platform::TextSource> OverlayFiles::Open(const std::string& name) {
  const std::string path = PathOf(name);
  if (const std::string* open = Buffer(path)) return std::make_unique<platform::MemoryTextSource>(*open);
  return platform::DiskFiles().Open(path);
}

bool OverlayFiles::ReadAll(const std::string& name, std::string* bytes) {
  return Text(PathOf(name), bytes);
}

}  // namespace resls
