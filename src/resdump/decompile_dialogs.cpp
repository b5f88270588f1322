// A resource file written back as the dialog file that compiles to exactly
// its bytes. The objects are read through the inspector; each block is
// written from what its lines build, and the source is then compiled in
// memory and compared with the file key by key, so that a source is only
// handed out when it gives the file back, and a difference is refused with
// the field where it shows first.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/short_string.h"
#include "compile/compile_session.h"
#include "platform/text_file.h"
#include "resdump/decompile.h"

#include "dialogs/control_keywords.h"
#include "dialogs/dialog_compiler.h"
#include "resdump/inspect.h"
#include "resdump/names.h"
#include "streams/output_streams.h"
#include "streams/stream.h"
#include "strings/str_list.h"
#include "strings/string_access.h"
#include "views/color_dialog.h"
#include "views/color_groups.h"
#include "views/controls.h"
#include "views/editor_commands.h"
#include "views/fm_controls.h"
#include "views/fm_dialogs.h"
#include "views/menu_view.h"
#include "views/menus.h"
#include "views/status_line.h"
#include "views/type_names.h"
#include "views/view_types.h"
#include "views/window.h"

namespace inspect {

namespace {


// The compiler reads at most this many characters of a line.
constexpr size_t kLineLimit = 255;
// Menus nested deeper than this many levels keep the deepest indent, so that
// depth alone never pushes a line past what the compiler reads.
constexpr size_t kMaxMenuIndent = 32;

// ---------------------------------------------------------------------------
// Values as the dialog file writes them

/// A text by the token rules: printable runs quoted (a quote doubled),
/// everything below 32 and 127 as #nn codes; bytes above 127 stay as they
/// are, in the file's code page.
std::string TextArg(std::string_view bytes) {
  if (bytes.empty()) return "''";
  std::string out;
  bool open = false;
  for (unsigned char c : bytes) {
    if (c >= 32 && c != 127) {
      if (!open) out += '\'';
      open = true;
      out += static_cast<char>(c);
      if (c == '\'') out += '\'';
    } else {
      if (open) out += '\'';
      open = false;
      out += '#' + std::to_string(c);
    }
  }
  if (open) out += '\'';
  return out;
}

std::string TextArg(const ShortString& s) { return TextArg(s.view()); }
std::string TextArg(const std::string& s) { return TextArg(std::string_view(s)); }

/// A 32-bit value as the value rule reads it back: decimal, or hex for the
/// one value whose decimal form the rule refuses.
std::string Number(int64_t value) {
  const auto s = static_cast<int32_t>(static_cast<uint32_t>(value));
  if (s == INT32_MIN) return "$80000000";
  return std::to_string(s);
}

/// Option bits as a trailing argument; always two characters or more, since
/// a last argument of one character is not read.
std::string OptionArg(uint16_t bits) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "$";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(bits >> shift) & 0xF];
  return out;
}

// ---------------------------------------------------------------------------
// Values as the listing shows them, for refusals

std::string Shown(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Null:
      return "null";
    case Value::Kind::Bool:
      return v.number ? "true" : "false";
    case Value::Kind::Int:
    case Value::Kind::Flags: {
      if (v.hexDigits == 0 && v.kind == Value::Kind::Int) return std::to_string(v.number);
      static const char kHex[] = "0123456789ABCDEF";
      std::string hex;
      for (int i = std::max(v.hexDigits, 1) - 1; i >= 0; --i) hex += kHex[(v.number >> (4 * i)) & 0xF];
      return "0x" + hex;
    }
    case Value::Kind::Text:
    case Value::Kind::ShownText:
      return "\"" + EscapeBytes(v.text) + "\"";
    case Value::Kind::Name:
      return v.text;
    case Value::Kind::List:
      return std::to_string(v.items.size()) + " items";
    case Value::Kind::Record: {
      if (v.IsObject()) return v.typeName;
      const Value* index = v.Find("Index");
      const Value* type = v.Find("Type");
      if (index && type) return "subview " + std::to_string(index->number) + " (" + type->text + ")";
      return "record";
    }
  }
  return "";
}

struct Difference {
  std::string path;
  std::string was;     // in the file
  std::string source;  // in what the source gives
};

bool IsLink(const Value& v) {
  return v.kind == Value::Kind::Record && !v.IsObject() && v.members.size() == 2 && v.Find("Index") && v.Find("Type");
}

