// A compiled string list written back as the language file that compiles to
// its bytes. The compiler adds the strings in the order of the definitions
// and groups consecutive keys into runs of up to 16, so the file fixes that
// order: the runs in file order, each run's strings in key order. What the
// compiler can never write (a gap in the string area, two runs it would
// have joined, more than its capacity) is refused.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_utils.h"
#include "pascal/ident_table.h"
#include "resdump/decompile.h"
#include "resdump/names.h"
#include "strings/language_compiler.h"
#include "strings/str_list.h"

namespace inspect {

namespace {

constexpr size_t kLineLimit = 255;      // a source line keeps at most this many characters
constexpr int64_t kKeySpan = 65536;  // a key is the low 16 bits of a member's value
constexpr char kEndOfData = 26;      // the compiler drops one leading character 26 from a value
constexpr const char* kStrIdx = "TStrIdx";

uint32_t Word(std::string_view b, size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// One string in the order the compiler added it.
struct Added {
  uint32_t key = 0;
  std::string text;
};

Refusal Refuse(int key, std::string field, std::string value, std::string reason) {
  return Refusal{key, std::move(field), std::move(value), std::move(reason)};
}

// The strings in the order the definitions must give them, or why no
// language file gives these bytes.
std::optional<Refusal> ReadList(std::string_view b, std::vector<Added>& out) {
  using std::to_string;
  if (b.size() < 8 || Word(b, 0) + (Word(b, 2) << 16) != kStringListTypeId)
    return Refuse(-1, "type id", "", "the file does not start with the string list's type id 52");
  const uint32_t area = Word(b, 4);
  if (size_t{8} + area > b.size()) return Refuse(-1, "string area size", to_string(area), "the file is shorter");
  const uint32_t runs = Word(b, 6 + area);
  const size_t end = size_t{8} + area + size_t{6} * runs;
  if (end != b.size())
    return Refuse(-1, "file size", to_string(b.size()),
                  "the index ends at offset " + to_string(end) + "; the compiler writes nothing else");
  if (area > kStringAreaSize)
    return Refuse(-1, "string area size", to_string(area),
                  "the compiler's string list holds at most " + to_string(kStringAreaSize) + " bytes of strings");
  if (runs > kIndexSize) return Refuse(-1, "runs", to_string(runs), "the compiler's string list holds at most " + to_string(kIndexSize) + " runs");

  const std::string_view strings = b.substr(6, area);
  uint32_t pos = 0;  // where the next run's strings must start
  uint32_t prevKey = 0, prevCount = 0;
  uint32_t lowest = kKeySpan;
  for (uint32_t r = 0; r < runs; ++r) {
    const size_t at = 8 + area + size_t{6} * r;
    const uint32_t key = Word(b, at), count = Word(b, at + 2), offset = Word(b, at + 4);
    const int k = static_cast<int>(key);
    const std::string entry = "Index[" + to_string(r) + "].";
    if (count == 0 || count > kMaxRunLength)
      return Refuse(k, entry + "Count", to_string(count), "a run holds 1 to 16 strings");
    if (key + count > kKeySpan)
      return Refuse(k, entry + "Count", to_string(count),
                    "the run's keys would pass 65535; the compiler starts a new run there");
    // The compiler writes each run's strings right after those of the run before.
    if (offset != pos)
      return Refuse(
          k, entry + "Offset", to_string(offset),
          "the strings of the runs before end at " + to_string(pos) +
              "; the compiler puts each run right after them, so no area has gaps, overlaps or another order");
    if (r > 0 && prevCount < kMaxRunLength && key == prevKey + prevCount)
      return Refuse(k, entry + "Key", to_string(key),
                    "the run before ends at key " + to_string(key - 1) + " with " + to_string(prevCount) +
                        " strings; the compiler would have continued that run");
    for (uint32_t i = 0; i < count; ++i) {
      if (pos >= area)
        return Refuse(static_cast<int>(key + i), "text", "", "the string lies past the end of the string area");
      const uint32_t length = static_cast<unsigned char>(strings[pos]);
      if (pos + 1 + length > area)
        return Refuse(static_cast<int>(key + i), "text length", to_string(length),
                      "the string runs past the end of the string area");
      std::string text(strings.substr(pos + 1, length));
      // A value that starts with 26 is written with a second one in front,
      // which a text of 255 characters has no room for.
      if (length == 255 && text[0] == kEndOfData)
        return Refuse(static_cast<int>(key + i), "text length", "255",
                      "a text that starts with character 26: the compiler drops that character, and the one written "
                      "in front to keep it leaves no room in 255 characters");
      out.push_back({key + i, std::move(text)});
      pos += 1 + length;
    }
    lowest = std::min(lowest, key);
    prevKey = key;
    prevCount = count;
  }
  if (pos != area)
    return Refuse(-1, "string area size", to_string(area),
                  "the runs' strings end at " + to_string(pos) + "; the compiler writes no bytes after them");
  // The enumeration's first member always has the value 0.
  if (!out.empty() && lowest != 0)
    return Refuse(-1, "lowest key", to_string(lowest),
                  "no string has key 0, but the enumeration's first member has the value 0 and every member must "
                  "be defined");
  return std::nullopt;
}

// The name as the compiler stores and compares it.
std::string Stored(std::string_view name) {
  IdentName stored;
  stored.AssignUpperCase(name);
  return stored.str();
}

// The members of TStrIdx for the strings: the string added i-th has the
// member at values[i]. A key that comes again takes a value 65536 higher,
// whose low 16 bits are the same key.
std::vector<std::string> Members(const std::vector<Added>& added, const NameBook* names, std::vector<int64_t>& values) {
  std::map<uint32_t, int64_t> seen;
  int64_t top = -1;
  for (const Added& a : added) {
    const int64_t v = a.key + kKeySpan * seen[a.key]++;
    values.push_back(v);
    top = std::max(top, v);
  }
  std::vector<std::string> members(static_cast<size_t>(top + 1));
  std::vector<bool> named(members.size());
  std::set<std::string> taken;
  // The units' own names first, so that a made-up name never takes one.
  if (names) {
    for (int64_t v : values) {
      const std::string name = names->NameOf(NameKind::kStringKey, v);
      if (name.empty() || !taken.insert(Stored(name)).second) continue;
      members[static_cast<size_t>(v)] = name;
      named[static_cast<size_t>(v)] = true;
    }
  }
  for (int64_t v : values) {
    if (named[static_cast<size_t>(v)]) continue;
    char digits[24];
    std::snprintf(digits, sizeof digits, "s%04lld", static_cast<long long>(v));
    std::string name = digits;
    for (int n = 2;; ++n) {
      const bool inUnits = names && names->ValueOf(NameKind::kStringKey, name).value_or(v) != v;
      if (!inUnits && !taken.count(Stored(name))) break;
      name = std::string(digits) + "_" + std::to_string(n);
    }
    taken.insert(Stored(name));
    members[static_cast<size_t>(v)] = name;
    named[static_cast<size_t>(v)] = true;
  }
  // A value no string has: the scanner drops a name already declared but
  // still counts its place, so the member before it is repeated.
  for (size_t v = 1; v < members.size(); ++v)
    if (!named[v]) members[v] = members[v - 1];
  return members;
}

// The value of a text by the language file's rules, as pieces a line may
// end between: quoted characters ('' for a quote), and outside quotes ^A
// to ^Z for the characters 1 to 26 and #nn for the other control characters,
// which a line cannot hold or which are hard to see.
struct Piece {
  std::string text;
  bool quoted = false;
};

std::vector<Piece> Pieces(std::string_view text) {
  std::vector<Piece> pieces;
  // The compiler drops one leading 26 with the blanks after it; a second
  // one in front is what it drops.
  if (!text.empty() && text[0] == kEndOfData) pieces.push_back({"^Z", false});
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 1 && c <= 26)
      pieces.push_back({std::string{'^', static_cast<char>('@' + c)}, false});
    else if (c < 32 || c == 127)
      pieces.push_back({"#" + std::to_string(c), false});
    else if (c == '\'')
      pieces.push_back({"''", true});
    else
      pieces.push_back({std::string(1, ch), true});
  }
  return pieces;
}

// The definition: the name, then the value over as many lines as it needs,
// each line but the last ending in " +" outside quotes.
void WriteDefinition(std::string& out, std::string_view name, std::string_view text) {
  std::string line(name.substr(0, kIdentNameLength));
  line += ", ";
  bool open = false;
  auto breakLine = [&] {
    if (open) line += '\'';
    out += line + " +\n";
    line.clear();
    open = false;
  };
  for (const Piece& p : Pieces(text)) {
    // Room for the piece, a closing quote and the " +" of a break.
    const size_t need = p.text.size() + (p.quoted && !open ? 1 : 0) + (p.quoted || open ? 1 : 0) + 2;
    if (line.size() + need > kLineLimit) breakLine();
    if (p.quoted && !open) line += '\'';
    if (!p.quoted && open) line += '\'';
    open = p.quoted;
    line += p.text;
  }
  if (open) line += '\'';
  if (text.empty()) line += "''";
  out += line + "\n";
}

// A repeated name: a member whose stored form an earlier member has.
std::vector<bool> Repeats(const std::vector<std::string>& members) {
  std::vector<bool> repeat(members.size());
  std::set<std::string> seen;
  for (size_t i = 0; i < members.size(); ++i) repeat[i] = !seen.insert(Stored(members[i])).second;
  return repeat;
}

std::string TwoLetters(const std::string& name) { return name.substr(0, 2); }

// The constants in groups of their two-letter prefix, groups in the order
// of their first constant.
std::vector<std::vector<const UnitNeeds::Constant*>> ByPrefix(const std::vector<UnitNeeds::Constant>& constants) {
  std::vector<std::vector<const UnitNeeds::Constant*>> groups;
  std::map<std::string, size_t> at;
  for (const UnitNeeds::Constant& c : constants) {
    auto [it, fresh] = at.try_emplace(TwoLetters(c.name), groups.size());
    if (fresh) groups.emplace_back();
    groups[it->second].push_back(&c);
  }
  return groups;
}

// A unit's file name and its unit name for an enumeration type.
std::pair<std::string, std::string> UnitOf(const std::string& type) {
  if (type == kStrIdx) return {"strindex.pas", "StrIndex"};
  if (type == "TDlgIdx") return {"dlgindex.pas", "DlgIndex"};
  std::string base = type.size() > 1 && (type[0] == 'T' || type[0] == 't') ? type.substr(1) : type;
  std::string file = base;
  for (char& c : file) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return {file + ".pas", base};
}

}  // namespace

