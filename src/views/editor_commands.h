// The editor's command table: up to 200 entries of three values and two
// two-character codes, stored as one object.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "streams/object.h"
#include "streams/stream_registry.h"
#include "views/view_types.h"

class TStream;

constexpr int kEditorCommandsLimit = 200;

struct EditorCommand {
  int32_t Values[3] = {0, 0, 0};
  uint8_t Code1[2] = {0, 0};
  uint8_t Code2[2] = {0, 0};
};

struct EditorCommandTable {
  int16_t Count = 0;
  std::array<EditorCommand, kEditorCommandsLimit> Entries{};
  void Clear() { *this = EditorCommandTable(); }
};

/// The table as an object: the block reader fills it, Store writes it and
/// Load reads it back.
class TEditorCommands : public TObject {
 public:
  TEditorCommands() = default;
  /// Reads the count and the entries.
  static std::unique_ptr<TEditorCommands> Load(TStream& s);
  /// Writes the count and the first count entries.
  void Store(TStream& s) const;

  EditorCommandTable Table;
};

TStreamRec& EditorCommandsRec();
