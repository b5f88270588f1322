// The checks that need a dialog file's compiled structure: two hotkeys of one
// dialog or menu box that are the same letter, and texts longer than their
// controls give them room for. They hear the dialog compiler tell where each
// view and item came from, and check each object as it is stored, while its
// views are alive.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/dialog_observer.h"
#include "rescheck/finding.h"
#include "rescheck/text_checks.h"
#include "streams/stream_registry.h"
#include "views/type_names.h"

class GlyphDecoder;
namespace drawing {
struct Overflow;
}
class TCluster;
struct TMenu;

namespace rescheck {

inline constexpr const char* kHotkeyConflictCheck = "hotkey-conflict";
inline constexpr const char* kTextOverflowCheck = "text-overflow";
inline constexpr const char* kRoomCheck = "room";

/// The filler a text is lengthened with to see whether its control has room
/// for a translation growth percent longer: empty for a text of no columns,
/// else at least one column, rounded up.
std::string RoomFiller(int columns, int growth);

class DialogChecks : public DialogObserver {
 public:
  /// file: the dialog file's name, for the places; decoder: its code page.
  /// strings: the language's strings, for the texts of what the compiler
  /// builds in code from them (told without a block).
  DialogChecks(std::string file, GlyphDecoder& decoder, const std::vector<SourceString>& strings)
      : file_(std::move(file)), decoder_(decoder), strings_(strings) {}

  void OnBlock(DialogBlockKind kind, uint8_t key, int32_t line, int32_t column) override;
  void OnView(const TView& view, int32_t line, int32_t column) override;
  void OnClusterItem(const TView& cluster, int32_t index, int32_t line, int32_t column) override;
  void OnMenuItem(const TMenuItem& item, int32_t index, int32_t line, int32_t column) override;
  void OnStatusItem(const TStatusItem& item, int32_t index, int32_t line, int32_t column) override;
  void OnStored(uint8_t key, const TObject& object) override;

  /// What the checks found, in the order of the objects stored.
  std::vector<Finding> findings;
  /// Every text of a control or item written in the file, with its place,
  /// by a name that is the same in every language ("key 5, subview 3, item 2").
  std::map<std::string, SourceString> texts;
  /// Per key, the types of its views in order: texts are compared with the
  /// base language's only where the two are built alike.
  std::map<std::string, std::string> shapes;
  size_t dialogs = 0;
  size_t controls = 0;
  /// One dialog, menu or status definition stored, with its texts.
  struct Stored {
    uint8_t key = 0;
    bool builtInCode = false;  // its texts come from the string list
    std::string what;          // "TDialog \"Copy\"", "TMenuBar", "TStatusLine definition 2 (...)"
    std::vector<SourceString> texts;  // named as in texts, a window's title as "... title"
  };
  std::vector<Stored> stored;
  /// When 0 or more: each object's texts are lengthened by this percentage,
  /// and a text that fits now but would not then is a room finding.
  int roomGrowth = -1;

 private:
  /// A text that can be pressed by its hotkey, and where it is written.
  struct Pressable {
    std::string text;
    Place place;
  };
  Place At(int32_t line, int32_t column) const { return Place{file_, line, column}; }
  /// Where a view or item is written: its own line, else the line of the
  /// language string it shows, else the block's header.
  Place PlaceOf(const void* thing, const std::string& text) const;
  /// The text as a person reads it in a message, quoted.
  std::string Quoted(const std::string& text) const;
  void CheckView(const std::string& name, const TView& view, std::vector<Pressable>& pressable);
  void CheckMenu(const std::string& name, const TMenu* menu);
  /// Where the text an overflow of the object's drawing names is written,
  /// and its text.
  std::pair<Place, std::string> Locate(const TObject& object, const drawing::Overflow& o) const;
  void CheckOverflows(uint8_t key, const TObject& object);
  void CheckRoom(uint8_t key, const TObject& object);
  void CheckConflicts(std::vector<Pressable> texts, const std::string& where);
  void Keep(const std::string& name, const std::string& text, const Place& place);
  std::string* shape_ = nullptr;  // of the object being checked
  Stored* stored_ = nullptr;      // of the object being checked

  std::string file_;
  GlyphDecoder& decoder_;
  std::optional<StreamRegistry> types_;  // for the room check's copies; its own, as a lookup remembers its answer
  const std::vector<SourceString>& strings_;
  Place block_;
  bool blockOpen_ = false;               // a block was told and its object is not stored yet
  const TObject* blockObject_ = nullptr;  // the last block's object, which may be stored under several keys
  std::map<const void*, Place> places_;                         // views, menu and status items
  std::map<std::pair<const void*, int32_t>, Place> itemPlaces_;  // cluster items
};

}  // namespace rescheck