/// The first place where two trees differ, in the listing's order; a side
/// that lacks the place shows "(none)".
std::optional<Difference> FirstDifference(const Value& a, const Value& b) {
  std::optional<Difference> found;
  auto differ = [&](const std::string& path, const Value* x, const Value* y) {
    found = Difference{path, x ? Shown(*x) : "(none)", y ? Shown(*y) : "(none)"};
    return false;
  };
  auto visit = [&](const std::string& path, const Value* x, const Value* y) {
    if (found) return false;
    if (!x || !y || x->kind != y->kind || x->typeId != y->typeId) return differ(path, x, y);
    switch (x->kind) {
      case Value::Kind::List:
        return true;
      case Value::Kind::Record:
        // A link is one value: the subview it names.
        if (IsLink(*x) || IsLink(*y)) return Shown(*x) != Shown(*y) ? differ(path, x, y) : false;
        return true;
      default:
        return x->number != y->number || x->text != y->text ? differ(path, x, y) : false;
    }
  };
  WalkSideBySide(&a, &b, "", visit);
  return found;
}

// ---------------------------------------------------------------------------
// The writer

/// What a written source needs to be compiled in memory.
struct Written {
  std::string source;
  std::vector<std::string> members;          // TDlgIdx, by key
  std::map<std::string, int64_t> constants;  // every name the source writes
  std::map<uint16_t, std::string> strings;   // the texts of the code-built dialogs
  std::optional<Refusal> refusal;
};

// Where a name of one group is looked up too: the compiler merges the
// constant groups in this order, and the first one holding a name wins.
constexpr NameKind kMergeOrder[] = {NameKind::kCommand, NameKind::kHelpCtx, NameKind::kHistory, NameKind::kKeyCode};

class SourceWriter {
 public:
  SourceWriter(const Report& report, const NameBook* names, const std::map<int, int>& selects)
      : report_(report), names_(names), selects_(selects) {}

  Written Write();

 private:
  // Keeps the first refusal; false, so that callers can return it.
  bool Refuse(int key, std::string field, std::string value, std::string reason) {
    if (!out_.refusal) out_.refusal = Refusal{key, std::move(field), std::move(value), std::move(reason)};
    return false;
  }
  bool Line(int key, const std::string& field, const std::string& text) {
    if (text.size() > kLineLimit)
      return Refuse(key, field, std::to_string(text.size()) + " characters",
                    "the source line would be longer than the 255 characters the compiler reads");
    lines_ += text;
    lines_ += '\n';
    return true;
  }
  std::string Named(NameKind kind, int64_t value);
  std::string KeyName(int key) const { return out_.members[static_cast<size_t>(key)]; }
  void ChooseMembers();
  void CollectStrings();

  bool Block(const KeyEntry& entry);
  bool Dialog(int key, const TDialog& dialog);
  bool Control(int key, const TGroup& dialog, int32_t& index);
  bool Menu(int key, const TMenu* menu);
  bool StatusLine(int key, const TStatusLine& line);
  bool ColorDialog(int key, const TColorDialog& dialog);
  bool EditorCommands(int key, const TEditorCommands& commands);

  const Report& report_;
  const NameBook* names_;
  const std::map<int, int>& selects_;
  Written out_;
  std::string lines_;
};

std::string SourceWriter::Named(NameKind kind, int64_t value) {
  if (!names_) return Number(value);
  std::string name = names_->NameOf(kind, value);
  if (name.empty()) return Number(value);
  // A name that an earlier group holds with another value would read as that one.
  for (NameKind earlier : kMergeOrder) {
    if (earlier == kind) break;
    if (auto other = names_->ValueOf(earlier, name); other && *other != value) return Number(value);
  }
  out_.constants.emplace(name, *names_->ValueOf(kind, name));
  return name;
}

void SourceWriter::ChooseMembers() {
  std::set<std::string> taken;
  for (const KeyEntry& e : report_.keys) {
    std::string name = names_ ? names_->NameOf(NameKind::kResourceKey, e.key) : "";
    if (name.empty()) {
      char made[16];
      std::snprintf(made, sizeof made, "dlg%03d", e.key);
      name = made;
      // A made-up name must not be one the units give another key.
      while (taken.count(name) || (names_ && names_->ValueOf(NameKind::kResourceKey, name))) name += "_";
    }
    taken.insert(name);
    out_.members.push_back(name);
  }
}

const TObject* LoadedAt(const Report& report, int key) {
  if (key < 0 || key >= static_cast<int>(report.keys.size())) return nullptr;
  return report.keys[static_cast<size_t>(key)].loaded.get();
}

