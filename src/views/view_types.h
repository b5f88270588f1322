// The ids the view and validator types are stored under: the first word of
// every stored object, so a file keeps them for good. The string list's id
// lives with the list (strings/str_list.h).
#pragma once

#include <cstdint>

// Ids must stay distinct, because TypeName returns the first match. None here is 0, which TypeIdOf
// returns for a class that is not stored.
constexpr uint32_t kViewTypeId = 1;
constexpr uint32_t kFrameTypeId = 2;
constexpr uint32_t kScrollBarTypeId = 3;
constexpr uint32_t kScrollingViewTypeId = 4;
constexpr uint32_t kListViewerTypeId = 5;
constexpr uint32_t kGroupTypeId = 6;
constexpr uint32_t kWindowTypeId = 7;
// The numbers need not be consecutive: this one follows 7 directly. Renumbering to close a gap
// would change what existing files mean.
constexpr uint32_t kColorPointTypeId = 9;
constexpr uint32_t kDialogTypeId = 10;
constexpr uint32_t kInputLineTypeId = 11;
constexpr uint32_t kButtonTypeId = 12;
constexpr uint32_t kClusterTypeId = 13;
constexpr uint32_t kRadioButtonsTypeId = 14;
constexpr uint32_t kCheckBoxesTypeId = 15;
constexpr uint32_t kListBoxTypeId = 16;
constexpr uint32_t kStaticTextTypeId = 17;
constexpr uint32_t kLabelTypeId = 18;
constexpr uint32_t kHistoryTypeId = 19;
constexpr uint32_t kParamTextTypeId = 20;
constexpr uint32_t kColorSelectorTypeId = 21;
constexpr uint32_t kColorMonoSelectorTypeId = 22;
constexpr uint32_t kColorSampleTypeId = 23;
constexpr uint32_t kColorGroupListTypeId = 24;
constexpr uint32_t kColorItemListTypeId = 25;
constexpr uint32_t kColorDialogTypeId = 26;
constexpr uint32_t kMultiStateCheckBoxesTypeId = 27;
constexpr uint32_t kColorAttrSelectorTypeId = 28;
constexpr uint32_t kHexLineTypeId = 29;
constexpr uint32_t kMenuBarTypeId = 40;
constexpr uint32_t kMenuBoxTypeId = 41;
constexpr uint32_t kStatusLineTypeId = 42;
constexpr uint32_t kPopupMenuTypeId = 43;
// RegisterViewTypes covers these two along with the views, though they are not views themselves.
constexpr uint32_t kFilterValidatorTypeId = 81;
constexpr uint32_t kRangeValidatorTypeId = 82;
// Not in the block that RegisterViewTypes handles: StoredTypes adds this type itself, so a
// registry filled by RegisterViewTypes alone does not get it from there.
constexpr uint32_t kEditorCommandsTypeId = 12335;
constexpr uint32_t kDriveDialogTypeId = 15001;
constexpr uint32_t kDriveCheckBoxesTypeId = 15002;
// 15003 is not assigned in this list.
constexpr uint32_t kMouseScrollBarTypeId = 15004;
constexpr uint32_t kSaverDialogTypeId = 15005;
constexpr uint32_t kSaverListBoxTypeId = 15006;
constexpr uint32_t kUpperTableTypeId = 15007;
