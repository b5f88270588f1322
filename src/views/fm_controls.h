// Controls of the file manager's own dialogs: the one-cell colour point, the
// drive check boxes, the selectable scroll bar, the character table, and the
// scrolling view that only the file manager builds.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "views/cluster.h"
#include "views/scroll_bar.h"
#include "views/view.h"

/// One cell showing a colour attribute.
class TColorPoint : public TView {
 public:
  /// Always one cell at bounds.A; the second corner is ignored.
  TColorPoint(const TRect& bounds, uint8_t color);
  static std::unique_ptr<TColorPoint> Load(TStream& s);
  /// View form, then Color.
  void Store(TStream& s) const override;

  uint8_t Color = 0;

 protected:
  explicit TColorPoint(TStream& s);
};

/// Check boxes listing drives; stored exactly as check boxes.
class TDriveCheckBoxes : public TCheckBoxes {
 public:
  TDriveCheckBoxes(const TRect& bounds, std::unique_ptr<TSItem> items) : TCheckBoxes(bounds, std::move(items)) {}
  /// Null when the stored string collection is refused.
  static std::unique_ptr<TDriveCheckBoxes> Load(TStream& s) { return LoadAs<TDriveCheckBoxes>(s); }

 protected:
  explicit TDriveCheckBoxes(TStream& s) : TCheckBoxes(s) {}

 private:
  friend class TCluster;  // LoadAs builds it from its load constructor
};

/// A scroll bar that can take the focus; its range is its width less one.
class TMouseScrollBar : public TScrollBar {
 public:
  explicit TMouseScrollBar(const TRect& bounds);
  static std::unique_ptr<TMouseScrollBar> Load(TStream& s);

 protected:
  explicit TMouseScrollBar(TStream& s) : TScrollBar(s) {}
};

/// The table of the upper 128 characters; stores only the view form.
class TUpperTable : public TView {
 public:
  explicit TUpperTable(const TRect& bounds);
  static std::unique_ptr<TUpperTable> Load(TStream& s);

  std::array<uint8_t, 128> Table{};  // entry i is character 128 + i
  int32_t CurrentX = 0;              // run time only
  int32_t CurrentY = 0;              // run time only

 protected:
  explicit TUpperTable(TStream& s);

 private:
  void FillTable();
};

/// A view scrolled by two peer scroll bars.
class TScrollingView : public TView {
 public:
  TScrollingView(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);
  static std::unique_ptr<TScrollingView> Load(TStream& s);
  /// View form, the two bars as peer indexes, ScrollPos, ScrollLimit.
  void Store(TStream& s) const override;

  TScrollBar* HScrollBar = nullptr;  // peers, not owned
  TScrollBar* VScrollBar = nullptr;
  TPoint ScrollPos;
  TPoint ScrollLimit;
  uint8_t DrawLock = 0;   // run time only
  uint8_t DrawFlag = 0;   // run time only

 protected:
  explicit TScrollingView(TStream& s);
};