// The texts the compiler takes from the string list for the two dialogs it
// builds itself, as the stored dialogs hold them; the first holder of a
// text gives it, and the comparison finds one that disagrees.
void SourceWriter::CollectStrings() {
  auto put = [this](uint16_t number, std::string_view text) { out_.strings.emplace(number, std::string(text)); };
  auto title = [&](const TView* v, uint16_t number) {
    if (auto* b = dynamic_cast<const TButton*>(v)) put(number, b->Title.view());
    else if (auto* t = dynamic_cast<const TStaticText*>(v)) put(number, t->Text.view());
  };
  auto items = [&](const TView* v, std::initializer_list<uint16_t> numbers) {
    auto* c = dynamic_cast<const TCluster*>(v);
    if (!c) return;
    int32_t i = 0;
    for (uint16_t n : numbers) {
      if (i >= c->Strings.Count) break;
      const auto* s = static_cast<const ShortString*>(c->Strings.Items[static_cast<size_t>(i++)]);
      put(n, s ? s->view() : std::string_view());
    }
  };
  if (auto* colors = dynamic_cast<const TColorDialog*>(LoadedAt(report_, kColorDialogKey))) {
    put(404, colors->Title.view());
    const TGroup& g = *colors;
    if (g.Count() == 23) {
      // Subview 23 − k is the k-th part the dialog inserts.
      title(g.At(20), 409);
      title(g.At(17), 408);
      items(g.At(15), {847, 848, 849, 850});
      items(g.At(14), {103, 104, 105, 106});
      title(g.At(13), 407);
      title(g.At(12), 851);
      title(g.At(9), 406);
      if (auto* sample = dynamic_cast<const TColorSample*>(g.At(8)); sample && !sample->Text.empty())
        put(100, sample->Text.view().substr(1));  // the sample text is a blank and text 100
      items(g.At(7), {852, 853});
      const uint16_t buttons[] = {81, 75, 856, 855, 854, 405};
      for (int i = 0; i < 6; ++i) title(g.At(i + 1), buttons[i]);
    }
  }
  if (auto* saver = dynamic_cast<const TSaverDialog*>(LoadedAt(report_, kSaverDialogKey))) {
    put(388, saver->Title.view());
    const TGroup& g = *saver;
    if (g.Count() == 16) {
      // Subview 16 − k is the k-th part the dialog inserts.
      const std::pair<int, uint16_t> texts[] = {{13, 389}, {12, 390}, {11, 391}, {8, 392}, {6, 398},
                                                {4, 75},   {3, 81},   {2, 82},   {1, 982}};
      for (auto [index, number] : texts) title(g.At(index), number);
      items(g.At(5), {399});
    }
  }
}

Written SourceWriter::Write() {
  ChooseMembers();
  CollectStrings();
  const TObject* saver = LoadedAt(report_, kSaverDialogKey);
  if (!saver || TypeIdOf(*saver) != kSaverDialogTypeId) {
    Refuse(static_cast<int>(report_.keys.size()) > kSaverDialogKey ? kSaverDialogKey : -1, "",
           saver ? TypeNameOf(*saver) : "none",
           "the compiler stores its screen-saver dialog under key 48 in every file");
    return std::move(out_);
  }
  // Blocks go in the order their objects lie in the file; the compiler puts
  // them in source order.
  std::vector<const KeyEntry*> order;
  for (const KeyEntry& e : report_.keys) order.push_back(&e);
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->offset < b->offset; });
  for (const KeyEntry* e : order) {
    if (e->key == kSaverDialogKey) continue;
    if (!Block(*e)) return std::move(out_);
    lines_ += '\n';
  }

  std::string& s = out_.source;
  s = "; Written back from a compiled resource file: it compiles to the same bytes.\n";
  s += "; " + KeyName(kSaverDialogKey) + " (key 48) is built by the compiler";
  if (auto* c = LoadedAt(report_, kColorDialogKey); c && TypeIdOf(*c) == kColorDialogTypeId)
    s += ", and so are the colour dialog's parts";
  s += "; their texts come from the language's string list:\n";
  for (const auto& [number, text] : out_.strings) s += ";   " + std::to_string(number) + " " + TextArg(text) + "\n";
  s += "\n" + lines_;
  return std::move(out_);
}

