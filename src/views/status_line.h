// The status line: definitions for ranges of help contexts, each with the
// status items shown while the help context lies in its range.
#pragma once

#include <memory>

#include "views/menus.h"
#include "views/view.h"

class TStatusLine : public TView {
 public:
  /// Owns the definitions.
  TStatusLine(const TRect& bounds, std::unique_ptr<TStatusDef> defs);
  static std::unique_ptr<TStatusLine> Load(TStream& s);
  /// View form, the number of definitions, then per definition Min, Max, the
  /// number of its items and the items (text, key code, command).
  void Store(TStream& s) const override;

  TStatusItem* Items = nullptr;  // items of the definition covering HelpCtx; not stored
  std::unique_ptr<TStatusDef> Defs;

 protected:
  explicit TStatusLine(TStream& s);

 private:
  void FindItems();
};
