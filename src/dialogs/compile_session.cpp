/*
 * Carries the state that the compiles of a run share: registered types, identifiers, defines and
 * the string list. ReadIndexes fills the identifiers and defines from the configuration, and
 * CompileLanguage then compiles one language's strings and after them its dialogs, passing both
 * steps the same objects. EndLanguage drops what belongs to a single language. File names are kept
 * in language_, so one language can inherit them from the one before.
 */
#include "dialogs/compile_session.h"

#include <string>

#include "base/text_utils.h"
#include "config/ini_file.h"
#include "dialogs/dialog_compiler.h"
#include "pascal/pascal_scanner.h"
#include "strings/language_compiler.h"
#include "strings/str_list.h"
#include "views/editor_commands.h"
#include "views/view_registry.h"

CompileSession::CompileSession(const std::vector<ShortString>& symbols, MessageSink& out,
                               platform::TextFileOpener& files, const CompileHooks& hooks)
    : out_(out), files_(files), hooks_(hooks), defines_(symbols) {
  // A refused type is only reported by its number; the constructor carries on with the remaining
  // registrations.
  auto refused = [&out](uint32_t id) { out.WriteLine("RegisterError, ObjType=" + std::to_string(id)); };
  if (!types_.Register(StrListMakerRec())) refused(StrListMakerRec().ObjType);
  for (uint32_t id : RegisterViewTypes(types_)) refused(id);
  if (!types_.Register(EditorCommandsRec())) refused(EditorCommandsRec().ObjType);
}

void CompileSession::ReadParserSection(const std::vector<std::pair<ShortString, ShortString>>& lines) {
  idents_.ReadParserSection(lines);
}

void CompileSession::ReadDefinesFile(const ShortString& name) { defines_.ReadDefinesFile(name, files_); }

void CompileSession::ScanUnit(const ShortString& name) { ScanPascalUnit(idents_, name, files_, out_); }

void CompileSession::ReadIndexes(const TIniFile& config) {
  ReadParserSection(config.SectionLines("Parser"));
  ForEachWord(config.GetValue("Controls", "Defines"), [this](const ShortString& name) { ReadDefinesFile(name); });
  ForEachWord(config.GetValue("Controls", "Indexes"), [this](const ShortString& name) { ScanUnit(name); });
}

// The leading :: is needed to reach the free function, since the plain name would find this
// method. CompileDialogs below does the same.
void CompileSession::CompileStrings(bool compile, const ShortString& lngInput, const ShortString& lngOutput,
                                    const platform::InputFiles* inputs) {
  ::CompileStrings(compile, StringCompileInput{idents_, defines_, files_, out_, strings_, lngInput, lngOutput, inputs,
                                               hooks_.Outputs, hooks_.Strings});
}

void CompileSession::CompileDialogs(const ShortString& dlgInput, const ShortString& dlgOutput,
                                    const platform::InputFiles* inputs) {
  ::CompileDialogs(DialogCompileInput{idents_, defines_, files_, out_, strings_, dlgInput, dlgOutput, inputs,
                                      hooks_.Outputs, hooks_.Dialogs});
}

// The defines and the file names in language_ are left alone and carry over to the next language.
void CompileSession::EndLanguage() {
  strings_.Release();
  idents_.ClearUsedMarks();
}

namespace {

ShortString Quoted(const ShortString& text) { return "\"" + text + "\"."; }

}  // namespace

LanguageFiles CompileSession::FilesOf(const TIniFile& config, const ShortString& language) const {
  // Starting from the previous names matters when ProcessDLs is not YES: the LNG names then stay
  // those of the last language that compiled strings. The DLG names are replaced in either case,
  // even by empty ones.
  LanguageFiles files = language_;
  files.CompilesStrings = UpperCase(config.GetValue(language, "ProcessDLs")) == "YES";
  if (files.CompilesStrings) {
    files.LngInput = config.GetValue(language, "LngInput");
    files.LngOutput = config.GetValue(language, "LngOutput");
  }
  files.DlgInput = config.GetValue(language, "DlgInput");
  files.DlgOutput = config.GetValue(language, "DlgOutput");
  return files;
}

void CompileSession::CompileLanguage(const TIniFile& config, const ShortString& language,
                                     const platform::InputFiles* inputs) {
  // Stays false until the string step has returned, so it tells which of the two steps was under
  // way.
  inDialogs_ = false;
  const LanguageFiles files = FilesOf(config, language);
  if (files.CompilesStrings) {
    if (files.LngInput.empty()) Fatal("No LNG input file defined for language " + Quoted(language));
    if (files.LngOutput.empty()) Fatal("No LNG output file defined for language " + Quoted(language));
    language_.LngInput = files.LngInput;
    language_.LngOutput = files.LngOutput;
  }
  // Called even when this language compiles no strings; the flag says so, and the names are then
  // the inherited ones.
  CompileStrings(files.CompilesStrings, language_.LngInput, language_.LngOutput, inputs);
  inDialogs_ = true;
  language_.DlgInput = files.DlgInput;
  // The DLG names are checked only now, so a language without them still has its string step run
  // first.
  if (language_.DlgInput.empty()) Fatal("No DLG input file defined for language " + Quoted(language));
  language_.DlgOutput = files.DlgOutput;
  if (language_.DlgOutput.empty()) Fatal("No DLG output file defined for language " + Quoted(language));
  CompileDialogs(language_.DlgInput, language_.DlgOutput, inputs);
  EndLanguage();
}
