/*
 * Builds, copies and releases trees of values, and turns flag words, list positions and raw bytes
 * into the texts shown for them. The static makers set a kind and the fields that go with it; Add
 * and Push then hang children on a node and return it, so calls can be chained. Copying and
 * releasing both work through a list of nodes still to be handled.
 */
#include "resdump/value_tree.h"

#include <cstdio>
#include <new>
#include <utility>

namespace inspect {

namespace {

bool HasChildren(const Value& v) { return !v.items.empty() || !v.members.empty(); }

// Everything but the children.
void CopyOwn(Value& to, const Value& from) { static_cast<ValueFields&>(to) = from; }

}  // namespace

Value::Value(const Value& other) {
  // Pairs of a node to fill and its source. A pair is pushed once its slot exists, and the order
  // of popping does not affect the result.
  std::vector<std::pair<Value*, const Value*>> pending{{this, &other}};
  while (!pending.empty()) {
    auto [to, from] = pending.back();
    pending.pop_back();
    CopyOwn(*to, *from);
    // Sized once, so the addresses pushed stay valid.
    to->items.resize(from->items.size());
    for (size_t i = 0; i < from->items.size(); ++i) pending.emplace_back(&to->items[i], &from->items[i]);
    to->members.resize(from->members.size());
    for (size_t i = 0; i < from->members.size(); ++i) {
      to->members[i].name = from->members[i].name;
      pending.emplace_back(&to->members[i].value, &from->members[i].value);
    }
  }
}

Value& Value::operator=(const Value& other) {
  // The copy is finished before the old children go, so assigning a node from inside its own tree,
  // as in v = v.items[0], still reads a live source.
  if (this != &other) *this = Value(other);
  return *this;
}

// The children are moved onto a work list and emptied there, so that each
// one is released with no children left.
Value::~Value() {
  if (!HasChildren(*this)) return;
  std::vector<Value> pending;
  auto detach = [&pending](Value& v) {
    // Children that are leaves stay behind and die in the clear below, where their destructors
    // return at once.
    for (Value& item : v.items)
      if (HasChildren(item)) pending.push_back(std::move(item));
    for (Member& m : v.members)
      if (HasChildren(m.value)) pending.push_back(std::move(m.value));
    v.items.clear();
    v.members.clear();
  };
  // Out of memory for the work list, the rest goes the plain recursive way:
  // a destructor must not throw.
  try {
    detach(*this);
    while (!pending.empty()) {
      // Taken out first, since detach pushes onto the same list and may move its storage.
      Value v = std::move(pending.back());
      pending.pop_back();
      detach(v);
    }
  } catch (const std::bad_alloc&) {
  }
}

Value Value::Bool(bool b) {
  Value v;
  v.kind = Kind::Bool;
  v.number = b ? 1 : 0;
  return v;
}

Value Value::Int(int64_t n, int hexDigits) {
  Value v;
  v.kind = Kind::Int;
  v.number = n;
  v.hexDigits = hexDigits;
  return v;
}

Value Value::Text(std::string_view bytes) {
  Value v;
  v.kind = Kind::Text;
  v.text = std::string(bytes);
  return v;
}

Value Value::Name(std::string_view name) {
  Value v;
  v.kind = Kind::Name;
  v.text = std::string(name);
  return v;
}

Value Value::List(int base) {
  Value v;
  v.kind = Kind::List;
  v.listBase = base;
  return v;
}

Value Value::Record() {
  Value v;
  v.kind = Kind::Record;
  return v;
}

Value Value::Object(std::string_view typeName, int64_t typeId) {
  Value v = Record();
  v.typeName = std::string(typeName);
  v.typeId = typeId;
  return v;
}

Value& Value::Add(std::string_view name, Value v) {
  members.push_back(Member{std::string(name), std::move(v)});
  return *this;
}

Value& Value::Push(Value v) {
  items.push_back(std::move(v));
  return *this;
}

// Add does not check for duplicate names; the one added first is found.
const Value* Value::Find(std::string_view name) const {
  for (const Member& m : members)
    if (m.name == name) return &m.value;
  return nullptr;
}

std::string ItemLabel(const Value& list, size_t index) {
  std::string label = "[";
  label += std::to_string(list.listBase + static_cast<int>(index));
  return label += "]";
}

Value Flags(uint32_t value, int hexDigits, std::initializer_list<FlagName> table) {
  Value v;
  v.kind = Value::Kind::Flags;
  v.number = value;
  v.hexDigits = hexDigits;
  uint32_t rest = value;
  for (const FlagName& f : table) {
    // A group is named only when all its bits are set. The test looks at value, not rest, so
    // entries that share bits can both be named.
    if ((value & f.bits) == f.bits) {
      v.names.push_back(f.name);
      rest &= ~f.bits;
    }
  }
  // Bits no entry covered: 0x0109 with names for 0x0001 and 0x0008 leaves 0x0100, listed as
  // "0x0100" with four digits. The loop ends when the shift drops the bit and leaves 0.
  for (uint32_t bit = 1; bit != 0; bit <<= 1) {
    if (rest & bit) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "0x%0*X", hexDigits, bit);
      v.names.push_back(buf);
    }
  }
  return v;
}

std::string EscapeBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  bool afterCode = false;
  for (char ch : bytes) {
    // Plain char may be signed; without the cast, byte 0x8F could come out as a negative number
    // instead of 143.
    unsigned char c = static_cast<unsigned char>(ch);
    // A digit right after a code would read as part of it, so it is coded too.
    bool digit = c >= '0' && c <= '9';
    if (c < 32 || c > 126 || c == '"' || c == '#' || (digit && afterCode)) {
      out += '#';
      out += std::to_string(c);
      afterCode = true;
    } else {
      out += ch;
      afterCode = false;
    }
  }
  return out;
}

}  // namespace inspect