bool SourceWriter::Block(const KeyEntry& e) {
  const TObject* object = e.loaded.get();
  if (!object) return Refuse(e.key, "", "null", "no block stores an empty object");
  const uint32_t id = TypeIdOf(*object);
  auto wrongKey = [&](const char* block, int key) {
    return Refuse(e.key, "", TypeName(id),
                  std::string("only the ") + block + " block builds this type, and it stores it under key " +
                      std::to_string(key));
  };
  switch (id) {
    case kDialogTypeId:
      if (e.key == kDriveDialogKey)
        return Refuse(e.key, "", TypeName(id), "a DIALOG block stores its dialog under key 45 as a TDriveDialog");
      return Dialog(e.key, *static_cast<const TDialog*>(object));
    case kDriveDialogTypeId:
      if (e.key != kDriveDialogKey) return wrongKey("DIALOG", kDriveDialogKey);
      return Dialog(e.key, *static_cast<const TDialog*>(object));
    case kMenuBarTypeId: {
      const auto& bar = *static_cast<const TMenuBar*>(object);
      if (!Line(e.key, "", "MENU " + KeyName(e.key))) return false;
      return Menu(e.key, bar.Menu) && Line(e.key, "", "END");
    }
    case kStatusLineTypeId:
      if (e.key != kStatusLineKey) return wrongKey("STATUSLINE", kStatusLineKey);
      return StatusLine(e.key, *static_cast<const TStatusLine*>(object));
    case kColorDialogTypeId:
      if (e.key != kColorDialogKey) return wrongKey("COLORDIALOG", kColorDialogKey);
      return ColorDialog(e.key, *static_cast<const TColorDialog*>(object));
    case kEditorCommandsTypeId:
      if (e.key != kEditorCommandsKey) return wrongKey("EDITOR COMMANDS", kEditorCommandsKey);
      return EditorCommands(e.key, *static_cast<const TEditorCommands*>(object));
    case kSaverDialogTypeId:
      return Refuse(e.key, "", TypeName(id), "the compiler builds its screen-saver dialog under key 48 only");
    default:
      return Refuse(e.key, "", TypeName(id), "no block of a dialog file stores this type");
  }
}

bool SourceWriter::Dialog(int key, const TDialog& dialog) {
  const int32_t count = dialog.Count();
  const TView* frame = count > 0 ? dialog.At(count) : nullptr;
  if (!frame || TypeIdOf(*frame) != kFrameTypeId)
    return Refuse(key, "Subviews[" + std::to_string(count) + "]", frame ? TypeNameOf(*frame) : "none",
                  "a dialog's last subview is the frame its constructor inserts first");
  if (!Line(key, "Title",
            "DIALOG " + KeyName(key) + "," + Number(dialog.Size.X) + "," + Number(dialog.Size.Y) + "," +
                TextArg(dialog.Title)))
    return false;
  if (dialog.HelpCtx != 0 && !Line(key, "HelpCtx", "  HELPCTX " + Named(NameKind::kHelpCtx, dialog.HelpCtx)))
    return false;
  // Each new view goes in front, so the subviews in insertion order are
  // the stored ones from the last but the frame to the first.
  for (int32_t index = count - 1; index >= 1; --index)
    if (!Control(key, dialog, index)) return false;
  // A count above 0 is of SELECTFORWARD lines, below 0 of SELECTBACK lines.
  auto select = selects_.find(key);
  const int steps = select == selects_.end() ? 0 : select->second;
  for (int i = 0; i < std::abs(steps); ++i)
    if (!Line(key, "Current", steps > 0 ? "  SELECTFORWARD" : "  SELECTBACK")) return false;
  return Line(key, "", "END");
}

