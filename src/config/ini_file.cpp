/*
 * Reads an INI stream byte by byte into sections of normalised lines, then answers lookups by
 * scanning them. ReadSections calls ReadSection until it returns null; the stream position and a
 * running line number carry over between calls. ReadSection looks ahead by reading a line and
 * seeking back when it belongs elsewhere. The end of the data shows only as a position that did
 * not move, since ReadIniLine clears the failed status.
 */
#include "config/ini_file.h"

#include <memory>

#include "base/text_utils.h"
#include "streams/stream.h"

// A lone "[" does not end with "]", so a header has at least two characters and the size - 2 in
// ReadSection cannot wrap.
bool IsSectionHeader(std::string_view line) { return !line.empty() && line.front() == '[' && line.back() == ']'; }

namespace {

constexpr int32_t kBufferSize = 512;

// Trailing spaces (character 32 only) removed.
ShortString TrimTrailingSpaces(const ShortString& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.Substr(0, n);
}

// The column where a raw line's value starts once the spaces after its "="
// are trimmed; 0 without "=".
int32_t ValueColumnOf(const ShortString& raw) {
  // CharPos counts from 1, so its result is also the 0-based index just past the "=". In "  Key  =
  // value  " it is 8, two spaces move i to 10, and the column is 11.
  size_t eq = CharPos('=', raw);
  if (eq == 0) return 0;
  size_t i = eq;  // past the "=", from 0
  while (i < raw.size() && raw[i] == ' ') ++i;
  return static_cast<int32_t>(i) + 1;
}

}  // namespace

ShortString ReadIniLine(TStream& s) {
  ShortString line;
  for (;;) {
    uint8_t c = 0;
    s.Read(&c, 1);
    if (s.Status != stOk) {
      s.Reset();
      return line;
    }
    if (c == '\r') break;
    // Characters past the 255th are dropped, but reading goes on to the carriage return, so the
    // rest of a long line does not turn up as another line.
    line.Append(c);
  }
  uint8_t next = 0;
  s.Read(&next, 1);
  if (s.Status != stOk || next != '\n') {
    // The byte read ahead begins the next line. A failed read does not move
    // the position, so at the end of the data this steps back onto the CR.
    s.Reset();
    s.Seek(s.GetPos() - 1);
  }
  return line;
}

ShortString NormalizeIniLine(const ShortString& line) {
  size_t eq = CharPos('=', line);
  if (eq == 0) return TrimSpaces(line);
  // Only the first "=" divides the line: "Eq = a=b " becomes "Eq=a=b". Tabs stay, as only spaces
  // are trimmed.
  return TrimSpaces(line.Substr(0, eq - 1)) + "=" + TrimSpaces(line.Substr(eq));
}

// ---------------------------------------------------------------------------
// TIniSection

ShortString TIniSection::LineAt(int32_t index) const {
  if (index < 0 || index >= Count) return {};
  const void* item = Items[static_cast<size_t>(index)];
  return item ? *static_cast<const ShortString*>(item) : ShortString();
}

TIniSection::LinePlace TIniSection::PlaceAt(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= Places.size()) return {};
  return Places[static_cast<size_t>(index)];
}

int32_t TIniSection::IndexOfKey(const ShortString& key) const {
  // A key of 255 bytes leaves no room for the "=": it then matches as a bare prefix.
  const ShortString prefix = key + "=";
  for (int32_t i = 0; i < Count; ++i)
    if (StartsWithIgnoreCase(LineAt(i).view(), prefix.view())) return i;
  return -1;
}

ShortString TIniSection::GetValue(const ShortString& key) const {
  int32_t i = IndexOfKey(key);
  if (i < 0) return {};
  ShortString line = LineAt(i);
  return line.Substr(CharPos('=', line));
}

ShortString TIniSection::KeyAt(int32_t index) const {
  ShortString line = LineAt(index);
  size_t eq = CharPos('=', line);
  if (eq == 0) return {};
  return TrimTrailingSpaces(line.Substr(0, eq - 1));
}

