// Texts in a dialog: the static text, the text with parameters, and the
// label that names (and selects) another control.
#pragma once

#include <cstdint>
#include <memory>

#include "base/short_string.h"
#include "views/view.h"

class TStaticText : public TView {
 public:
  TStaticText(const TRect& bounds, const ShortString& text);
  static std::unique_ptr<TStaticText> Load(TStream& s);
  /// View form, then the text.
  void Store(TStream& s) const override;

  ShortString Text;  // empty stands for no text

 protected:
  explicit TStaticText(TStream& s);
};

class TParamText : public TStaticText {
 public:
  TParamText(const TRect& bounds, const ShortString& text, int16_t paramCount);
  static std::unique_ptr<TParamText> Load(TStream& s);
  /// Static text form, then ParamCount.
  void Store(TStream& s) const override;
  int32_t DataSize() const override { return ParamCount * 4; }

  int16_t ParamCount = 0;

 protected:
  explicit TParamText(TStream& s);
};

class TLabel : public TStaticText {
 public:
  TLabel(const TRect& bounds, const ShortString& text, TView* link);
  static std::unique_ptr<TLabel> Load(TStream& s);
  /// Static text form, then the link as a peer index.
  void Store(TStream& s) const override;

  TView* Link = nullptr;  // a peer, not owned
  bool Light = false;     // run time only

 protected:
  explicit TLabel(TStream& s);
};
