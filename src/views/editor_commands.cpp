/*
 * Keeps the stored layout of the editor command table in one place: a 16-bit count, then per entry
 * three 32-bit values and two 2-byte codes, so Store and Load must change together.
 */
#include "views/editor_commands.h"

#include <algorithm>

#include "streams/stream.h"

void TEditorCommands::Store(TStream& s) const {
  const EditorCommandTable& t = Table;
  s.WriteI16(t.Count);
  // The count above goes out as it stands, but the entries stop at the table's size: 250 is
  // followed by 200 entries, -1 by none.
  int count = std::clamp<int>(t.Count, 0, kEditorCommandsLimit);
  for (int i = 0; i < count; ++i) {
    const EditorCommand& e = t.Entries[static_cast<size_t>(i)];
    for (int32_t v : e.Values) s.WriteI32(v);
    s.Write(e.Code1, 2);
    s.Write(e.Code2, 2);
  }
}

std::unique_ptr<TEditorCommands> TEditorCommands::Load(TStream& s) {
  auto commands = std::make_unique<TEditorCommands>();
  EditorCommandTable& t = commands->Table;
  int16_t count = s.ReadI16();
  // A count beyond the table cannot come from this compiler; read no more
  // entries than the table holds.
  t.Count = count;
  int n = std::clamp<int>(count, 0, kEditorCommandsLimit);
  for (int i = 0; i < n && s.Status == 0; ++i) {
    EditorCommand& e = t.Entries[static_cast<size_t>(i)];
    for (int32_t& v : e.Values) v = s.ReadI32();
    s.Read(e.Code1, 2);
    s.Read(e.Code2, 2);
  }
  return commands;
}

TStreamRec& EditorCommandsRec() {
  static TStreamRec rec = StreamRec<TEditorCommands>(kEditorCommandsTypeId);
  return rec;
}
