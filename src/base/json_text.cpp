#include "base/json_text.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "base/utf8_text.h"

namespace {

std::string Scalar(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string Key(const std::string& key) { return Scalar(Json(key)); }

bool Opens(const Json& v) { return v.is_structured() && !v.empty(); }

const char* Closing(const Json& v) { return v.is_array() ? "]" : "}"; }

// A list or object being written, and the next of its items.
struct Open {
  const Json* v;
  Json::const_iterator next;
  size_t indent = 0;
  size_t depth = 0;
};

/// Writes a scalar or an empty list or object; false for anything else.
bool Leaf(const Json& v, std::string& out) {
  if (Opens(v)) return false;
  out += v.is_array() ? "[]" : v.is_object() ? "{}" : Scalar(v);
  return true;
}

/// The one-line form, or nothing once it grows past limit.
std::optional<std::string> OneLine(const Json& root, size_t limit) {
  std::string out;
  std::vector<Open> open;
  auto start = [&](const Json& v) {
    if (Leaf(v, out)) return;
    out += v.is_array() ? "[" : "{";
    open.push_back({&v, v.begin()});
  };
  start(root);
  while (!open.empty() && out.size() <= limit) {
    Open& o = open.back();
    if (o.next == o.v->end()) {
      out += Closing(*o.v);
      open.pop_back();
      continue;
    }
    if (o.next != o.v->begin()) out += ", ";
    if (o.v->is_object()) out += Key(o.next.key()) + ": ";
    const Json& child = *o.next;
    ++o.next;
    start(child);  // may move o
  }
  if (out.size() > limit) return std::nullopt;
  return out;
}

}  // namespace

void ReleaseJson(Json& doc) noexcept {
  // The way down along the last items, kept while memory lets it be: each
  // step then starts where the last one ended. Without it a step goes down
  // from the top again, at the cost of the depth.
  std::vector<Json*> path;
  bool keep = true;
  while (Opens(doc)) {
    Json* parent = path.empty() ? &doc : path.back();
    while (Opens(parent->back())) {
      parent = &parent->back();
      if (!keep) continue;
      try {
        path.push_back(parent);
      } catch (const std::bad_alloc&) {
        keep = false;
        path.clear();
      }
    }
    // The last item holds nothing now: releasing it needs no memory.
    if (parent->is_array())
      parent->get_ref<Json::array_t&>().pop_back();
    else
      parent->get_ref<Json::object_t&>().pop_back();
    while (!path.empty() && !Opens(*path.back())) path.pop_back();
  }
}

std::string JsonSafeText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    if (const size_t n = Utf8SequenceLength(bytes, i)) {
      out.append(bytes, i, n);
      i += n;
    } else {
      const unsigned char c = static_cast<unsigned char>(bytes[i++]);
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string JsonText(const Json& doc, JsonLayout layout) {
  std::string out;
  std::vector<Open> open;
  auto start = [&](const Json& v, size_t indent, size_t depth) {
    if (Leaf(v, out)) return;
    const bool flat = depth >= layout.flatDepth ||
                      (layout.flatScalars && std::none_of(v.begin(), v.end(), [](const Json& item) { return item.is_structured(); }));
    const size_t room = flat ? std::string::npos : layout.width > indent ? layout.width - indent : 0;
    if (std::optional<std::string> line = OneLine(v, room)) {
      out += *line;
      return;
    }
    out += v.is_array() ? "[\n" : "{\n";
    open.push_back({&v, v.begin(), indent, depth});
  };
  start(doc, 0, 0);
  while (!open.empty()) {
    Open& o = open.back();
    if (o.next == o.v->end()) {
      out += "\n" + std::string(o.indent, ' ') + Closing(*o.v);
      open.pop_back();
      continue;
    }
    if (o.next != o.v->begin()) out += ",\n";
    out.append(o.indent + 2, ' ');
    if (o.v->is_object()) out += Key(o.next.key()) + ": ";
    const Json& child = *o.next;
    ++o.next;
    start(child, o.indent + 2, o.depth + 1);  // may move o
  }
  return out;
}
