// A dialog compile run in a scratch folder: a hand-made identifier table, a
// small loaded string list, the source given as text, and the output decoded
// through the registered load constructors.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pascal/define_list.h"
#include "pascal/ident_table.h"
#include "support/test_files.h"
#include "streams/object.h"
#include "streams/stream_registry.h"
#include "strings/string_access.h"
#include "support/test_support.h"

namespace dialog_testing {

struct Member {
  std::string name;
  int32_t value;
};

class DialogRun {
 public:
  /// members form TDlgIdx; the constant groups hold a few commands, help
  /// contexts, history ids, key codes and options (see the source file).
  explicit DialogRun(std::vector<Member> members);
  ~DialogRun();

  /// Compiles the source; returns the exit code (0 when the compile returned).
  int Compile(const std::string& source);
  /// What the run printed.
  const std::string& Out() const { return out_; }
  /// The last message printed: from its carriage return (both of them when
  /// the message itself begins with one) to the end.
  std::string LastMessage() const;
  /// The output file's bytes.
  std::string Output() const { return dir_.Read("out.dlg"); }
  /// Number of index slots of the output.
  int Count() const;
  /// The offset of a key's object in the output.
  int32_t Offset(int key) const;
  /// The bytes of a key's object, type id included, up to the next object.
  std::string ObjectBytes(int key) const;
  /// The object of a key, read back with the load constructors.
  std::unique_ptr<TObject> Load(int key) const;
  template <class T>
  std::unique_ptr<T> LoadAs(int key) const {
    auto obj = Load(key);
    auto* p = dynamic_cast<T*>(obj.get());
    if (!p) return nullptr;
    obj.release();
    return std::unique_ptr<T>(p);
  }

  TIdentTable& Idents() { return idents_; }
  TDefineList& Defines() { return defines_; }
  testing_support::ScratchDir& Dir() { return dir_; }

 private:
  testing_support::ScratchDir dir_;
  testing_support::ChangeDir cd_;
  StreamRegistry types_;
  LanguageStrings strings_{types_};
  TIdentTable idents_;
  TDefineList defines_{std::vector<ShortString>{ShortString("TESTSYM")}};
  pascal_testing::MemoryFiles files_;
  std::string out_;
};

/// The members every full run needs: the fixed keys and one named member.
std::vector<Member> FixedKeys(std::vector<Member> more = {});

}  // namespace dialog_testing
