/*
 * Builds resource and string-list files and returns them as byte strings. SampleResourceFile
 * creates the sample views, puts them through a resource file on disk and reads the bytes back;
 * Slots, SetSlot and Poke32 work on such bytes directly. StringListFile and OneObjectFile lay
 * their bytes out by hand with Bytes, so the caller decides the exact content.
 */
#include "support/sample_files.h"

#include "streams/stream_registry.h"
#include "views/view_registry.h"

#include <memory>

#include "views/editor_commands.h"
#include "streams/resource_file.h"
#include "views/controls.h"
#include "views/menu_view.h"
#include "views/status_line.h"
#include "views/window.h"

namespace inspect_testing {

namespace {

using testing_support::Bytes;

std::unique_ptr<TDialog> SampleDialog(SampleLayout* layout) {
  auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 14), "Find \x8F");
  d->HelpCtx = 7;
  auto* input = d->Insert(std::make_unique<TInputLine>(TRect(3, 2, 30, 3), 20));
  input->SetValidator(std::make_unique<TRangeValidator>(0, 99));
  d->Insert(std::make_unique<THistory>(TRect(30, 2, 33, 3), input, 5));
  d->Insert(std::make_unique<TLabel>(TRect(2, 1, 10, 2), "~T~ext", input));
  auto* bar = d->Insert(std::make_unique<TScrollBar>(TRect(30, 4, 31, 9)));
  d->Insert(std::make_unique<TListBox>(TRect(2, 4, 30, 9), 1, bar));
  d->Insert(std::make_unique<TCheckBoxes>(TRect(2, 9, 20, 11),
                                          NewSItem("~C~ase", NewSItem("~W~ords", nullptr))));
  d->Insert(std::make_unique<TButton>(TRect(2, 11, 12, 13), "~O~K", 10, bfDefault));
  d->Insert(std::make_unique<TButton>(TRect(12, 11, 22, 13), "Off", 45, bfNormal));
  d->SelectNext(false);
  // The indexes are taken after the last Insert and SelectNext, so they describe the dialog in the
  // state it is returned in.
  if (layout) *layout = SampleLayout{d->IndexOf(input), d->IndexOf(d->Current), d->Count()};
  return d;
}

// Each item takes its successor as the last argument, so the nested calls read in menu order:
// Open, a line, Exit.
std::unique_ptr<TMenuBar> SampleMenuBar() {
  auto file = NewMenu(NewItem("~O~pen", "F3", 0x3D00, 100, 3,
                              NewLine(NewItem("E~x~it", "Alt-X", 0x2D00, 1, 0, nullptr))));
  auto items = NewSubMenu("~F~ile", 2, std::move(file), NewItem("~H~elp", "", 0, 9, 0, nullptr));
  return std::make_unique<TMenuBar>(TRect(0, 0, 80, 1), NewMenu(std::move(items)));
}

std::unique_ptr<TStatusLine> SampleStatusLine() {
  return std::make_unique<TStatusLine>(TRect(0, 24, 80, 25),
                                       NewStatusDef(0, 0xFFFF, NewStatusKey("~F1~ Help", 0x3B00, 9, nullptr), nullptr));
}

void FillEditorCommands(TEditorCommands& commands) {
  EditorCommandTable& t = commands.Table;
  t.Count = 2;
  t.Entries[0] = EditorCommand{{2049, 19200, 0}, {'K', 0}, {'K', 'b'}};
  t.Entries[1] = EditorCommand{{2050, -1, 7}, {0, 0}, {0, 0}};
}

}  // namespace

std::string SampleResourceFile(SampleLayout* layout) {
  testing_support::ScratchDir dir;
  // cd is declared after dir, so the old directory is back before the scratch one is removed. In
  // the same way types outlives the stream that points to it.
  testing_support::ChangeDir cd(dir.path());
  StreamRegistry types;
  RegisterViewTypes(types);
  types.Register(EditorCommandsRec());
  auto out = std::make_unique<TBufStream>("sample.res", smCreate, 512);
  out->Registry = &types;
  auto res = std::make_unique<TResourceFile>(std::move(out));
  auto status = SampleStatusLine();
  res->Put(status.get(), 2);
  auto dialog = SampleDialog(layout);
  res->Put(dialog.get(), 0);
  TEditorCommands commands;
  FillEditorCommands(commands);
  res->Put(&commands, 3);
  auto menu = SampleMenuBar();
  res->Put(menu.get(), 1);
  res->Close();
  return dir.Read("sample.res");
}

// Slot k starts at 2 + 4 * k, after the two-byte count, lowest byte first. The bytes FF FF FF FF
// give -1 through the int32_t cast.
std::vector<int64_t> Slots(const std::string& file) {
  std::vector<int64_t> slots;
  int count = static_cast<uint8_t>(file[0]) | (static_cast<uint8_t>(file[1]) << 8);
  for (int k = 0; k < count; ++k) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(file[static_cast<size_t>(2 + 4 * k + i)]);
    slots.push_back(static_cast<int32_t>(v));
  }
  return slots;
}

// 0x12345678 is stored as 78 56 34 12. The four bytes must already exist, since the string does
// not grow.
void Poke32(std::string& file, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

void SetSlot(std::string& file, int key, int32_t offset) {
  Poke32(file, static_cast<size_t>(2 + 4 * key), static_cast<uint32_t>(offset));
}

std::string StringListFile(const std::vector<StringRun>& runs) {
  Bytes area, index;
  for (const StringRun& run : runs) {
    // The third field is the area's size before this run's strings go in. If the first run holds
    // "ab" and "c", it takes 3 + 2 = 5 bytes with the length bytes, so the runs start at 0 and 5.
    index.u16(run.key).u16(static_cast<uint16_t>(run.strings.size())).u16(static_cast<uint16_t>(area.size()));
    for (const std::string& s : run.strings) area.str(s);
  }
  Bytes file = Bytes().u32(52).u16(static_cast<uint16_t>(area.size())).raw(area);
  file.u16(static_cast<uint16_t>(runs.size())).raw(index);
  return file.str_bytes();
}

// The object begins at 6, right after the two-byte count and the single four-byte slot.
std::string OneObjectFile(const Bytes& object) { return Bytes().i16(1).i32(6).raw(object).str_bytes(); }

}  // namespace inspect_testing
