#include "views/group.h"

#include <algorithm>

#include "streams/stream.h"

// ---------------------------------------------------------------------------
// Store and load contexts

namespace {

struct StoreContext {
  const TGroup* group;
};

StoreContext* g_storing = nullptr;

struct PendingPeer {
  int32_t index;
  const TView* holder;
  std::function<void(TView*)> assign;
};

struct LoadContext {
  const TGroup* group;
  std::vector<PendingPeer> pending;
  LoadContext* outer;
};

LoadContext* g_loading = nullptr;

/// Makes a group the one being stored for the lifetime of the object.
class StoreScope {
 public:
  explicit StoreScope(const TGroup* group) : context_{group}, saved_(g_storing) {
    g_storing = &context_;
  }
  ~StoreScope() { g_storing = saved_; }

 private:
  StoreContext context_;
  StoreContext* saved_;
};

/// Makes a group the one being loaded, with its own table of pending peers.
class LoadScope {
 public:
  explicit LoadScope(const TGroup* group) : context_{group, {}, g_loading} { g_loading = &context_; }
  ~LoadScope() { g_loading = context_.outer; }
  LoadContext& context() { return context_; }

 private:
  LoadContext context_;
};

}  // namespace

namespace view_store {
const TGroup* GroupBeingStored() { return g_storing ? g_storing->group : nullptr; }
}  // namespace view_store

namespace view_load {

const TGroup* GroupBeingLoaded() { return g_loading ? g_loading->group : nullptr; }

void DeferPeer(TView* holder, int32_t index, std::function<void(TView*)> assign) {
  if (!g_loading || index == 0) return;
  g_loading->pending.push_back(PendingPeer{index, holder, std::move(assign)});
}

void ForgetPeers(const TView* holder) {
  for (LoadContext* c = g_loading; c; c = c->outer)
    std::erase_if(c->pending, [holder](const PendingPeer& p) { return p.holder == holder; });
}

}  // namespace view_load

// ---------------------------------------------------------------------------
// TGroup

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
  Options |= ofSelectable | ofBuffered;
  Clip = GetExtent();
  EventMask = evAll;
}

TGroup::TGroup(TStream& s) : TView(s) {
  Clip = GetExtent();
  LoadScope scope(this);
  int32_t count = s.ReadI32();
  for (int32_t i = 0; i < count && s.Status == stOk; ++i) {
    std::unique_ptr<TObject> object = s.Get();
    if (auto* view = dynamic_cast<TView*>(object.get())) {
      object.release();
      InsertView(std::unique_ptr<TView>(view), nullptr);
    }
  }
  TView* current = GetSubViewPtr(s);
  // Resolve the peers against the finished list; an index beyond it stays null.
  std::vector<PendingPeer> pending = std::move(scope.context().pending);
  for (PendingPeer& p : pending)
    if (p.index >= 1 && p.index <= Count()) p.assign(subviews_[static_cast<size_t>(p.index - 1)].get());
  SetCurrent(current, SelectMode::Normal);
}

TGroup::~TGroup() {
  Current = nullptr;
  subviews_.clear();
}

std::unique_ptr<TGroup> TGroup::Load(TStream& s) {
  std::unique_ptr<TGroup> group(new TGroup(s));
  group->AwakenAfterLoad();
  return group;
}

void TGroup::AwakenAfterLoad() {
  if (!view_load::GroupBeingLoaded()) Awaken();
}

void TGroup::Store(TStream& s) const {
  TView::Store(s);
  // Every peer reference written while storing is a position, and a search
  // each would make storing a dialog of many controls take quadratic time:
  // with every hint right, IndexOf answers at once.
  for (size_t i = 0; i < subviews_.size(); ++i) subviews_[i]->slotHint_ = static_cast<uint32_t>(i);
  StoreScope scope(this);
  s.WriteI32(Count());
  for (const auto& view : subviews_) s.Put(view.get());
  PutSubViewPtr(s, Current);
}

TView* TGroup::First() const { return subviews_.empty() ? nullptr : subviews_.front().get(); }

TView* TGroup::Last() const { return subviews_.empty() ? nullptr : subviews_.back().get(); }

size_t TGroup::HintedPosition(const TView* view) const {
  size_t hint = view ? view->slotHint_ : subviews_.size();
  return hint < subviews_.size() && subviews_[hint].get() == view ? hint : subviews_.size();
}

size_t TGroup::Position(const TView* view) const {
  // Insert puts every new subview before the first one: answer that at once.
  if (!subviews_.empty() && subviews_.front().get() == view) return 0;
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [view](const std::unique_ptr<TView>& v) { return v.get() == view; });
  return static_cast<size_t>(it - subviews_.begin());
}

