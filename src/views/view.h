// The base of every visible object: position, size, flags and help context,
// its 34-byte stored form, and references to peer views of the same group.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "streams/object.h"
#include "views/commands.h"
#include "views/geometry.h"
#include "views/view_storage.h"

class TStream;
class TGroup;
class TView;
struct ObjectLoadContext;

namespace view_load {
void DeferPeer(TStream& s, TView* holder, int32_t index, std::function<void(TView*)> assign);
}  // namespace view_load

// State flags (State).
constexpr uint16_t sfVisible = 0x0001;
constexpr uint16_t sfCursorVis = 0x0002;
constexpr uint16_t sfCursorIns = 0x0004;
constexpr uint16_t sfShadow = 0x0008;
constexpr uint16_t sfActive = 0x0010;
constexpr uint16_t sfSelected = 0x0020;
constexpr uint16_t sfFocused = 0x0040;
constexpr uint16_t sfDragging = 0x0080;
constexpr uint16_t sfDisabled = 0x0100;
constexpr uint16_t sfExposed = 0x0800;

// Option flags (Options).
constexpr uint16_t ofSelectable = 0x0001;
constexpr uint16_t ofTopSelect = 0x0002;
constexpr uint16_t ofFirstClick = 0x0004;
constexpr uint16_t ofFramed = 0x0008;
constexpr uint16_t ofPreProcess = 0x0010;
constexpr uint16_t ofPostProcess = 0x0020;
constexpr uint16_t ofBuffered = 0x0040;
constexpr uint16_t ofCenterX = 0x0100;
constexpr uint16_t ofCenterY = 0x0200;
constexpr uint16_t ofCentered = ofCenterX | ofCenterY;
constexpr uint16_t ofValidate = 0x0400;
constexpr uint16_t ofVersion = 0x3000;   // the layout version field
constexpr uint16_t ofVersion2 = 0x1000;  // second layout, set by every constructor here

// Grow mode flags (GrowMode).
constexpr uint8_t gfGrowLoX = 0x01;
constexpr uint8_t gfGrowLoY = 0x02;
constexpr uint8_t gfGrowHiX = 0x04;
constexpr uint8_t gfGrowHiY = 0x08;
constexpr uint8_t gfGrowRel = 0x10;

// Event classes (EventMask).
constexpr uint16_t evDefault = 0x0111;
constexpr uint16_t evBroadcast = 0x0200;
constexpr uint16_t evAll = 0xFFFF;

constexpr uint8_t kDefaultDragMode = 0x20;
/// Run-time state bits never stored: active, selected, focused, exposed.
constexpr uint16_t kStoredStateMask = 0xF78F;

/// How a group changes its current subview.
enum class SelectMode { Normal, Enter, Leave };

class TView : public TObject {
 public:
  explicit TView(const TRect& bounds)
      : Origin(bounds.A), Size{bounds.B.X - bounds.A.X, bounds.B.Y - bounds.A.Y} {}
  ~TView() override;

  // A compiler builds and drops views by the thousand: see view_storage.h.
  static void* operator new(std::size_t size) { return view_storage::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { view_storage::Release(block, size); }

  static std::unique_ptr<TView> Load(TStream& s);
  /// Writes the 34-byte view form (State without its run-time bits).
  virtual void Store(TStream& s) const;

  TGroup* Owner = nullptr;  // set by insertion
  TPoint Origin;
  TPoint Size;
  TPoint Cursor;
  uint8_t GrowMode = 0;
  uint8_t DragMode = kDefaultDragMode;
  uint16_t HelpCtx = 0;
  uint16_t State = sfVisible;
  uint16_t Options = 0;
  uint16_t EventMask = evDefault;

  /// Sets or clears flags; once owned, a change of sfVisible in a selectable
  /// view makes the owner re-evaluate its current subview.
  virtual void SetState(uint16_t flags, bool enable);
  /// Called after the outermost group has been loaded.
  virtual void Awaken() {}
  /// Size of the control's data record.
  virtual int32_t DataSize() const { return 0; }

  /// Sets sfVisible when it is clear.
  void Show();
  /// Clears sfVisible when it is set.
  void Hide();
  /// Makes the view its owner's current subview (moving it to the front when
  /// it has ofTopSelect); nothing unless it is selectable.
  void Select();
  /// The next subview in the owner's circular order, or null when unowned.
  TView* NextView() const;
  /// Origin to Origin + Size.
  TRect GetBounds() const;
  /// (0, 0) to Size.
  TRect GetExtent() const;

  /// Availability as views see it: the plain rule, with command 30 always enabled.
  static bool CommandEnabled(int32_t command, const CommandState& state = InitialCommandState());

 protected:
  /// Reads the view form.
  explicit TView(TStream& s);

  /// Writes the peer's index in the group being stored; 0 for null, outside a
  /// group store, or when the peer is not a subview of that group.
  void PutPeerViewPtr(TStream& s, const TView* peer) const;
  /// The index PutPeerViewPtr writes, for a field block.
  int32_t PeerIndex(const TStream& s, const TView* peer) const;
  /// Reads a peer index; the field is filled in when the enclosing group has
  /// finished loading (null outside a group load, for 0, or for a view of
  /// another type).
  template <class T>
  void GetPeerViewPtr(TStream& s, T*& field) {
    field = nullptr;
    DeferPeer(s, ReadPeerIndex(s), [&field](TView* v) { field = dynamic_cast<T*>(v); });
  }

 private:
  friend class TGroup;
  friend void view_load::DeferPeer(TStream& s, TView* holder, int32_t index, std::function<void(TView*)> assign);

  static int32_t ReadPeerIndex(TStream& s);
  void DeferPeer(TStream& s, int32_t index, std::function<void(TView*)> assign);

  // Index of this view in its owner's subview array (see TGroup::subviews_).
  uint32_t slot_ = 0;
  // Where a peer reference of this view waits for its group's load to
  // finish, until it is resolved: only such a view has anything to withdraw
  // when it goes away.
  ObjectLoadContext* peersPendingIn_ = nullptr;
};

/// The window frame: a view of its own type with the plain view form.
class TFrame : public TView {
 public:
  explicit TFrame(const TRect& bounds);
  static std::unique_ptr<TFrame> Load(TStream& s);

 protected:
  explicit TFrame(TStream& s) : TView(s) {}
};