Decompiled DecompileStringList(std::string_view bytes, const NameBook* names) {
  Decompiled d;
  std::vector<Added> added;
  if (std::optional<Refusal> refusal = ReadList(bytes, added)) {
    d.refusal = std::move(refusal);
    return d;
  }
  std::vector<int64_t> values;
  UnitNeeds::Enumeration e{kStrIdx, Members(added, names, values)};
  for (size_t i = 0; i < added.size(); ++i)
    WriteDefinition(d.source, e.members[static_cast<size_t>(values[i])], added[i].text);
  d.units.enumerations.push_back(std::move(e));
  return d;
}

std::string Refusal::Text() const {
  std::string what = field;
  if (!value.empty()) what += (what.empty() ? "" : " ") + value;
  std::string text = key == -1 ? "" : "key " + std::to_string(key) + ": ";
  if (!what.empty()) text += what + ": ";
  return text + reason;
}

std::string UnitNeedsComment(const UnitNeeds& units) {
  if (units.enumerations.empty() && units.constants.empty()) return "";
  std::string out =
      "; For this file to compile back to the same bytes, the Pascal units that\n"
      "; the configuration's Indexes names must declare what follows: each\n"
      "; enumeration with exactly these members in this order (a member's\n"
      "; position is its value, the key of what it names), and the constants\n"
      "; with these values.\n";
  for (const UnitNeeds::Enumeration& e : units.enumerations) {
    out += ";\n; type\n;   " + e.type + " = (\n";
    const std::vector<bool> repeat = Repeats(e.members);
    for (size_t i = 0; i < e.members.size();) {
      const bool last = i + 1 == e.members.size();
      if (!repeat[i]) {
        out += ";     " + e.members[i] + (last ? "" : ",") + "  { " + std::to_string(i) + " }\n";
        ++i;
        continue;
      }
      // A run of places no string takes, each the name before it again.
      size_t j = i;
      while (j < e.members.size() && repeat[j]) ++j;
      out += ";     { " + std::to_string(i) + (j - i > 1 ? " to " + std::to_string(j - 1) : "") +
             ": unused; write the name " + e.members[i] + " again " +
             (j - i > 1 ? std::to_string(j - i) + " times" : "once") + " }\n";
      i = j;
    }
    out += ";   );\n";
  }
  if (!units.constants.empty()) {
    out += ";\n; const\n";
    for (const auto& group : ByPrefix(units.constants))
      for (const UnitNeeds::Constant* c : group) out += ";   " + c->name + " = " + std::to_string(c->value) + ";\n";
  }
  out += ";\n";
  return out;
}