// One control line for subview index (an input line's history button too,
// which moves index on).
bool SourceWriter::Control(int key, const TGroup& dialog, int32_t& index) {
  const TView& v = *dialog.At(index);
  const std::string field = "Subviews[" + std::to_string(index) + "]";
  const uint32_t id = TypeIdOf(v);
  const ControlKeyword* keyword = ControlKeywordOf(id);
  if (!keyword) return Refuse(key, field, TypeName(id), "no line of a DIALOG block builds this type");
  auto bounds = [&](int32_t height) {
    return Number(v.Origin.X) + "," + Number(v.Origin.Y) + "," + Number(v.Origin.X + v.Size.X) + "," +
           Number(v.Origin.Y + height);
  };
  const std::string box = bounds(v.Size.Y);
  const std::string point = Number(v.Origin.X) + "," + Number(v.Origin.Y);
  // The options the line's control has; a line can only add bits.
  const uint16_t base = DefaultOptions(*keyword, v.Size.X != 0);
  uint16_t late = 0;  // options a later line adds, for the last control
  std::string line(keyword->word);
  switch (id) {
    case kInputLineTypeId: {
      const auto& input = static_cast<const TInputLine&>(v);
      std::string history = "0";
      // The history button the same line builds, when it is just that.
      if (index > 1) {
        const TView& next = *dialog.At(index - 1);
        auto* h = dynamic_cast<const THistory*>(&next);
        if (h && TypeIdOf(next) == kHistoryTypeId && h->Link == &input && h->HistoryId > 0 &&
            next.Origin == TPoint{v.Origin.X + v.Size.X, v.Origin.Y} && next.Size == TPoint{3, 1} &&
            next.Options == ControlKeywordOf(kHistoryTypeId)->options && next.HelpCtx == 0) {
          history = Named(NameKind::kHistory, h->HistoryId);
          --index;
        }
      }
      line += bounds(1) + "," + Number(input.MaxLen) + "," + history;
      break;
    }
    case kButtonTypeId: {
      const auto& button = static_cast<const TButton&>(v);
      line += box + "," + TextArg(button.Title) + "," + Named(NameKind::kCommand, button.Command);
      for (const ButtonFlagWord& flag : kButtonFlagWords)
        if (button.Flags & flag.value) line += "," + std::string(flag.word);
      // A button takes its line's options before it is inserted, so a
      // centring bit there centres it; one that did not was added later.
      if ((v.Options & ofCenterX) && v.Origin.X != (dialog.Size.X - v.Size.X) / 2) late |= ofCenterX;
      if ((v.Options & ofCenterY) && v.Origin.Y != (dialog.Size.Y - v.Size.Y) / 2) late |= ofCenterY;
      break;
    }
    case kRadioButtonsTypeId:
    case kCheckBoxesTypeId:
    case kDriveCheckBoxesTypeId:
    case kScrollBarTypeId:
    case kMouseScrollBarTypeId:
    case kUpperTableTypeId:
      line += box;
      break;
    case kListBoxTypeId:
      line += box + "," + Number(static_cast<const TListBox&>(v).NumCols);
      break;
    case kStaticTextTypeId:
      line += box + "," + TextArg(static_cast<const TStaticText&>(v).Text);
      break;
    case kParamTextTypeId: {
      const auto& text = static_cast<const TParamText&>(v);
      line += box + "," + TextArg(text.Text) + "," + Number(text.ParamCount);
      break;
    }
    case kLabelTypeId:
      line += point + "," + TextArg(static_cast<const TLabel&>(v).Text);
      break;
    case kHistoryTypeId:
      line += point + "," + Named(NameKind::kHistory, static_cast<const THistory&>(v).HistoryId);
      break;
    case kHexLineTypeId:
      line += bounds(1);
      break;
    case kColorPointTypeId:
      line += point + "," + Number(static_cast<const TColorPoint&>(v).Color);
      break;
  }
  // Only the scroll bars leave their line's trailing options to the last control.
  if (!(keyword->flags & kOwnOptions) && (v.Options & ~base))
    return Refuse(key, field + ".Options", OptionArg(v.Options), "no line adds options to a scroll bar");
  if (const uint16_t extra = v.Options & ~base & ~late) line += "," + OptionArg(extra);
  if (!Line(key, field, "  " + line)) return false;
  if (keyword->flags & kItemLines) {
    const auto& cluster = static_cast<const TCluster&>(v);
    for (int32_t i = 0; i < cluster.Strings.Count; ++i) {
      const auto* s = static_cast<const ShortString*>(cluster.Strings.Items[static_cast<size_t>(i)]);
      if (!Line(key, field + ".Strings", "    ITEM " + TextArg(s ? s->view() : std::string_view()))) return false;
    }
    if (!Line(key, field, "  END")) return false;
  }
  if (v.HelpCtx != 0 || late) {
    if (!(keyword->flags & kLastControl))
      return Refuse(key, field + ".HelpCtx", std::to_string(v.HelpCtx),
                    "a HELPCTX line reaches only the controls that its line makes the last control");
    // The late options ride on the HELPCTX line, whose trailing options go
    // to the last control.
    if (!Line(key, field + ".HelpCtx",
              "  HELPCTX " + Named(NameKind::kHelpCtx, v.HelpCtx) + (late ? "," + OptionArg(late) : "")))
      return false;
  }
  return true;
}

