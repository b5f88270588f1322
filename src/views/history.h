// Controls tied to another control of the same dialog: the history button of
// an input line, and the hex editor line of a view.
#pragma once

#include <cstdint>
#include <memory>

#include "views/view.h"

class THistory : public TView {
 public:
  THistory(const TRect& bounds, TView* link, uint16_t historyId);
  static std::unique_ptr<THistory> Load(TStream& s);
  /// View form, the link as a peer index, HistoryId.
  void Store(TStream& s) const override;

  TView* Link = nullptr;  // the input line served; a peer, not owned
  uint16_t HistoryId = 0;

 protected:
  explicit THistory(TStream& s);
};

class THexLine : public TView {
 public:
  /// A null link is allowed and is stored as index 0.
  THexLine(const TRect& bounds, TView* link);
  static std::unique_ptr<THexLine> Load(TStream& s);
  /// View form, then the link as a peer index.
  void Store(TStream& s) const override;

  TView* Link = nullptr;  // the view edited; a peer, not owned

 protected:
  explicit THexLine(TStream& s);
};
