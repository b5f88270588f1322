/*
 * Runs a compile in phases over state that the session keeps: the storable types, the identifier
 * table, the conditional symbols and the strings of the current language. ReadIndexes fills the
 * table and the symbols; CompileLanguage then runs the string compiler and the dialog compiler for
 * one planned language, handing both the same strings_, and EndLanguage releases them. Source
 * reads pass through a wrapper that makes read errors fatal and, for a language in UTF-8, through
 * a second one that converts its files. Errors travel up as exceptions.
 */
#include "compile/compile_session.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

#include "base/text_utils.h"
#include "base/utf8_text.h"
#include "config/ini_file.h"
#include "dialogs/dialog_compiler.h"
#include "pascal/pascal_scanner.h"
#include "platform/file.h"
#include "platform/system.h"
#include "platform/text_file.h"
#include "strings/language_compiler.h"
#include "strings/pseudo_text.h"
#include "strings/str_list.h"
#include "views/editor_commands.h"
#include "views/view_registry.h"

namespace {

// Registers the storable types; returns the ids refused.
std::vector<uint32_t> RegisterTypes(StreamRegistry& types) {
  // A refusal does not stop the registrations after it. The caller decides what becomes of the
  // ids: the first constructor reports them, the second drops them.
  std::vector<uint32_t> refused;
  if (!types.Register(StrListMakerRec())) refused.push_back(StrListMakerRec().ObjType);
  for (uint32_t id : RegisterViewTypes(types)) refused.push_back(id);
  if (!types.Register(EditorCommandsRec())) refused.push_back(EditorCommandsRec().ObjType);
  return refused;
}

}  // namespace

namespace {

class CheckedOpener : public platform::TextFileOpener {
 public:
  explicit CheckedOpener(platform::TextFileOpener& files) : files_(files) {}
  std::unique_ptr<platform::TextSource> Open(const std::string& name) override {
    std::unique_ptr<platform::TextSource> source = files_.Open(name);
    // A file that cannot be opened stays a plain null for the caller to handle; only errors after
    // the opening are made fatal.
    if (!source) return nullptr;
    // A source whose lines end at a read error stops the run there: the
    // rest of the file is not there to compile.
    source->OnReadError([name](int error) {
      // The handler holds its own copy of name, as it can run after Open has returned and the
      // caller's string is gone.
      throw Error(ErrorKind::kFatal, "Error reading file " + name + ": " + platform::ErrorText(error));
    });
    return source;
  }
  bool ReadAll(const std::string& name, std::string* bytes) override {
    if (files_.ReadAll(name, bytes)) return true;
    // Whether it was there but went wrong part way: asked of the disk
    // again, only on the way to a stop.
    std::string again;
    int error = 0;
    platform::ReadRegularFile(name, kReadLimit, &again, &error);
    // With error still 0 the caller gets false, even if this second read succeeded: its bytes are
    // dropped.
    if (error) throw Error(ErrorKind::kFatal, "Error reading file " + name + ": " + platform::ErrorText(error));
    return false;
  }

 private:
  // 64 * 1048576 = 67108864; it limits the second read only, not the one through files_.
  static constexpr uint64_t kReadLimit = uint64_t{64} << 20;
  platform::TextFileOpener& files_;
};

// The wrapper keeps a reference, so files must outlive it.
std::unique_ptr<platform::TextFileOpener> ReadErrorsStop(platform::TextFileOpener& files) {
  return std::make_unique<CheckedOpener>(files);
}

}  // namespace

// Members are initialised in the order the header declares them, not in that of this list:
// checked_ must stay declared before files_, which is bound to what it points at.
CompileSession::CompileSession(const std::vector<ShortString>& symbols, MessageSink& out,
                               platform::TextFileOpener& files, const CompileHooks& hooks)
    : out_(out), checked_(ReadErrorsStop(files)), files_(*checked_), hooks_(hooks), outputs_(hooks.Outputs ? *hooks.Outputs : disk_), defines_(symbols) {
  for (uint32_t id : RegisterTypes(types_)) out.WriteLine("RegisterError, ObjType=" + std::to_string(id));
}

