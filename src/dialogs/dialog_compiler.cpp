#include "dialogs/dialog_compiler.h"

#include "dialogs/dialog_compiler_impl.h"
#include "dialogs/token_reader.h"
#include "driver/fatal.h"
#include "driver/text_utils.h"
#include "pascal/define_list.h"
#include "pascal/ident_table.h"
#include "platform/console.h"
#include "platform/text_file.h"
#include "streams/resource_file.h"
#include "streams/stream.h"
#include "views/fm_dialogs.h"

namespace {

// A large buffer keeps the system calls few; the bytes written do not depend on it.
constexpr int32_t kOutputBufferSize = 32768;

// The constant groups dialog sources may name, in the order a name present in
// several of them is taken from.
constexpr std::string_view kConstantGroups[] = {
    std::string_view("cm\0cd\0", 6), std::string_view("hc\0", 3), std::string_view("hs\0", 3),
    std::string_view("kb\0", 3), std::string_view("of\0", 3)};

// Names are looked up as the identifier table stores them: upper-cased and
// cut to their first 30 characters.
ShortString KeyName(const ShortString& text) { return UpperCase(text.Substr(0, 30)); }

}  // namespace

DialogCompiler::DialogCompiler(const DialogCompileInput& input) : in_(input) {}

DialogCompiler::~DialogCompiler() {
  // The lookup list shares its records with the identifier table.
  if (constants_) constants_->DeleteAll();
}

bool DialogCompiler::NextLine() {
  if (!source_ || source_->Eof()) return false;
  Line = TrimLeft(in_.Defines.FilterSourceLine(ShortString(source_->ReadLine())));
  ++LineNumber;
  Upper = UpperCase(Line);
  Pos = 1;
  return true;
}

bool DialogCompiler::Skippable() const { return Line.empty() || Line[0] == ';'; }

bool DialogCompiler::StartsWith(std::string_view text) const { return Upper.StartsWith(text); }

bool DialogCompiler::MatchKeyword(std::string_view keyword) {
  Pos = keyword.size();
  return StartsWith(keyword);
}

ShortString DialogCompiler::Token() { return ReadToken(Line, Pos); }

int32_t DialogCompiler::Value() { return TokenValue(Token()); }

bool DialogCompiler::MoreArguments() const { return Pos < Line.size(); }

int32_t DialogCompiler::TokenValue(const ShortString& token) {
  ShortString text = TrimValueToken(token);
  // Stored names begin with a letter or an underscore, so a number needs no search.
  unsigned char first = text.empty() ? 0 : text[0];
  bool numeric = (first >= '0' && first <= '9') || first == '$' || first == '+' || first == '-' || first == ' ';
  if (!numeric)
    if (TIdent* constant = constants_->FindName(text)) return constant->Value;
  int32_t value = 0;
  if (ParseNumber(text.view(), &value)) return value;
  Fatal("Unknown identifier (" + text + ") in line " + IntToStr(LineNumber));
}

void DialogCompiler::UnknownLine() const { Fatal("Unknown identifier in line " + IntToStr(LineNumber)); }

uint8_t DialogCompiler::ResourceKey(const ShortString& name, std::string_view unknownPrefix) {
  ShortString key = KeyName(name);
  TIdent* member = dlgIdx_->FindName(key);
  if (!member) Fatal(ShortString(unknownPrefix) + key);
  return static_cast<uint8_t>(member->Value);
}

void DialogCompiler::StoreResource(uint8_t key, const TObject& object) {
  TIdent* member = nullptr;
  for (int32_t i = 0; i < dlgIdx_->Count && !member; ++i)
    if (static_cast<uint8_t>(dlgIdx_->IdentAt(i)->Value) == key) member = dlgIdx_->IdentAt(i);
  if (!member) Fatal("*ERROR*: Index #" + IntToStr(key) + " out of range.");
  if (!resources_->KeyFree(key) || member->Used)
    Fatal("\r*ERROR*: Duplicate definition for \"" + member->Name + "\"");
  resources_->Put(&object, key);
  member->Used = true;
}

void DialogCompiler::Prepare() {
  dlgIdx_ = &RequireGroup(in_.Idents, "TDlgIdx");
  for (int32_t i = 0; i < dlgIdx_->Count; ++i) {
    const TIdent* member = dlgIdx_->IdentAt(i);
    if (member->Value < 0 || member->Value > 127)
      Fatal("Resource index \"" + member->Name + "\" has the value " + IntToStr(member->Value) +
            ", outside 0 to 127");
  }
  constants_ = NewIdentGroup(ShortString(), false);
  for (std::string_view name : kConstantGroups) {
    TIdentGroup& group = RequireGroup(in_.Idents, ShortString(name));
    for (int32_t i = 0; i < group.Count; ++i) constants_->Insert(group.IdentAt(i));
  }

  platform::StdOut().WriteLine("Reading " + in_.DlgInput.str());
  source_ = in_.Files.Open(in_.DlgInput.str());
  if (!source_) Fatal("Could not open input file");
  LineNumber = 0;
  auto out = std::make_unique<TBufStream>(in_.DlgOutput, smCreate, kOutputBufferSize);
  if (out->Status != stOk) {
    source_.reset();
    out.reset();
    EraseFile(in_.DlgOutput);
    Fatal("Could not create output file " + in_.DlgOutput);
  }
  resources_ = std::make_unique<TResourceFile>(std::move(out));
}

void DialogCompiler::Run() {
  Prepare();
  while (NextLine()) {
    platform::StdOut().Write("\r(" + IntToStr(LineNumber).str() + ")");
    if (Skippable()) continue;
    if (StartsWith("COLORDIALOG")) {
      CompileColorDialogBlock();
    } else if (StartsWith("DIALOG ")) {
      CompileDialogBlock();
    } else if (StartsWith("MENU ")) {
      CompileMenuBlock();
    } else if (StartsWith("STATUSLINE")) {
      CompileStatusLineBlock();
    } else if (StartsWith("EDITOR COMMANDS")) {
      CompileEditorCommandsBlock();
    } else {
      UnknownLine();
    }
  }
  Finish();
}

void DialogCompiler::Finish() {
  source_.reset();
  {
    std::unique_ptr<TSaverDialog> saver = std::make_unique<TSaverDialog>();
    StoreResource(kSaverDialogKey, *saver);
  }
  bool unresolved = false;
  for (int32_t i = 0; i < dlgIdx_->Count; ++i) {
    const TIdent* member = dlgIdx_->IdentAt(i);
    if (member->Used) continue;
    platform::StdOut().WriteLine("Unresolved identifier \"" + member->Name.str() + "\"");
    unresolved = true;
  }
  if (unresolved) Halt(1);
  platform::StdOut().WriteLine("\rWriting " + in_.DlgOutput.str());
  bool written = resources_->Close();
  resources_.reset();
  constants_->DeleteAll();
  constants_.reset();
  // The output is damaged; the run must not report success.
  if (!written) HaltWithLine(2, "Status is invalid");
}

void CompileDialogs(const DialogCompileInput& input) {
  DialogCompiler compiler(input);
  compiler.Run();
}
