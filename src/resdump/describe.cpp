/*
 * Turns a loaded object into a tree of named values for display. Describe takes the object's type
 * id, finds its row in the type table and calls that row's function, which casts to the concrete
 * class and runs the matching Fields overload; each overload runs its base's first, so fields come
 * out from base to derived. Groups then get their subviews, each through Describe again. Objects
 * held by a field, such as a validator or a list, are nested the same way, while pointers to other
 * views become short links, so views that point at each other cannot cause endless recursion.
 */
#include "resdump/describe.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "resdump/inspect.h"
#include "streams/stream_registry.h"
#include "strings/str_list.h"
#include "views/color_dialog.h"
#include "views/editor_commands.h"
#include "views/controls.h"
#include "views/fm_controls.h"
#include "views/fm_dialogs.h"
#include "views/menu_view.h"
#include "views/status_line.h"
#include "views/type_names.h"
#include "views/view_types.h"
#include "views/window.h"

namespace inspect {

namespace {

// ---------------------------------------------------------------------------
// Building blocks

Value Text(const ShortString& s) { return Value::Text(s.view()); }

Value Point(const TPoint& p) { return Value::Record().Add("X", Value::Int(p.X)).Add("Y", Value::Int(p.Y)); }

Value Rect(const TRect& r) { return Value::Record().Add("A", Point(r.A)).Add("B", Point(r.B)); }

/// A reference to another view: its index in its group and its type.
Value Link(const TView* view) {
  if (!view) return Value::Null();
  // A view without an owner has no group to be counted in and is given index 0.
  int32_t index = view->Owner ? view->Owner->IndexOf(view) : 0;
  return Value::Record().Add("Index", Value::Int(index)).Add("Type", Value::Name(TypeName(TypeIdOf(*view))));
}

Value StateFlags(uint16_t state) {
  return Flags(state, 4,
               {{sfVisible, "sfVisible"}, {sfCursorVis, "sfCursorVis"}, {sfCursorIns, "sfCursorIns"},
                {sfShadow, "sfShadow"}, {sfActive, "sfActive"}, {sfSelected, "sfSelected"},
                {sfFocused, "sfFocused"}, {sfDragging, "sfDragging"}, {sfDisabled, "sfDisabled"},
                {sfExposed, "sfExposed"}});
}

Value OptionFlags(uint16_t options) {
  return Flags(options, 4,
               {{ofSelectable, "ofSelectable"}, {ofTopSelect, "ofTopSelect"}, {ofFirstClick, "ofFirstClick"},
                {ofFramed, "ofFramed"}, {ofPreProcess, "ofPreProcess"}, {ofPostProcess, "ofPostProcess"},
                {ofBuffered, "ofBuffered"}, {ofCenterX, "ofCenterX"}, {ofCenterY, "ofCenterY"},
                {ofValidate, "ofValidate"}, {ofVersion2, "ofVersion2"}});
}

Value GrowFlags(uint8_t grow) {
  return Flags(grow, 2,
               {{gfGrowLoX, "gfGrowLoX"}, {gfGrowLoY, "gfGrowLoY"}, {gfGrowHiX, "gfGrowHiX"},
                {gfGrowHiY, "gfGrowHiY"}, {gfGrowRel, "gfGrowRel"}});
}

Value ButtonFlags(uint8_t flags) {
  return Flags(flags, 2,
               {{bfDefault, "bfDefault"}, {bfLeftJust, "bfLeftJust"}, {bfBroadcast, "bfBroadcast"},
                {bfGrabFocus, "bfGrabFocus"}});
}

// ---------------------------------------------------------------------------
// Fields of each type. Each adds its base type's fields first; a type with
// no stored fields of its own uses its base's overload.

void Fields(const TView& v, Value& r) {
  // These are the fields shared by all views, so the overloads for view classes reach this one
  // directly or through their base. The record keeps them ahead of anything a derived class adds.
  r.Add("Origin", Point(v.Origin));
  r.Add("Size", Point(v.Size));
  r.Add("Cursor", Point(v.Cursor));
  r.Add("GrowMode", GrowFlags(v.GrowMode));
  r.Add("DragMode", Value::Int(v.DragMode, 2));
  r.Add("HelpCtx", Value::Int(v.HelpCtx));
  // The load itself marks the current subview selected; only stored bits are shown.
  r.Add("State", StateFlags(v.State & kStoredStateMask));
  r.Add("Options", OptionFlags(v.Options));
  r.Add("EventMask", Value::Int(v.EventMask, 4));
}

void Fields(const TWindow& w, Value& r) {
  // The cast chooses the TView overload. Passing w as it is would choose this same function again
  // and recurse without end; the casts at the top of the other overloads are needed for the same
  // reason.
  Fields(static_cast<const TView&>(w), r);
  r.Add("Flags", Value::Int(w.Flags, 2));
  r.Add("ZoomRect", Rect(w.ZoomRect));
  r.Add("RestoreRect", Rect(w.RestoreRect));
  r.Add("Number", Value::Int(w.Number));
  r.Add("Palette", Value::Int(w.Palette));
  r.Add("Frame", Link(w.Frame));
  r.Add("Title", Text(w.Title));
}

void Fields(const TScrollBar& b, Value& r) {
  Fields(static_cast<const TView&>(b), r);
  r.Add("Value", Value::Int(b.Value));
  r.Add("Min", Value::Int(b.Min));
  r.Add("Max", Value::Int(b.Max));
  r.Add("PgStep", Value::Int(b.PgStep));
  r.Add("ArStep", Value::Int(b.ArStep));
  // Chars has no length byte or terminator, so the text is built from the array's address and full
  // size. A zero byte among the characters is kept.
  r.Add("Chars", Value::Text(std::string_view(reinterpret_cast<const char*>(b.Chars.data()), b.Chars.size())));
}

void Fields(const TInputLine& l, Value& r) {
  Fields(static_cast<const TView&>(l), r);
  r.Add("MaxLen", Value::Int(l.MaxLen));
  r.Add("CurPos", Value::Int(l.CurPos));
  r.Add("FirstPos", Value::Int(l.FirstPos));
  r.Add("SelStart", Value::Int(l.SelStart));
  r.Add("SelEnd", Value::Int(l.SelEnd));
  r.Add("Data", Text(l.Data));
  // The validator is not a view and has no place among the subviews, so its whole description is
  // nested here. Describe picks the fields by the validator's actual type, and a missing one is
  // shown as null.
  r.Add("Validator", l.Validator ? Describe(*l.Validator) : Value::Null());
}

void Fields(const TButton& b, Value& r) {
  Fields(static_cast<const TView&>(b), r);
  r.Add("Title", Text(b.Title));
  r.Add("Command", Value::Int(b.Command));
  r.Add("Flags", ButtonFlags(b.Flags));
  r.Add("AmDefault", Value::Bool(b.AmDefault));
}

void Fields(const TCluster& c, Value& r) {
  Fields(static_cast<const TView&>(c), r);
  r.Add("Value", Value::Int(c.Value, 8));
  r.Add("Sel", Value::Int(c.Sel));
  r.Add("EnableMask", Value::Int(c.EnableMask, 8));
  Value strings = Value::List(0);
  for (int32_t i = 0; i < c.Strings.Count; ++i) {
    // Items holds untyped pointers, so the cast relies on the cluster storing ShortString objects.
    // A null entry becomes an empty text instead of being skipped, which keeps each later string
    // at its own position in the list.
    const auto* s = static_cast<const ShortString*>(c.Strings.Items[static_cast<size_t>(i)]);
    strings.Push(s ? Text(*s) : Value::Text(""));
  }
  r.Add("Strings", std::move(strings));
}

void Fields(const TMultiStateCheckBoxes& c, Value& r) {
  Fields(static_cast<const TCluster&>(c), r);
  r.Add("SelRange", Value::Int(c.SelRange));
  r.Add("StateFlags", Value::Int(c.StateFlags, 4));
  r.Add("StateChars", Text(c.StateChars));
}

void Fields(const TListViewer& l, Value& r) {
  Fields(static_cast<const TView&>(l), r);
  r.Add("HScrollBar", Link(l.HScrollBar));
  r.Add("VScrollBar", Link(l.VScrollBar));
  r.Add("NumCols", Value::Int(l.NumCols));
  r.Add("TopItem", Value::Int(l.TopItem));
  r.Add("Focused", Value::Int(l.Focused));
  r.Add("Range", Value::Int(l.Range));
}

void Fields(const TListBox& l, Value& r) {
  Fields(static_cast<const TListViewer&>(l), r);
  // The list box refers to a separate object that holds its items. Describe nests it by its own
  // type id; a box without a list shows null.
  r.Add("List", l.List ? Describe(*l.List) : Value::Null());
}

void Fields(const TStaticText& t, Value& r) {
  Fields(static_cast<const TView&>(t), r);
  r.Add("Text", Text(t.Text));
}

void Fields(const TParamText& t, Value& r) {
  Fields(static_cast<const TStaticText&>(t), r);
  r.Add("ParamCount", Value::Int(t.ParamCount));
}

void Fields(const TLabel& l, Value& r) {
  Fields(static_cast<const TStaticText&>(l), r);
  r.Add("Link", Link(l.Link));
}

void Fields(const THistory& h, Value& r) {
  Fields(static_cast<const TView&>(h), r);
  r.Add("Link", Link(h.Link));
  r.Add("HistoryId", Value::Int(h.HistoryId));
}

void Fields(const THexLine& h, Value& r) {
  Fields(static_cast<const TView&>(h), r);
  r.Add("Link", Link(h.Link));
}

// Builds one item without its submenu's contents. MenuList depends on the layout made here: for a
// named item with command 0, the empty SubMenu list must be the last member added, because
// MenuList reaches it with members.back().
Value MenuItem(const TMenuItem& item) {
  Value rec = Value::Record();
  rec.Add("Name", Text(item.Name));
  rec.Add("Command", Value::Int(item.Command));
  rec.Add("Disabled", Value::Bool(item.Disabled));
  rec.Add("KeyCode", Value::Int(item.KeyCode, 4));
  rec.Add("HelpCtx", Value::Int(item.HelpCtx));
  // An item with an empty name gets neither SubMenu nor Param. The same test stands in MenuList's
  // second loop, and the two must agree, or that loop would take some other member for a submenu
  // list.
  if (!item.Name.empty()) {
    if (item.Command == 0)
      rec.Add("SubMenu", Value::List(0));  // filled by MenuList
    else
      rec.Add("Param", Text(item.Param));
  }
  return rec;
}

// Each list is filled in place, its submenus' lists waiting on a stack, so
// deep nesting costs no call depth.
Value MenuList(const TMenu* menu) {
  // The stack holds addresses inside root, starting with root itself, so root must stay where it
  // is until the stack is empty.
  Value root = Value::List(0);
  std::vector<std::pair<Value*, const TMenu*>> pending{{&root, menu}};
  while (!pending.empty()) {
    // The pair is copied out before the pop, since pop_back destroys the element and the later
    // emplace_back may move the vector's storage.
    auto [list, m] = pending.back();
    pending.pop_back();
    // A null menu, whether the top one or a submenu, runs neither loop and leaves its list empty.
    for (const TMenuItem* item = m ? m->Items.get() : nullptr; item; item = item->Next.get())
      list->Push(MenuItem(*item));
    // The list no longer grows, so the addresses of its submenus' lists stay.
    size_t i = 0;
    // The counter moves on for every item, submenu or not, because each one was pushed to the
    // list. With a submenu, an unnamed item and a command in that order, i runs 0, 1, 2 and only
    // items[0] is put on the stack.
    for (const TMenuItem* item = m ? m->Items.get() : nullptr; item; item = item->Next.get(), ++i)
      if (!item->Name.empty() && item->Command == 0)
        pending.emplace_back(&list->items[i].members.back().value, item->SubMenu.get());
  }
  // Submenus are taken from the stack last first, but each fills its own list, so the order of the
  // result still follows the menu.
  return root;
}

void Fields(const TMenuView& m, Value& r) {
  Fields(static_cast<const TView&>(m), r);
  r.Add("Menu", MenuList(m.Menu));
}

void Fields(const TStatusLine& l, Value& r) {
  Fields(static_cast<const TView&>(l), r);
  Value defs = Value::List(0);
  // Definitions and their items are two levels of linked chains, copied in chain order. Each inner
  // list is complete before it is moved into its definition's record.
  for (const TStatusDef* def = l.Defs.get(); def; def = def->Next.get()) {
    Value items = Value::List(0);
    for (const TStatusItem* item = def->Items.get(); item; item = item->Next.get()) {
      items.Push(Value::Record()
                     .Add("Text", Text(item->Text))
                     .Add("KeyCode", Value::Int(item->KeyCode, 4))
                     .Add("Command", Value::Int(item->Command)));
    }
    defs.Push(Value::Record()
                  .Add("Min", Value::Int(def->Min))
                  .Add("Max", Value::Int(def->Max))
                  .Add("Items", std::move(items)));
  }
  r.Add("Defs", std::move(defs));
}

// Validators are not views, so this chain of overloads starts here and adds no position or size.
// TValidator has no row in the type table; this overload is reached through the derived
// validators.
void Fields(const TValidator& v, Value& r) { r.Add("Options", Value::Int(v.Options, 4)); }

void Fields(const TFilterValidator& v, Value& r) {
  Fields(static_cast<const TValidator&>(v), r);
  std::string chars;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop. The
  // set comes out as a text in ascending character order: one holding '9', '0' and '5' gives
  // "059".
  for (int c = 0; c < 256; ++c)
    if (v.ValidChars.Contains(static_cast<uint8_t>(c))) chars += static_cast<char>(c);
  r.Add("ValidChars", Value::Text(chars));
}

void Fields(const TRangeValidator& v, Value& r) {
  Fields(static_cast<const TFilterValidator&>(v), r);
  r.Add("Min", Value::Int(v.Min));
  r.Add("Max", Value::Int(v.Max));
}

void Fields(const TColorPoint& p, Value& r) {
  Fields(static_cast<const TView&>(p), r);
  r.Add("Color", Value::Int(p.Color, 2));
}

void Fields(const TScrollingView& v, Value& r) {
  Fields(static_cast<const TView&>(v), r);
  r.Add("HScrollBar", Link(v.HScrollBar));
  r.Add("VScrollBar", Link(v.VScrollBar));
  r.Add("ScrollPos", Point(v.ScrollPos));
  r.Add("ScrollLimit", Point(v.ScrollLimit));
}

void Fields(const TColorSelector& s, Value& r) {
  Fields(static_cast<const TView&>(s), r);
  r.Add("Color", Value::Int(s.Color, 2));
  r.Add("SelType", Value::Int(s.SelType));
}

void Fields(const TColorSample& s, Value& r) {
  Fields(static_cast<const TView&>(s), r);
  r.Add("Text", Text(s.Text));
}

void Fields(const TColorGroupList& l, Value& r) {
  Fields(static_cast<const TListViewer&>(l), r);
  Value groups = Value::List(0);
  for (const TColorGroup* g = l.Groups.get(); g; g = g->Next.get()) {
    Value items = Value::List(0);
    for (const TColorItem* i = g->Items.get(); i; i = i->Next.get())
      items.Push(Value::Record().Add("Name", Text(i->Name)).Add("Index", Value::Int(i->Index)));
    groups.Push(Value::Record().Add("Name", Text(g->Name)).Add("Items", std::move(items)));
  }
  r.Add("Groups", std::move(groups));
}

void Fields(const TColorDialog& d, Value& r) {
  Fields(static_cast<const TWindow&>(d), r);
  r.Add("Display", Link(d.Display));
  r.Add("GroupList", Link(d.GroupList));
  r.Add("ForeLabel", Link(d.ForeLabel));
  r.Add("ForeSel", Link(d.ForeSel));
  r.Add("BackLabel", Link(d.BackLabel));
  r.Add("BackSel", Link(d.BackSel));
  r.Add("MonoSel", Link(d.MonoSel));
  r.Add("MonoLabel", Link(d.MonoLabel));
  r.Add("ForeMonoSel", Link(d.ForeMonoSel));
  r.Add("BackMonoSel", Link(d.BackMonoSel));
  r.Add("Switches", Link(d.Switches));
  // The window's fields have already added a number under "Palette", so the dialog's palette
  // string goes under a different name.
  r.Add("PaletteText", Text(d.Palette()));
}

void Fields(const TEditorCommands& commands, Value& r) {
  const EditorCommandTable& t = commands.Table;
  // Count is shown as stored, even when it does not fit the table. Only the loop below uses the
  // clamped number: a count of -1 shows -1 with no entries, and one above the limit shows
  // kEditorCommandsLimit entries.
  r.Add("Count", Value::Int(t.Count));
  Value entries = Value::List(1);
  int n = std::clamp<int>(t.Count, 0, kEditorCommandsLimit);
  for (int i = 0; i < n; ++i) {
    const EditorCommand& e = t.Entries[static_cast<size_t>(i)];
    Value values = Value::List(0);
    for (int32_t v : e.Values) values.Push(Value::Int(v));
    // Both codes are passed with a fixed length of 2, so a zero byte in them is kept as a
    // character and does not cut the text short.
    entries.Push(Value::Record()
                     .Add("Values", std::move(values))
                     .Add("Code1", Value::Text(std::string_view(reinterpret_cast<const char*>(e.Code1), 2)))
                     .Add("Code2", Value::Text(std::string_view(reinterpret_cast<const char*>(e.Code2), 2))));
  }
  r.Add("Entries", std::move(entries));
}

// Inside a resource file a string list can only come from damage; its runs
// are shown, not looked up, since lookups of a damaged index can take long.
void Fields(const TStringList& l, Value& r) {
  Value runs = Value::List(0);
  for (const TStrIndexEntry& e : l.Index)
    runs.Push(Value::Record()
                  .Add("Key", Value::Int(e.Key))
                  .Add("Count", Value::Int(e.Count))
                  .Add("Offset", Value::Int(e.Offset)));
  r.Add("Runs", std::move(runs));
}

// ---------------------------------------------------------------------------
// The type table: one line per registered type.

using FieldsFn = void (*)(const TObject&, Value&);

// Gives every overload the one signature the table can store. Overload resolution picks the
// closest base when T has no overload of its own. Declare new overloads above this template: one
// placed below may not be seen here, and the call would then quietly use a base's fields.
template <class T>
void FieldsOf(const TObject& o, Value& r) {
  // If the object is not a T, the cast gives null and no fields are added, so a row that pairs an
  // id with the wrong class shows up as an object without its fields.
  if (auto* p = dynamic_cast<const T*>(&o)) Fields(*p, r);
}

struct TypeEntry {
  uint32_t id;
  FieldsFn fields;
};

template <class T>
constexpr TypeEntry Type(uint32_t id) {
  return TypeEntry{id, &FieldsOf<T>};
}

// Each id should stand here once, since FindType stops at the first match and a second row would
// never be used. The order matters only to KnownTypeIds, which returns the ids as they are listed.
const TypeEntry kTypes[] = {
    Type<TView>(kViewTypeId),
    Type<TFrame>(kFrameTypeId),
    Type<TScrollBar>(kScrollBarTypeId),
    Type<TScrollingView>(kScrollingViewTypeId),
    Type<TListViewer>(kListViewerTypeId),
    Type<TGroup>(kGroupTypeId),
    Type<TWindow>(kWindowTypeId),
    Type<TColorPoint>(kColorPointTypeId),
    Type<TDialog>(kDialogTypeId),
    Type<TInputLine>(kInputLineTypeId),
    Type<TButton>(kButtonTypeId),
    Type<TCluster>(kClusterTypeId),
    Type<TRadioButtons>(kRadioButtonsTypeId),
    Type<TCheckBoxes>(kCheckBoxesTypeId),
    Type<TListBox>(kListBoxTypeId),
    Type<TStaticText>(kStaticTextTypeId),
    Type<TLabel>(kLabelTypeId),
    Type<THistory>(kHistoryTypeId),
    Type<TParamText>(kParamTextTypeId),
    Type<TColorSelector>(kColorSelectorTypeId),
    Type<TColorMonoSelector>(kColorMonoSelectorTypeId),
    Type<TColorSample>(kColorSampleTypeId),
    Type<TColorGroupList>(kColorGroupListTypeId),
    Type<TColorItemList>(kColorItemListTypeId),
    Type<TColorDialog>(kColorDialogTypeId),
    Type<TMultiStateCheckBoxes>(kMultiStateCheckBoxesTypeId),
    Type<TColorAttrSelector>(kColorAttrSelectorTypeId),
    Type<THexLine>(kHexLineTypeId),
    Type<TMenuBar>(kMenuBarTypeId),
    Type<TMenuBox>(kMenuBoxTypeId),
    Type<TStatusLine>(kStatusLineTypeId),
    Type<TPopupMenu>(kPopupMenuTypeId),
    Type<TStringList>(kStringListTypeId),
    Type<TFilterValidator>(kFilterValidatorTypeId),
    Type<TRangeValidator>(kRangeValidatorTypeId),
    Type<TEditorCommands>(kEditorCommandsTypeId),
    Type<TDriveDialog>(kDriveDialogTypeId),
    Type<TDriveCheckBoxes>(kDriveCheckBoxesTypeId),
    Type<TMouseScrollBar>(kMouseScrollBarTypeId),
    Type<TSaverDialog>(kSaverDialogTypeId),
    Type<TSaverListBox>(kSaverListBoxTypeId),
    Type<TUpperTable>(kUpperTableTypeId),
};

// Returns null for an id without a row; the pointer otherwise refers to the static table and stays
// valid.
const TypeEntry* FindType(uint32_t id) {
  for (const TypeEntry& t : kTypes)
    if (t.id == id) return &t;
  return nullptr;
}

}  // namespace

std::vector<uint32_t> KnownTypeIds() {
  std::vector<uint32_t> ids;
  for (const TypeEntry& t : kTypes) ids.push_back(t.id);
  return ids;
}

Value Describe(const TObject& object) {
  uint32_t id = TypeIdOf(object);
  Value r = Value::Object(TypeName(id), id);
  // A type without a row is not an error: the result still has its type name and id, and its
  // subviews if it is a group.
  if (const TypeEntry* t = FindType(id)) t->fields(object, r);
  // Done here by a cast and not in a Fields overload, so every class derived from TGroup gets
  // these two members after its own fields, with no call needed in the overloads for windows and
  // dialogs.
  if (auto* group = dynamic_cast<const TGroup*>(&object)) {
    r.Add("Current", Link(group->Current));
    Value subviews = Value::List(1);
    group->ForEach([&](TView& v) {
      // Each level of nested groups costs one level of recursion, unlike menus, which are walked
      // with a stack.
      Value sub = Describe(v);
      // The current subview is recognised by its address, so a group whose Current is null marks
      // none.
      sub.current = &v == group->Current;
      subviews.Push(std::move(sub));
    });
    r.Add("Subviews", std::move(subviews));
  }
  return r;
}

}  // namespace inspect
