// The editor's command table: up to 200 entries of three values and two
// two-character codes, kept once per process and stored as one object.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "streams/object.h"
#include "streams/stream_registry.h"

class TStream;

constexpr int kEditorCommandsLimit = 200;
constexpr uint32_t kEditorCommandsTypeId = 12335;

struct TEditorCommand {
  int32_t Values[3] = {0, 0, 0};
  uint8_t Code1[2] = {0, 0};
  uint8_t Code2[2] = {0, 0};
};

struct TEditorCommandTable {
  int16_t Count = 0;
  std::array<TEditorCommand, kEditorCommandsLimit> Entries{};
  void Clear() { *this = TEditorCommandTable(); }
};

/// The process-wide table that the block reader fills and the object stores.
TEditorCommandTable& EditorCommandTable();

/// The stored form of the table; it has no fields of its own.
class TEditorCommands : public TObject {
 public:
  TEditorCommands() = default;
  /// Reads count and entries back into the process-wide table.
  static std::unique_ptr<TEditorCommands> Load(TStream& s);
  /// Writes the count and the first count entries of the table.
  void Store(TStream& s) const;
};

TStreamRec& EditorCommandsRec();
