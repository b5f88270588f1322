// A view that owns an ordered list of subviews and remembers the current one.
// The order (first = topmost) and the current subview are part of its stored
// form, so the insertion and selection rules here fix the bytes written.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "streams/stream.h"
#include "views/view.h"
#include "views/view_storage.h"

/// Where a view goes when a group of that size centres it as its options
/// ask: halfway, the odd cell to the right and below, rounded toward zero.
TPoint CentredOrigin(const TPoint& ownerSize, const TView& view);

class TGroup : public TView {
 public:
  explicit TGroup(const TRect& bounds);
  ~TGroup() override;

  static std::unique_ptr<TGroup> Load(TStream& s);
  /// View form, subview count, every subview with its type id, current index.
  void Store(TStream& s) const override;

  TView* Current = nullptr;
  uint8_t Phase = 0;
  TRect Clip;  // the extent after construction
  uint8_t LockFlag = 0;
  int32_t EndState = 0;

  /// The first (topmost) subview, or null when empty.
  TView* First() const { return subviews_.empty() ? nullptr : subviews_.back().get(); }
  /// The last subview, or null when empty.
  TView* Last() const;
  /// Number of subviews.
  int32_t Count() const { return static_cast<int32_t>(subviews_.size()); }
  /// 1-based position first to last; 0 for null or a view of another group.
  int32_t IndexOf(const TView* view) const;
  /// Subview at a 1-based position, counted round the circular list; null
  /// for an index below 1 or an empty group.
  TView* At(int32_t index) const;
  /// The subview after this one, the first after the last.
  TView* After(const TView* view) const;
  /// The subview before this one, the last before the first.
  TView* Before(const TView* view) const;
  /// Calls action(TView&) on every subview, first to last.
  template <class Action>
  void ForEach(Action action) const {
    std::vector<TView*> views;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) views.push_back(it->get());
    for (TView* v : views) action(*v);
  }

  /// Inserts the view as the new first subview; see InsertBefore.
  template <class T>
  T* Insert(std::unique_ptr<T>&& view) {
    return InsertBefore(std::move(view), First());
  }
  /// Inserts the view before the target (null: as the last), centring it
  /// first when it asks for it. Returns the view, now owned by the group; a
  /// refused insertion (null view, view already owned, target of another
  /// group) returns null and leaves the view with the caller.
  template <class T>
  T* InsertBefore(std::unique_ptr<T>&& view, TView* target) {
    T* p = view.get();
    if (!p || p->Owner || (target && target->Owner != this)) return nullptr;
    std::unique_ptr<TView> owned(view.release());
    Adopt(owned, target);
    return p;
  }
  /// The list primitive: sets the owner and links the view before the target,
  /// or after the last subview when the target is null. In front is the
  /// cheap place; anywhere else moves the subviews behind it.
  void InsertView(std::unique_ptr<TView> view, TView* target);

  /// Makes the first visible selectable subview current (or none).
  void ResetCurrent();
  /// Moves the selection to the view, adjusting sfSelected and sfFocused.
  void SetCurrent(TView* view, SelectMode mode);
  /// The next visible, enabled, selectable subview after Current, walking
  /// forwards or backwards; null when the walk returns to Current.
  TView* FindNext(bool forwards) const;
  /// Selects what FindNext finds.
  void SelectNext(bool forwards);
  /// Moves a subview to the front and, when it is visible, re-evaluates the
  /// current subview, which then is this one.
  void MakeFirst(TView* view);

  /// Passes sfActive to every subview and sfFocused to the current one.
  void SetState(uint16_t flags, bool enable) override;
  void Awaken() override;

  /// Writes IndexOf(view) in this group; 0 for null.
  void PutSubViewPtr(TStream& s, const TView* view) const;
  /// Reads an index: above 0 gives At(index), otherwise null.
  TView* GetSubViewPtr(TStream& s) const;

 protected:
  /// Reads the group form. Derived load constructors end with AwakenAfterLoad.
  explicit TGroup(TStream& s);
  /// Calls Awaken when no enclosing group is being loaded; the static Load of
  /// every group type calls it on the finished object.
  void AwakenAfterLoad(const TStream& s);

 private:
  /// The rest of InsertBefore once the view is accepted: centres and hides
  /// it, links it and shows it again; takes the view.
  void Adopt(std::unique_ptr<TView>& view, TView* target);
  /// InsertView's work for a view that is not null.
  void Link(std::unique_ptr<TView>& view, TView* target);
  /// Link at an array index, growing the array when it is full.
  void LinkAt(std::unique_ptr<TView>& view, size_t slot);
  /// Centres the view in this group as its options ask.
  void Centre(TView& view) const;
  /// 0-based position first to last, or Count() for null or a view of another group.
  size_t Position(const TView* view) const;
  /// The subview at a 0-based position first to last.
  TView* ViewAt(size_t pos) const { return subviews_[subviews_.size() - 1 - pos].get(); }
  // Gives the subviews from an array index on their index as slot_ again.
  void Renumber(size_t from);

  // Last to first: every new subview goes in front, so on the end of the
  // array, and a dialog of many thousand controls is built in linear time.
  // Each subview's slot_ is its index here, which an insertion in front
  // leaves as it is: a view's position is found without a walk.
  std::vector<std::unique_ptr<TView>, view_storage::Allocator<std::unique_ptr<TView>>> subviews_;
};

namespace view_store {
/// The group whose subview list is being stored on the stream, or null.
inline const TGroup* GroupBeingStored(const TStream& s) { return static_cast<const TGroup*>(s.StoringGroup); }
}  // namespace view_store

namespace view_load {
/// The group whose subviews are being loaded from the stream, or null.
const TGroup* GroupBeingLoaded(const TStream& s);
/// Records a peer reference of a view being loaded, resolved against the
/// group being loaded when it finishes; nothing outside a group load or for
/// index 0.
void DeferPeer(TStream& s, TView* holder, int32_t index, std::function<void(TView*)> assign);
/// Drops the pending references of a view that goes away before they are
/// resolved, from the load they wait in and the ones around it.
void ForgetPeers(ObjectLoadContext* context, const TView* holder);
}  // namespace view_load
