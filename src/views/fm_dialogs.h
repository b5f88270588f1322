// The file manager's own dialogs: the drive dialog, which the compiler builds
// from a DIALOG block, and the fixed screen-saver dialog built by code alone.
#pragma once

class LanguageStrings;

#include <cstdint>
#include <memory>
#include <vector>

#include "base/short_string.h"
#include "views/list_viewer.h"
#include "views/window.h"

/// The file manager's settings that the drive dialog copies at run time; the
/// compiler neither reads nor stores them.
struct DriveSettings {
  std::vector<uint8_t> Data;
};

/// The settings record the drive dialog copies (empty here, and never changed).
const DriveSettings& SharedDriveSettings();

/// A dialog stored exactly as a plain dialog; Awaken fills run-time fields only.
class TDriveDialog : public TDialog {
 public:
  TDriveDialog(const TRect& bounds, const ShortString& title) : TDialog(bounds, title) {}
  static std::unique_ptr<TDriveDialog> Load(TStream& s);

  /// Awakens the subviews, copies the shared settings and lists the drives A: to Z:.
  void Awaken() override;

  DriveSettings Settings;           // run time only
  std::vector<ShortString> Drives;   // run time only

 protected:
  explicit TDriveDialog(TStream& s) : TDialog(s) {}
};

/// The list of available screen savers; stored as a list box.
class TSaverListBox : public TListBox {
 public:
  TSaverListBox(const TRect& bounds, int32_t numCols, TScrollBar* vScrollBar)
      : TListBox(bounds, numCols, vScrollBar) {}
  static std::unique_ptr<TSaverListBox> Load(TStream& s);

 protected:
  explicit TSaverListBox(TStream& s) : TListBox(s) {}
};

/// The fixed screen-saver dialog, its texts taken from the language's strings.
class TSaverDialog : public TDialog {
 public:
  explicit TSaverDialog(LanguageStrings& strings);
  static std::unique_ptr<TSaverDialog> Load(TStream& s);

 protected:
  explicit TSaverDialog(TStream& s) : TDialog(s) {}
};