ShortString TIniSection::ValueAt(int32_t index) const {
  ShortString line = LineAt(index);
  size_t eq = CharPos('=', line);
  if (eq == 0) return {};
  return TrimLeadingSpaces(line.Substr(eq));
}

// ---------------------------------------------------------------------------
// TIniFile

TIniFile::TIniFile(const ShortString& fileName, int32_t& status) : TCollection(5, 5) {
  TBufStream s(fileName, smOpenRead, kBufferSize);
  if (s.Status == stOk) ReadSections(s);
  // Reaching the end of the data does not count as an error here, because ReadIniLine has already
  // reset the stream.
  status = s.Status;
  s.Close();
}

TIniFile::TIniFile(TStream& s) : TCollection(5, 5) { ReadSections(s); }

void TIniFile::ReadSections(TStream& s) {
  int32_t line = 1;
  while (TIniSection* section = ReadSection(s, line)) Insert(section);
}

TIniSection* TIniFile::ReadSection(TStream& s, int32_t& line) {
  auto section = std::make_unique<TIniSection>();
  int32_t start = s.GetPos();
  section->HeaderLine = line;
  ShortString raw = ReadIniLine(s);
  if (IsSectionHeader(raw.view())) {
    section->Name = raw.Substr(1, raw.size() - 2);
    ++line;
  } else {
    // Without a header the line is read again below as an ordinary one, so the line number must
    // not advance yet.
    s.Seek(start);
  }
  for (;;) {
    raw = ReadIniLine(s);
    ShortString normal = NormalizeIniLine(raw);
    // A blank line, a line of spaces or the end of the data closes the section. A bracketed line
    // met in this loop is stored like any other, so a header counts only as a section's first
    // line.
    if (normal.empty()) break;
    section->Insert(NewStr(normal));
    // Pushed together with each Insert, so that PlaceAt and LineAt agree on an index.
    section->Places.push_back({line++, ValueColumnOf(raw)});
  }
  ++line;
  // The blank lines after a section are read with it; the next line with text is left unread.
  for (;;) {
    int32_t mark = s.GetPos();
    // This tests the raw line, so a line of spaces is left unread and becomes a nameless section
    // without lines on the next call.
    if (!ReadIniLine(s).empty()) {
      s.Seek(mark);
      break;
    }
    // Nothing consumed means the end of the data. That includes a last lone carriage return, which
    // ReadIniLine steps back onto; without this check the loop would never end.
    if (s.GetPos() == mark) break;
    ++line;
  }
  if (s.GetPos() == start) return nullptr;
  return section.release();
}

TIniSection* TIniFile::FindSection(const ShortString& name) const {
  for (int32_t i = 0; i < Count; ++i) {
    TIniSection* section = SectionAt(i);
    if (EqualsIgnoreCase(section->Name.view(), name.view())) return section;
  }
  return nullptr;
}

ShortString TIniFile::GetValue(const ShortString& section, const ShortString& key) const {
  const TIniSection* found = FindSection(section);
  return found ? found->GetValue(key) : ShortString();
}

TIniSection* TIniFile::SectionAt(int32_t index) const {
  if (index < 0 || index >= Count) return nullptr;
  return static_cast<TIniSection*>(Items[static_cast<size_t>(index)]);
}

std::vector<std::pair<ShortString, ShortString>> TIniFile::SectionLines(const ShortString& section) const {
  std::vector<std::pair<ShortString, ShortString>> lines;
  if (const TIniSection* found = FindSection(section))
    for (int32_t i = 0; i < found->Count; ++i) lines.emplace_back(found->KeyAt(i), found->ValueAt(i));
  return lines;
}

std::string ConfigFileName(std::string_view platform) {
  std::string upper;
  for (char c : platform) upper += static_cast<char>(UpCase(static_cast<unsigned char>(c)));
  if (upper.empty()) upper = "O";
  for (const char* ok : {"O", "OS2", "W", "W32", "D", "D32"})
    if (upper == ok) return std::string("TARNO") + upper[0] + ".INI";
  return "";
}
