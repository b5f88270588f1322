// The control lines of a DIALOG block, one row a keyword: the type its
// control is stored as, the options the control has before the line adds
// any, and how the lines after it reach it. The dialog compiler reads its
// control lines by these rows; the decompiler writes them back from them.
#pragma once

#include <cstdint>
#include <string_view>

#include "views/button.h"
#include "views/view.h"
#include "views/view_types.h"

/// What a control line's control does with the lines around it.
enum ControlLineFlag : uint8_t {
  /// It becomes the last control: a HELPCTX line, and the trailing options
  /// of a line that makes no such control, reach it.
  kLastControl = 0x01,
  /// It takes the trailing options of its own line; without this flag they
  /// go to the last control.
  kOwnOptions = 0x02,
  /// ITEM lines and an END line follow it.
  kItemLines = 0x04,
  /// It is selectable only when it has a width; without one its options
  /// lack ofSelectable.
  kSelectableWithWidth = 0x08,
};

struct ControlKeyword {
  std::string_view word;  // as a line begins with it, the blank before the arguments included
  uint32_t type;          // the stored type of the control
  uint16_t options;       // the options its constructor (and the keyword) set
  uint8_t flags;          // ControlLineFlag bits
};

/// The options every cluster's constructor sets.
inline constexpr uint16_t kClusterOptions = ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess | ofVersion2;

/// Every control line, in the order the compiler tries the keywords of a
/// first letter.
inline constexpr ControlKeyword kControlKeywords[] = {
    {"BUTTON ", kButtonTypeId, ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess, kLastControl | kOwnOptions},
    {"CHECKBOXES ", kCheckBoxesTypeId, kClusterOptions, kLastControl | kOwnOptions | kItemLines},
    {"COLORPOINT ", kColorPointTypeId, 0, kOwnOptions},
    {"DRIVECHECKBOXES ", kDriveCheckBoxesTypeId, kClusterOptions, kLastControl | kOwnOptions | kItemLines},
    {"HEXLINE ", kHexLineTypeId, ofSelectable | ofPostProcess, kLastControl | kOwnOptions},
    {"HISTORY ", kHistoryTypeId, ofPostProcess, kOwnOptions},
    {"INPUTLINE ", kInputLineTypeId, ofSelectable | ofFirstClick | ofVersion2,
     kLastControl | kOwnOptions | kSelectableWithWidth},
    {"LABEL ", kLabelTypeId, ofPreProcess | ofPostProcess, kOwnOptions},
    {"LISTBOX ", kListBoxTypeId, ofSelectable | ofFirstClick, kLastControl | kOwnOptions},
    {"MOUSESCROLLBAR ", kMouseScrollBarTypeId, ofSelectable, 0},
    {"PARAMTEXT ", kParamTextTypeId, 0, kLastControl | kOwnOptions},
    {"RADIOBUTTONS ", kRadioButtonsTypeId, kClusterOptions, kLastControl | kOwnOptions | kItemLines},
    {"STATICTEXT ", kStaticTextTypeId, 0, kLastControl | kOwnOptions},
    {"SCROLLBAR ", kScrollBarTypeId, 0, 0},
    {"UPPERTABLE ", kUpperTableTypeId, ofSelectable, kLastControl | kOwnOptions},
};

/// The row of the line that makes a control of the type; null for a type
/// no control line makes. Each such type has one row.
constexpr const ControlKeyword* ControlKeywordOf(uint32_t type) {
  for (const ControlKeyword& k : kControlKeywords)
    if (k.type == type) return &k;
  return nullptr;
}

/// The options a line's control has before the line adds any.
constexpr uint16_t DefaultOptions(const ControlKeyword& keyword, bool hasWidth) {
  if ((keyword.flags & kSelectableWithWidth) && !hasWidth)
    return static_cast<uint16_t>(keyword.options & ~ofSelectable);
  return keyword.options;
}

/// A button flag as a BUTTON line's argument names it.
struct ButtonFlagWord {
  std::string_view word;  // matched in any letter case
  uint8_t value;
};

/// The button flags, in the order the decompiler writes them; bfNormal adds
/// no bit and is never written.
inline constexpr ButtonFlagWord kButtonFlagWords[] = {
    {"bfDefault", bfDefault}, {"bfLeftJust", bfLeftJust}, {"bfBroadcast", bfBroadcast},
    {"bfGrabFocus", bfGrabFocus}, {"bfNormal", bfNormal},
};
