#include "resdump/names.h"

#include <memory>
#include <utility>

#include "base/text_utils.h"
#include "config/ini_file.h"
#include "compile/compile_session.h"
#include "pascal/ident_table.h"
#include "platform/file.h"
#include "platform/text_file.h"
#include "streams/stream.h"

namespace inspect {

namespace {

// A configuration is a few kilobytes; anything near this is not one.
constexpr uint64_t kConfigLimit = 16u << 20;

// The group each kind is named from, as the compilers find it: the CONST
// groups by their prefixes (each followed by character 0), the TYPE groups by
// the type's name.
struct GroupName {
  NameKind kind;
  std::string_view text;
};
constexpr GroupName kGroupNames[] = {
    {NameKind::kResourceKey, "TDlgIdx"},
    {NameKind::kStringKey, "TStrIdx"},
    {NameKind::kCommand, std::string_view("cm\0cd\0", 6)},
    {NameKind::kHelpCtx, std::string_view("hc\0", 3)},
    {NameKind::kKeyCode, std::string_view("kb\0", 3)},
    {NameKind::kHistory, std::string_view("hs\0", 3)},
};

std::string InFolder(const std::string& dir, const std::string& name) {
  if (dir.empty() || (!name.empty() && name.front() == '/')) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Opens what the configuration names relative to its own folder, so that
// resdump can run anywhere; a file that cannot be read is worth a warning,
// as its names will be missing.
class FolderFiles : public platform::TextFileOpener {
 public:
  FolderFiles(std::string dir, MessageSink& warnings) : dir_(std::move(dir)), warnings_(warnings) {}

  std::unique_ptr<platform::TextSource> Open(const std::string& name) override {
    const std::string path = InFolder(dir_, name);
    std::unique_ptr<platform::TextSource> source = platform::DiskFiles().Open(path);
    if (!source) warnings_.WriteLine(path + ": cannot read the file");
    return source;
  }

 private:
  std::string dir_;
  MessageSink& warnings_;
};

std::string UpperAscii(std::string_view name) {
  std::string out(name);
  UpperCaseBytes(out.data(), out.data(), out.size());
  return out;
}

// The configuration file's name, as the compiler picks it.
std::string ConfigName(const std::string& platformName) {
  const std::string name = ConfigFileName(platformName);
  if (name.empty())
    throw Error(ErrorKind::kFatal, "Invalid platform \"" + platformName + "\": use O, OS2, W, W32, D or D32");
  return name;
}

// A CONST group's name as its configuration line writes it.
std::string Shown(std::string_view group) {
  std::string out;
  for (char c : group) out += c ? c : ' ';
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Which kind of name a numeric member of a record takes. Min and Max are
// named only in a status line's definitions, where they bound help contexts.
std::optional<NameKind> FieldKind(std::string_view member, bool statusDef) {
  if (member == "Command") return NameKind::kCommand;
  if (member == "HelpCtx") return NameKind::kHelpCtx;
  if (member == "KeyCode") return NameKind::kKeyCode;
  if (member == "HistoryId") return NameKind::kHistory;
  if (statusDef && (member == "Min" || member == "Max")) return NameKind::kHelpCtx;
  return std::nullopt;
}

// A place still to name: a record whose members are named, or a value below
// which records are looked for. statusDefs: the list of a status line's
// definitions, or one definition of it.
struct ToName {
  Value* v;
  bool statusDefs;
  bool members;
};

// Walks with a stack on the heap: menus nest to any depth.
void NameTree(Value& root, const NameBook& names) {
  std::vector<ToName> pending{{&root, false, false}};
  while (!pending.empty()) {
    const ToName at = pending.back();
    pending.pop_back();
    Value& v = *at.v;
    if (at.members) {
      // A submenu's item and a separator hold 0 for "no command", not a command of value 0.
      const Value* name = v.Find("Name");
      const bool noCommand = v.Find("SubMenu") || (name && name->text.empty() && v.Find("KeyCode"));
      for (Member& m : v.members) {
        if (m.value.kind == Value::Kind::Int && noCommand && m.name == "Command") continue;
        if (m.value.kind == Value::Kind::Int) {
          if (std::optional<NameKind> kind = FieldKind(m.name, at.statusDefs))
            m.value.symbol = names.NameOf(*kind, m.value.number);
        } else {
          pending.push_back({&m.value, m.name == "Defs", false});
        }
      }
    } else if (v.kind == Value::Kind::List) {
      for (Value& item : v.items) {
        if (item.kind == Value::Kind::Record)
          pending.push_back({&item, at.statusDefs && !item.IsObject(), true});
        else
          pending.push_back({&item, false, false});
      }
    } else if (v.kind == Value::Kind::Record) {
      pending.push_back({&v, false, true});
    }
  }
}

}  // namespace

NameBook NameBook::Load(const std::string& dir, const std::string& platformName,
                        const std::vector<std::string>& symbols, MessageSink& warnings) {
  const std::string configPath = InFolder(dir, ConfigName(platformName));
  std::string bytes;
  if (platform::ReadRegularFile(configPath, kConfigLimit, &bytes) != platform::ReadResult::kRead)
    throw Error(ErrorKind::kFatal, configPath + ": cannot read the configuration");
  TMemoryStream stream(0, 0);
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.Seek(0);
  const TIniFile config(stream);

  FolderFiles files(dir, warnings);
  std::vector<ShortString> defined(symbols.begin(), symbols.end());
  CompileSession session(defined, warnings, files);
  const CompilePlan plan = CompilePlan::Of(config, configPath);
  try {
    session.ReadIndexes(plan);
  } catch (const Error& error) {
    // The readers' messages do not say which configuration they come from.
    throw Error(error.Kind, configPath + ": " + error.Message);
  }
  return Of(plan, session.Idents(), dir, configPath, warnings);
}

NameBook NameBook::Of(const CompilePlan& plan, TIdentTable& idents, const std::string& dir,
                      const std::string& configPath, MessageSink& warnings) {
  NameBook book;
  // A borrowed list is its lender's output, in its lender's encoding.
  for (const PlannedLanguage& language : plan.Languages) {
    const LanguageFiles& files = language.Files;
    const Encoding encoding{files.Utf8, files.CodePage};
    if (files.CompilesStrings && !files.LngOutput.empty()) book.encodings_[files.LngOutput.str()] = encoding;
    if (!files.DlgOutput.empty()) book.encodings_[files.DlgOutput.str()] = encoding;
    if (!files.DlgOutput.empty() && !files.LngOutput.empty())
      book.stringLists_[files.DlgOutput.str()] = InFolder(dir, files.LngOutput.str());
  }
  for (const GroupName& g : kGroupNames) {
    TIdentGroup* group = idents.FindGroup(ShortString(g.text));
    if (!group) {
      warnings.WriteLine(configPath + ": identifier group \"" + Shown(g.text) +
                         "\" is not declared in [Parser] section");
      continue;
    }
    Group& kept = book.groups_[static_cast<size_t>(g.kind)];
    group->ForEach([&](TIdent* record) {
      auto [at, added] = kept.byValue.try_emplace(record->Value, record->Spelling().str());
      if (!added) at->second.clear();
      kept.byName.emplace(record->Name.str(), record->Value);
    });
  }
  return book;
}

const NameBook::Encoding* NameBook::EncodingOf(const std::string& file) const {
  const size_t slash = file.rfind('/');
  auto at = encodings_.find(slash == std::string::npos ? file : file.substr(slash + 1));
  return at == encodings_.end() ? nullptr : &at->second;
}

std::string NameBook::StringListOf(const std::string& file) const {
  const size_t slash = file.rfind('/');
  auto at = stringLists_.find(slash == std::string::npos ? file : file.substr(slash + 1));
  return at == stringLists_.end() ? std::string() : at->second;
}

std::string NameBook::NameOf(NameKind kind, int64_t value) const {
  const Group& group = GroupOf(kind);
  auto at = group.byValue.find(value);
  return at == group.byValue.end() ? std::string() : at->second;
}

std::optional<int64_t> NameBook::ValueOf(NameKind kind, std::string_view name) const {
  const Group& group = GroupOf(kind);
  auto at = group.byName.find(UpperAscii(name));
  if (at == group.byName.end()) return std::nullopt;
  return at->second;
}

void NameReport(Report& report, const NameBook& names) {
  for (KeyEntry& e : report.keys) {
    e.name = names.NameOf(NameKind::kResourceKey, e.key);
    NameTree(e.object, names);
  }
  for (StringEntry& s : report.strings) s.name = names.NameOf(NameKind::kStringKey, s.key);
}

}  // namespace inspect