bool SourceWriter::Menu(int key, const TMenu* menu) {
  // The menus being written wait on a stack, each with its next item and
  // that item's number; a refused line's field is spelt from it only then,
  // so deep nesting costs neither call depth nor a path per level.
  struct Level {
    const TMenuItem* item;
    int index;
  };
  std::vector<Level> open{{menu ? menu->Items.get() : nullptr, 0}};
  auto field = [&open](const char* last) {
    std::string f = "Menu";
    for (size_t i = 0; i < open.size(); ++i) {
      if (i) f += ".SubMenu";
      f += "[" + std::to_string(open[i].index) + "]";
    }
    return f + last;
  };
  auto line = [&](const std::string& text, const char* last) {
    return Line(key, text.size() > kLineLimit ? field(last) : std::string(), text);
  };
  while (!open.empty()) {
    // Deeper levels keep the indent of the last one that deepens it.
    const std::string indent(std::min(open.size(), kMaxMenuIndent) * 2, ' ');
    Level& at = open.back();
    const TMenuItem* item = at.item;
    if (!item) {
      open.pop_back();
      if (open.empty()) break;
      const std::string outer(std::min(open.size(), kMaxMenuIndent) * 2, ' ');
      if (!line(outer + "END", "")) return false;
      open.back().item = open.back().item->Next.get();
      ++open.back().index;
      continue;
    }
    if (item->Name.empty()) {
      if (!line(indent + "MENULINE", "")) return false;
    } else if (item->Command == 0) {
      if (!line(indent + "SUBMENU " + TextArg(item->Name) + "," + Named(NameKind::kHelpCtx, item->HelpCtx), ".Name"))
        return false;
      const TMenu* sub = item->SubMenu.get();
      open.push_back({sub ? sub->Items.get() : nullptr, 0});  // its END moves this level on
      continue;
    } else {
      if (!line(indent + "MENUITEM " + TextArg(item->Name) + "," + TextArg(item->Param) + "," +
                    Named(NameKind::kKeyCode, item->KeyCode) + "," + Named(NameKind::kCommand, item->Command) +
                    "," + Named(NameKind::kHelpCtx, item->HelpCtx),
                ".Name"))
        return false;
    }
    at.item = item->Next.get();
    ++at.index;
  }
  return true;
}

bool SourceWriter::StatusLine(int key, const TStatusLine& line) {
  if (!Line(key, "", "STATUSLINE")) return false;
  int d = 0;
  for (const TStatusDef* def = line.Defs.get(); def; def = def->Next.get(), ++d) {
    const std::string field = "Defs[" + std::to_string(d) + "]";
    if (!Line(key, field,
              "  STATUSDEF " + Named(NameKind::kHelpCtx, def->Min) + "," + Named(NameKind::kHelpCtx, def->Max)))
      return false;
    int i = 0;
    for (const TStatusItem* item = def->Items.get(); item; item = item->Next.get(), ++i)
      if (!Line(key, field + ".Items[" + std::to_string(i) + "].Text",
                "    STATUSITEM " + TextArg(item->Text) + "," + Named(NameKind::kKeyCode, item->KeyCode) + "," +
                    Named(NameKind::kCommand, item->Command)))
        return false;
  }
  return Line(key, "", "END");
}

bool SourceWriter::ColorDialog(int key, const TColorDialog& dialog) {
  if (!dialog.GroupList)
    return Refuse(key, "GroupList", "null", "the colour dialog the compiler builds has its group list");
  if (!Line(key, "", "COLORDIALOG")) return false;
  int g = 0;
  for (const TColorGroup* group = dialog.GroupList->Groups.get(); group; group = group->Next.get(), ++g) {
    const std::string field = "GroupList.Groups[" + std::to_string(g) + "]";
    if (!Line(key, field + ".Name", "  COLORGROUP " + TextArg(group->Name))) return false;
    int i = 0;
    for (const TColorItem* item = group->Items.get(); item; item = item->Next.get(), ++i)
      if (!Line(key, field + ".Items[" + std::to_string(i) + "].Name",
                "    COLORITEM " + TextArg(item->Name) + "," + Number(item->Index)))
        return false;
  }
  return Line(key, "", "END");
}