CompileSession::CompileSession(const CompileSession& prepared, const CarriedState& carried, MessageSink& out,
                               platform::TextFileOpener& files, const CompileHooks& hooks)
    : out_(out), checked_(ReadErrorsStop(files)), files_(*checked_), hooks_(hooks), outputs_(hooks.Outputs ? *hooks.Outputs : disk_) {
  RegisterTypes(types_);
  // Compiling a language only reads the identifiers: one table serves every session.
  table_ = prepared.table_;
  defines_.CopyFrom(prepared.defines_);
  // Set after the copy, so that the carried conditions have the last word over the prepared
  // session's.
  defines_.SetConditions(carried.Conditions);
  language_.LngInput = carried.LngInput;
  language_.LngOutput = carried.LngOutput;
}

// CompileLanguage changes these two names only for a language that compiles its strings, so a list
// stays carried through languages that merely use it.
CarriedState CompileSession::Carried() const {
  return {language_.LngInput, language_.LngOutput, defines_.Conditions()};
}

// Writes through table_, which in a session made from a prepared one is the prepared session's
// table.
void CompileSession::ReadParserSection(const std::vector<std::pair<ShortString, ShortString>>& lines) {
  table_->ReadParserSection(lines);
}

void CompileSession::ReadDefinesFile(const ShortString& name) { defines_.ReadDefinesFile(name, files_); }

void CompileSession::ScanUnit(const ShortString& name) { ScanPascalUnit(*table_, name, files_, out_); }

namespace {

// Runs a step; an error it raises without a place gets the one given.
template <typename Step>
void PlacedAt(const ErrorPlace& place, Step step) {
  // The error is caught by reference and rethrown as the same object, so it keeps its kind and
  // message. Exceptions of other types pass through without a place.
  try {
    step();
  } catch (Error& e) {
    e.PlaceAt(place);
    throw;
  }
}

}  // namespace

void CompileSession::ReadIndexes(const CompilePlan& plan) {
  PlacedAt(plan.At(ConfigPlace{plan.ParserLine, 1}), [&] { ReadParserSection(plan.Parser); });
  for (const PlannedName& name : plan.Defines) PlacedAt(plan.At(name.Place), [&] { ReadDefinesFile(name.Name); });
  // The listed order matters: a constant can be defined by one from a unit scanned earlier, not by
  // one from a later unit.
  for (const PlannedName& name : plan.Indexes) PlacedAt(plan.At(name.Place), [&] { ScanUnit(name.Name); });
}

// Called directly rather than by CompileLanguage, this reads through files_ without conversion and
// with no pseudo-language, as sources_ and pseudo_ are then null.
void CompileSession::CompileStrings(bool compile, const ShortString& lngInput, const ShortString& lngOutput,
                                    const platform::InputFiles* inputs) {
  ::CompileStrings(compile, StringCompileInput{*table_, defines_, sources_ ? *sources_ : files_, out_, strings_, lngInput,
                                               lngOutput, inputs, &outputs_, hooks_.Strings, pseudo_});
}

void CompileSession::CompileDialogs(const ShortString& dlgInput, const ShortString& dlgOutput,
                                    const platform::InputFiles* inputs) {
  ::CompileDialogs(DialogCompileInput{*table_, defines_, sources_ ? *sources_ : files_, out_, strings_, dlgInput,
                                      dlgOutput, inputs, &outputs_, hooks_.Dialogs, pseudo_});
}

// The identifiers, the symbols and the names in language_ stay for the next language.
void CompileSession::EndLanguage() { strings_.Release(); }

namespace {

// Opens a language's two files written in UTF-8 as the text of its code
// page; every other file (a unit named by a directive, say) as it is.
class ConvertingOpener : public platform::TextFileOpener {
 public:
  ConvertingOpener(platform::TextFileOpener& files, const LanguageFiles& language)
      : files_(files), language_(language) {}

