/*
 * Collects where the views and items of a dialog file are written while it is compiled, and checks
 * each object when it is stored. OnBlock opens a block and empties the place maps, the calls for
 * views and items fill them, and OnStored reads them to name the texts, compare hotkeys and draw
 * the object for texts that do not fit. An object stored without a block of its own has no told
 * places, so its texts are traced to the language's strings. Places are keyed by object address,
 * so the calls must come in this order and while the objects are alive.
 */
#include "rescheck/dialog_checks.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "base/text_utils.h"
#include "rescheck/text_checks.h"
#include "views/controls.h"
#include "views/draw.h"
#include "views/glyphs.h"
#include "views/screen.h"
#include "views/menu_view.h"
#include "views/menus.h"
#include "views/status_line.h"
#include "views/type_names.h"
#include "views/view_texts.h"
#include "views/window.h"
#include "streams/stream.h"

namespace rescheck {

namespace {

using std::to_string;

/// The upper-cased first byte of the text's first hotkey, or 0.
unsigned char HotkeyOf(const std::string& text) {
  // The letter is read at index 1 of the first entry. Upper-casing makes c and C one key; 0 means
  // no hotkey, and CheckConflicts skips it.
  const std::vector<std::string> keys = Hotkeys(text);
  return keys.empty() ? 0 : UpCase(static_cast<unsigned char>(keys.front()[1]));
}

// Counts from 0 and gives null for an empty or shorter list: asking for 2 in a list of two items
// runs off the end. A negative n never meets 0 and ends in null too.
template <class T>
const T* Nth(const T* first, int n) {
  for (const T* p = first; p; p = p->Next.get(), --n)
    if (n == 0) return p;
  return nullptr;
}

bool Before(const Place& a, const Place& b) { return std::tie(a.line, a.column) < std::tie(b.line, b.column); }

}  // namespace

void DialogChecks::OnBlock(DialogBlockKind kind, uint8_t /*key*/, int32_t line, int32_t column) {
  block_ = At(line, column);
  blockOpen_ = true;
  // A new view may get the address of one already freed, so entries of the last block must not
  // survive into this one.
  places_.clear();
  itemPlaces_.clear();
  if (kind == DialogBlockKind::kDialog) ++dialogs;
}

void DialogChecks::OnView(const TView& view, int32_t line, int32_t column) {
  // The address is taken through TView, as in the later lookups; through another base class the
  // same object could have a different one.
  places_[&view] = At(line, column);
  ++controls;
}

void DialogChecks::OnClusterItem(const TView& cluster, int32_t index, int32_t line, int32_t column) {
  itemPlaces_[{&cluster, index}] = At(line, column);
}

void DialogChecks::OnMenuItem(const TMenuItem& item, int32_t /*index*/, int32_t line, int32_t column) {
  places_[&item] = At(line, column);
}

void DialogChecks::OnStatusItem(const TStatusItem& item, int32_t /*index*/, int32_t line, int32_t column) {
  places_[&item] = At(line, column);
}

// A place told by the compiler wins. Otherwise the text is sought among the language's strings and
// counts only if exactly one has these bytes. With none or several, the answer is the block's
// header, or 1:1 of the dialog file when block_.line is 0, which stands for no block.
Place DialogChecks::PlaceOf(const void* thing, const std::string& text) const {
  if (auto at = places_.find(thing); at != places_.end()) return at->second;
  // Built in code: its text comes from the language file.
  const SourceString* found = nullptr;
  for (const SourceString& s : strings_)
    if (!text.empty() && s.bytes == text) {
      if (found) return block_.line ? block_ : Place{file_, 1, 1};
      found = &s;
    }
  if (found) return found->place;
  return block_.line ? block_ : Place{file_, 1, 1};
}

std::string DialogChecks::Quoted(const std::string& text) const {
  std::string out = "\"";
  for (const Glyph& g : decoder_.Decode(text, false)) out += drawing::Utf8(g.c);
  return out + "\"";
}

// Takes the texts that may carry a hotkey. The name itself goes into the shape, so two languages
// have equal shapes when such texts sit at the same positions in the same order. OnStored sets
// shape_ and stored_ beforehand.
void DialogChecks::Keep(const std::string& name, const std::string& text, const Place& place) {
  texts[name] = SourceString{name, text, place};
  if (stored_) stored_->texts.push_back(texts[name]);
  if (shape_) *shape_ += name + ";";
  for (Finding& f : CheckHotkeyMarkers(text, place)) findings.push_back(std::move(f));
}

void DialogChecks::CheckConflicts(std::vector<Pressable> pressable, const std::string& where) {
  // The text written first owns the hotkey, whatever the order of the views. The stable sort keeps
  // view order among texts that share a fallback place.
  std::stable_sort(pressable.begin(), pressable.end(),
                   [](const Pressable& a, const Pressable& b) { return Before(a.place, b.place); });
  for (size_t i = 0; i < pressable.size(); ++i) {
    const unsigned char key = HotkeyOf(pressable[i].text);
    if (!key) continue;
    // Stops at the first earlier text with this key, so a text gets at most one finding: of three
    // texts on one letter, the second and the third both name the first.
    for (size_t j = 0; j < i; ++j) {
      if (HotkeyOf(pressable[j].text) != key) continue;
      const std::string letter = Quoted(std::string(1, static_cast<char>(key)));
      Finding f = MakeFinding(pressable[i].place, Level::kWarning, kHotkeyConflictCheck,
                              "hotkey " + letter + " of " + Quoted(pressable[i].text) + " is already the hotkey of " +
                                  Quoted(pressable[j].text) + " " + where);
      f.notes.push_back(Note{pressable[j].place, Quoted(pressable[j].text) + " takes the hotkey here"});
      findings.push_back(std::move(f));
      break;
    }
  }
}

void DialogChecks::CheckView(const std::string& name, const TView& view, std::vector<Pressable>& pressable) {
  // Hidden views cannot be pressed.
  if (!(view.State & sfVisible)) return;
  if (auto* group = dynamic_cast<const TGroup*>(&view)) {
    // Positions are chained, as in "key 5 subview.3.2". Nested groups add to the same list, so a
    // button in an inner group can clash with one outside it.
    group->ForEach([&](TView& sub) { CheckView(name + "." + to_string(group->IndexOf(&sub)), sub, pressable); });
    return;
  }
  auto press = [&](const std::string& item, const ShortString& text, const Place& place) {
    Keep(item, text.str(), place);
    pressable.push_back(Pressable{text.str(), place});
  };
  // Labels are asked for before static texts: a label that is also a static text would otherwise
  // land in the branch without hotkeys.
  if (auto* label = dynamic_cast<const TLabel*>(&view)) {
    press(name, label->Text, PlaceOf(&view, label->Text.str()));
  } else if (auto* text = dynamic_cast<const TStaticText*>(&view)) {
    // Static text cannot be pressed, so it skips Keep: no marker check, no part in the shape, no
    // entry for conflicts.
    texts[name] = SourceString{name, text->Text.str(), PlaceOf(&view, text->Text.str())};
    if (stored_) stored_->texts.push_back(texts[name]);
  } else if (auto* button = dynamic_cast<const TButton*>(&view)) {
    press(name, button->Title, PlaceOf(&view, button->Title.str()));
  } else if (auto* cluster = dynamic_cast<const TCluster*>(&view)) {
    for (int32_t i = 0; i < cluster->Strings.Count; ++i) {
      auto* s = static_cast<const ShortString*>(cluster->Strings.Items[static_cast<size_t>(i)]);
      // A null string counts as an empty text, which keeps later items and the shape in step.
      // Names count from 1 but the place lookup from 0: i = 0 is "item 1".
      const ShortString item = s ? *s : ShortString();
      auto at = itemPlaces_.find({&view, i});
      press(name + " item " + to_string(i + 1), item,
            at != itemPlaces_.end() ? at->second : PlaceOf(&view, item.str()));
    }
  }
}

// The boxes being checked wait on a stack, so deep nesting costs no call
// depth. An item is named by its level, its place in its box and its number
// in the whole menu: short whatever the depth, and in the order of the items
// they give the key's shape.
void DialogChecks::CheckMenu(const std::string& name, const TMenu* menu) {
  struct Box {
    const TMenuItem* item;  // the next one to check
    int index;
    std::vector<Pressable> pressable;
  };
  std::vector<Box> open;
  open.push_back(Box{menu ? menu->Items.get() : nullptr, 0, {}});
  size_t serial = 0;
  while (!open.empty()) {
    // This reference is void once a box is pushed or popped. The list is therefore moved out
    // before the pop, and the box is advanced before a submenu is pushed.
    Box& box = open.back();
    const TMenuItem* item = box.item;
    if (!item) {
      std::vector<Pressable> done = std::move(box.pressable);
      open.pop_back();
      CheckConflicts(std::move(done), "in the same menu box");
      continue;
    }
    const int index = box.index++;
    box.item = item->Next.get();
    if (item->Name.empty()) continue;
    // For key 3, the first item is "key 3 menu 1:0 #0" and the first item of its submenu "key 3
    // menu 2:0 #1". Nameless items use up an index but no serial number.
    const std::string itemName =
        name + " " + to_string(open.size()) + ":" + to_string(index) + " #" + to_string(serial++);
    const Place place = PlaceOf(item, item->Name.str());
    Keep(itemName, item->Name.str(), place);
    box.pressable.push_back(Pressable{item->Name.str(), place});
    // Command 0 marks an item that opens a submenu. Its box is finished, and its conflicts
    // reported, before the rest of this one; a null submenu is just an empty box.
    if (item->Command == 0) {
      const TMenu* sub = item->SubMenu.get();
      open.push_back(Box{sub ? sub->Items.get() : nullptr, 0, {}});
    }
  }
}

std::pair<Place, std::string> DialogChecks::Locate(const TObject& object, const drawing::Overflow& o) const {
  Place place = block_.line ? block_ : Place{file_, 1, 1};
  std::string text;
  using Part = drawing::Overflow::Part;
  if (o.part == Part::kMenuItem || o.part == Part::kStatusItem) {
    const void* item = nullptr;
    if (auto* menu = dynamic_cast<const TMenuView*>(&object)) {
      const TMenu* m = menu->Menu;
      // Each step picks an item and enters its submenu: path {1} with item 0 is the first item
      // under the second top-level one. A step that leads nowhere leaves m null, and the block's
      // place is returned with an empty text.
      for (int step : o.path) {
        const TMenuItem* opened = m ? Nth(m->Items.get(), step) : nullptr;
        m = opened ? opened->SubMenu.get() : nullptr;
      }
      const TMenuItem* found = m ? Nth(m->Items.get(), o.item) : nullptr;
      item = found;
      if (found) text = found->Name.str();
    } else if (auto* line = dynamic_cast<const TStatusLine*>(&object); line && !o.path.empty()) {
      // For a status line the path's first number selects the definition, and o.item the item
      // within it.
      const TStatusDef* def = Nth(line->Defs.get(), o.path[0]);
      const TStatusItem* found = def ? Nth(def->Items.get(), o.item) : nullptr;
      item = found;
      if (found) text = found->Text.str();
    }
    if (item) place = PlaceOf(item, text);
    return {place, text};
  }
  const TView* view = dynamic_cast<const TView*>(&object);
  for (int step : o.path) {
    auto* group = dynamic_cast<const TGroup*>(view);
    // A step into something that is not a group gives null, and the cast keeps it null for the
    // remaining steps.
    view = group ? group->At(step) : nullptr;
  }
  if (view && o.part == Part::kItem) {
    auto at = itemPlaces_.find({view, o.item});
    auto* cluster = dynamic_cast<const TCluster*>(view);
    auto* s = cluster && o.item < cluster->Strings.Count
                  ? static_cast<const ShortString*>(cluster->Strings.Items[static_cast<size_t>(o.item)])
                  : nullptr;
    if (s) text = s->str();
    place = at != itemPlaces_.end() ? at->second : PlaceOf(view, text);
  } else if (view && o.part == Part::kTitle) {
    // A block's own title is written in its header.
    auto* window = dynamic_cast<const TWindow*>(view);
    if (window) text = window->Title.str();
    // An empty path means the object itself, so place stays at the block's header. Windows further
    // inside, or built in code, are looked up instead.
    const bool header = o.path.empty() && blockObject_ == &object;
    if (!header) place = PlaceOf(view, text);
  } else if (view) {
    if (auto* b = dynamic_cast<const TButton*>(view)) text = b->Title.str();
    if (auto* t = dynamic_cast<const TStaticText*>(view)) text = t->Text.str();
    place = PlaceOf(view, text);
  }
  return {place, text};
}

namespace {

// Which text of a drawn object an overflow is: a bar's item shows in every
// picture of its menu, and is one text.
using OverflowId = std::tuple<int, std::vector<int>, int>;
// Positions rather than addresses, so an overflow on CheckRoom's copy has the same id as on the
// original. The measured widths are left out.
OverflowId IdOf(const drawing::Overflow& o) { return {static_cast<int>(o.part), o.path, o.item}; }

// Every text of the object, lengthened in place by its filler.
void Lengthen(TObject& object, int growth, GlyphDecoder& decoder) {
  ForEachText(object, [&](ShortString& text) {
    text = ShortString(text.str() + RoomFiller(Columns(decoder.Decode(text.view(), true)), growth));
  });
}

}  // namespace

std::string RoomFiller(int columns, int growth) {
  if (columns <= 0 || growth <= 0) return "";
  // Rounds up: 10 columns at 25 % give (250 + 99) / 100 = 3. The next line caps the filler at 255,
  // so 200 columns at 200 % get 255 instead of 400.
  const long extra = std::max(1L, (static_cast<long>(columns) * growth + 99) / 100);
  return std::string(static_cast<size_t>(std::min(extra, 255L)), 'x');
}

void DialogChecks::CheckOverflows(uint8_t key, const TObject& object) {
  std::set<OverflowId> seen;
  for (const drawing::Drawing& d : drawing::DrawObject(object, key, decoder_, nullptr))
    for (const drawing::Overflow& o : d.screen.overflows)
      if (seen.insert(IdOf(o)).second)
        findings.push_back(MakeFinding(Locate(object, o).first, Level::kError, kTextOverflowCheck, o.Text()));
}

// The lengthened texts are drawn on a copy, read back from the object's
// stored bytes, so the compiled object stays as it is.
void DialogChecks::CheckRoom(uint8_t key, const TObject& object) {
  if (!types_) types_ = StoredTypes();
  TMemoryStream stream(0, 0);
  stream.Registry = &*types_;
  stream.Put(&object);
  stream.Seek(0);
  std::unique_ptr<TObject> copy = stream.Get();
  // If the object cannot be read back, it gets no room findings and nothing is reported about
  // that.
  if (!copy || stream.Status != 0) return;
  std::set<OverflowId> seen;  // a text that does not fit now is a text-overflow already
  for (const drawing::Drawing& d : drawing::DrawObject(object, key, decoder_, nullptr))
    for (const drawing::Overflow& o : d.screen.overflows) seen.insert(IdOf(o));
  Lengthen(*copy, roomGrowth, decoder_);
  for (const drawing::Drawing& d : drawing::DrawObject(*copy, key, decoder_, nullptr)) {
    for (const drawing::Overflow& o : d.screen.overflows) {
      // One insert does two jobs: it passes over texts that overflow already without the filler,
      // and reports a text once however many pictures show it.
      if (!seen.insert(IdOf(o)).second) continue;
      // Located on the original, as the place maps and blockObject_ hold its addresses. The
      // message so quotes the text without the filler.
      auto [place, text] = Locate(object, o);
      findings.push_back(MakeFinding(place, Level::kWarning, kRoomCheck,
                                     Quoted(text) + ": needs " + to_string(o.needed) + " columns at +" +
                                         to_string(roomGrowth) + " %, has " + to_string(o.available)));
    }
  }
}

void DialogChecks::OnStored(uint8_t key, const TObject& object) {
  // Must be worked out before blockOpen_ and blockObject_ change below.
  const bool builtInCode = !blockOpen_ && &object != blockObject_;
  if (blockOpen_) {
    blockOpen_ = false;
    blockObject_ = &object;
  } else if (&object == blockObject_) {
    return;  // the same object under a further key: checked once
  } else {
    // Built in code at the end of the file: nothing of it was told.
    places_.clear();
    itemPlaces_.clear();
    // Without this, PlaceOf would put texts built in code at the header of the last block.
    block_ = Place{};
    blockObject_ = nullptr;
  }
  const std::string name = "key " + to_string(key);
  // Points into a std::map, whose elements stay put when others are added. Clearing makes a key
  // stored again start afresh.
  shape_ = &shapes[name];
  shape_->clear();
  auto record = [&](std::string what) {
    // push_back may move the whole vector, so stored_ is taken anew after each record and dropped
    // at the end of OnStored.
    stored.push_back(Stored{key, builtInCode, std::move(what), {}});
    stored_ = &stored.back();
  };
  // Menus and status lines are asked for before the general TView branch, which would not look at
  // their items.
  if (auto* menu = dynamic_cast<const TMenuView*>(&object)) {
    record(TypeNameOf(object));
    CheckMenu(name + " menu", menu->Menu);
  } else if (auto* line = dynamic_cast<const TStatusLine*>(&object)) {
    int d = 0;
    // Each definition gets its own record, so Keep files the items under the definition they
    // belong to. Status items are not compared for shared hotkeys.
    for (const TStatusDef* def = line->Defs.get(); def; def = def->Next.get(), ++d) {
      record(TypeNameOf(object) + " definition " + to_string(d) + " (help contexts " + to_string(def->Min) + " to " +
             to_string(def->Max) + ")");
      int i = 0;
      for (const TStatusItem* item = def->Items.get(); item; item = item->Next.get(), ++i)
        Keep(name + " status " + to_string(d) + " item " + to_string(i), item->Text.str(),
             PlaceOf(item, item->Text.str()));
    }
  } else if (auto* view = dynamic_cast<const TView*>(&object)) {
    auto* window = dynamic_cast<const TWindow*>(view);
    // The title goes into the stored record alone, not into texts or the shape.
    record(TypeNameOf(*view) + (window && !window->Title.empty() ? " " + Quoted(window->Title.str()) : ""));
    // A block's own title is written in its header.
    if (window && !window->Title.empty())
      stored_->texts.push_back(SourceString{name + " title", window->Title.str(),
                                            builtInCode ? PlaceOf(view, window->Title.str()) : block_});
    std::vector<Pressable> pressable;
    CheckView(name + " subview", *view, pressable);
    CheckConflicts(std::move(pressable), "in the same dialog");
  }
  shape_ = nullptr;
  stored_ = nullptr;
  CheckOverflows(key, object);
  // The default of -1 turns this off. At 0 the filler is empty, so the copy is drawn with its
  // texts unchanged.
  if (roomGrowth >= 0) CheckRoom(key, object);
}

}  // namespace rescheck
