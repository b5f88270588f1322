/*
 * Turns each loaded object of a report into drawings by way of DrawObject and appends them in the
 * report's key order. The optional name book reaches the drawing code through an adapter, and the
 * optional string list is matched against each object's texts, so all drawings of one object carry
 * the same string keys.
 */
#include "resdump/draw_report.h"

#include <set>
#include <string>

#include "resdump/names.h"
#include "views/draw.h"
#include "views/view_texts.h"

namespace inspect {

namespace {

class BookNames : public drawing::DrawNames {
 public:
  explicit BookNames(const NameBook& book) : book_(book) {}
  std::string KeyName(int key) const override { return book_.NameOf(NameKind::kResourceKey, key); }
  std::string HelpCtxName(int64_t value) const override { return book_.NameOf(NameKind::kHelpCtx, value); }

 private:
  // Held by reference, so the book must outlive this adapter.
  const NameBook& book_;
};

// The keys of the strings with the object's texts, each once, in the list's order.
std::vector<std::string> StringKeysOf(const TObject& object, const std::vector<StringEntry>& strings) {
  std::set<std::string> texts;
  ForEachText(object, [&](const ShortString& s) { texts.insert(s.str()); });
  std::vector<std::string> keys;
  // Two entries of the list with equal text both match, and both keys are named.
  for (const StringEntry& s : strings)
    if (texts.count(s.text)) keys.push_back(s.name.empty() ? "string " + std::to_string(s.key) : s.name);
  return keys;
}

}  // namespace

std::vector<drawing::Drawing> DrawReport(const Report& report, GlyphDecoder& decoder, const NameBook* names, int key,
                                         const std::vector<StringEntry>* strings) {
  std::vector<drawing::Drawing> out;
  // A null book makes no adapter, and DrawObject then gets a null pointer.
  const std::optional<BookNames> named = names ? std::optional<BookNames>(*names) : std::nullopt;
  for (const KeyEntry& e : report.keys) {
    if ((key >= 0 && e.key != key) || !e.loaded) continue;
    std::vector<drawing::Drawing> drawings = drawing::DrawObject(*e.loaded, e.key, decoder, named ? &*named : nullptr);
    const std::vector<std::string> keys = strings ? StringKeysOf(*e.loaded, *strings) : std::vector<std::string>();
    for (drawing::Drawing& d : drawings) {
      d.stringKeys = keys;
      out.push_back(std::move(d));
    }
  }
  return out;
}

}  // namespace inspect
