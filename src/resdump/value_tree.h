// The neutral tree that the inspector fills from loaded objects and that the
// text and JSON printers render, so both outputs always show the same facts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace inspect {

struct Member;

/// What a node is besides its children: kept apart so that copying a tree
/// copies every one of these by itself, a field added here included.
struct ValueFields {
  // ShownText: a text already decoded for people (see ShowTexts).
  enum class Kind { Null, Bool, Int, Text, ShownText, Name, Flags, List, Record };

  Kind kind = Kind::Null;
  int64_t number = 0;              // Bool, Int, Flags
  int hexDigits = 0;               // Int, Flags: shown in hex with this many digits; 0 is decimal
  std::string text;                // Text: raw bytes; ShownText: UTF-8; Name: an identifier
  std::vector<std::string> names;  // Flags: the names of the bits set
  int listBase = 0;                // List: the number of the first item
  std::string typeName;            // Record of a stored object
  int64_t typeId = -1;             // -1 for a record that is not an object
  bool current = false;            // the owner's current subview
  std::string symbol;              // Int: the name the sources give the number; empty when none
};

/// One node: a scalar, a list, or a record of named members. A record that
/// stands for a stored object carries its type name and id.
struct Value : ValueFields {
  std::vector<Value> items;     // List
  std::vector<Member> members;  // Record

  Value() = default;
  // Copying and releasing walk the tree with a stack on the heap, so a tree
  // as deep as a deeply nested menu costs no call depth.
  Value(const Value& other);
  Value(Value&&) noexcept = default;
  Value& operator=(const Value& other);
  Value& operator=(Value&&) noexcept = default;
  ~Value();

  static Value Null();
  static Value Bool(bool b);
  static Value Int(int64_t n, int hexDigits = 0);
  static Value Text(std::string_view bytes);
  static Value Name(std::string_view name);
  static Value List(int base = 0);
  static Value Record();
  static Value Object(std::string_view typeName, int64_t typeId);

  bool IsObject() const { return typeId >= 0; }
  bool IsScalar() const { return kind != Kind::List && kind != Kind::Record; }
  /// Appends a member to a record; returns the record.
  Value& Add(std::string_view name, Value v);
  /// Appends an item to a list; returns the list.
  Value& Push(Value v);
  /// The member of that name, or null when there is none.
  const Value* Find(std::string_view name) const;
};

struct Member {
  std::string name;
  Value value;
};

// Defined once Member is complete: a value holds a vector of them.
inline Value Value::Null() { return Value(); }

/// One named bit (or group of bits) of a flag word.
struct FlagName {
  uint32_t bits;
  const char* name;
};

/// A flag word with the names of its bits; bits without a name are listed
/// as hex numbers.
Value Flags(uint32_t value, int hexDigits, std::initializer_list<FlagName> table);

/// How the listing labels a list's item: "[n]", numbered from the list's base.
std::string ItemLabel(const Value& list, size_t index);
/// Walks two trees side by side in the listing's order, calling
/// visit(path, a, b) at each place; a or b is null where only one tree has
/// the place. When visit returns true at two lists, the walk goes into their
/// items, paired by number; at two records, into their members, paired by
/// name: the first record's in its order, then those only the second has.
template <class Visit>
void WalkSideBySide(const Value* a, const Value* b, const std::string& path, Visit& visit) {
  // The places still to visit wait on a stack; the path is one string cut
  // back to the parent's length, so deep trees cost neither call depth nor
  // a copy of the path per place.
  struct Place {
    const Value* a;
    const Value* b;
    size_t parent;      // length of the parent's path
    std::string label;  // what the place adds to it
  };
  std::string at = path;
  std::vector<Place> pending{{a, b, at.size(), ""}};
  std::vector<Place> children;
  while (!pending.empty()) {
    Place p = std::move(pending.back());
    pending.pop_back();
    at.resize(p.parent);
    at += p.label;
    if (!visit(static_cast<const std::string&>(at), p.a, p.b) || !p.a || !p.b) continue;
    children.clear();
    const size_t here = at.size();
    auto member = [&](const std::string& name) { return (here == 0 ? "" : ".") + name; };
    if (p.a->kind == Value::Kind::List && p.b->kind == Value::Kind::List) {
      const auto& ai = p.a->items;
      const auto& bi = p.b->items;
      for (size_t i = 0; i < std::max(ai.size(), bi.size()); ++i)
        children.push_back({i < ai.size() ? &ai[i] : nullptr, i < bi.size() ? &bi[i] : nullptr, here,
                            ItemLabel(*p.a, i)});
    } else if (p.a->kind == Value::Kind::Record && p.b->kind == Value::Kind::Record) {
      for (const Member& m : p.a->members) children.push_back({&m.value, p.b->Find(m.name), here, member(m.name)});
      for (const Member& m : p.b->members)
        if (!p.a->Find(m.name)) children.push_back({nullptr, &m.value, here, member(m.name)});
    }
    for (auto c = children.rbegin(); c != children.rend(); ++c) pending.push_back(std::move(*c));
  }
}

/// Calls f(v) on every value of the tree, the root first.
template <class F>
void ForEachValue(Value& root, F&& f) {
  std::vector<Value*> pending{&root};
  while (!pending.empty()) {
    Value* v = pending.back();
    pending.pop_back();
    f(*v);
    for (Value& item : v->items) pending.push_back(&item);
    for (Member& m : v->members) pending.push_back(&m.value);
  }
}

/// Text that is plain ASCII and reversible: printable characters stay, while
/// control characters, bytes above 126, '"' and '#' become #nn (decimal code),
/// and so does a digit right after such a code.
std::string EscapeBytes(std::string_view bytes);

}  // namespace inspect