bool SourceWriter::EditorCommands(int key, const TEditorCommands& commands) {
  const EditorCommandTable& table = commands.Table;
  if (table.Count < 0 || table.Count > kEditorCommandsLimit)
    return Refuse(key, "Count", std::to_string(table.Count), "a table holds 0 to 200 commands");
  if (!Line(key, "", "EDITOR COMMANDS")) return false;
  // A code is the first two characters of its text: a second byte 0 is
  // padding, so the text stops before it.
  auto code = [](const uint8_t (&c)[2]) {
    std::string text;
    if (c[1] != 0) text = {static_cast<char>(c[0]), static_cast<char>(c[1])};
    else if (c[0] != 0) text = {static_cast<char>(c[0])};
    return TextArg(text);
  };
  for (int i = 0; i < table.Count; ++i) {
    const EditorCommand& e = table.Entries[static_cast<size_t>(i)];
    if (!Line(key, "Entries[" + std::to_string(i + 1) + "]",
              "  COMMAND " + Named(NameKind::kCommand, e.Values[0]) + "," + Named(NameKind::kKeyCode, e.Values[1]) +
                  "," + Named(NameKind::kKeyCode, e.Values[2]) + "," + code(e.Code1) + "," + code(e.Code2)))
      return false;
  }
  return Line(key, "", "END");
}

// ---------------------------------------------------------------------------
// Compiling the source in memory

/// A unit declaring the names the check needs: the constants the source
/// writes and the TDlgIdx members.
std::string CheckUnit(const Written& w) {
  std::string unit = "unit Checked;\ninterface\nconst\n";
  for (const auto& [name, value] : w.constants) unit += "  " + name + " = " + std::to_string(value) + ";\n";
  unit += "type\n  TDlgIdx = (\n";
  for (size_t i = 0; i < w.members.size(); ++i)
    unit += "    " + w.members[i] + (i + 1 < w.members.size() ? ",\n" : ");\n");
  unit += "implementation\nend.\n";
  return unit;
}

// Loads the strings as the current language's string list.
void LoadStrings(LanguageStrings& strings, const std::map<uint16_t, std::string>& texts) {
  size_t size = 1;
  for (const auto& [number, text] : texts) size += std::min<size_t>(text.size(), 255) + 1;
  TStrListMaker maker(static_cast<uint16_t>(std::min<size_t>(size, 65535)),
                      static_cast<uint16_t>(texts.size() + 1));
  for (const auto& [number, text] : texts) maker.PutText(number, text);
  auto stream = std::make_unique<TMemoryStream>(0, 0);
  stream->Registry = &strings.Types();
  stream->Put(&maker);
  stream->Seek(0);
  strings.Load(std::move(stream));
}

/// The resource file the source compiles to; empty with *error set when it
/// does not compile.
std::string CompileInMemory(const Written& w, std::string* error) {
  platform::MemoryFiles files;
  files.Add("check.dlg", w.source);
  files.Add("check.pas", CheckUnit(w));
  MemoryOutputs outputs;
  CompileHooks hooks;
  hooks.Outputs = &outputs;
  CollectedMessages messages;
  try {
    CompileSession session({}, messages, files, hooks);
    session.ReadParserSection({{"CONST", "cm cd"},
                               {"CONST", "hc"},
                               {"CONST", "hs"},
                               {"CONST", "kb"},
                               {"CONST", "of"},
                               {"TYPE", "TDlgIdx"}});
    session.ScanUnit("check.pas");
    LoadStrings(session.Strings(), w.strings);
    session.CompileDialogs("check.dlg", "check.res", nullptr);
  } catch (const Error& e) {
    *error = e.Message.empty() ? messages.Text() : e.Message;
    while (!error->empty() && (error->front() == '\r' || error->front() == '\n')) error->erase(0, 1);
    while (!error->empty() && error->back() == '\n') error->pop_back();
    return {};
  }
  const std::string* bytes = outputs.Bytes("check.res");
  if (!bytes) {
    *error = "no resource file was written";
    return {};
  }
  return *bytes;
}

// ---------------------------------------------------------------------------
// Comparing

const Value* CurrentIndex(const Value& object) {
  const Value* current = object.Find("Current");
  return current ? current->Find("Index") : nullptr;
}

/// How many steps move the current subview from where the source leaves it
/// (from, 1-based) to where the file has it (to), over the visible, enabled,
/// selectable subviews: backwards (to the one inserted before), or forwards.
std::optional<int> Steps(const TGroup& group, int32_t from, int32_t to, bool forwards) {
  const int32_t n = group.Count();
  auto eligible = [&](int32_t i) {
    const TView* v = group.At(i);
    return v && (v->State & sfVisible) && !(v->State & sfDisabled) && (v->Options & ofSelectable);
  };
  if (from < 1 || from > n || to < 1 || to > n || !eligible(from) || !eligible(to)) return std::nullopt;
  int steps = 0;
  for (int32_t at = from;;) {
    at = forwards ? (at == n ? 1 : at + 1) : (at == 1 ? n : at - 1);
    if (at == from) return std::nullopt;
    if (!eligible(at)) continue;
    ++steps;
    if (at == to) return steps;
  }
}

