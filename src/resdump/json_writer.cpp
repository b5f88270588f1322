/*
 * Turns a Report into JSON in two stages: ReportValue builds a tree of Values, then ValueJson
 * converts that tree into a JsonDocument. ReportJson runs both and adds the line end. The
 * conversion keeps its own stack instead of recursing, so deep nesting does not use up the call
 * stack. At the leaves, the kind of a Value decides how its text is escaped.
 */
#include "resdump/json_writer.h"

#include <utility>
#include <vector>

namespace inspect {

namespace {

Json Scalar(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Bool: return Json(v.number != 0);
    case Value::Kind::Int: return Json(v.number);
    case Value::Kind::Text: return Json(EscapeBytes(v.text));
    case Value::Kind::ShownText:
    case Value::Kind::Name: return Json(JsonSafeText(v.text));
    default: return Json(nullptr);
  }
}

// Built in place, as everything of a JsonDocument is.
void FlagsJson(const Value& v, Json& into) {
  into = Json::object();
  into["value"] = v.number;
  // Taken only after "value" is in place, since adding another member to the object could move
  // what the reference points at.
  Json& names = into["flags"] = Json::array();
  for (const std::string& n : v.names) names.push_back(JsonSafeText(n));
}

const char* KindName(FileKind k) {
  switch (k) {
    case FileKind::StringList: return "stringList";
    case FileKind::Resource: return "resource";
    default: return "unknown";
  }
}

// Negative means not known and becomes null; 0 is a real key or offset and stays 0.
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

void ValueJson(const Value& root, Json& into) {
  // The values still to fill in wait on a stack; a list's or record's
  // places are all made before any is filled, so the ones waiting stay put.
  std::vector<std::pair<const Value*, Json*>> pending{{&root, &into}};
  while (!pending.empty()) {
    // Copied, not bound by reference, because pop_back destroys the entry.
    const auto [v, j] = pending.back();
    pending.pop_back();
    if (v->kind == Value::Kind::Flags) {
      FlagsJson(*v, *j);
    } else if (v->kind == Value::Kind::List) {
      *j = Json::array();
      for (size_t i = 0; i < v->items.size(); ++i) j->push_back(nullptr);
      // Pushed last to first, so three items go on as 2, 1, 0 and item 0 is filled first. An empty
      // list pushes nothing.
      for (size_t i = v->items.size(); i-- > 0;) pending.push_back({&v->items[i], &(*j)[i]});
    } else if (v->kind == Value::Kind::Record) {
      *j = Json::object();
      if (v->IsObject()) {
        (*j)["type"] = JsonSafeText(v->typeName);
        (*j)["typeId"] = v->typeId;
        if (v->current) (*j)["current"] = true;
      }
      for (const Member& m : v->members) {
        (*j)[m.name] = nullptr;
        // The name goes beside the number, which stays for tools that want it.
        if (!m.value.symbol.empty()) (*j)[m.name + "Name"] = JsonSafeText(m.value.symbol);
      }
      // Members sharing a name share one place; the reverse push fills the later one last, so its
      // value stays.
      for (auto m = v->members.rbegin(); m != v->members.rend(); ++m) pending.push_back({&m->value, &(*j)[m->name]});
    } else {
      *j = Scalar(*v);
    }
  }
}

Value ReportValue(const Report& r) {
  Value doc = Value::Record();
  doc.Add("kind", Value::Name(KindName(r.kind))).Add("size", Value::Int(r.size));
  // Any other kind gets neither list, only kind, size and errors.
  if (r.kind == FileKind::Resource) {
    Value keys = Value::List();
    for (const KeyEntry& e : r.keys) keys.Push(KeyValue(e));
    doc.Add("count", Value::Int(r.count)).Add("keys", std::move(keys));
  } else if (r.kind == FileKind::StringList) {
    Value strings = Value::List();
    for (const StringEntry& s : r.strings)
      {
        Value text = Value::Text(s.text);
        // The kind makes Scalar use JsonSafeText instead of EscapeBytes.
        if (s.shown) text.kind = Value::Kind::ShownText;
        Value entry = Value::Record().Add("key", Value::Int(s.key));
        if (!s.name.empty()) entry.Add("keyName", Value::Name(s.name));
        strings.Push(std::move(entry.Add("text", std::move(text))));
      }
    doc.Add("runs", Value::Int(r.count)).Add("strings", std::move(strings));
  }
  // Added even when empty, so readers can count on the array.
  Value errors = Value::List();
  for (const Problem& p : r.problems)
    errors.Push(Value::Record()
                    .Add("key", OrNull(p.key))
                    .Add("offset", OrNull(p.offset))
                    .Add("message", Value::Name(p.message)));
  doc.Add("errors", std::move(errors));
  return doc;
}

std::string ReportJson(const Report& r) {
  JsonDocument doc;
  // The temporary tree lives until this statement ends, which covers ValueJson's pointers into it.
  ValueJson(ReportValue(r), doc.root);
  return JsonText(doc.root) + "\n";
}

}  // namespace inspect