std::vector<std::pair<std::string, std::string>> UnitNeedsUnits(const UnitNeeds& units) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const UnitNeeds::Enumeration& e : units.enumerations) {
    const auto [file, unit] = UnitOf(e.type);
    std::string text = "unit " + unit +
                       ";\n\n{ Written by resdump --source: a member's position is its value.\n"
                       "  A repeated name holds a place that nothing uses. }\n\ninterface\n\ntype\n  " +
                       e.type + " = (\n";
    // The type's line holds nothing after "(": the scanner takes the
    // members from the lines below it.
    const std::vector<bool> repeat = Repeats(e.members);
    const size_t n = e.members.size();
    auto item = [&](size_t i) { return e.members[i] + (i + 1 == n ? ");" : ","); };
    for (size_t i = 0; i < n;) {
      if (!repeat[i]) {
        text += "    " + item(i++) + "\n";
        continue;
      }
      // Repeats go several to a line; the scanner counts each.
      std::string line = "   ";
      while (i < n && repeat[i] && line.size() + 1 + item(i).size() <= 100) line += " " + item(i++);
      text += line + "\n";
    }
    if (e.members.empty()) text += "    );\n";
    text += "\nimplementation\n\nend.\n";
    files.emplace_back(file, std::move(text));
  }
  if (!units.constants.empty()) {
    std::string text =
        "unit Consts;\n\n{ Written by resdump --source: the constants the sources name. }\n\ninterface\n\nconst\n";
    bool first = true;
    for (const auto& group : ByPrefix(units.constants)) {
      if (!first) text += "\n";
      first = false;
      for (const UnitNeeds::Constant* c : group) text += "  " + c->name + " = " + std::to_string(c->value) + ";\n";
    }
    text += "\nimplementation\n\nend.\n";
    files.emplace_back("consts.pas", std::move(text));
  }
  return files;
}

}  // namespace inspect
