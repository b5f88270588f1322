// One compile: everything it owns beyond one phase, and the phases that the
// driver runs in its order. Two sessions share nothing, so they may compile
// one after the other or side by side on two threads.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/short_string.h"
#include "compile/compile_plan.h"
#include "pascal/define_list.h"
#include "pascal/ident_table.h"
#include "streams/disk_outputs.h"
#include "streams/stream_registry.h"
#include "strings/string_access.h"

class DialogObserver;
class PseudoText;
class StringObserver;

namespace platform {
class InputFiles;
class TextFileOpener;
}  // namespace platform

/// What a tool that looks at a compile rather than runs it may hand a
/// session; each is optional, and none are owned. One object may be both
/// observers.
struct CompileHooks {
  /// Where the string lists and resource files go, and are read back from,
  /// by their output names; null for files (the session's DiskOutputs).
  OutputStreams* Outputs = nullptr;
  /// Told where each string of a language file came from.
  StringObserver* Strings = nullptr;
  /// Told where each block, view and item of a dialog file came from.
  DialogObserver* Dialogs = nullptr;
};

/// What a session carries from one language to the next: the string list
/// of the last language that compiled its strings (one that does not
/// compile them uses that list), and where the conditional directives of
/// the sources read left the reading.
struct CarriedState {
  ShortString LngInput, LngOutput;
  ConditionState Conditions;
  friend bool operator==(const CarriedState&, const CarriedState&) = default;
};

class CompileSession {
 public:
  /// Registers the storable types (a refused registration is reported on
  /// out, as "RegisterError, ObjType=" and the id) and creates the
  /// conditional symbols: VER20, VIRTUALPASCAL and the given ones, or OS2
  /// when there are none. Sources are opened through files; the hooks must
  /// outlive the session.
  CompileSession(const std::vector<ShortString>& symbols, MessageSink& out, platform::TextFileOpener& files,
                 const CompileHooks& hooks = {});

  /// A session of its own for a language of the run that prepared compiles
  /// (its ReadIndexes done): its identifiers, which the two only read from
  /// now on (prepared must outlive this one and read no more units), and a
  /// copy of its symbols, going on from the carried state. The types are
  /// registered again without a word: prepared reported any refusal.
  CompileSession(const CompileSession& prepared, const CarriedState& carried, MessageSink& out,
                 platform::TextFileOpener& files, const CompileHooks& hooks = {});

  /// One identifier group per CONST or TYPE line of the [Parser] section.
  void ReadParserSection(const std::vector<std::pair<ShortString, ShortString>>& lines);
  void ReadDefinesFile(const ShortString& name);
  void ScanUnit(const ShortString& name);
  /// Everything a compile knows before its first language: the [Parser]
  /// section's groups, then each Defines file and each Indexes unit of the
  /// [Controls] section, in the order they are listed. An error is placed
  /// at what was being read, when it has no place of its own.
  void ReadIndexes(const CompilePlan& plan);
  /// The string compiler of one language (compile: its ProcessDLs is YES).
  void CompileStrings(bool compile, const ShortString& lngInput, const ShortString& lngOutput,
                      const platform::InputFiles* inputs);
  /// The dialog compiler of one language.
  void CompileDialogs(const ShortString& dlgInput, const ShortString& dlgOutput, const platform::InputFiles* inputs);
  /// The clean-up after each language: its strings go.
  void EndLanguage();

  /// What this session would carry to the next language now.
  CarriedState Carried() const;
  /// The plan's language at an index: its strings (or the list of the last
  /// language that compiled them), its dialogs, then EndLanguage. A file
  /// name it lacks stops the run. No output may overwrite one of inputs.
  /// With Encoding=UTF-8 its two files are converted to its CodePage as they
  /// are read; a character the code page lacks stops the run with its place.
  /// An error without a place of its own is placed at the key of the file
  /// being compiled. A pseudo-language's texts are transformed as they are compiled.
  void CompileLanguage(const CompilePlan& plan, size_t language, const platform::InputFiles* inputs);
  /// True once CompileLanguage has gone on from the strings to the dialogs.
  bool InDialogs() const { return inDialogs_; }

  LanguageStrings& Strings() { return strings_; }
  TIdentTable& Idents() { return *table_; }
  /// The conditional symbols, and where the directives read so far left the reading.
  const TDefineList& Defines() const { return defines_; }

 private:
  MessageSink& out_;
  std::unique_ptr<platform::TextFileOpener> checked_;  // the given files, whose read errors stop the run
  platform::TextFileOpener& files_;
  CompileHooks hooks_;
  DiskOutputs disk_;
  OutputStreams& outputs_;  // the hooks' outputs, or disk_
  StreamRegistry types_;
  LanguageStrings strings_{types_};
  TIdentTable idents_{10, 10};
  TIdentTable* table_ = &idents_;  // idents_, or the table of the session this one was prepared by
  TDefineList defines_;
  LanguageFiles language_;  // of the language being compiled, or the last one
  platform::TextFileOpener* sources_ = nullptr;  // the language's own files, converted; null for files_
  const PseudoText* pseudo_ = nullptr;  // while a pseudo-language is compiled: how its texts are made
  bool inDialogs_ = false;
};
