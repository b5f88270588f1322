// The language file compiler: turns a language source, one string per member
// of the TStrIdx enumeration, into a compiled string-list file, and loads the
// compiled list back for the dialog compiler of the same language.
#pragma once

#include <cstdint>

#include "base/short_string.h"

class LanguageStrings;
class MessageSink;
class OutputStreams;
class PseudoText;
class StringObserver;
class TIdentTable;
class TDefineList;
namespace platform {
class InputFiles;
class TextFileOpener;
}  // namespace platform

/// What one compiled string list holds at most: bytes of strings, and runs.
constexpr uint16_t kStringAreaSize = 65520;
constexpr uint16_t kIndexSize = 640;

struct StringCompileInput {
  TIdentTable& Idents;
  TDefineList& Defines;
  platform::TextFileOpener& Files;
  MessageSink& Out;  // progress lines and the unresolved names
  LanguageStrings& Strings;  // the language's strings, and the compile's registry
  ShortString LngInput;
  ShortString LngOutput;
  /// The run's inputs, none of which the output may overwrite; null when
  /// nothing is to be checked.
  const platform::InputFiles* Inputs = nullptr;
  /// Where the list is written and read back from; null for files (a
  /// DiskOutputs of the compile's own).
  OutputStreams* Outputs = nullptr;
  /// Told where each string came from; null when nobody asks.
  StringObserver* Observer = nullptr;
  /// For a pseudo-language: what every string becomes before it is stored,
  /// and what the observer is told; null to store them as they are.
  const PseudoText* Pseudo = nullptr;
};

/// With compile set, compiles LngInput into LngOutput; in both cases loads the
/// list from LngOutput as the current string list (a failure to load is fatal
/// only after compiling). LngOutput is the name of an output of Outputs.
void CompileStrings(bool compile, const StringCompileInput& input);
