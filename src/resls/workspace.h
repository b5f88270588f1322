// One configuration folder as the editor shows it: the configuration, the
// open buffers over the disk, and the in-memory compile of its languages
// with rescheck's findings, kept up to date as buffers change. A change
// compiles again only the languages whose files it touches; a change to
// the configuration or to a file read before the languages starts over.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/dialog_observer.h"
#include "rescheck/checker.h"
#include "rescheck/finding.h"
#include "rescheck/options.h"
#include "resdump/inspect.h"
#include "resdump/names.h"
#include "resls/files.h"

class GlyphDecoder;

namespace resls {

/// A name of the units and where it is declared.
struct Declaration {
  std::string name;   // as the unit spells it
  int32_t value = 0;
  std::string group;  // the group's name: "cm cd", "TStrIdx"
  bool typeGroup = false;
  std::string path;   // the unit's absolute path
  int line = 0;       // from 1; 0 when not found in the text
  int column = 0;     // from 1
};

/// Whether a group's name is the one wanted, in any letter case, or one of
/// the prefixes of a CONST group ("cm" of "cm cd").
bool EqualsGroup(std::string_view group, std::string_view wanted);

/// What the dialog compiler told of one language's dialog file.
struct DialogIndex {
  struct Block {
    DialogBlockKind kind;
    uint8_t key;
    int line;
  };
  struct Control {
    std::string type;  // "TButton", or "item 2 of TCheckBoxes" for a cluster's item
    int x = 0, y = 0, width = 0, height = 0;
    size_t block = 0;  // index in blocks
    bool hasText = false;
    int needed = 0;  // display columns its text needs
    int room = 0;    // display columns the control gives it
  };
  std::vector<Block> blocks;
  std::map<int, Control> controls;  // by source line
  /// The block whose header is the line, or null.
  const Block* BlockAt(int line) const;
};

/// One language as the workspace compiled it last.
struct LanguageState {
  std::string name;
  std::string lngPath, dlgPath;  // absolute; lng empty for a borrowed list
  int codePage = 866;
  DialogIndex dialogs;
};

struct Settings {
  std::string platform;
  std::vector<std::string> symbols;
};

class Workspace {
 public:
  explicit Workspace(Settings settings);
  ~Workspace();

  /// The folder the editor opened; its configuration is used when it has one.
  void SetRoot(const std::string& folder);
  /// The buffers; each returns the paths whose findings may have changed.
  std::set<std::string> Open(const std::string& path, std::string text);
  std::set<std::string> Change(const std::string& path, std::string text);
  std::set<std::string> Close(const std::string& path);

  /// The findings in a file, as rescheck gives them.
  std::vector<rescheck::Finding> FindingsIn(const std::string& path) const;
  /// The absolute path of a finding's file.
  std::string PathOf(const std::string& name) const { return files_.PathOf(name); }

  /// The text of a file: its buffer, else the disk.
  bool Text(const std::string& path, std::string* text) const { return files_.Text(path, text); }
  bool HasConfiguration() const { return checker_ != nullptr; }
  const std::string& ConfigPath() const { return configPath_; }
  /// The plan, when there is a configuration.
  const std::vector<LanguageState>& Languages() const { return languages_; }
  const std::vector<rescheck::LanguageRun>* Runs() const;
  /// The index of the language whose dialog file, or language file, is the path.
  std::optional<size_t> DialogLanguage(const std::string& path) const;
  std::optional<size_t> StringLanguage(const std::string& path) const;
  /// Whether the file is read as a dialog file, or as a language file: a
  /// language's, or one named so.
  bool IsDialogFile(const std::string& path) const;
  bool IsStringFile(const std::string& path) const;

  /// A name of the units, in any letter case; null when none.
  const Declaration* Find(std::string_view name) const;
  /// Every name of a group (by its group name), in name order.
  std::vector<const Declaration*> Group(std::string_view groupName) const;
  /// The name of a group's value, or empty.
  std::string NameOf(std::string_view groupName, int32_t value) const;
  /// Every name, for a field whose group is not known.
  const std::map<std::string, Declaration>& Names() const { return names_; }

  /// The drawings of a key of a language's compiled dialog file, read back
  /// from the compile in memory.
  std::vector<std::string> Drawings(size_t language, uint8_t key);
  /// A decoder of the code page, kept.
  GlyphDecoder* Decoder(int codePage);
  /// Code-page bytes as UTF-8.
  std::string Shown(const std::string& bytes, int codePage);

  /// Whether a file's columns count characters rather than bytes: a file
  /// of a language written in UTF-8, which is converted before it is read.
  bool CountsCharacters(const std::string& path) const;

  /// How many times the units were read, for the tests of what is read again.
  int UnitReads() const { return unitReads_; }
  /// How many language compiles ran, in all.
  int LanguageCompiles() const { return languageCompiles_; }

 private:
  void FindConfiguration(const std::string& folder);
  void Restart();
  void CompileLanguages(const std::vector<size_t>& languages);
  void Refresh();
  void ReadDeclarations();
  bool ReadBeforeLanguages(const std::string& path) const;
  std::set<std::string> Changed(const std::string& path);

  Settings settings_;
  rescheck::Options options_;
  OverlayFiles files_;
  std::string root_;
  std::string configPath_;  // empty until a configuration is found
  std::unique_ptr<rescheck::Checker> checker_;
  std::string usageError_;
  std::vector<LanguageState> languages_;
  std::map<std::string, Declaration> names_;  // by upper-cased name
  std::map<std::string, std::vector<rescheck::Finding>> findings_;  // by absolute path
  std::map<std::string, std::vector<rescheck::Finding>> loose_;     // files of no configured language
  std::map<int, std::unique_ptr<GlyphDecoder>> decoders_;
  std::optional<inspect::NameBook> book_;  // the drawings' names, from the units read for the check
  class Observer;
  std::unique_ptr<Observer> observer_;
  int unitReads_ = 0;
  int languageCompiles_ = 0;
};

}  // namespace resls
