/*
 * Joins the drawings of a report's loaded objects in the order of report.keys, with an adapter
 * through which the drawing code looks up names in a NameBook.
 */
#include "resdump/draw_report.h"

#include "resdump/names.h"
#include "views/draw.h"

namespace inspect {

namespace {

class BookNames : public drawing::DrawNames {
 public:
  explicit BookNames(const NameBook& book) : book_(book) {}
  std::string KeyName(int key) const override { return book_.NameOf(NameKind::kResourceKey, key); }
  std::string HelpCtxName(int64_t value) const override { return book_.NameOf(NameKind::kHelpCtx, value); }

 private:
  // Only borrowed: the NameBook must outlive this adapter.
  const NameBook& book_;
};

}  // namespace

std::vector<drawing::Drawing> DrawReport(const Report& report, GlyphDecoder& decoder, const NameBook* names, int key) {
  std::vector<drawing::Drawing> out;
  // Null names leave this empty, and DrawObject then gets a null pointer.
  const std::optional<BookNames> named = names ? std::optional<BookNames>(*names) : std::nullopt;
  for (const KeyEntry& e : report.keys) {
    if ((key >= 0 && e.key != key) || !e.loaded) continue;
    std::vector<drawing::Drawing> drawings = drawing::DrawObject(*e.loaded, e.key, decoder, named ? &*named : nullptr);
    for (drawing::Drawing& d : drawings) out.push_back(std::move(d));
  }
  return out;
}

}  // namespace inspect
