/*
 * Turns a report into JSON text in two steps. ReportValue first rebuilds the report as a tree of
 * values, and JsonText then prints that tree. Write walks it and asks Compact for a one-line form
 * of each list or record, breaking it over several lines only when that form is too long. Flags
 * are rewritten as plain records on the way, and both printers share the same scalar and member
 * rules, so the two layouts differ only in white space.
 */
#include "resdump/json_writer.h"

#include <cstdio>

namespace inspect {

namespace {

// Measured from the indent. A member's name in front of the value and the comma behind it are not
// counted, so a line can come out longer.
constexpr size_t kLineWidth = 100;

/// A record of an object opens with its type, its id and the current mark.
std::vector<Member> JsonMembers(const Value& v) {
  std::vector<Member> out;
  if (v.IsObject()) {
    out.push_back({"type", Value::Name(v.typeName)});
    out.push_back({"typeId", Value::Int(v.typeId)});
    if (v.current) out.push_back({"current", Value::Bool(true)});
  }
  for (const Member& m : v.members) {
    out.push_back(m);
    // The name goes beside the number, which stays for tools that want it.
    if (!m.value.symbol.empty()) out.push_back({m.name + "Name", Value::Name(m.value.symbol)});
  }
  return out;
}

// Keeps the number beside the names, so bits without a name are not lost.
Value FlagsValue(const Value& v) {
  Value names = Value::List();
  for (const std::string& n : v.names) names.Push(Value::Name(n));
  return Value::Record().Add("value", Value::Int(v.number)).Add("flags", std::move(names));
}

std::string ScalarJson(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return v.number ? "true" : "false";
    case Value::Kind::Int: return std::to_string(v.number);
    // Raw bytes are made readable first and quoted for JSON second. Text already shown is UTF-8
    // and gets the quoting only.
    case Value::Kind::Text: return JsonString(EscapeBytes(v.text));
    case Value::Kind::ShownText: return JsonString(v.text);
    case Value::Kind::Name: return JsonString(v.text);
    default: return "";
  }
}

/// The one-line form; false as soon as it grows longer than limit.
bool Compact(const Value& v, std::string& out, size_t limit) {
  // The limit applies to the whole of out, which the nested calls share, so inner values use up
  // the room of the outer ones. After false, out holds a broken piece that the caller must throw
  // away.
  if (v.kind == Value::Kind::Flags) return Compact(FlagsValue(v), out, limit);
  if (v.IsScalar()) {
    out += ScalarJson(v);
  } else if (v.kind == Value::Kind::List) {
    out += "[";
    for (size_t i = 0; i < v.items.size() && out.size() <= limit; ++i) {
      if (i) out += ", ";
      if (!Compact(v.items[i], out, limit)) return false;
    }
    out += "]";
  } else {
    out += "{";
    std::vector<Member> members = JsonMembers(v);
    for (size_t i = 0; i < members.size() && out.size() <= limit; ++i) {
      if (i) out += ", ";
      out += JsonString(members[i].name) + ": ";
      if (!Compact(members[i].value, out, limit)) return false;
    }
    out += "}";
  }
  return out.size() <= limit;
}

void Write(const Value& v, std::string& out, int indent) {
  if (v.kind == Value::Kind::Flags) return Write(FlagsValue(v), out, indent);
  std::string line;
  // Both numbers are unsigned, so at an indent of 100 or more a plain subtraction would wrap to a
  // huge width. With no room, even an empty list is broken over lines.
  size_t room = kLineWidth > static_cast<size_t>(indent) ? kLineWidth - static_cast<size_t>(indent) : 0;
  // A scalar cannot be broken, so it is written whole however long it is.
  if (v.IsScalar() || Compact(v, line, room)) {
    out += v.IsScalar() ? ScalarJson(v) : line;
    return;
  }
  const std::string pad(static_cast<size_t>(indent + 2), ' ');
  const bool list = v.kind == Value::Kind::List;
  std::vector<Member> members = list ? std::vector<Member>{} : JsonMembers(v);
  size_t n = list ? v.items.size() : members.size();
  out += list ? "[\n" : "{\n";
  for (size_t i = 0; i < n; ++i) {
    out += pad;
    if (!list) out += JsonString(members[i].name) + ": ";
    Write(list ? v.items[i] : members[i].value, out, indent + 2);
    // JSON allows no comma after the last element.
    out += i + 1 < n ? ",\n" : "\n";
  }
  out += std::string(static_cast<size_t>(indent), ' ') + (list ? "]" : "}");
}

const char* KindName(FileKind k) {
  switch (k) {
    case FileKind::StringList: return "stringList";
    case FileKind::Resource: return "resource";
    default: return "unknown";
  }
}

// Problems use -1 for an unknown key or offset. Zero is a real key and a real offset, so it stays
// a number.
Value OrNull(int64_t n) { return n >= 0 ? Value::Int(n) : Value::Null(); }

Value KeyValue(const KeyEntry& e) {
  Value v = Value::Record();
  v.Add("key", Value::Int(e.key));
  if (!e.name.empty()) v.Add("keyName", Value::Name(e.name));
  v.Add("offset", Value::Int(e.offset)).Add("length", Value::Int(e.length));
  // An error does not rule out an object: one that loaded but left bytes over has both.
  if (!e.error.empty()) v.Add("error", Value::Name(e.error));
  v.Add("object", e.object);
  return v;
}

}  // namespace

std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 32 || c == 127) {  // UTF-8 passes as it is
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string JsonText(const Value& v) {
  std::string out;
  Write(v, out, 0);
  return out;
}

Value ReportValue(const Report& r) {
  Value doc = Value::Record();
  doc.Add("kind", Value::Name(KindName(r.kind))).Add("size", Value::Int(r.size));
  if (r.kind == FileKind::Resource) {
    Value keys = Value::List();
    for (const KeyEntry& e : r.keys) keys.Push(KeyValue(e));
    // The count comes from the file's index. When the index is cut off, it is larger than the
    // number of keys listed.
    doc.Add("count", Value::Int(r.count)).Add("keys", std::move(keys));
  } else if (r.kind == FileKind::StringList) {
    Value strings = Value::List();
    for (const StringEntry& s : r.strings)
      {
        Value text = Value::Text(s.text);
        if (s.shown) text.kind = Value::Kind::ShownText;
        Value entry = Value::Record().Add("key", Value::Int(s.key));
        if (!s.name.empty()) entry.Add("keyName", Value::Name(s.name));
        strings.Push(std::move(entry.Add("text", std::move(text))));
      }
    // Counts runs, not strings: keys 0 to 2 and 5 to 6 make two runs with five strings.
    doc.Add("runs", Value::Int(r.count)).Add("strings", std::move(strings));
  }
  // Written for every kind of file, and empty when nothing is wrong, so readers can rely on it
  // being there.
  Value errors = Value::List();
  for (const Problem& p : r.problems)
    errors.Push(Value::Record()
                    .Add("key", OrNull(p.key))
                    .Add("offset", OrNull(p.offset))
                    .Add("message", Value::Name(p.message)));
  doc.Add("errors", std::move(errors));
  return doc;
}

std::string ReportJson(const Report& r) { return JsonText(ReportValue(r)) + "\n"; }

}  // namespace inspect
