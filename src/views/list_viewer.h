// Lists with scroll bars: the list viewer base and the list box, which owns
// a collection of items.
#pragma once

#include <cstdint>
#include <memory>

#include "streams/collection.h"
#include "views/scroll_bar.h"
#include "views/view.h"

class TListViewer : public TView {
 public:
  /// Sets the steps of the given bars from the viewer's size and columns.
  TListViewer(const TRect& bounds, int32_t numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);
  static std::unique_ptr<TListViewer> Load(TStream& s);
  /// View form, the two bars as peer indexes, NumCols, TopItem, Focused, Range.
  void Store(TStream& s) const override;

  TScrollBar* HScrollBar = nullptr;  // peers, not owned
  TScrollBar* VScrollBar = nullptr;
  int32_t NumCols = 0;
  int32_t TopItem = 0;
  int32_t Focused = 0;
  int32_t Range = 0;

  /// Sets the number of items and the vertical bar's range to match.
  void SetRange(int32_t range);
  /// Shows the scroll bars while the viewer is active and visible, hides them otherwise.
  void SetState(uint16_t flags, bool enable) override;

 protected:
  explicit TListViewer(TStream& s);

 private:
  void ShowScrollBar(TScrollBar* bar) const;
};

class TListBox : public TListViewer {
 public:
  TListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar);
  static std::unique_ptr<TListBox> Load(TStream& s);
  /// The list viewer part, then List as a stream object (id 0 when null). A
  /// list must be of a registered type to be written.
  void Store(TStream& s) const override;
  int32_t DataSize() const override { return 8; }

  std::unique_ptr<TCollection> List;

  /// Takes a new list and sets the range to its size.
  void NewList(std::unique_ptr<TCollection> list);

 protected:
  explicit TListBox(TStream& s);
};
