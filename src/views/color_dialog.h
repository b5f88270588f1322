// The colour dialog and its parts: colour selectors, monochrome attribute
// selectors, the sample, and the lists of colour groups and their items. The
// dialog is built by code from a tree of colour groups, its texts taken from
// the current string list.
#pragma once

class LanguageStrings;

#include <array>
#include <cstdint>
#include <memory>

#include "base/short_string.h"
#include "views/cluster.h"
#include "views/color_groups.h"
#include "views/list_viewer.h"
#include "views/static_text.h"
#include "views/window.h"

/// Selector types.
constexpr uint8_t csBackground = 0;
constexpr uint8_t csForeground = 1;

/// A grid of colours to choose from.
class TColorSelector : public TView {
 public:
  TColorSelector(const TRect& bounds, uint8_t selType);
  static std::unique_ptr<TColorSelector> Load(TStream& s);
  /// View form, Color, SelType.
  void Store(TStream& s) const override;

  uint8_t Color = 0;
  uint8_t SelType = 0;

 protected:
  explicit TColorSelector(TStream& s);
};

/// The monochrome attribute choice; stored as a cluster.
class TColorMonoSelector : public TCluster {
 public:
  TColorMonoSelector(const TRect& bounds, std::unique_ptr<TSItem> items);
  static std::unique_ptr<TColorMonoSelector> Load(TStream& s) { return LoadAs<TColorMonoSelector>(s); }

 protected:
  explicit TColorMonoSelector(TStream& s) : TCluster(s) {}

 private:
  friend class TCluster;  // LoadAs builds it from its load constructor
};

/// A foreground or background attribute choice; stored as a cluster.
class TColorAttrSelector : public TCluster {
 public:
  TColorAttrSelector(const TRect& bounds, uint8_t selType, std::unique_ptr<TSItem> items);
  static std::unique_ptr<TColorAttrSelector> Load(TStream& s) { return LoadAs<TColorAttrSelector>(s); }

  uint8_t SelType = 0;  // run time only

 protected:
  explicit TColorAttrSelector(TStream& s) : TCluster(s) {}

 private:
  friend class TCluster;  // LoadAs builds it from its load constructor
};

/// A sample text shown in the colour being edited.
class TColorSample : public TView {
 public:
  TColorSample(const TRect& bounds, const ShortString& text);
  static std::unique_ptr<TColorSample> Load(TStream& s);
  /// View form, then Text.
  void Store(TStream& s) const override;

  const uint8_t* ColorRef = nullptr;  // run time only: the palette byte shown
  ShortString Text;

 protected:
  explicit TColorSample(TStream& s);
};

/// The list of colour groups; owns the whole group tree.
class TColorGroupList : public TListViewer {
 public:
  TColorGroupList(const TRect& bounds, TScrollBar* scrollBar, std::unique_ptr<TColorGroup> groups);
  static std::unique_ptr<TColorGroupList> Load(TStream& s);
  /// List viewer part, then the group count and every group with its items.
  void Store(TStream& s) const override;

  std::unique_ptr<TColorGroup> Groups;

 protected:
  explicit TColorGroupList(TStream& s);

 private:
  void LoadGroups(TStream& s);
};

/// The items of the group shown; stores only the list viewer part.
class TColorItemList : public TListViewer {
 public:
  TColorItemList(const TRect& bounds, TScrollBar* scrollBar, TColorItem* items);
  static std::unique_ptr<TColorItemList> Load(TStream& s);

  TColorItem* GroupItems = nullptr;  // not owned; set again at run time

 protected:
  explicit TColorItemList(TStream& s) : TListViewer(s) {}
};

/// The shared setting whose double becomes the colour dialog's switches (0).
uint8_t ColorDialogSwitchSetting();

/// The colour dialog, sized to its longest group and item names.
class TColorDialog : public TDialog {
 public:
  /// Its texts come from the language's strings.
  TColorDialog(std::unique_ptr<TColorGroup> groups, LanguageStrings& strings);
  static std::unique_ptr<TColorDialog> Load(TStream& s);
  /// Window form, the eleven part references as subview indexes, PaletteText.
  void Store(TStream& s) const override;

  TColorSample* Display = nullptr;  // each part is one of the subviews
  TColorGroupList* GroupList = nullptr;
  TLabel* ForeLabel = nullptr;
  TColorSelector* ForeSel = nullptr;
  TLabel* BackLabel = nullptr;
  TColorSelector* BackSel = nullptr;
  TLabel* MonoLabel = nullptr;
  TColorAttrSelector* ForeMonoSel = nullptr;
  TColorMonoSelector* MonoSel = nullptr;
  TColorAttrSelector* BackMonoSel = nullptr;
  TCheckBoxes* Switches = nullptr;
  /// The palette being edited, as a short string: byte 0 is the length.
  std::array<uint8_t, 256> PaletteText{};
  uint8_t Mode = 0;  // run time only

  /// PaletteText as a string.
  ShortString Palette() const;
  /// Sets PaletteText.
  void SetPalette(const ShortString& text);

 protected:
  explicit TColorDialog(TStream& s);
};
