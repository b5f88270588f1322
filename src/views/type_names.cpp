/*
 * Turns stored objects into readable type names through two separate tables. TypeIdOf asks the
 * registry built by StoredTypes for the id of an object's class, and TypeName looks that id up in
 * a fixed list of names. TypeNameOf in the header chains the two. The name list is not derived
 * from the registry, so a type added to one must be added to the other by hand.
 */
#include "views/type_names.h"

#include "streams/stream_registry.h"
#include "strings/str_list.h"
#include "views/editor_commands.h"
#include "views/view_registry.h"
#include "views/view_types.h"

namespace {

struct Named {
  uint32_t id;
  const char* name;
};

// A type that is registered but has no row here still loads; it is only shown as "type N".
constexpr Named kNames[] = {
    {kViewTypeId, "TView"},
    {kFrameTypeId, "TFrame"},
    {kScrollBarTypeId, "TScrollBar"},
    {kScrollingViewTypeId, "TScrollingView"},
    {kListViewerTypeId, "TListViewer"},
    {kGroupTypeId, "TGroup"},
    {kWindowTypeId, "TWindow"},
    {kColorPointTypeId, "TColorPoint"},
    {kDialogTypeId, "TDialog"},
    {kInputLineTypeId, "TInputLine"},
    {kButtonTypeId, "TButton"},
    {kClusterTypeId, "TCluster"},
    {kRadioButtonsTypeId, "TRadioButtons"},
    {kCheckBoxesTypeId, "TCheckBoxes"},
    {kListBoxTypeId, "TListBox"},
    {kStaticTextTypeId, "TStaticText"},
    {kLabelTypeId, "TLabel"},
    {kHistoryTypeId, "THistory"},
    {kParamTextTypeId, "TParamText"},
    {kColorSelectorTypeId, "TColorSelector"},
    {kColorMonoSelectorTypeId, "TColorMonoSelector"},
    {kColorSampleTypeId, "TColorSample"},
    {kColorGroupListTypeId, "TColorGroupList"},
    {kColorItemListTypeId, "TColorItemList"},
    {kColorDialogTypeId, "TColorDialog"},
    {kMultiStateCheckBoxesTypeId, "TMultiStateCheckBoxes"},
    {kColorAttrSelectorTypeId, "TColorAttrSelector"},
    {kHexLineTypeId, "THexLine"},
    {kMenuBarTypeId, "TMenuBar"},
    {kMenuBoxTypeId, "TMenuBox"},
    {kStatusLineTypeId, "TStatusLine"},
    {kPopupMenuTypeId, "TPopupMenu"},
    {kStringListTypeId, "TStringList"},
    {kFilterValidatorTypeId, "TFilterValidator"},
    {kRangeValidatorTypeId, "TRangeValidator"},
    {kEditorCommandsTypeId, "TEditorCommands"},
    {kDriveDialogTypeId, "TDriveDialog"},
    {kDriveCheckBoxesTypeId, "TDriveCheckBoxes"},
    {kMouseScrollBarTypeId, "TMouseScrollBar"},
    {kSaverDialogTypeId, "TSaverDialog"},
    {kSaverListBoxTypeId, "TSaverListBox"},
    {kUpperTableTypeId, "TUpperTable"},
};

}  // namespace

const StreamRegistry& StoredTypes() {
  // The lambda fills a local registry once, on the first call, and the language makes other
  // threads wait for that initialization to finish.
  static const StreamRegistry registry = [] {
    StreamRegistry r;
    // The view block holds neither the string list nor the editor's command table, so both are
    // added after it.
    RegisterViewTypes(r);
    r.ReRegister(StringListRec());
    r.Register(EditorCommandsRec());
    return r;
  }();
  return registry;
}

std::string TypeName(uint32_t id) {
  for (const Named& n : kNames)
    if (n.id == id) return n.name;
  return "type " + std::to_string(id);
}

uint32_t TypeIdOf(const TObject& object) {
  // typeid gives the object's run-time class: a TDialog passed as a TObject yields 10, not the 7
  // of its base TWindow.
  const TStreamRec* rec = StoredTypes().LookUpType(typeid(object));
  return rec ? rec->ObjType : 0;
}
