// Told where the things a dialog file compiles to came from, for tools that
// point a person at the source line of a view. Lines count every line of the
// file from 1, as the compiler's messages do; a column is the 1-based byte
// column of the line's first character that is no space or tab. Every
// object is alive during its call only, and the views and records stay so
// (at the same address) until the object they belong to has been stored:
// OnStored can match them by address.
#pragma once

#include <cstdint>

class TObject;
class TView;
struct TMenuItem;
struct TStatusItem;

/// The kinds of block of a dialog file, by their header words.
enum class DialogBlockKind : uint8_t { kDialog, kMenu, kStatusLine, kColorDialog, kEditorCommands };

class DialogObserver {
 public:
  virtual ~DialogObserver() = default;
  /// A block begins: its kind, the key what it makes is stored under, and
  /// its header's line and column.
  virtual void OnBlock(DialogBlockKind /*kind*/, uint8_t /*key*/, int32_t /*line*/, int32_t /*column*/) {}
  /// A view a DIALOG block made from a source line, once it is in its
  /// dialog. An input line's history comes from the input line's line.
  virtual void OnView(const TView& /*view*/, int32_t /*line*/, int32_t /*column*/) {}
  /// An ITEM line of a cluster: the cluster (told after its OnView), the
  /// item's index in its list from 0, and the ITEM line.
  virtual void OnClusterItem(const TView& /*cluster*/, int32_t /*index*/, int32_t /*line*/, int32_t /*column*/) {}
  /// A MENUITEM, MENULINE or SUBMENU line: the item it made, its index from
  /// 0 in its menu, and the line. A submenu's item is made, and told, at its
  /// END, after the items in it.
  virtual void OnMenuItem(const TMenuItem& /*item*/, int32_t /*index*/, int32_t /*line*/, int32_t /*column*/) {}
  /// A STATUSITEM line: the item, its index from 0 among its definition's
  /// items, and the line.
  virtual void OnStatusItem(const TStatusItem& /*item*/, int32_t /*index*/, int32_t /*line*/, int32_t /*column*/) {}
  /// A finished object just stored under its key; the fixed dialogs made in
  /// code are told too.
  virtual void OnStored(uint8_t /*key*/, const TObject& /*object*/) {}
};
