/*
 * Turns a dialog source into a resource file of stored dialogs. Run goes through three steps in
 * order: Prepare checks the indexes, gathers the constants and opens the files; ReadBlocks hands
 * each block to its own function; Finish adds the saver dialog, reports indexes left without a
 * resource and closes the file. The block functions read their lines and arguments through the
 * shared Line, Pos and LineNumber, and StoreResource takes the finished objects. Errors stop the
 * run by not returning.
 */
#include "dialogs/dialog_compiler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dialog_compiler_impl.h"
#include "strings/pseudo_text.h"
#include "dialogs/token_reader.h"
#include "base/error.h"
#include "base/text_utils.h"
#include "pascal/define_list.h"
#include "pascal/ident_table.h"
#include "platform/text_file.h"
#include "streams/disk_outputs.h"
#include "streams/output_streams.h"
#include "streams/resource_file.h"
#include "streams/stream.h"
#include "strings/string_access.h"
#include "views/fm_dialogs.h"

DialogCompiler::DialogCompiler(const DialogCompileInput& input, OutputStreams& outputs)
    : in_(input), outputs_(outputs), observer_(input.Observer) {}

DialogCompiler::~DialogCompiler() = default;

void DialogCompiler::TakeFilteredLine(std::string_view raw, size_t blanks) {
  // Only a directive, or a line met while Defines is not active, needs the filter. Any other line
  // stays a view into raw and costs no copy.
  if (!in_.Defines.IsActive() || IsSourceDirective(raw)) {
    filtered_ = in_.Defines.FilterSourceLine(ShortString(raw));
    Line = TrimLeftView(filtered_.view());
  } else {
    Line = raw.substr(blanks);
  }
}

int32_t DialogCompiler::OtherValue() {
  const ArgScan scan = ScanTextArgument(Line, Pos);
  // Such a token is put together in a copy; any other is passed on as the scan found it, which
  // lets PlaceOf give its column.
  if (scan.shape == ArgShape::kPieces) return TokenValue(ReadTokenInPieces(Line, Pos));
  Pos = scan.next;
  return TokenValue(scan.text);
}

ShortString DialogCompiler::Text() {
  // One name returned, so the text is made in place and not copied.
  ShortString text = Token();
  // Every text read here passes through Pseudo when it is set. Names such as resource keys are
  // read with Token instead, so they stay as written.
  if (in_.Pseudo) text = in_.Pseudo->Apply(text.view());
  return text;
}

int32_t DialogCompiler::TokenValue(std::string_view token) {
  std::string_view text = ValueText(token);
  int32_t value = 0;
  // Stored names begin with a letter or an underscore, so a number needs no search.
  unsigned char first = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
  bool numeric = (first >= '0' && first <= '9') || first == '$' || first == '+' || first == '-' || first == ' ';
  if (!numeric) {
    // Names are looked up as the identifier table stores them: upper-cased
    // and cut to their first 30 characters.
    IdentName key;
    key.AssignUpperCase(text);
    if (const int32_t* constant = constants_.Find(key)) return *constant;
  }
  // A name that is no constant gets here too, and may still parse as a number before it is
  // refused.
  if (ParseNumber(text, &value)) return value;
  const ShortString what = "Unknown identifier (" + ShortString(text) + ")";
  FatalAt(what + " in line " + IntToStr(LineNumber), what.str(), PlaceOf(token));
}

// Does not return, and callers count on that: BodyLine goes on to read a control's arguments right
// after this call.
void DialogCompiler::UnknownLine() const {
  FatalAt("Unknown identifier in line " + IntToStr(LineNumber), "Unknown identifier", PlaceOf(Line));
}

ErrorPlace DialogCompiler::PlaceOf(std::string_view text) const {
  const SourcePlace here = Here();
  // Here gives the column where Line begins. With two blanks before "STATICTEXT 1" that is 3, and
  // the argument at offset 11 is in column 14.
  int32_t column = here.column;
  // A token read in pieces is a copy: the line's start is all that is known.
  if (text.data() >= Line.data() && text.data() <= Line.data() + Line.size())
    column += static_cast<int32_t>(text.data() - Line.data());
  return ErrorPlace{in_.DlgInput.str(), LineNumber, column};
}

uint8_t DialogCompiler::ResourceKey(const ShortString& name, std::string_view unknownPrefix) {
  // Cut and upper-cased to match the names in the table.
  ShortString key = UpperCase(name.Substr(0, kIdentNameLength));
  TIdent* member = dlgIdx_->FindName(key);
  if (!member) Fatal(ShortString(unknownPrefix) + key);
  // Fits a byte, since Prepare refused values outside 0 to 127.
  return static_cast<uint8_t>(member->Value);
}

void DialogCompiler::StoreResource(uint8_t key, const TObject& object) {
  // The bound is tested first, so a key past the table is reported like one no member has.
  TIdent* member = key < std::size(byKey_) ? byKey_[key] : nullptr;
  if (!member) Fatal("*ERROR*: Index #" + IntToStr(key) + " out of range.");
  if (!resources_->KeyFree(key) || stored_->Defined(member))
    Fatal("\r*ERROR*: Duplicate definition for \"" + member->Name + "\"");
  resources_->Put(&object, key);
  outputs_.ObjectPut(key);
  stored_->Define(member);
  // Told last, when the resource is already in the file and marked as stored.
  if (observer_) observer_->OnStored(key, object);
}

SourcePlace DialogCompiler::Here() const {
  // The line is a view of the line read, past its blanks, unless the
  // directive filter made it anew.
  const auto at = reinterpret_cast<uintptr_t>(Line.data());
  const auto start = reinterpret_cast<uintptr_t>(raw_.data());
  const size_t blanks = at >= start && at <= start + raw_.size() ? at - start : LeadingBlanks(raw_.data(), raw_.size());
  return {LineNumber, static_cast<int32_t>(blanks) + 1};
}