Refusal RefusalOf(int key, const Difference& d) {
  return Refusal{key, d.path, d.was, "no source line gives it; the nearest source gives " + d.source};
}

/// The first key whose object differs, with the field; the file as a whole
/// when only the layout does.
Refusal FirstRefusal(const Report& file, const Report& back, std::string_view fileBytes, std::string_view backBytes) {
  if (file.count != back.count)
    return Refusal{-1, "count", std::to_string(file.count),
                   "the source gives " + std::to_string(back.count) + " keys"};
  for (size_t k = 0; k < file.keys.size(); ++k) {
    const KeyEntry& a = file.keys[k];
    const KeyEntry& b = back.keys[k];
    if (auto d = FirstDifference(a.object, b.object)) {
      if (d->path.empty()) d->path = "object";
      return RefusalOf(a.key, *d);
    }
    const std::string_view ab = fileBytes.substr(static_cast<size_t>(a.offset), static_cast<size_t>(a.length));
    const std::string_view bb = backBytes.substr(static_cast<size_t>(b.offset), static_cast<size_t>(b.length));
    if (ab != bb) {
      size_t at = 0;
      while (at < ab.size() && at < bb.size() && ab[at] == bb[at]) ++at;
      return Refusal{a.key, "byte " + std::to_string(at) + " of the object",
                     at < ab.size() ? std::to_string(static_cast<unsigned char>(ab[at])) : "end",
                     "the stored form differs where the listing shows no field"};
    }
  }
  return Refusal{-1, "layout", "", "the objects lie in an order no source gives"};
}

}  // namespace

Decompiled DecompileResourceFile(std::string_view bytes, const NameBook* names) {
  Decompiled result;
  const Report file = Inspect(bytes);
  if (file.kind != FileKind::Resource) {
    result.refusal = Refusal{-1, "", "", "not a resource file"};
    return result;
  }
  if (!file.ok()) {
    const Problem& p = file.problems.front();
    result.refusal = Refusal{p.key, "", "", "the file does not load: " + p.message};
    return result;
  }

  // Where the current subview of a dialog differs, the next round adds
  // selection lines: a SELECTFORWARD line steps back once, and a SELECTBACK
  // line steps forwards once when the last control inserted is selectable,
  // which the round after that finds out.
  std::map<int, int> selects;
  std::map<int, int32_t> leftAt;  // the current subview a source without selection lines gives
  Written written;
  std::string back;
  Report again;  // of back, once it differs from the file
  for (int round = 0; round < 3; ++round) {
    written = SourceWriter(file, names, selects).Write();
    if (written.refusal) {
      result.refusal = written.refusal;
      return result;
    }
    std::string error;
    back = CompileInMemory(written, &error);
    if (!error.empty()) {
      result.refusal = Refusal{-1, "source", "", "the source written back does not compile: " + error};
      return result;
    }
    if (back == bytes) break;
    again = Inspect(back);
    bool changed = false;
    for (size_t k = 0; k < file.keys.size() && k < again.keys.size(); ++k) {
      const int key = file.keys[k].key;
      auto* group = dynamic_cast<const TGroup*>(file.keys[k].loaded.get());
      const Value* want = CurrentIndex(file.keys[k].object);
      const Value* got = CurrentIndex(again.keys[k].object);
      if (!group || !want || !got || want->number == got->number) continue;
      const auto to = static_cast<int32_t>(want->number);
      std::optional<int> steps;
      if (round == 0) {
        const auto from = static_cast<int32_t>(got->number);
        leftAt[key] = from;
        const std::optional<int> behind = Steps(*group, from, to, false);
        const std::optional<int> ahead = Steps(*group, from, to, true);
        if (ahead && (!behind || *ahead < *behind)) steps = -*ahead;
        else steps = behind;
      } else if (auto s = selects.find(key); s != selects.end() && s->second < 0) {
        // The forward steps did not hold: step back instead.
        steps = Steps(*group, leftAt[key], to, false);
      }
      if (!steps) continue;
      selects[key] = *steps;
      changed = true;
    }
    if (!changed) break;
  }
  if (back != bytes) {
    result.refusal = FirstRefusal(file, again, bytes, back);
    return result;
  }
  result.source = std::move(written.source);
  result.units.enumerations.push_back({"TDlgIdx", std::move(written.members)});
  for (const auto& [name, value] : written.constants) result.units.constants.push_back({name, value});
  return result;
}

}  // namespace inspect
