/*
 * Maps stored type ids to names and objects to their ids. An object's dynamic type is looked up in
 * a shared registry to get its id, and the id is then searched in a separate name table. The two
 * sources are independent, so a new type has to be added to both.
 */
#include "views/type_names.h"

#include "streams/stream_registry.h"
#include "strings/str_list.h"
#include "views/editor_commands.h"
#include "views/view_registry.h"

namespace {

struct Named {
  uint32_t id;
  const char* name;
};

// Searched from the top by id, so order affects only speed. The ids must equal those in the stream
// records.
constexpr Named kNames[] = {
    {1, "TView"},
    {2, "TFrame"},
    {3, "TScrollBar"},
    {4, "TScrollingView"},
    {5, "TListViewer"},
    {6, "TGroup"},
    {7, "TWindow"},
    {9, "TColorPoint"},
    {10, "TDialog"},
    {11, "TInputLine"},
    {12, "TButton"},
    {13, "TCluster"},
    {14, "TRadioButtons"},
    {15, "TCheckBoxes"},
    {16, "TListBox"},
    {17, "TStaticText"},
    {18, "TLabel"},
    {19, "THistory"},
    {20, "TParamText"},
    {21, "TColorSelector"},
    {22, "TColorMonoSelector"},
    {23, "TColorSample"},
    {24, "TColorGroupList"},
    {25, "TColorItemList"},
    {26, "TColorDialog"},
    {27, "TMultiStateCheckBoxes"},
    {28, "TColorAttrSelector"},
    {29, "THexLine"},
    {40, "TMenuBar"},
    {41, "TMenuBox"},
    {42, "TStatusLine"},
    {43, "TPopupMenu"},
    {kStringListTypeId, "TStringList"},
    {81, "TFilterValidator"},
    {82, "TRangeValidator"},
    {kEditorCommandsTypeId, "TEditorCommands"},
    {15001, "TDriveDialog"},
    {15002, "TDriveCheckBoxes"},
    {15004, "TMouseScrollBar"},
    {15005, "TSaverDialog"},
    {15006, "TSaverListBox"},
    {15007, "TUpperTable"},
};

}  // namespace

const StreamRegistry& StoredTypes() {
  // Built on the first call; the language makes concurrent first callers wait until the lambda has
  // returned the filled registry.
  static const StreamRegistry registry = [] {
    StreamRegistry r;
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
  // Id 8 has no entry, for instance, so it yields "type 8".
  return "type " + std::to_string(id);
}

uint32_t TypeIdOf(const TObject& object) {
  // Since TObject is polymorphic, typeid sees the actual class: a TDialog passed as TObject gives
  // 10.
  const TStreamRec* rec = StoredTypes().LookUpType(typeid(object));
  return rec ? rec->ObjType : 0;
}
