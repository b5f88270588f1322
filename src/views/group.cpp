#include "views/group.h"

#include <algorithm>

#include "streams/stream.h"

// ---------------------------------------------------------------------------
// Store and load contexts: kept on the stream, so that every stream, and so
// every compile, has its own.

namespace {
struct PendingPeer {
  int32_t index;
  TView* holder;
  std::function<void(TView*)> assign;
};
}  // namespace

struct ObjectLoadContext {
  const TGroup* group;
  std::vector<PendingPeer> pending;
  ObjectLoadContext* outer;
};

namespace {

/// Makes a group the one being stored on the stream for the lifetime of the object.
class StoreScope {
 public:
  StoreScope(TStream& s, const TGroup* group) : s_(s), saved_(s.StoringGroup) { s.StoringGroup = group; }
  ~StoreScope() { s_.StoringGroup = saved_; }

 private:
  TStream& s_;
  const TObject* saved_;
};

/// Makes a group the one being loaded, with its own table of pending peers.
class LoadScope {
 public:
  LoadScope(TStream& s, const TGroup* group) : s_(s), context_{group, {}, s.Loading} { s.Loading = &context_; }
  ~LoadScope() { s_.Loading = context_.outer; }
  ObjectLoadContext& context() { return context_; }

 private:
  TStream& s_;
  ObjectLoadContext context_;
};

}  // namespace

namespace view_load {

const TGroup* GroupBeingLoaded(const TStream& s) { return s.Loading ? s.Loading->group : nullptr; }

void DeferPeer(TStream& s, TView* holder, int32_t index, std::function<void(TView*)> assign) {
  if (!s.Loading || index == 0) return;
  holder->peersPendingIn_ = s.Loading;
  s.Loading->pending.push_back(PendingPeer{index, holder, std::move(assign)});
}

void ForgetPeers(ObjectLoadContext* context, const TView* holder) {
  for (ObjectLoadContext* c = context; c; c = c->outer)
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
  LoadScope scope(s, this);
  int32_t count = s.ReadI32();
  // The stored order is first to last; each would go in at the far end of
  // the list, so the list is laid out once all of them are read.
  std::vector<std::unique_ptr<TView>> loaded;
  for (int32_t i = 0; i < count && s.Status == stOk; ++i) {
    std::unique_ptr<TObject> object = s.Get();
    if (auto* view = dynamic_cast<TView*>(object.get())) {
      object.release();
      view->Owner = this;
      loaded.emplace_back(view);
    }
  }
  subviews_.reserve(loaded.size());
  while (!loaded.empty()) {
    loaded.back()->slot_ = static_cast<uint32_t>(subviews_.size());
    subviews_.push_back(std::move(loaded.back()));
    loaded.pop_back();
  }
  TView* current = GetSubViewPtr(s);
  // Resolve the peers against the finished list; an index beyond it stays null.
  std::vector<PendingPeer> pending = std::move(scope.context().pending);
  for (PendingPeer& p : pending) {
    p.holder->peersPendingIn_ = nullptr;  // its load is over
    if (p.index >= 1 && p.index <= Count()) p.assign(ViewAt(static_cast<size_t>(p.index - 1)));
  }
  SetCurrent(current, SelectMode::Normal);
}

TGroup::~TGroup() {
  Current = nullptr;
  while (!subviews_.empty()) subviews_.pop_back();  // first to last
}

std::unique_ptr<TGroup> TGroup::Load(TStream& s) {
  std::unique_ptr<TGroup> group(new TGroup(s));
  group->AwakenAfterLoad(s);
  return group;
}

void TGroup::AwakenAfterLoad(const TStream& s) {
  if (!view_load::GroupBeingLoaded(s)) Awaken();
}

void TGroup::Store(TStream& s) const {
  TView::Store(s);
  StoreScope scope(s, this);
  s.WriteI32(Count());
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) s.Put(it->get());
  PutSubViewPtr(s, Current);
}

