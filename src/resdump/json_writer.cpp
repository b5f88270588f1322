#include "resdump/json_writer.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace inspect {

namespace {

constexpr size_t kLineWidth = 100;

// A member as JSON shows it: a member of the record, or one made for JSON.
struct JsonMember {
  std::string name;
  const Value* value;  // the record's member; null for a made one
  Value made;
  const Value& Of() const { return value ? *value : made; }
};

/// A record of an object opens with its type, its id and the current mark.
std::vector<JsonMember> JsonMembers(const Value& v) {
  std::vector<JsonMember> out;
  if (v.IsObject()) {
    out.push_back({"type", nullptr, Value::Name(v.typeName)});
    out.push_back({"typeId", nullptr, Value::Int(v.typeId)});
    if (v.current) out.push_back({"current", nullptr, Value::Bool(true)});
  }
  for (const Member& m : v.members) {
    out.push_back({m.name, &m.value, Value()});
    // The name goes beside the number, which stays for tools that want it.
    if (!m.value.symbol.empty()) out.push_back({m.name + "Name", nullptr, Value::Name(m.value.symbol)});
  }
  return out;
}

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
    case Value::Kind::Text: return JsonString(EscapeBytes(v.text));
    case Value::Kind::ShownText: return JsonString(v.text);
    case Value::Kind::Name: return JsonString(v.text);
    default: return "";
  }
}

/// The one-line form; false as soon as it grows longer than limit. Each
/// level writes a bracket before it goes down and stops past the limit, so
/// the call depth stays below the limit whatever the tree's depth.
bool Compact(const Value& v, std::string& out, size_t limit) {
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
    std::vector<JsonMember> members = JsonMembers(v);
    for (size_t i = 0; i < members.size() && out.size() <= limit; ++i) {
      if (i) out += ", ";
      out += JsonString(members[i].name) + ": ";
      if (!Compact(members[i].Of(), out, limit)) return false;
    }
    out += "}";
  }
  return out.size() <= limit;
}

// A list or record being written over several lines.
struct Open {
  std::unique_ptr<Value> flags;  // the record that stands for a flag word
  const Value* v;
  std::vector<JsonMember> members;
  size_t count;
  size_t next = 0;
  int indent;
  bool list;
};

// The open lists and records wait on a stack, so a tree nested as deep as a
// menu may be costs no call depth.
void Write(const Value& root, std::string& out, int rootIndent) {
  std::vector<Open> open;
  // Writes a scalar or a value that fits on the line; opens anything else.
  auto start = [&](const Value& value, int indent) {
    std::unique_ptr<Value> flags;
    if (value.kind == Value::Kind::Flags) flags = std::make_unique<Value>(FlagsValue(value));
    const Value& v = flags ? *flags : value;
    std::string line;
    size_t room = kLineWidth > static_cast<size_t>(indent) ? kLineWidth - static_cast<size_t>(indent) : 0;
    if (v.IsScalar() || Compact(v, line, room)) {
      out += v.IsScalar() ? ScalarJson(v) : line;
      return;
    }
    const bool list = v.kind == Value::Kind::List;
    Open o{std::move(flags), &v, list ? std::vector<JsonMember>{} : JsonMembers(v), 0, 0, indent, list};
    o.count = list ? v.items.size() : o.members.size();
    out += list ? "[\n" : "{\n";
    open.push_back(std::move(o));
  };
  auto afterChild = [&]() {
    const Open& o = open.back();
    out += o.next < o.count ? ",\n" : "\n";
  };
  start(root, rootIndent);
  while (!open.empty()) {
    Open& o = open.back();
    if (o.next == o.count) {
      out += std::string(static_cast<size_t>(o.indent), ' ') + (o.list ? "]" : "}");
      open.pop_back();
      if (!open.empty()) afterChild();
      continue;
    }
    const size_t i = o.next++;
    out += std::string(static_cast<size_t>(o.indent + 2), ' ');
    if (!o.list) out += JsonString(o.members[i].name) + ": ";
    const Value& child = o.list ? o.v->items[i] : o.members[i].Of();
    const size_t depth = open.size();
    start(child, o.indent + 2);  // may move o
    if (open.size() == depth) afterChild();
  }
}

const char* KindName(FileKind k) {
  switch (k) {
    case FileKind::StringList: return "stringList";
    case FileKind::Resource: return "resource";
    default: return "unknown";
  }
}

Value OrNull(int64_t n) { return n >= 0 ? Value::Int(n) : Value::Null(); }

Value KeyValue(const KeyEntry& e) {
  Value v = Value::Record();
  v.Add("key", Value::Int(e.key));
  if (!e.name.empty()) v.Add("keyName", Value::Name(e.name));
  v.Add("offset", Value::Int(e.offset)).Add("length", Value::Int(e.length));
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
    doc.Add("runs", Value::Int(r.count)).Add("strings", std::move(strings));
  }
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
