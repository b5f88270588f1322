// The DIALOG block: one dialog window and its controls, a control a line.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "dialogs/control_keywords.h"
#include "dialogs/dialog_compiler_impl.h"
#include "base/text_utils.h"
#include "views/controls.h"
#include "views/dialog.h"
#include "views/fm_controls.h"
#include "views/fm_dialogs.h"

namespace {

// The rows of the control keywords, by the types their lines make.
constexpr const ControlKeyword& kButtonKeyword = *ControlKeywordOf(kButtonTypeId);
constexpr const ControlKeyword& kCheckBoxesKeyword = *ControlKeywordOf(kCheckBoxesTypeId);
constexpr const ControlKeyword& kColorPointKeyword = *ControlKeywordOf(kColorPointTypeId);
constexpr const ControlKeyword& kDriveCheckBoxesKeyword = *ControlKeywordOf(kDriveCheckBoxesTypeId);
constexpr const ControlKeyword& kHexLineKeyword = *ControlKeywordOf(kHexLineTypeId);
constexpr const ControlKeyword& kHistoryKeyword = *ControlKeywordOf(kHistoryTypeId);
constexpr const ControlKeyword& kInputLineKeyword = *ControlKeywordOf(kInputLineTypeId);
constexpr const ControlKeyword& kLabelKeyword = *ControlKeywordOf(kLabelTypeId);
constexpr const ControlKeyword& kListBoxKeyword = *ControlKeywordOf(kListBoxTypeId);
constexpr const ControlKeyword& kMouseScrollBarKeyword = *ControlKeywordOf(kMouseScrollBarTypeId);
constexpr const ControlKeyword& kParamTextKeyword = *ControlKeywordOf(kParamTextTypeId);
constexpr const ControlKeyword& kRadioButtonsKeyword = *ControlKeywordOf(kRadioButtonsTypeId);
constexpr const ControlKeyword& kStaticTextKeyword = *ControlKeywordOf(kStaticTextTypeId);
constexpr const ControlKeyword& kScrollBarKeyword = *ControlKeywordOf(kScrollBarTypeId);
constexpr const ControlKeyword& kUpperTableKeyword = *ControlKeywordOf(kUpperTableTypeId);

// Builds one dialog while its body lines are read.
class DialogBlock {
 public:
  explicit DialogBlock(DialogCompiler& c) : c_(c), observer_(c.Observer()) {}
  void Compile();

 private:
  TRect ReadBounds() {
    int32_t x1 = c_.Value();
    int32_t y1 = c_.Value();
    int32_t x2 = c_.Value();
    int32_t y2 = c_.Value();
    return TRect(x1, y1, x2, y2);
  }
  template <class T>
  T* Add(std::unique_ptr<T> view) {
    T* raw = view.get();
    dialog_->Insert(std::move(view));
    return raw;
  }
  // ORs the values of the remaining arguments into a view's options.
  void OrOptions(TView* view) {
    while (c_.MoreArguments()) {
      if (!view) c_.UnknownLine();  // no control yet to take the options
      view->Options |= static_cast<uint16_t>(c_.Value());
    }
  }
  std::unique_ptr<TSItem> ReadItems();
  bool BodyLine();
  // MatchKeyword for a control keyword, which on a match is the line's. In
  // line, as MatchKeyword: the keyword is a constant there.
  [[gnu::always_inline]] bool Match(const ControlKeyword& keyword) {
    if (!c_.MatchKeyword(keyword.word)) return false;
    keyword_ = &keyword;
    return true;
  }
  void TellLine(const SourcePlace& at, int32_t before);
  // One function a control keyword with arguments, after the keyword; each
  // returns the control its keyword names.
  TView* InputLine();
  TView* HexLine();
  void HelpCtx();
  TView* Label();
  TView* ParamText();
  TView* ListBox();
  TView* Cluster();  // CHECKBOXES, DRIVECHECKBOXES, RADIOBUTTONS
  TView* Button();
  TView* History();
  TView* ColorPoint();