TView* TGroup::Last() const { return subviews_.empty() ? nullptr : subviews_.front().get(); }

size_t TGroup::Position(const TView* view) const {
  size_t n = subviews_.size();
  size_t slot = view ? view->slot_ : n;
  return slot < n && subviews_[slot].get() == view ? n - 1 - slot : n;
}

void TGroup::Renumber(size_t from) {
  for (size_t i = from; i < subviews_.size(); ++i) subviews_[i]->slot_ = static_cast<uint32_t>(i);
}

int32_t TGroup::IndexOf(const TView* view) const {
  size_t pos = Position(view);
  return pos == subviews_.size() ? 0 : static_cast<int32_t>(pos + 1);
}

TView* TGroup::At(int32_t index) const {
  if (index < 1 || subviews_.empty()) return nullptr;
  return ViewAt(static_cast<size_t>(index - 1) % subviews_.size());
}

TView* TGroup::After(const TView* view) const {
  size_t pos = Position(view);
  if (pos == subviews_.size()) return nullptr;
  return ViewAt((pos + 1) % subviews_.size());
}

TView* TGroup::Before(const TView* view) const {
  size_t pos = Position(view);
  if (pos == subviews_.size()) return nullptr;
  return ViewAt((pos + subviews_.size() - 1) % subviews_.size());
}

void TGroup::Link(std::unique_ptr<TView>& view, TView* target) {
  view->Owner = this;
  size_t n = subviews_.size();
  // The usual case: the new first subview goes on the end of the array.
  if (n < subviews_.capacity() && (target ? n != 0 && subviews_[n - 1].get() == target : n == 0)) {
    view->slot_ = static_cast<uint32_t>(n);
    subviews_.push_back(std::move(view));
  } else {
    LinkAt(view, target ? n - Position(target) : 0);
  }
}

void TGroup::LinkAt(std::unique_ptr<TView>& view, size_t slot) {
  size_t n = subviews_.size();
  // Growing from a few dozen slots spares a dialog the copies of the small sizes.
  if (n == subviews_.capacity()) subviews_.reserve(n < 16 ? 32 : 2 * n);
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(slot), std::move(view));
  Renumber(slot);
}

void TGroup::Adopt(std::unique_ptr<TView>& view, TView* target) {
  TView* p = view.get();
  if (p->Options & ofCentered) Centre(*p);
  bool wasVisible = p->State & sfVisible;
  if (wasVisible) p->SetState(sfVisible, false);  // unowned: only the flag changes
  Link(view, target);
  if (wasVisible) p->SetState(sfVisible, true);
  if (State & sfActive) p->SetState(sfActive, true);
}

TPoint CentredOrigin(const TPoint& ownerSize, const TView& view) {
  TPoint at = view.Origin;
  // In 64 bits: the sizes of a damaged file must not overflow the difference.
  if (view.Options & ofCenterX) at.X = static_cast<int32_t>((int64_t{ownerSize.X} - view.Size.X) / 2);
  if (view.Options & ofCenterY) at.Y = static_cast<int32_t>((int64_t{ownerSize.Y} - view.Size.Y) / 2);
  return at;
}

void TGroup::Centre(TView& view) const { view.Origin = CentredOrigin(Size, view); }

void TGroup::InsertView(std::unique_ptr<TView> view, TView* target) {
  if (view) Link(view, target);
}

void TGroup::ResetCurrent() {
  TView* found = nullptr;
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    TView* v = it->get();
    if ((v->State & sfVisible) && (v->Options & ofSelectable)) {
      found = v;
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
  // The view goes to the end of the array; the ones after it move down one.
  size_t slot = subviews_.size() - 1 - pos;
  std::rotate(subviews_.begin() + static_cast<std::ptrdiff_t>(slot),
              subviews_.begin() + static_cast<std::ptrdiff_t>(slot + 1), subviews_.end());
  Renumber(slot);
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
