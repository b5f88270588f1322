/*
 * Ties each view and validator class to its stored id in one record, and offers those records to a
 * registry that the caller owns. The records are globals of this file, and a separate pointer
 * table sets the order in which RegisterViewTypes goes through them. A new class needs an id in
 * view_types.h, a record here and an entry in the table, because a record missing from the table
 * is never offered to a registry.
 */
#include "views/view_registry.h"

#include "streams/stream_registry.h"
#include "views/button.h"
#include "views/cluster.h"
#include "views/color_dialog.h"
#include "views/fm_controls.h"
#include "views/fm_dialogs.h"
#include "views/history.h"
#include "views/input_line.h"
#include "views/list_viewer.h"
#include "views/menu_view.h"
#include "views/scroll_bar.h"
#include "views/static_text.h"
#include "views/status_line.h"
#include "views/validators.h"
#include "views/view_types.h"
#include "views/window.h"

namespace {

// The order of these definitions has no effect on registration: RView comes first here but is the
// thirty-fifth entry of the table.
TStreamRec RView = StreamRec<TView>(kViewTypeId);
// TFrame has no Store of its own and writes the same bytes as a TView, so only the id, 2 instead
// of 1, tells a stored frame from a plain view.
TStreamRec RFrame = StreamRec<TFrame>(kFrameTypeId);
TStreamRec RScrollBar = StreamRec<TScrollBar>(kScrollBarTypeId);
TStreamRec RListViewer = StreamRec<TListViewer>(kListViewerTypeId);
TStreamRec RGroup = StreamRec<TGroup>(kGroupTypeId);
TStreamRec RWindow = StreamRec<TWindow>(kWindowTypeId);
// TDialog likewise inherits the window's Store. Its separate record keeps a dialog from being
// taken for a window when it is read back or named.
TStreamRec RDialog = StreamRec<TDialog>(kDialogTypeId);
TStreamRec RInputLine = StreamRec<TInputLine>(kInputLineTypeId);
TStreamRec RButton = StreamRec<TButton>(kButtonTypeId);
TStreamRec RCluster = StreamRec<TCluster>(kClusterTypeId);
TStreamRec RRadioButtons = StreamRec<TRadioButtons>(kRadioButtonsTypeId);
TStreamRec RCheckBoxes = StreamRec<TCheckBoxes>(kCheckBoxesTypeId);
TStreamRec RListBox = StreamRec<TListBox>(kListBoxTypeId);
TStreamRec RStaticText = StreamRec<TStaticText>(kStaticTextTypeId);
TStreamRec RLabel = StreamRec<TLabel>(kLabelTypeId);
TStreamRec RHistory = StreamRec<THistory>(kHistoryTypeId);
TStreamRec RParamText = StreamRec<TParamText>(kParamTextTypeId);
TStreamRec RMultiStateCheckBoxes = StreamRec<TMultiStateCheckBoxes>(kMultiStateCheckBoxesTypeId);
TStreamRec RHexLine = StreamRec<THexLine>(kHexLineTypeId);
TStreamRec RMenuBar = StreamRec<TMenuBar>(kMenuBarTypeId);
TStreamRec RMenuBox = StreamRec<TMenuBox>(kMenuBoxTypeId);
TStreamRec RStatusLine = StreamRec<TStatusLine>(kStatusLineTypeId);
TStreamRec RPopupMenu = StreamRec<TPopupMenu>(kPopupMenuTypeId);
// The validators derive from TObject, not TView, yet share this block. Their base TValidator has
// no record: its constructors are protected, so only derived objects exist.
TStreamRec RFilterValidator = StreamRec<TFilterValidator>(kFilterValidatorTypeId);
// A range validator is also a filter validator but stores its own form, hence its own id and
// record.
TStreamRec RRangeValidator = StreamRec<TRangeValidator>(kRangeValidatorTypeId);
TStreamRec RScrollingView = StreamRec<TScrollingView>(kScrollingViewTypeId);
TStreamRec RColorPoint = StreamRec<TColorPoint>(kColorPointTypeId);
TStreamRec RColorSelector = StreamRec<TColorSelector>(kColorSelectorTypeId);
TStreamRec RColorMonoSelector = StreamRec<TColorMonoSelector>(kColorMonoSelectorTypeId);
TStreamRec RColorSample = StreamRec<TColorSample>(kColorSampleTypeId);
TStreamRec RColorGroupList = StreamRec<TColorGroupList>(kColorGroupListTypeId);
TStreamRec RColorItemList = StreamRec<TColorItemList>(kColorItemListTypeId);
TStreamRec RColorDialog = StreamRec<TColorDialog>(kColorDialogTypeId);
TStreamRec RColorAttrSelector = StreamRec<TColorAttrSelector>(kColorAttrSelectorTypeId);
TStreamRec RDriveDialog = StreamRec<TDriveDialog>(kDriveDialogTypeId);
TStreamRec RDriveCheckBoxes = StreamRec<TDriveCheckBoxes>(kDriveCheckBoxesTypeId);
TStreamRec RMouseScrollBar = StreamRec<TMouseScrollBar>(kMouseScrollBarTypeId);
TStreamRec RSaverDialog = StreamRec<TSaverDialog>(kSaverDialogTypeId);
TStreamRec RSaverListBox = StreamRec<TSaverListBox>(kSaverListBoxTypeId);
TStreamRec RUpperTable = StreamRec<TUpperTable>(kUpperTableTypeId);

// The view-type block in its fixed order.
TStreamRec* const kViewRecords[] = {
    &RColorSelector,
    &RColorMonoSelector,
    &RColorSample,
    &RColorGroupList,
    &RColorItemList,
    &RColorDialog,
    &RColorAttrSelector,
    &RDialog,
    &RInputLine,
    &RHexLine,
    &RButton,
    &RCluster,
    &RRadioButtons,
    &RCheckBoxes,
    &RMultiStateCheckBoxes,
    &RListBox,
    &RStaticText,
    &RLabel,
    &RHistory,
    &RParamText,
    &RMenuBar,
    &RMenuBox,
    &RStatusLine,
    &RPopupMenu,
    &RScrollingView,
    &RListViewer,
    &RDriveDialog,
    &RDriveCheckBoxes,
    &RMouseScrollBar,
    &RSaverDialog,
    &RSaverListBox,
    &RUpperTable,
    &RFilterValidator,
    &RRangeValidator,
    &RView,
    &RFrame,
    &RScrollBar,
    &RGroup,
    &RWindow,
    &RColorPoint,
};

}  // namespace

std::vector<uint32_t> RegisterViewTypes(StreamRegistry& registry) {
  std::vector<uint32_t> refused;
  // A refusal does not end the loop: the id is noted and the remaining records are still offered.
  // An empty result therefore means that the registry accepted the whole table.
  for (TStreamRec* rec : kViewRecords)
    if (!registry.Register(*rec)) refused.push_back(rec->ObjType);
  return refused;
}