  DialogCompiler& c_;
  DialogObserver* const observer_;
  std::vector<SourcePlace> itemPlaces_;  // of a cluster's ITEM lines, while observed
  std::unique_ptr<TDialog> dialog_;
  const ControlKeyword* keyword_ = nullptr;  // of the current line, when it is a control line
  TView* last_ = nullptr;
  TScrollBar* lastBar_ = nullptr;
  ShortString header_;  // a cluster's header line while its items are read
};

std::unique_ptr<TSItem> DialogBlock::ReadItems() {
  std::unique_ptr<TSItem> head;
  std::unique_ptr<TSItem>* tail = &head;
  while (c_.NextLine()) {
    c_.Line = TrimRightView(c_.Line);
    if (c_.StartsWith("ITEM ")) {
      if (observer_) itemPlaces_.push_back(c_.Here());
      c_.Pos = 4;
      *tail = NewSItem(c_.Text(), nullptr);
      tail = &(*tail)->Next;
    } else if (c_.StartsWith("END")) {
      break;
    } else if (!c_.Skippable()) {
      c_.UnknownLine();
    }
  }
  return head;
}

TView* DialogBlock::InputLine() {
  TRect r = ReadBounds();
  r.B.Y = r.A.Y + 1;
  int32_t maxLen = c_.Value();
  auto* input = Add(std::make_unique<TInputLine>(r, static_cast<int16_t>(maxLen)));
  int32_t history = c_.Value();
  if (history > 0)
    Add(std::make_unique<THistory>(TRect(r.B.X, r.A.Y, r.B.X + 3, r.A.Y + 1), input,
                                   static_cast<uint16_t>(history)));
  return input;
}

TView* DialogBlock::HexLine() {
  TRect r = ReadBounds();
  r.B.Y = r.A.Y + 1;
  return Add(std::make_unique<THexLine>(r, last_));
}

void DialogBlock::HelpCtx() {
  int32_t ctx = c_.Value();
  (last_ ? last_ : dialog_.get())->HelpCtx = static_cast<uint16_t>(ctx);
}

TView* DialogBlock::Label() {
  int32_t x = c_.Value();
  int32_t y = c_.Value();
  ShortString text = c_.Text();
  return Add(std::make_unique<TLabel>(TRect(x, y, x + 2 + static_cast<int32_t>(CStrLen(text.view())), y + 1),
                                      text, last_));
}

TView* DialogBlock::ParamText() {
  TRect r = ReadBounds();
  ShortString text = c_.Text();
  int32_t count = c_.Value();
  return Add(std::make_unique<TParamText>(r, text, static_cast<int16_t>(count)));
}

TView* DialogBlock::ListBox() {
  TRect r = ReadBounds();
  int32_t columns = c_.Value();
  return Add(std::make_unique<TListBox>(r, columns, lastBar_));
}

TView* DialogBlock::Cluster() {
  bool drives = c_.StartsWith(kDriveCheckBoxesKeyword.word);
  bool radio = c_.StartsWith(kRadioButtonsKeyword.word);
  TRect r = ReadBounds();
  // The item lines replace the current line; trailing options of the
  // header are read once the list is complete, from a copy of what is left
  // of it (mostly nothing). The readers look only at and past the position.
  header_ = ShortString(c_.Line.substr(std::min(c_.Pos, c_.Line.size())));
  std::unique_ptr<TSItem> items = ReadItems();
  c_.Line = header_.view();
  c_.Pos = 0;
  if (drives) {
    auto* boxes = Add(std::make_unique<TDriveCheckBoxes>(r, std::move(items)));
    boxes->Options |= ofPostProcess;
    boxes->EventMask = 0x0311;
    return boxes;
  }
  if (radio) return Add(std::make_unique<TRadioButtons>(r, std::move(items)));
  return Add(std::make_unique<TCheckBoxes>(r, std::move(items)));
}

TView* DialogBlock::Button() {
  TRect r = ReadBounds();
  ShortString title = c_.Text();
  int32_t command = c_.Value();
  uint8_t flags = 0;
  uint16_t options = 0;
  while (c_.MoreArguments()) {
    // The flags are plain words: they are compared upper-cased in place.
    ShortString pieces;
    std::string_view text = c_.TokenText(pieces);
    bool isFlag = false;
    for (const auto& f : kButtonFlagWords)
      if (EqualsIgnoreCase(text, f.word)) {
        flags |= f.value;
        isFlag = true;
      }
    if (!isFlag) options |= static_cast<uint16_t>(c_.TokenValue(UpperCase(ShortString(text))));
  }
  auto button = std::make_unique<TButton>(r, title, static_cast<uint16_t>(command), flags);
  button->Options |= options;
  return Add(std::move(button));
}

TView* DialogBlock::History() {
  int32_t x = c_.Value();
  int32_t y = c_.Value();
  int32_t id = c_.Value();
  return Add(std::make_unique<THistory>(TRect(x, y, x + 3, y + 1), last_, static_cast<uint16_t>(id)));
}

TView* DialogBlock::ColorPoint() {
  int32_t x = c_.Value();
  int32_t y = c_.Value();
  int32_t color = c_.Value();
  TRect r(x, y, x, y);
  return Add(std::make_unique<TColorPoint>(r, static_cast<uint8_t>(color)));
}

// Runs one body line; false at the block's END.
bool DialogBlock::BodyLine() {
  keyword_ = nullptr;
  TView* control = nullptr;  // the control a control line's keyword names
  // Keywords with different first letters never both begin a line, so only
  // those with the line's first letter are tried, in the order of the list.
  switch (c_.FirstUpper()) {
    case 'B':
      if (!Match(kButtonKeyword)) c_.UnknownLine();
      control = Button();
      break;
    case 'C':
      if (Match(kCheckBoxesKeyword)) control = Cluster();
      else if (Match(kColorPointKeyword)) control = ColorPoint();
      else c_.UnknownLine();
      break;
    case 'D':
      if (!Match(kDriveCheckBoxesKeyword)) c_.UnknownLine();
      control = Cluster();
      break;
    case 'E':
      if (!c_.MatchKeyword("END")) c_.UnknownLine();
      return false;
    case 'H':
      if (Match(kHexLineKeyword)) control = HexLine();
      else if (c_.MatchKeyword("HELPCTX ")) HelpCtx();
      else if (Match(kHistoryKeyword)) control = History();
      else c_.UnknownLine();
      break;
    case 'I':
      if (!Match(kInputLineKeyword)) c_.UnknownLine();
      control = InputLine();
      break;
    case 'L':
      if (Match(kLabelKeyword)) control = Label();
      else if (Match(kListBoxKeyword)) control = ListBox();
      else c_.UnknownLine();
      break;
    case 'M':
      if (!Match(kMouseScrollBarKeyword)) c_.UnknownLine();
      control = lastBar_ = Add(std::make_unique<TMouseScrollBar>(ReadBounds()));
      break;
    case 'P':
      if (!Match(kParamTextKeyword)) c_.UnknownLine();
      control = ParamText();
      break;
    case 'R':
      if (!Match(kRadioButtonsKeyword)) c_.UnknownLine();
      control = Cluster();
      break;
    case 'S':
      if (Match(kStaticTextKeyword)) {
        TRect r = ReadBounds();
        control = Add(std::make_unique<TStaticText>(r, c_.Text()));
      } else if (Match(kScrollBarKeyword)) {
        control = lastBar_ = Add(std::make_unique<TScrollBar>(ReadBounds()));
      } else if (c_.MatchKeyword("SELECTFORWARD")) {
        dialog_->SelectNext(false);
      } else if (c_.MatchKeyword("SELECTBACK")) {
        dialog_->SelectNext(true);
      } else {
        c_.UnknownLine();
      }
      break;
    case 'U':
      if (!Match(kUpperTableKeyword)) c_.UnknownLine();
      control = Add(std::make_unique<TUpperTable>(ReadBounds()));
      break;
    default:
      c_.UnknownLine();
  }
  // The control takes the line's trailing options or leaves them to the
  // last control, and may become the last control itself, as its keyword
  // says; a line that makes no control leaves them to the last control.
  if (keyword_ && (keyword_->flags & kLastControl)) last_ = control;
  OrOptions(keyword_ && (keyword_->flags & kOwnOptions) ? control : last_);
  return true;
}

// Tells the observer of the views a line made (every new view goes in
// front) and of a cluster's items.
void DialogBlock::TellLine(const SourcePlace& at, int32_t before) {
  for (int32_t i = dialog_->Count() - before; i >= 1; --i) observer_->OnView(*dialog_->At(i), at.line, at.column);
  // Only a cluster reads items, and it is the view its line made.
  for (size_t i = 0; i < itemPlaces_.size(); ++i)
    observer_->OnClusterItem(*dialog_->First(), static_cast<int32_t>(i), itemPlaces_[i].line, itemPlaces_[i].column);
}

void DialogBlock::Compile() {
  c_.Pos = 6;
  uint8_t key = c_.ResourceKey(c_.Token(), "Unknown Resource ID: ");
  c_.TellBlock(DialogBlockKind::kDialog, key);
  int32_t width = c_.Value();
  int32_t height = c_.Value();
  ShortString title = c_.Text();
  TRect bounds(0, 0, width, height);
  if (key == kDriveDialogKey) {
    auto drive = std::make_unique<TDriveDialog>(bounds, title);
    drive->Awaken();
    dialog_ = std::move(drive);
  } else {
    dialog_ = std::make_unique<TDialog>(bounds, title);
  }
  dialog_->Options |= ofCenterX | ofCenterY;
  while (c_.NextLine()) {
    if (c_.Skippable()) continue;
    SourcePlace at;
    int32_t before = 0;
    if (observer_) {
      at = c_.Here();
      before = dialog_->Count();
      itemPlaces_.clear();
    }
    const bool more = BodyLine();
    if (observer_) TellLine(at, before);
    if (!more) break;
  }
  dialog_->SelectNext(false);
  c_.StoreResource(key, *dialog_);
}

}  // namespace

void DialogCompiler::CompileDialogBlock() { DialogBlock(*this).Compile(); }
