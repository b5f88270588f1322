#include "views/fm_dialogs.h"

#include <string>

#include "strings/string_access.h"
#include "views/button.h"
#include "views/cluster.h"
#include "views/input_line.h"
#include "views/scroll_bar.h"
#include "views/static_text.h"
#include "views/validators.h"

const TDriveSettings& SharedDriveSettings() {
  static const TDriveSettings settings;
  return settings;
}

std::unique_ptr<TDriveDialog> TDriveDialog::Load(TStream& s) {
  std::unique_ptr<TDriveDialog> dialog(new TDriveDialog(s));
  dialog->AwakenAfterLoad(s);
  return dialog;
}

void TDriveDialog::Awaken() {
  TDialog::Awaken();
  Settings = SharedDriveSettings();
  Drives.clear();
  for (char drive = 'A'; drive <= 'Z'; ++drive) Drives.push_back(ShortString(std::string{drive, ':'}));
}

std::unique_ptr<TSaverListBox> TSaverListBox::Load(TStream& s) {
  return std::unique_ptr<TSaverListBox>(new TSaverListBox(s));
}

namespace {
constexpr uint16_t kSaverHelpCtx = 48039;
}  // namespace

TSaverDialog::TSaverDialog(LanguageStrings& strings) : TDialog(TRect(0, 0, 57, 20), strings.Get(388)) {
  Options |= ofCentered | ofValidate;
  HelpCtx = kSaverHelpCtx;

  TScrollBar* availableBar = Insert(std::make_unique<TScrollBar>(TRect(19, 3, 20, 13)));
  TView* available = Insert(std::make_unique<TSaverListBox>(TRect(2, 3, 19, 13), 1, availableBar));
  Insert(std::make_unique<TLabel>(TRect(2, 2, 18, 3), strings.Get(389), available));
  Insert(std::make_unique<TButton>(TRect(20, 6, 36, 8), strings.Get(390), 12, bfBroadcast));
  Insert(std::make_unique<TButton>(TRect(20, 8, 36, 10), strings.Get(391), 13, bfBroadcast));
  TScrollBar* chosenBar = Insert(std::make_unique<TScrollBar>(TRect(54, 3, 55, 13)));
  TView* chosen = Insert(std::make_unique<TListBox>(TRect(37, 3, 54, 13), 1, chosenBar));
  Insert(std::make_unique<TLabel>(TRect(37, 2, 54, 3), strings.Get(392), chosen));

  auto line = std::make_unique<TInputLine>(TRect(2, 15, 18, 16), 3);
  line->SetValidator(std::make_unique<TRangeValidator>(1, 254));
  line->Options |= ofValidate;
  TView* input = Insert(std::move(line));
  Insert(std::make_unique<TLabel>(TRect(2, 14, 18, 15), strings.Get(398), input));

  Insert(std::make_unique<TCheckBoxes>(TRect(20, 15, 55, 16), NewSItem(strings.Get(399), nullptr)));
  Insert(std::make_unique<TButton>(TRect(7, 17, 17, 19), strings.Get(75), 10, bfDefault));
  Insert(std::make_unique<TButton>(TRect(17, 17, 28, 19), strings.Get(81), 11, bfNormal));
  Insert(std::make_unique<TButton>(TRect(28, 17, 40, 19), strings.Get(82), 9, bfNormal));
  Insert(std::make_unique<TButton>(TRect(40, 17, 50, 19), strings.Get(982), 16, bfNormal));
  SelectNext(false);
}

std::unique_ptr<TSaverDialog> TSaverDialog::Load(TStream& s) {
  std::unique_ptr<TSaverDialog> dialog(new TSaverDialog(s));
  dialog->AwakenAfterLoad(s);
  return dialog;
}
