#include "resdump/value_tree.h"

#include <cstdio>

namespace inspect {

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

std::string MemberPath(const std::string& path, std::string_view member) {
  return path.empty() ? std::string(member) : path + "." + std::string(member);
}

Value Flags(uint32_t value, int hexDigits, std::initializer_list<FlagName> table) {
  Value v;
  v.kind = Value::Kind::Flags;
  v.number = value;
  v.hexDigits = hexDigits;
  uint32_t rest = value;
  for (const FlagName& f : table) {
    if ((value & f.bits) == f.bits) {
      v.names.push_back(f.name);
      rest &= ~f.bits;
    }
  }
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
