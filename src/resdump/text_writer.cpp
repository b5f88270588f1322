#include "resdump/text_writer.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace inspect {

namespace {

using std::to_string;

// digits is a least width: 9 with 4 digits gives 0x0009, while a larger number is written in full.
// A negative number would show as its 64-bit two's complement.
std::string Hex(int64_t n, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%0*llX", digits, static_cast<unsigned long long>(n));
  return buf;
}

// A literal followed by a string, built by appending: one compiler's overlap
// warning misreads the insertion that "literal" + temporary makes.
std::string Joined(const char* head, const std::string& tail) { return std::string(head).append(tail); }

}  // namespace

std::string ScalarText(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Null: return "none";
    case Value::Kind::Bool: return v.number ? "true" : "false";
    case Value::Kind::Int: {
      // A negative number is written in decimal even when hex is asked for, so -3 does not become
      // sixteen hex digits. With a symbol, 0x3B00 at 4 digits reads "kbF1 (0x3B00)".
      std::string number = v.hexDigits && v.number >= 0 ? Hex(v.number, v.hexDigits) : to_string(v.number);
      return v.symbol.empty() ? number : v.symbol + " (" + number + ")";
    }
    case Value::Kind::Text: return Joined("\"", EscapeBytes(v.text)) + "\"";
    // This text is already in its readable form; EscapeBytes would turn its UTF-8 bytes into codes
    // and code each '#' a second time.
    case Value::Kind::ShownText: return Joined("\"", v.text) + "\"";
    case Value::Kind::Name: return v.text;
    case Value::Kind::Flags: {
      std::string s = Hex(v.number, v.hexDigits);
      for (const std::string& n : v.names) s += " " + n;
      return s;
    }
    default: return "";
  }
}

/// Small records of numbers and names (points, rectangles, links) and lists
/// of numbers fit on their member's line. It goes down only through records
/// of at most four members, never into a list or an object, so a menu's
/// nesting does not deepen it.
bool FitsOnOneLine(const Value& v) {
  // An empty list is refused here, and WriteValue then writes its "[]" itself.
  if (v.kind == Value::Kind::List) {
    for (const Value& i : v.items)
      if (i.kind != Value::Kind::Int) return false;
    return !v.items.empty();
  }
  // Objects are kept out because the short form has no place for their type and id.
  if (v.kind != Value::Kind::Record || v.IsObject() || v.members.empty() || v.members.size() > 4) return false;
  for (const Member& m : v.members) {
    bool simple = m.value.kind == Value::Kind::Int || m.value.kind == Value::Kind::Name ||
                  m.value.kind == Value::Kind::Null || m.value.kind == Value::Kind::Bool;
    // A nested record must pass the same test, so a rectangle of two points fits as ((0, 0), (20,
    // 7)). A text, a flag word or a list among the members puts the record on several lines.
    if (!simple && !(m.value.kind == Value::Kind::Record && FitsOnOneLine(m.value))) return false;
  }
  return true;
}

// Member names are left out, so a reader tells the values apart by their order: Index 2 and Type
// TInputLine give (2, TInputLine).
std::string OneLineText(const Value& v) {
  if (v.IsScalar()) return ScalarText(v);
  bool list = v.kind == Value::Kind::List;
  std::string s = list ? "[" : "(";
  size_t n = list ? v.items.size() : v.members.size();
  for (size_t i = 0; i < n; ++i) {
    if (i) s += ", ";
    s += OneLineText(list ? v.items[i] : v.members[i].value);
  }
  return s + (list ? "]" : ")");
}

