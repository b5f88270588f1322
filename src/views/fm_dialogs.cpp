/*
 * Builds the screen-saver dialog view by view and reads the drive dialog, the saver list and the
 * saver dialog back from a stream. Each Load first constructs the object from the stream. The two
 * dialogs then go through AwakenAfterLoad, which awakens them at once unless an enclosing group is
 * still being read; that group's own awakening reaches them later. Awakening is also what fills
 * the drive dialog's run-time fields.
 */
#include "views/fm_dialogs.h"

#include <string>

#include "strings/string_access.h"
#include "views/button.h"
#include "views/cluster.h"
#include "views/input_line.h"
#include "views/scroll_bar.h"
#include "views/static_text.h"
#include "views/validators.h"

const DriveSettings& SharedDriveSettings() {
  static const DriveSettings settings;
  return settings;
}

// The stream constructor is protected, so make_unique cannot call it. Awakening waits until
// construction is over, because a virtual call from a base constructor would not reach the Awaken
// below.
std::unique_ptr<TDriveDialog> TDriveDialog::Load(TStream& s) {
  std::unique_ptr<TDriveDialog> dialog(new TDriveDialog(s));
  dialog->AwakenAfterLoad(s);
  return dialog;
}

void TDriveDialog::Awaken() {
  TDialog::Awaken();
  Settings = SharedDriveSettings();
  // Clearing first keeps a second awakening from doubling the list to 52 entries.
  Drives.clear();
  for (char drive = 'A'; drive <= 'Z'; ++drive) Drives.push_back(ShortString(std::string{drive, ':'}));
}

std::unique_ptr<TSaverListBox> TSaverListBox::Load(TStream& s) {
  return std::unique_ptr<TSaverListBox>(new TSaverListBox(s));
}

namespace {
constexpr uint16_t kSaverHelpCtx = 48039;

// Keys of the dialog's texts in the language's string list.
constexpr uint16_t kStrOk = 75;
constexpr uint16_t kStrCancel = 81;
constexpr uint16_t kStrHelp = 82;
constexpr uint16_t kStrSaverTitle = 388;
constexpr uint16_t kStrSaverAvailable = 389;
constexpr uint16_t kStrSaverAdd = 390;
constexpr uint16_t kStrSaverRemove = 391;
constexpr uint16_t kStrSaverSelected = 392;
constexpr uint16_t kStrSaverTime = 398;
constexpr uint16_t kStrSaverUse = 399;
constexpr uint16_t kStrSaverTest = 982;

// The commands of the dialog's buttons.
constexpr uint16_t kCmHelp = 9;
constexpr uint16_t kCmOk = 10;
constexpr uint16_t kCmCancel = 11;
constexpr uint16_t kCmSaverAdd = 12;
constexpr uint16_t kCmSaverRemove = 13;
constexpr uint16_t kCmSaverTest = 16;
}  // namespace

TSaverDialog::TSaverDialog(LanguageStrings& strings) : TDialog(TRect(0, 0, 57, 20), strings.Get(kStrSaverTitle)) {
  // With the centring flags set, the group that adopts the dialog replaces its origin: an 80 by 25
  // owner puts it at (11, 2).
  Options |= ofCentered | ofValidate;
  HelpCtx = kSaverHelpCtx;

  // The bar goes in before its list, and the list before its label, since each constructor takes a
  // pointer to the earlier view.
  TScrollBar* availableBar = Insert(std::make_unique<TScrollBar>(TRect(19, 3, 20, 13)));
  TView* available = Insert(std::make_unique<TSaverListBox>(TRect(2, 3, 19, 13), 1, availableBar));
  Insert(std::make_unique<TLabel>(TRect(2, 2, 18, 3), strings.Get(kStrSaverAvailable), available));
  Insert(std::make_unique<TButton>(TRect(20, 6, 36, 8), strings.Get(kStrSaverAdd), kCmSaverAdd, bfBroadcast));
  Insert(std::make_unique<TButton>(TRect(20, 8, 36, 10), strings.Get(kStrSaverRemove), kCmSaverRemove, bfBroadcast));
  TScrollBar* chosenBar = Insert(std::make_unique<TScrollBar>(TRect(54, 3, 55, 13)));
  TView* chosen = Insert(std::make_unique<TListBox>(TRect(37, 3, 54, 13), 1, chosenBar));
  Insert(std::make_unique<TLabel>(TRect(37, 2, 54, 3), strings.Get(kStrSaverSelected), chosen));

  auto line = std::make_unique<TInputLine>(TRect(2, 15, 18, 16), 3);
  line->SetValidator(std::make_unique<TRangeValidator>(1, 254));
  // Must come before the move below, which leaves line null.
  line->Options |= ofValidate;
  TView* input = Insert(std::move(line));
  Insert(std::make_unique<TLabel>(TRect(2, 14, 18, 15), strings.Get(kStrSaverTime), input));

  Insert(std::make_unique<TCheckBoxes>(TRect(20, 15, 55, 16), NewSItem(strings.Get(kStrSaverUse), nullptr)));
  Insert(std::make_unique<TButton>(TRect(7, 17, 17, 19), strings.Get(kStrOk), kCmOk, bfDefault));
  Insert(std::make_unique<TButton>(TRect(17, 17, 28, 19), strings.Get(kStrCancel), kCmCancel, bfNormal));
  Insert(std::make_unique<TButton>(TRect(28, 17, 40, 19), strings.Get(kStrHelp), kCmHelp, bfNormal));
  Insert(std::make_unique<TButton>(TRect(40, 17, 50, 19), strings.Get(kStrSaverTest), kCmSaverTest, bfNormal));
  // Going backwards wraps from the front to the views inserted first; the frame and the scroll bar
  // are passed over, and the list of available savers becomes current.
  SelectNext(false);
}

std::unique_ptr<TSaverDialog> TSaverDialog::Load(TStream& s) {
  std::unique_ptr<TSaverDialog> dialog(new TSaverDialog(s));
  dialog->AwakenAfterLoad(s);
  return dialog;
}
