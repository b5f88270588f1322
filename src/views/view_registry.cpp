/*
 * Ties each stored view and validator class to its numeric id and enters the records in a
 * registry. The records are static objects; a table of pointers to them, not the order of their
 * definitions, sets the order of registration. RegisterViewTypes walks that table once and
 * collects the ids that the registry turns down. A new type therefore needs a record here, an
 * entry in the table and a name in the table that TypeName searches.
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
#include "views/window.h"

namespace {

// The id is what identifies the class in stored data, so changing one would make existing streams
// name another type or none.
TStreamRec RView = StreamRec<TView>(1);
// A frame is stored with the same fields as a plain view, so its separate id is what tells the two
// apart.
TStreamRec RFrame = StreamRec<TFrame>(2);
TStreamRec RScrollBar = StreamRec<TScrollBar>(3);
TStreamRec RListViewer = StreamRec<TListViewer>(5);
TStreamRec RGroup = StreamRec<TGroup>(6);
TStreamRec RWindow = StreamRec<TWindow>(7);
TStreamRec RDialog = StreamRec<TDialog>(10);
TStreamRec RInputLine = StreamRec<TInputLine>(11);
TStreamRec RButton = StreamRec<TButton>(12);
TStreamRec RCluster = StreamRec<TCluster>(13);
TStreamRec RRadioButtons = StreamRec<TRadioButtons>(14);
TStreamRec RCheckBoxes = StreamRec<TCheckBoxes>(15);
TStreamRec RListBox = StreamRec<TListBox>(16);
TStreamRec RStaticText = StreamRec<TStaticText>(17);
TStreamRec RLabel = StreamRec<TLabel>(18);
TStreamRec RHistory = StreamRec<THistory>(19);
// This class has its own id although it derives from TStaticText, because its stored form
// continues with ParamCount after the text.
TStreamRec RParamText = StreamRec<TParamText>(20);
TStreamRec RMultiStateCheckBoxes = StreamRec<TMultiStateCheckBoxes>(27);
TStreamRec RHexLine = StreamRec<THexLine>(29);
TStreamRec RMenuBar = StreamRec<TMenuBar>(40);
TStreamRec RMenuBox = StreamRec<TMenuBox>(41);
TStreamRec RStatusLine = StreamRec<TStatusLine>(42);
TStreamRec RPopupMenu = StreamRec<TPopupMenu>(43);
// Validators are not views, but they share the registry and its id space, so their ids must not
// collide with a view's. The base TValidator has no record in this group.
TStreamRec RFilterValidator = StreamRec<TFilterValidator>(81);
TStreamRec RRangeValidator = StreamRec<TRangeValidator>(82);
// From here the ids no longer ascend, which has no effect: this record is registered between the
// popup menu and the list viewer, where the table puts it.
TStreamRec RScrollingView = StreamRec<TScrollingView>(4);
TStreamRec RColorPoint = StreamRec<TColorPoint>(9);
TStreamRec RColorSelector = StreamRec<TColorSelector>(21);
TStreamRec RColorMonoSelector = StreamRec<TColorMonoSelector>(22);
TStreamRec RColorSample = StreamRec<TColorSample>(23);
TStreamRec RColorGroupList = StreamRec<TColorGroupList>(24);
TStreamRec RColorItemList = StreamRec<TColorItemList>(25);
TStreamRec RColorDialog = StreamRec<TColorDialog>(26);
TStreamRec RColorAttrSelector = StreamRec<TColorAttrSelector>(28);
TStreamRec RDriveDialog = StreamRec<TDriveDialog>(15001);
TStreamRec RDriveCheckBoxes = StreamRec<TDriveCheckBoxes>(15002);
TStreamRec RMouseScrollBar = StreamRec<TMouseScrollBar>(15004);
TStreamRec RSaverDialog = StreamRec<TSaverDialog>(15005);
TStreamRec RSaverListBox = StreamRec<TSaverListBox>(15006);
TStreamRec RUpperTable = StreamRec<TUpperTable>(15007);

// The view-type block in its fixed order.
TStreamRec* const kViewRecords[] = {
    &RColorSelector,         // 21
    &RColorMonoSelector,     // 22
    &RColorSample,           // 23
    &RColorGroupList,        // 24
    &RColorItemList,         // 25
    &RColorDialog,           // 26
    &RColorAttrSelector,     // 28
    &RDialog,                // 10
    &RInputLine,             // 11
    &RHexLine,               // 29
    &RButton,                // 12
    &RCluster,               // 13
    &RRadioButtons,          // 14
    &RCheckBoxes,            // 15
    &RMultiStateCheckBoxes,  // 27
    &RListBox,               // 16
    &RStaticText,            // 17
    &RLabel,                 // 18
    &RHistory,               // 19
    &RParamText,             // 20
    &RMenuBar,               // 40
    &RMenuBox,               // 41
    &RStatusLine,            // 42
    &RPopupMenu,             // 43
    &RScrollingView,         // 4
    &RListViewer,            // 5
    &RDriveDialog,           // 15001
    &RDriveCheckBoxes,       // 15002
    &RMouseScrollBar,        // 15004
    &RSaverDialog,           // 15005
    &RSaverListBox,          // 15006
    &RUpperTable,            // 15007
    &RFilterValidator,       // 81
    &RRangeValidator,        // 82
    &RView,                  // 1
    &RFrame,                 // 2
    &RScrollBar,             // 3
    &RGroup,                 // 6
    &RWindow,                // 7
    &RColorPoint,            // 9
};

}  // namespace

std::vector<uint32_t> RegisterViewTypes(StreamRegistry& registry) {
  // Stays empty when every record is accepted.
  std::vector<uint32_t> refused;
  // A refusal does not end the loop, so later types are still registered. The result follows table
  // order: if just 3 and 12 were refused, it would be {12, 3}, since the button comes before the
  // scroll bar.
  for (TStreamRec* rec : kViewRecords)
    if (!registry.Register(*rec)) refused.push_back(rec->ObjType);
  return refused;
}
