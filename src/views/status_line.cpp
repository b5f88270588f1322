/*
 * Builds, loads and stores a two-level chain of help context ranges and their items, and picks the
 * items for the current context. Defs owns the whole chain, while Items merely points into it, so
 * both constructors call FindItems after the chain is in place. Replacing Defs or changing HelpCtx
 * later calls for another search.
 */
#include "views/status_line.h"

#include "streams/stream.h"

namespace {
template <class T>
uint16_t CountChain(const T* p) {
  // An empty chain gives 0, which Store writes as a count with no entries after it.
  uint16_t n = 0;
  for (; p; p = p->Next.get()) ++n;
  return n;
}
}  // namespace

TStatusLine::TStatusLine(const TRect& bounds, std::unique_ptr<TStatusDef> defs)
    : TView(bounds), Defs(std::move(defs)) {
  Options |= ofPreProcess;
  EventMask |= evBroadcast;
  GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  FindItems();
}

TStatusLine::TStatusLine(TStream& s) : TView(s) {
  // Points at the empty slot that takes the next definition, so appending keeps the stored order
  // without walking the chain.
  std::unique_ptr<TStatusDef>* defTail = &Defs;
  // Counts are read as signed; a stream in error stops both lists.
  for (int16_t defs = s.ReadI16(); defs > 0 && s.Status == stOk; --defs) {
    auto def = std::make_unique<TStatusDef>();
    def->Min = s.ReadU32();
    def->Max = s.ReadU32();
    std::unique_ptr<TStatusItem>* itemTail = &def->Items;
    for (int16_t items = s.ReadI16(); items > 0 && s.Status == stOk; --items) {
      auto item = std::unique_ptr<TStatusItem>(new TStatusItem);
      item->Text = s.ReadStr();
      item->KeyCode = s.ReadU32();
      item->Command = s.ReadU32();
      *itemTail = std::move(item);
      itemTail = &(*itemTail)->Next;
    }
    *defTail = std::move(def);
    // The move left def null, so the next slot is reached through the owner that received it.
    defTail = &(*defTail)->Next;
  }
  FindItems();
}

std::unique_ptr<TStatusLine> TStatusLine::Load(TStream& s) {
  return std::unique_ptr<TStatusLine>(new TStatusLine(s));
}

void TStatusLine::Store(TStream& s) const {
  TView::Store(s);
  s.WriteU16(CountChain(Defs.get()));
  for (const TStatusDef* def = Defs.get(); def; def = def->Next.get()) {
    s.WriteU32(def->Min);
    s.WriteU32(def->Max);
    s.WriteU16(CountChain(def->Items.get()));
    for (const TStatusItem* item = def->Items.get(); item; item = item->Next.get()) {
      s.WriteStr(item->Text);
      s.WriteU32(item->KeyCode);
      s.WriteU32(item->Command);
    }
  }
}

void TStatusLine::FindItems() {
  // Cleared first so that a context outside every range leaves no old pointer behind.
  Items = nullptr;
  for (const TStatusDef* def = Defs.get(); def; def = def->Next.get()) {
    // Both ends are inclusive and the first match wins: with ranges 0 to 99 and 50 to 200, context
    // 60 takes the first.
    if (def->Min <= HelpCtx && HelpCtx <= def->Max) {
      Items = def->Items.get();
      return;
    }
  }
}
