#include "resdump/diff.h"

#include <map>
#include <memory>
#include <utility>

#include "base/json_text.h"
#include "resdump/code_page.h"
#include "resdump/inspect.h"
#include "resdump/names.h"
#include "resdump/text_writer.h"
#include "resdump/value_tree.h"

namespace inspect {

namespace {

using std::to_string;

// What the listing shows for a side that has nothing at that place.
constexpr const char* kNone = "(none)";

// Texts are compared as stored bytes and only decoded for showing, so two
// texts that differ in the file never pass as equal.
class Shower {
 public:
  Shower() : form_(CodePageText::Open(866)) {}

  std::string Text(const std::string& bytes) const {
    return "\"" + (form_ ? form_->Show(bytes) : EscapeBytes(bytes)) + "\"";
  }

  // A scalar as the text listing shows it, its text decoded.
  std::string Scalar(const Value& v) const { return ScalarText(Shown(v)); }

  // A whole subtree in one short phrase: an object by its type, a list by
  // its length, a small record or list of numbers inline as the listing
  // puts it on one line, another record by its first member.
  std::string Summary(const Value* v) const {
    if (!v) return kNone;
    if (v->IsScalar()) return Scalar(*v);
    if (v->IsObject()) return v->typeName;
    if (v->kind == Value::Kind::List) {
      if (v->items.empty()) return "[]";
      if (Inline(*v)) return InlineForm(*v);
      return to_string(v->items.size()) + (v->items.size() == 1 ? " item" : " items");
    }
    if (v->members.empty()) return "()";
    if (Inline(*v)) return InlineForm(*v);
    const Member& first = v->members.front();
    return "(" + first.name + ": " + Summary(&first.value) + (v->members.size() > 1 ? ", ...)" : ")");
  }

 private:
  static bool Inline(const Value& v) { return FitsOnOneLine(v); }
  std::string InlineForm(const Value& v) const { return OneLineText(Shown(v)); }
  Value Shown(const Value& v) const {
    Value shown = v;
    if (form_) ShowValue(shown, *form_);
    return shown;
  }

  std::unique_ptr<CodePageText> form_;
};

bool SameScalar(const Value& a, const Value& b) {
  return a.kind == b.kind && a.number == b.number && a.text == b.text && a.names == b.names;
}

// The changes between two objects, at the places the listing shows.
void DiffTrees(const Value* a, const Value* b, const Shower& show, int key, const std::string& name,
               std::vector<Change>& out) {
  auto emit = [&](const std::string& path, std::string before, std::string after) {
    out.push_back(Change{key, name, path, std::move(before), std::move(after)});
  };
  auto visit = [&](const std::string& path, const Value* x, const Value* y) {
    if (!x || !y) {
      emit(path, show.Summary(x), show.Summary(y));
      return false;
    }
    if (x->IsScalar() && y->IsScalar()) {
      if (!SameScalar(*x, *y)) emit(path, show.Scalar(*x), show.Scalar(*y));
      return false;
    }
    // Another kind of thing, or an object of another type: fields of the
    // one say nothing about the other's.
    if (x->kind != y->kind || x->typeId != y->typeId) {
      emit(path, show.Summary(x), show.Summary(y));
      return false;
    }
    return true;
  };
  WalkSideBySide(a, b, "", visit);
}

const char* KindName(FileKind kind) {
  switch (kind) {
    case FileKind::StringList: return "a string list";
    case FileKind::Resource: return "a resource file";
    default: return "neither a string list nor a resource file";
  }
}

// Why a file cannot be compared, or empty.
std::string Unusable(const Report& r, const char* which) {
  if (r.ok() && r.kind != FileKind::Unknown) return "";
  std::string why = r.problems.empty() ? KindName(r.kind) : r.problems.front().Text();
  if (r.problems.size() > 1) why += " (and " + to_string(r.problems.size() - 1) + " more errors)";
  const char* what = r.kind == FileKind::Unknown ? " file: " : " file is damaged: ";
  return std::string("the ") + which + what + why;
}

// The key's name from whichever side knows it.
std::string NameOf(const std::string* a, const std::string* b) {
  if (a && !a->empty()) return *a;
  return b ? *b : std::string();
}

void DiffStrings(const Report& a, const Report& b, const Shower& show, std::vector<Change>& out) {
  std::map<uint32_t, std::pair<const StringEntry*, const StringEntry*>> byKey;
  for (const StringEntry& s : a.strings) byKey[s.key].first = &s;
  for (const StringEntry& s : b.strings) byKey[s.key].second = &s;
  for (const auto& [key, pair] : byKey) {
    const auto [sa, sb] = pair;
    if (sa && sb && sa->text == sb->text) continue;
    out.push_back(Change{static_cast<int>(key), NameOf(sa ? &sa->name : nullptr, sb ? &sb->name : nullptr), "",
                         sa ? show.Text(sa->text) : kNone, sb ? show.Text(sb->text) : kNone});
  }
}

void DiffResources(const Report& a, const Report& b, const Shower& show, std::vector<Change>& out) {
  // A null object and a slot past the end both give the file manager no
  // object, so they are the same.
  std::map<int, std::pair<const KeyEntry*, const KeyEntry*>> byKey;
  for (const KeyEntry& e : a.keys)
    if (e.object.kind != Value::Kind::Null) byKey[e.key].first = &e;
  for (const KeyEntry& e : b.keys)
    if (e.object.kind != Value::Kind::Null) byKey[e.key].second = &e;
  for (const auto& [key, pair] : byKey) {
    const auto [ea, eb] = pair;
    const std::string name = NameOf(ea ? &ea->name : nullptr, eb ? &eb->name : nullptr);
    DiffTrees(ea ? &ea->object : nullptr, eb ? &eb->object : nullptr, show, key, name, out);
  }
}

}  // namespace

std::string Change::Text() const {
  std::string s = "key " + to_string(key);
  if (!name.empty()) s += " (" + name + ")";
  if (!path.empty()) s += ": " + path;
  return s + ": " + before + " -> " + after;
}

DiffResult DiffFiles(std::string_view a, std::string_view b, const NameBook* names) {
  DiffResult result;
  Report ra = Inspect(a), rb = Inspect(b);
  for (const auto& [report, which] : {std::pair<const Report*, const char*>{&ra, "first"}, {&rb, "second"}}) {
    result.error = Unusable(*report, which);
    if (!result.error.empty()) return result;
  }
  if (ra.kind != rb.kind) {
    result.error = std::string("the first file is ") + KindName(ra.kind) + " and the second " + KindName(rb.kind) +
                   ": only files of one kind compare";
    return result;
  }
  if (names) {
    NameReport(ra, *names);
    NameReport(rb, *names);
  }
  const Shower show;
  if (ra.kind == FileKind::StringList)
    DiffStrings(ra, rb, show, result.changes);
  else
    DiffResources(ra, rb, show, result.changes);
  return result;
}

std::string ChangesJson(const std::vector<Change>& changes) {
  JsonDocument doc;
  doc.root = Json::array();
  for (const Change& c : changes) {
    Json& change = doc.root.emplace_back(Json::object());
    change["key"] = c.key;
    change["name"] = c.name.empty() ? Json(nullptr) : Json(JsonSafeText(c.name));
    change["path"] = JsonSafeText(c.path);
    change["before"] = JsonSafeText(c.before);
    change["after"] = JsonSafeText(c.after);
  }
  // One change a line, however long.
  return JsonText(doc.root, {0, 1}) + "\n";
}

}  // namespace inspect