int32_t TGroup::IndexOf(const TView* view) const {
  if (!view) return 0;
  size_t pos = HintedPosition(view);
  // While this group is stored every subview's hint is right, so a miss
  // means the view is not one of them.
  if (pos == subviews_.size() && !(g_storing && g_storing->group == this)) pos = Position(view);
  return pos == subviews_.size() ? 0 : static_cast<int32_t>(pos + 1);
}

TView* TGroup::At(int32_t index) const {
  if (index < 1 || subviews_.empty()) return nullptr;
  return subviews_[static_cast<size_t>(index - 1) % subviews_.size()].get();
}

TView* TGroup::After(const TView* view) const {
  size_t pos = Position(view);
  if (pos == subviews_.size()) return nullptr;
  return subviews_[(pos + 1) % subviews_.size()].get();
}

TView* TGroup::Before(const TView* view) const {
  size_t pos = Position(view);
  if (pos == subviews_.size()) return nullptr;
  return subviews_[(pos + subviews_.size() - 1) % subviews_.size()].get();
}

bool TGroup::CanInsert(const TView* view, const TView* target) const {
  return view && !view->Owner && (!target || target->Owner == this);
}

bool TGroup::PrepareInsert(TView& view) const {
  if (view.Options & ofCenterX) view.Origin.X = (Size.X - view.Size.X) / 2;
  if (view.Options & ofCenterY) view.Origin.Y = (Size.Y - view.Size.Y) / 2;
  bool wasVisible = view.State & sfVisible;
  if (wasVisible) view.SetState(sfVisible, false);  // unowned: only the flag changes
  return wasVisible;
}

void TGroup::FinishInsert(std::unique_ptr<TView> view, TView* target, bool wasVisible) {
  TView* p = view.get();
  InsertView(std::move(view), target);
  if (wasVisible) p->SetState(sfVisible, true);
  if (State & sfActive) p->SetState(sfActive, true);
}

void TGroup::InsertView(std::unique_ptr<TView> view, TView* target) {
  if (!view) return;
  view->Owner = this;
  size_t pos = target ? Position(target) : subviews_.size();
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(view));
}

void TGroup::ResetCurrent() {
  TView* found = nullptr;
  for (const auto& v : subviews_) {
    if ((v->State & sfVisible) && (v->Options & ofSelectable)) {
      found = v.get();
      break;
    }
  }
  SetCurrent(found, SelectMode::Normal);
}

void TGroup::SetCurrent(TView* view, SelectMode mode) {
  if (Current == view) return;
  bool focused = State & sfFocused;
  LockFlag++;
  if (TView* old = Current) {
    if (focused) old->SetState(sfFocused, false);
    if (mode != SelectMode::Enter) old->SetState(sfSelected, false);
  }
  if (view) {
    if (mode != SelectMode::Leave) view->SetState(sfSelected, true);
    if (focused) view->SetState(sfFocused, true);
  }
  Current = view;
  LockFlag--;
}

TView* TGroup::FindNext(bool forwards) const {
  if (!Current) return nullptr;
  TView* p = Current;
  do {
    p = forwards ? After(p) : Before(p);
    if (!p) return nullptr;
    if ((p->State & sfVisible) && !(p->State & sfDisabled) && (p->Options & ofSelectable)) return p;
  } while (p != Current);
  return nullptr;
}

void TGroup::SelectNext(bool forwards) {
  if (TView* next = FindNext(forwards)) next->Select();
}

void TGroup::MakeFirst(TView* view) {
  size_t pos = Position(view);
  if (pos == subviews_.size()) return;
  std::rotate(subviews_.begin(), subviews_.begin() + static_cast<std::ptrdiff_t>(pos),
              subviews_.begin() + static_cast<std::ptrdiff_t>(pos + 1));
  if (view->State & sfVisible) ResetCurrent();
}

void TGroup::SetState(uint16_t flags, bool enable) {
  TView::SetState(flags, enable);
  if (flags & sfActive) ForEach([enable](TView& v) { v.SetState(sfActive, enable); });
  if ((flags & sfFocused) && Current) Current->SetState(sfFocused, enable);
}

void TGroup::Awaken() {
  ForEach([](TView& v) { v.Awaken(); });
}

void TGroup::PutSubViewPtr(TStream& s, const TView* view) const { s.WriteI32(IndexOf(view)); }

TView* TGroup::GetSubViewPtr(TStream& s) const {
  int32_t index = s.ReadI32();
  return index > 0 ? At(index) : nullptr;
}