namespace {

std::string Header(const Value& object) {
  return object.typeName + " (id " + to_string(object.typeId) + ")";
}

std::string Count(size_t n) { return to_string(n) + (n == 1 ? " item" : " items"); }

// A labelled value still to write: a member ("Name:") or a list item ("[1]").
struct Line {
  int indent;
  std::string label;
  const Value* v;
};

// Writes the lines in order; the children of a value wait on a stack, so a
// tree nested as deep as a menu may be costs no call depth.
void WriteLines(std::string& out, std::vector<Line> pending) {
  std::vector<Line> children;
  while (!pending.empty()) {
    const Line line = std::move(pending.back());
    pending.pop_back();
    const Value& v = *line.v;
    const std::string pad(static_cast<size_t>(line.indent), ' ');
    const bool item = line.label.front() == '[';
    const std::string lead = pad + line.label + (item ? "" : ":");
    children.clear();
    if (v.IsScalar() || FitsOnOneLine(v)) {
      out += lead + " " + OneLineText(v) + "\n";
    } else if (v.kind == Value::Kind::List) {
      out += lead + (v.items.empty() ? std::string(" []") : Joined(" ", Count(v.items.size()))) + "\n";
      for (size_t i = 0; i < v.items.size(); ++i) children.push_back({line.indent + 2, ItemLabel(v, i), &v.items[i]});
    } else {
      out += lead + (v.IsObject() ? Joined(" ", Header(v)) : std::string()) + (v.current ? "  <- current" : "") + "\n";
      for (const Member& m : v.members) children.push_back({line.indent + 2, m.name, &m.value});
    }
    for (auto c = children.rbegin(); c != children.rend(); ++c) pending.push_back(std::move(*c));
  }
}

std::string KindLine(const Report& r) {
  std::string size = to_string(r.size) + " bytes";
  if (r.kind == FileKind::StringList)
    return "string list: " + to_string(r.strings.size()) + " strings in " + to_string(r.count) +
           (r.count == 1 ? " run, " : " runs, ") + size + "\n";
  return "resource file: " + to_string(r.count) + (r.count == 1 ? " key, " : " keys, ") + size + "\n";
}

// A key as "3", or by its name as "dlgFileCopy (3)".
std::string KeyLabel(int64_t key, const std::string& name) {
  return name.empty() ? to_string(key) : name + " (" + to_string(key) + ")";
}

void WriteKey(std::string& out, const KeyEntry& e) {
  const std::string where = "key " + KeyLabel(e.key, e.name) + " at offset " + to_string(e.offset);
  if (!e.error.empty()) out += where + ": error: " + e.error + "\n";
  // A key that failed without leaving an object ends with its error line. One that failed but has
  // an object gets that line and then the object as well.
  if (!e.error.empty() && e.object.kind == Value::Kind::Null) return;
  const std::string size = ", " + to_string(e.length) + " bytes";
  if (e.object.kind == Value::Kind::Null) {
    out += where + size + ": null object\n";
    return;
  }
  out += where + size + ": " + Header(e.object) + "\n";
  out += MembersText(e.object, 2);
}

}  // namespace

std::string MembersText(const Value& record, int indent) {
  std::string out;
  std::vector<Line> lines;
  for (auto m = record.members.rbegin(); m != record.members.rend(); ++m) lines.push_back({indent, m->name, &m->value});
  WriteLines(out, std::move(lines));
  return out;
}

std::string ReportText(const Report& r) {
  if (r.kind == FileKind::Unknown) return "error: " + (r.problems.empty() ? "" : r.problems.front().Text()) + "\n";
  std::string out = KindLine(r);
  for (const KeyEntry& e : r.keys) WriteKey(out, e);
  for (const StringEntry& s : r.strings) out += "key " + KeyLabel(s.key, s.name) + ": \"" + (s.shown ? s.text : EscapeBytes(s.text)) + "\"\n";
  // Problems of single keys stand at their key; the others come last.
  for (const Problem& p : r.problems) {
    // A problem's key serves as an index into r.keys, so it is checked against both ends first.
    // The message must match too; otherwise the problem was not shown at the key and has to be
    // listed here.
    bool atKey = p.key >= 0 && p.key < static_cast<int>(r.keys.size()) &&
                 r.keys[static_cast<size_t>(p.key)].error == p.message;
    if (!atKey) out += "error: " + p.Text() + "\n";
  }
  return out;
}

}  // namespace inspect