void DialogCompiler::TellBlock(DialogBlockKind kind, uint8_t key) {
  if (!observer_) return;
  const SourcePlace here = Here();
  observer_->OnBlock(kind, key, here.line, here.column);
}

void DialogCompiler::Prepare() {
  dlgIdx_ = &RequireGroup(in_.Idents, "TDlgIdx");
  stored_.emplace(*dlgIdx_);
  for (int32_t i = 0; i < dlgIdx_->Count; ++i) {
    const TIdent* member = dlgIdx_->IdentAt(i);
    // Checked for every member before the next loop uses the values as positions in byKey_.
    if (member->Value < 0 || member->Value > 127)
      Fatal("Resource index \"" + member->Name + "\" has the value " + IntToStr(member->Value) +
            ", outside 0 to 127");
  }
  // Runs backwards so that the first of several members with one value is the one kept: if members
  // 0 and 3 are both 5, member 3 is written and then replaced by member 0.
  for (int32_t i = dlgIdx_->Count - 1; i >= 0; --i) byKey_[dlgIdx_->IdentAt(i)->Value] = dlgIdx_->IdentAt(i);
  TIdentGroup* groups[std::size(kConstantGroups)];
  size_t total = 0;
  for (size_t i = 0; i < std::size(kConstantGroups); ++i) {
    groups[i] = &RequireGroup(in_.Idents, ShortString(kConstantGroups[i]));
    total += static_cast<size_t>(groups[i]->Count);
  }
  // Room for all groups at once, so AddGroup never rehashes. A name in two groups keeps the value
  // of the group listed first.
  constants_.Reserve(total);
  for (TIdentGroup* group : groups) constants_.AddGroup(*group);

  in_.Out.ProgressLine("Reading " + in_.DlgInput.str());
  source_ = in_.Files.Open(in_.DlgInput.str());
  if (!source_) Fatal("Could not open input file");
  LineNumber = 0;
  // Has to come before Create, so that an output naming one of the inputs is refused before it is
  // touched.
  RefuseOutputOverInput(in_.Inputs, in_.DlgOutput);
  std::unique_ptr<TStream> out = outputs_.Create(in_.DlgOutput.str(), OutputKind::kResourceFile);
  // Set before the stream is moved into the resource file; after the move, out is empty.
  out->Registry = &in_.Strings.Types();
  resources_ = std::make_unique<TResourceFile>(std::move(out), outputs_.CreateTemporary());
}

void DialogCompiler::Run() {
  Prepare();
  try {
    ReadBlocks();
  } catch (Error& e) {
    // Only errors from reading blocks get this place, with the last line read; those of Prepare
    // and Finish pass as they are.
    e.PlaceAt(ErrorPlace{in_.DlgInput.str(), LineNumber});
    throw;
  }
  Finish();
}

void DialogCompiler::ReadBlocks() {
  while (NextLine()) {
    // The progress counter, built without a temporary string per line.
    char progress[16] = "\r(";
    // One byte is held back for the closing bracket. Ten digits would take 2 + 10 + 1 = 13 of the
    // 16.
    char* end = std::to_chars(progress + 2, progress + sizeof progress - 1, LineNumber).ptr;
    *end++ = ')';
    in_.Out.Progress(std::string_view(progress, static_cast<size_t>(end - progress)));
    if (Skippable()) continue;
    if (StartsWith("COLORDIALOG")) {
      CompileColorDialogBlock();
    } else if (StartsWith("DIALOG ")) {
      // Reads on through the block's END, so this loop next sees the line after it.
      CompileDialogBlock();
    } else if (StartsWith("MENU ")) {
      CompileMenuBlock();
    } else if (StartsWith("STATUSLINE")) {
      CompileStatusLineBlock();
    } else if (StartsWith("EDITOR COMMANDS")) {
      CompileEditorCommandsBlock();
    } else {
      // An END outside any block ends up here as well.
      UnknownLine();
    }
  }
}

void DialogCompiler::Finish() {
  source_.reset();
  raw_ = {};
  {
    // This dialog comes from no source block. It is stored before the check below, which would
    // otherwise list its index as unresolved; a source that already filled the key gets the
    // duplicate error.
    std::unique_ptr<TSaverDialog> saver = std::make_unique<TSaverDialog>(in_.Strings);
    StoreResource(kSaverDialogKey, *saver);
  }
  std::vector<std::string> unresolved;
  for (int32_t i = 0; i < dlgIdx_->Count; ++i) {
    const TIdent* member = dlgIdx_->IdentAt(i);
    if (stored_->Defined(member)) continue;
    // Each missing index is written out before the run stops, so one run shows them all.
    in_.Out.WriteLine("Unresolved identifier \"" + member->Name.str() + "\"");
    unresolved.push_back(member->Name.str());
  }
  if (!unresolved.empty()) StopUnresolved(unresolved, ErrorPlace{in_.DlgInput.str(), LineNumber});
  in_.Out.ProgressLine("\rWriting " + in_.DlgOutput.str());
  bool written = resources_->Close();
  // The file object is let go before a failed write is reported.
  resources_.reset();
  // The output is damaged; the run must not report success.
  if (!written) FailWriteOutput(OutputKind::kResourceFile, in_.DlgOutput);
}

void CompileDialogs(const DialogCompileInput& input) {
  // Declared before the compiler, so it is destroyed after it; used only when the input brings no
  // outputs of its own.
  DiskOutputs disk;
  DialogCompiler compiler(input, input.Outputs ? *input.Outputs : disk);
  compiler.Run();
}