  std::unique_ptr<platform::TextSource> Open(const std::string& name) override {
    // Names are compared as exact text, so a file is converted only under the spelling the plan
    // gives it.
    if (name != language_.LngInput.str() && name != language_.DlgInput.str()) return files_.Open(name);
    std::string utf8, converted;
    // The conversion works on the whole text, so the file is read at once and served from memory
    // afterwards.
    if (!files_.ReadAll(name, &utf8)) return nullptr;
    ConversionError error;
    if (!Utf8ToCodePage(utf8, language_.CodePage, converted, error))
      FatalAt(name + ":" + std::to_string(error.line) + ":" + std::to_string(error.column) + ": " + error.what,
              error.what, ErrorPlace{name, static_cast<int32_t>(error.line), static_cast<int32_t>(error.column)});
    return std::make_unique<platform::MemoryTextSource>(std::move(converted));
  }
  // Gives the bytes as they are, even for the two language files: only Open converts.
  bool ReadAll(const std::string& name, std::string* bytes) override { return files_.ReadAll(name, bytes); }

 private:
  platform::TextFileOpener& files_;
  const LanguageFiles& language_;
};

}  // namespace

void CompileSession::CompileLanguage(const CompilePlan& plan, size_t index, const platform::InputFiles* inputs) {
  inDialogs_ = false;
  const PlannedLanguage& language = plan.Languages[index];
  const LanguageFiles& files = language.Files;
  const std::vector<PlanFault> faults = plan.Faults(index);
  // The faults stop the compile where it comes to them: the dialog files'
  // only once the strings are compiled.
  auto stopAt = [&](std::initializer_list<LanguageKey> keys) {
    // The first matching fault in the plan's order is thrown; the order of keys plays no part.
    for (const PlanFault& fault : faults)
      if (std::find(keys.begin(), keys.end(), fault.Key) != keys.end())
        throw Error(ErrorKind::kFatal, fault.Message.str(), std::string(), fault.Place);
  };
  // Encoding and code page are checked here because the converter below relies on both.
  stopAt({LanguageKey::kPseudoOf, LanguageKey::kPseudoGrowth, LanguageKey::kEncoding, LanguageKey::kCodePage,
          LanguageKey::kLngInput, LanguageKey::kLngOutput});
  language_.Utf8 = files.Utf8;
  language_.CodePage = files.CodePage;
  if (files.CompilesStrings) {
    language_.LngInput = files.LngInput;
    language_.LngOutput = files.LngOutput;
  }
  // Only the language's own files are converted: a borrowed string list is compiled already.
  LanguageFiles own = files;
  if (!files.CompilesStrings) own.LngInput = "";
  ConvertingOpener converting(files_, own);
  // sources_ and pseudo_ point at locals of this call, so they are cleared however it ends, by an
  // exception too.
  struct Restore {
    platform::TextFileOpener*& p;
    const PseudoText*& pseudo;
    ~Restore() {
      p = nullptr;
      pseudo = nullptr;
    }
  } restore{sources_, pseudo_};
  if (files.Utf8) sources_ = &converting;
  std::optional<PseudoText> pseudo;
  if (language.PseudoOf) pseudo_ = &pseudo.emplace(language.PseudoGrowth, files.CodePage);
  PlacedAt(plan.PlaceOfKey(language, LanguageKey::kLngInput),
           [&] { CompileStrings(files.CompilesStrings, language_.LngInput, language_.LngOutput, inputs); });
  // Set before the dialog names are checked, so a fault in one of them already counts as past the
  // strings.
  inDialogs_ = true;
  stopAt({LanguageKey::kDlgInput, LanguageKey::kDlgOutput});
  language_.DlgInput = files.DlgInput;
  language_.DlgOutput = files.DlgOutput;
  PlacedAt(plan.PlaceOfKey(language, LanguageKey::kDlgInput),
           [&] { CompileDialogs(language_.DlgInput, language_.DlgOutput, inputs); });
  // Reached only when both compilers succeed; after an error strings_ is not released here.
  EndLanguage();
}
