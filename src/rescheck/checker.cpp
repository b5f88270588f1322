#include "rescheck/checker.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "base/error.h"
#include "base/text_utils.h"
#include "config/ini_file.h"
#include "pascal/define_list.h"
#include "compile/compile_session.h"
#include "compile/run_folders.h"
#include "platform/file.h"
#include "platform/text_file.h"
#include "rescheck/config_checks.h"
#include "rescheck/dialog_checks.h"
#include "rescheck/plan_report.h"
#include "rescheck/revision.h"
#include "rescheck/source_checks.h"
#include "rescheck/stop_words.h"
#include "rescheck/text_checks.h"
#include "streams/output_streams.h"
#include "streams/stream.h"
#include "strings/string_observer.h"
#include "views/glyphs.h"
#include "views/screen.h"

namespace rescheck {

namespace {

// A configuration or source is a few hundred kilobytes; this is not one.
constexpr uint64_t kFileLimit = 64u << 20;
// The code page the compiler's own rules use.
constexpr int kCodePage = 866;

std::string ReadAll(platform::TextFileOpener& files, const std::string& name, bool* ok = nullptr) {
  std::string bytes;
  const bool read = files.ReadAll(name, &bytes);
  if (ok) *ok = read;
  return read ? bytes : std::string();
}

// The compilers' progress: a check has no use for it.
class Quiet : public MessageSink {
 public:
  void Write(std::string_view) override {}
  void WriteLine(std::string_view) override {}
};

// Passes what the compilers tell on to the language being compiled.
// Another tool's observers are told the same, after the checks.
class Listener : public StringObserver, public DialogObserver {
 public:
  LanguageRun* run = nullptr;
  StringObserver* alsoStrings = nullptr;
  DialogObserver* alsoDialogs = nullptr;

  void OnString(uint16_t key, int32_t line, int32_t column, std::string_view text) override {
    if (run) run->strings.push_back(SourceString{std::to_string(key), std::string(text), Place{run->lngFile, line, column}});
    if (alsoStrings) alsoStrings->OnString(key, line, column, text);
  }
  void OnBlock(DialogBlockKind kind, uint8_t key, int32_t line, int32_t column) override {
    if (Dialogs()) Dialogs()->OnBlock(kind, key, line, column);
    if (alsoDialogs) alsoDialogs->OnBlock(kind, key, line, column);
  }
  void OnView(const TView& view, int32_t line, int32_t column) override {
    if (Dialogs()) Dialogs()->OnView(view, line, column);
    if (alsoDialogs) alsoDialogs->OnView(view, line, column);
  }
  void OnClusterItem(const TView& cluster, int32_t index, int32_t line, int32_t column) override {
    if (Dialogs()) Dialogs()->OnClusterItem(cluster, index, line, column);
    if (alsoDialogs) alsoDialogs->OnClusterItem(cluster, index, line, column);
  }
  void OnMenuItem(const TMenuItem& item, int32_t index, int32_t line, int32_t column) override {
    if (Dialogs()) Dialogs()->OnMenuItem(item, index, line, column);
    if (alsoDialogs) alsoDialogs->OnMenuItem(item, index, line, column);
  }
  void OnStatusItem(const TStatusItem& item, int32_t index, int32_t line, int32_t column) override {
    if (Dialogs()) Dialogs()->OnStatusItem(item, index, line, column);
    if (alsoDialogs) alsoDialogs->OnStatusItem(item, index, line, column);
  }
  void OnStored(uint8_t key, const TObject& object) override {
    if (Dialogs()) Dialogs()->OnStored(key, object);
    if (alsoDialogs) alsoDialogs->OnStored(key, object);
  }

 private:
  // Null while no language is being compiled, which is why the callbacks above test it before
  // passing anything on.
  DialogChecks* Dialogs() const { return run ? run->dialogs.get() : nullptr; }
};

/// Code-page bytes of a message (quoted source text) as UTF-8.
std::string Shown(const std::string& message, GlyphDecoder& decoder) {
  return drawing::Utf8Text(decoder.Decode(message, false));
}

// Converts in place, so a finding may go through here once: a second pass would decode UTF-8 bytes
// as code-page text.
void ShowMessages(std::vector<Finding>& findings, GlyphDecoder& decoder) {
  for (Finding& f : findings) {
    f.message = Shown(f.message, decoder);
    for (Note& n : f.notes) n.message = Shown(n.message, decoder);
  }
}

void Append(std::vector<Finding>& to, std::vector<Finding> from) {
  for (Finding& f : from) to.push_back(std::move(f));
}

// Where rescomp stops and why, as the error's description or the one given
// tells it; an error without a place of its own is the configuration's.
Finding CompileError(const Error& error, const std::string& configName, const std::string& description) {
  Place place{configName, 1, 1};
  if (error.Place) {
    place = ShownPlace(*error.Place);
    if (place.file.empty()) place.file = configName;
  }
  return MakeFinding(std::move(place), Level::kError, kCompileCheck, "rescomp stops here: " + description);
}

// A fault of the configuration its own check reports at that line needs no second finding.
bool ToldAlready(const std::vector<Finding>& configFindings, const Finding& f) {
  return std::any_of(configFindings.begin(), configFindings.end(), [&](const Finding& c) {
    return c.check == kConfigCheck && c.place.file == f.place.file && c.place.line == f.place.line;
  });
}

std::string ConfigName(const std::string& platformName, std::string& error) {
  const std::string name = ConfigFileName(platformName);
  if (name.empty()) error = "invalid platform \"" + platformName + "\": use O, OS2, W, W32, D or D32";
  return name;
}

// The lines of the source files, for the comments that silence a finding.
class SourceLines {
 public:
  explicit SourceLines(platform::TextFileOpener& files) : disk_(files) {}
  /// Line n (from 1) of the file, or empty.
  std::string_view Line(const std::string& file, int n) {
    auto at = files_.find(file);
    if (at == files_.end()) {
      std::vector<std::string> lines;
      std::string text = ReadAll(disk_, file), line;
      for (char c : text) {
        if (c == '\n') {
          lines.push_back(std::move(line));
          line.clear();
        } else if (c != '\r') {
          line += c;
        }
      }
      lines.push_back(line);
      at = files_.emplace(file, std::move(lines)).first;
    }
    const auto& lines = at->second;
    return n >= 1 && static_cast<size_t>(n) <= lines.size() ? std::string_view(lines[static_cast<size_t>(n) - 1])
                                                              : std::string_view();
  }

 private:
  platform::TextFileOpener& disk_;
  std::map<std::string, std::vector<std::string>> files_;
};

/// Whether the object the text belongs to ("key 5 ...") is built alike in both languages.
bool SameShape(const DialogChecks& a, const DialogChecks& b, const std::string& textName) {
  // The search starts at 4 to step over the blank inside "key 5": in "key 5 subview.2" it finds
  // the blank at 5, so key is "key 5".
  const std::string key = textName.substr(0, textName.find(' ', 4));
  auto x = a.shapes.find(key), y = b.shapes.find(key);
  return x != a.shapes.end() && y != b.shapes.end() && x->second == y->second;
}

}  // namespace

// The comment must stand alone on its line, after optional blanks; one that follows other text
// does not count. IDs are compared whole and with case.
bool Silences(std::string_view line, const std::string& check) {
  size_t i = 0;
  auto blanks = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  blanks();
  if (i >= line.size() || line[i] != ';') return false;
  ++i;
  blanks();
  const std::string_view tag = "rescheck:";
  if (line.substr(i, tag.size()) != tag) return false;
  i += tag.size();
  blanks();
  const std::string_view ignore = "ignore";
  if (line.substr(i, ignore.size()) != ignore) return false;
  i += ignore.size();
  // For "ignore a, b" the first round tests "a", the second skips the comma and blank and tests
  // "b". Blanks at the end give an empty id, which matches nothing.
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ',')) ++i;
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != ',') ++end;
    const std::string_view id = line.substr(i, end - i);
    if (!id.empty() && (id == check || id == "all")) return true;
    i = end;
  }
  return false;
}

namespace {

// The configuration the options pick, read as rescomp reads it; empty when
// it cannot be read, with the reason.
std::optional<CompilePlan> ReadPlan(const Options& options, platform::TextFileOpener& files, std::string& bytes,
                                    std::string& usageError) {
  const std::string configName = ConfigName(options.platform, usageError);
  if (configName.empty()) return std::nullopt;
  bool readable = false;
  bytes = ReadAll(files, configName, &readable);
  if (!readable) {
    usageError = "cannot read the configuration " + configName;
    return std::nullopt;
  }
  TMemoryStream stream(0, 0);
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.Seek(0);
  return CompilePlan::Of(TIniFile(stream), configName);
}

std::unique_ptr<GlyphDecoder> OpenDecoder(std::string& usageError) {
  std::unique_ptr<GlyphDecoder> decoder = GlyphDecoder::Open(kCodePage);
  if (!decoder) usageError = "the C library knows no code page " + std::to_string(kCodePage);
  return decoder;
}

/// What the configuration gives a check: its plan, the base language, and
/// the findings of its own check.
struct Setup {
  std::string configName;
  CompilePlan plan;
  std::unique_ptr<GlyphDecoder> decoder;
  std::string base;
  std::vector<Finding> configFindings;
};

std::optional<Setup> ReadConfiguration(const Options& options, platform::TextFileOpener& files,
                                       std::string& usageError) {
  Setup setup;
  std::string bytes;
  std::optional<CompilePlan> plan = ReadPlan(options, files, bytes, usageError);
  if (!plan) return std::nullopt;
  setup.plan = std::move(*plan);
  setup.configName = setup.plan.Config;
  setup.decoder = OpenDecoder(usageError);
  if (!setup.decoder) return std::nullopt;
  setup.configFindings = CheckConfig(setup.configName, bytes, [&files](const std::string& name) {
    bool ok = false;
    ReadAll(files, name, &ok);
    return ok;
  });
  ShowMessages(setup.configFindings, *setup.decoder);

  const std::vector<PlannedLanguage>& languages = setup.plan.Languages;
  setup.base = options.base.empty() ? (languages.empty() ? "" : languages.front().Name().str()) : options.base;
  if (!options.base.empty() && !setup.plan.IndexOf(options.base)) {
    usageError = "the base language " + options.base + " is not in the Languages of " + setup.configName;
    return std::nullopt;
  }
  return setup;
}

/// The names of the keys, as the units declare them.
struct KeyNames {
  std::map<int64_t, std::string> dialogs;  // TDlgIdx members by value
  std::optional<int64_t> where;            // the value of the --where key
  std::string whereName;                   // spelled as its unit declares it
  bool stringKeys = false;                 // the units declare TStrIdx
};

KeyNames KeyNamesOf(TIdentTable& idents, const std::string& where) {
  KeyNames names;
  if (TIdentGroup* keys = idents.FindGroup(ShortString("TDlgIdx")))
    keys->ForEach([&](TIdent* record) { names.dialogs[record->Value] = record->Spelling().str(); });
  TIdentGroup* strings = idents.FindGroup(ShortString("TStrIdx"));
  names.stringKeys = strings != nullptr;
  if (TIdent* member = strings && !where.empty() ? strings->FindName(ShortString(where)) : nullptr) {
    names.where = member->Value;
    names.whereName = member->Spelling().str();
  }
  return names;
}

/// The run of the language, or null; the last one when it is listed twice.
const LanguageRun* RunOf(const std::vector<LanguageRun>& runs, const std::string& name) {
  const LanguageRun* found = nullptr;
  for (const LanguageRun& r : runs)
    if (r.name == name) found = &r;
  return found;
}

/// The dialog texts of a language whose objects are built as in the other
/// dialog file: only those are matched by their place in the tree.
std::vector<SourceString> DialogTextsShapedAs(const DialogChecks& texts, const DialogChecks& like) {
  std::vector<SourceString> out;
  for (const auto& [name, t] : texts.texts)
    if (SameShape(texts, like, name)) out.push_back(t);
  return out;
}

/// What went stale in the language since the revision whose runs are then.
std::vector<Finding> StaleTexts(const LanguageRun& run, const LanguageRun& base, const std::vector<LanguageRun>& then,
                                const std::string& since) {
  const LanguageRun* old = RunOf(then, run.name);
  const LanguageRun* oldBase = RunOf(then, base.name);
  if (!old || !oldBase) return {};
  std::vector<Finding> found = CheckStale({run.strings, old->strings, base.strings, oldBase->strings}, since, base.name);
  const std::vector<SourceString> now = DialogTextsShapedAs(*run.dialogs, *base.dialogs),
                                  mineThen = DialogTextsShapedAs(*old->dialogs, *run.dialogs),
                                  baseNow = DialogTextsShapedAs(*base.dialogs, *run.dialogs),
                                  baseThen = DialogTextsShapedAs(*oldBase->dialogs, *base.dialogs);
  Append(found, CheckStale({now, mineThen, baseNow, baseThen}, since, base.name));
  // A code-built dialog's text stands at its string's line: told there once.
  std::set<std::tuple<std::string, int, int>> told;
  std::vector<Finding> once;
  for (Finding& f : found)
    if (told.emplace(f.place.file, f.place.line, f.place.column).second) once.push_back(std::move(f));
  return once;
}

/// Each text of the language with the base language's text it translates.
std::vector<Translation> TranslationsOf(const LanguageRun& run, const LanguageRun& base) {
  std::vector<Translation> out;
  const TextsByKey baseStrings(base.strings);
  for (const SourceString& s : run.strings)
    if (const SourceString* b = baseStrings.Find(s.key)) out.push_back(Translation{b, &s});
  for (const auto& [name, t] : run.dialogs->texts) {
    auto at = base.dialogs->texts.find(name);
    if (at != base.dialogs->texts.end() && SameShape(*run.dialogs, *base.dialogs, name))
      out.push_back(Translation{&at->second, &t});
  }
  return out;
}

/// The checks of each language against the base language, and its
/// statistics; with the runs of a revision, what went stale since.
void CompareWithBase(const std::vector<LanguageRun>& runs, const Setup& setup, std::vector<Finding>& all,
                     std::map<std::string, LanguageStats>& stats, bool consistency,
                     const std::vector<LanguageRun>* then = nullptr, const std::string& since = "") {
  const LanguageRun* baseRun = RunOf(runs, setup.base);
  for (const LanguageRun& run : runs) {
    // The text checks quote source bytes; the dialog checks' messages are UTF-8 already.
    std::vector<Finding> found;
    for (const SourceString& s : run.strings) Append(found, CheckHotkeyMarkers(s.bytes, s.place));
    LanguageStats& st = stats[run.name];
    st.language = run.name;
    st.strings = run.strings.size();
    if (baseRun && baseRun != &run) {
      StringCheckResult r = CheckStrings(run.strings, baseRun->strings);
      st.identical = r.untranslated;
      Append(found, std::move(r.findings));
      for (const auto& [name, t] : run.dialogs->texts) {
        auto at = baseRun->dialogs->texts.find(name);
        if (at == baseRun->dialogs->texts.end() || !SameShape(*run.dialogs, *baseRun->dialogs, name)) continue;
        Append(found, CheckHotkeyCount(t, at->second));
      }
      if (then) Append(found, StaleTexts(run, *baseRun, *then, since));
      if (consistency) Append(found, CheckConsistency(TranslationsOf(run, *baseRun)));
    }
    Append(found, run.findings);
    ShowMessages(found, *setup.decoder);
    Append(found, run.dialogs->findings);
    st.dialogs = run.dialogs->dialogs;
    st.controls = run.dialogs->controls;
    Append(all, std::move(found));
  }
}

/// The findings the options keep, at their levels, without those silenced
/// at their source; each counted for the language whose file it is in.
void Filter(std::vector<Finding>& all, const Options& options, const std::vector<LanguageRun>& runs,
            std::map<std::string, LanguageStats>& stats, platform::TextFileOpener& files, Outcome& out) {
  SourceLines lines(files);
  for (Finding& f : all) {
    if (f.check != kCompileCheck && !Enabled(options, f.check)) continue;
    if (Silences(lines.Line(f.place.file, f.place.line - 1), f.check)) continue;
    f.level = f.check == kCompileCheck ? Level::kError : LevelOf(options, f.check, f.level);
    std::string language;
    for (const LanguageRun& r : runs)
      if (f.place.file == r.lngFile || f.place.file == r.dlgFile) language = r.name;
    if (!language.empty()) {
      LanguageStats& st = stats[language];
      ++st.findings[f.check];
      (f.level == Level::kError ? st.errors : f.level == Level::kWarning ? st.warnings : st.notes)++;
    }
    out.findings.push_back(std::move(f));
  }
  for (const LanguageRun& r : runs) out.stats.push_back(stats[r.name]);
}

/// Per language, the dialogs, menus and status definitions that show the
/// text of the string key: those built from the string list, and those
/// whose dialog file writes the same text out.
std::string WhereListing(const std::vector<LanguageRun>& runs, const KeyNames& names, GlyphDecoder& decoder) {
  auto shown = [&](const std::string& bytes) { return "\"" + Shown(bytes, decoder) + "\""; };
  auto at = [](const Place& p) { return p.file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column); };
  std::string out;
  const std::string key = std::to_string(*names.where);
  for (const LanguageRun& run : runs) {
    auto text = std::find_if(run.strings.begin(), run.strings.end(), [&](const SourceString& s) { return s.key == key; });
    if (text == run.strings.end()) {
      out += run.name + ": " + names.whereName + " has no text of this language's own\n";
      continue;
    }
    out += run.name + ": " + names.whereName + " " + shown(text->bytes) + " at " + at(text->place) + "\n";
    size_t uses = 0;
    for (const DialogChecks::Stored& object : run.dialogs->stored) {
      std::vector<const SourceString*> same;
      for (const SourceString& t : object.texts)
        if (t.bytes == text->bytes) same.push_back(&t);
      if (same.empty()) continue;
      ++uses;
      auto name = names.dialogs.find(object.key);
      out += "  key " + std::to_string(object.key) + (name != names.dialogs.end() ? " " + name->second : "") + ", " +
             object.what + ": ";
      // What the compiler builds in code stands at the language file's line of its string.
      std::string written;
      bool fromList = object.builtInCode;
      for (const SourceString* t : same) {
        if (t->place.file == run.dlgFile && !object.builtInCode) {
          written += " " + at(t->place);
        } else {
          fromList = true;
        }
      }
      if (fromList) out += "from the string list";
      if (fromList && !written.empty()) out += "; ";
      if (!written.empty()) out += "the same text written out at" + written;
      out += "\n";
    }
    if (!uses) out += "  no dialog, menu or status definition shows it\n";
  }
  return out;
}

}  // namespace

struct Checker::State {
  State(Options o, platform::TextFileOpener& f) : options(std::move(o)), files(f) {}

  Options options;
  platform::TextFileOpener& files;
  std::optional<Setup> setup;
  MemoryOutputs outputs;  // every language's, as a language that borrows a list reads it
  Listener listener;
  Quiet quiet;
  HomeDirectory home;
  std::unique_ptr<CompileSession> prepared;  // the identifiers and symbols of the units, read once
  std::vector<Finding> stop;                 // what stopped the units' reading
  std::vector<LanguageRun> runs;
  std::vector<std::optional<CarriedState>> carried;  // what each language starts from; none before its first compile
  std::function<void(size_t)> starting;
};

Checker::Checker(Options options, platform::TextFileOpener& files)
    : s_(std::make_unique<State>(std::move(options), files)) {}

Checker::~Checker() = default;

bool Checker::Start(std::string& usageError) {
  s_->setup = ReadConfiguration(s_->options, s_->files, usageError);
  if (!s_->setup) return false;
  const Setup& setup = *s_->setup;
  s_->home.Init();
  std::vector<ShortString> symbols(s_->options.symbols.begin(), s_->options.symbols.end());
  s_->prepared = std::make_unique<CompileSession>(symbols, s_->quiet, s_->files,
                                                  CompileHooks{&s_->outputs, &s_->listener, &s_->listener});
  try {
    s_->prepared->ReadIndexes(setup.plan);
  } catch (const Error& e) {
    Finding f = CompileError(e, setup.configName, e.Description());
    if (!ToldAlready(setup.configFindings, f)) s_->stop.push_back(std::move(f));
    ShowMessages(s_->stop, *setup.decoder);
    s_->prepared.reset();
    return true;
  }
  s_->runs.resize(setup.plan.Languages.size());
  s_->carried.resize(setup.plan.Languages.size());
  if (!s_->carried.empty()) s_->carried[0] = s_->prepared->Carried();
  return true;
}

const CompilePlan& Checker::Plan() const { return s_->setup->plan; }

bool Checker::Ready() const { return s_->prepared != nullptr; }

TIdentTable* Checker::Idents() const { return s_->prepared ? &s_->prepared->Idents() : nullptr; }

const std::vector<LanguageRun>& Checker::Runs() const { return s_->runs; }

const MemoryOutputs& Checker::Outputs() const { return s_->outputs; }

void Checker::Observe(StringObserver* strings, DialogObserver* dialogs, std::function<void(size_t)> starting) {
  s_->starting = std::move(starting);
  s_->listener.alsoStrings = strings;
  s_->listener.alsoDialogs = dialogs;
}

void Checker::CompileAll() {
  for (size_t i = 0; i < s_->runs.size(); ++i) CompileOne(i);
}

std::vector<size_t> Checker::Compile(size_t language) {
  std::vector<size_t> compiled;
  if (!s_->prepared) return compiled;
  for (size_t i = language; i < s_->runs.size(); ++i) {
    // A language after it goes again when it starts from another state or borrows a list compiled again.
    const std::optional<size_t> lender = s_->setup->plan.Languages[i].Lender;
    const bool lenderAgain = lender && std::find(compiled.begin(), compiled.end(), *lender) != compiled.end();
    if (i > language && s_->runs[i].compiledFrom == s_->carried[i] && !lenderAgain) continue;
    CompileOne(i);
    compiled.push_back(i);
  }
  return compiled;
}

void Checker::CompileOne(size_t i) {
  if (!s_->prepared) return;
  const Setup& setup = *s_->setup;
  const PlannedLanguage& language = setup.plan.Languages[i];
  const LanguageFiles& files = language.Files;
  LanguageRun& run = s_->runs[i];
  run = LanguageRun{};
  run.name = language.Name().str();
  // A borrowed list is its lender's file: its strings and faults are the lender's.
  if (files.CompilesStrings) run.lngFile = files.LngInput.str();
  run.dlgFile = files.DlgInput.str();
  run.dialogs = std::make_unique<DialogChecks>(run.dlgFile, *setup.decoder, run.strings);
  if (run.name == setup.base) run.dialogs->roomGrowth = s_->options.room;
  run.compiledFrom = s_->carried[i];
  CompileSession session(*s_->prepared, *s_->carried[i], s_->quiet, s_->files,
                         CompileHooks{&s_->outputs, &s_->listener, &s_->listener});
  session.Strings().SetFallbackFolders(FallbackFoldersOf(s_->home));
  if (s_->starting) s_->starting(i);
  s_->listener.run = &run;
  // Where the directives stand as the language's files are read.
  TDefineList directives;
  directives.CopyFrom(session.Defines());
  std::optional<Error> stop;
  try {
    session.CompileLanguage(setup.plan, i, nullptr);
  } catch (const Error& e) {
    stop = e;
    session.EndLanguage();
  }
  s_->listener.run = nullptr;
  if (i + 1 < s_->carried.size()) s_->carried[i + 1] = session.Carried();
  platform::TextFileOpener& disk = s_->files;
  // Its own files as the compiler reads them, the dialog file after the language file.
  std::optional<SourceText> lng, dlg;
  if (!run.lngFile.empty())
    lng = ReadSourceText(run.lngFile, ReadAll(disk, run.lngFile), files.Utf8, files.CodePage, directives);
  if (!run.dlgFile.empty())
    dlg = ReadSourceText(run.dlgFile, ReadAll(disk, run.dlgFile), files.Utf8, files.CodePage, directives);
  if (stop) {
    Finding f = CompileError(*stop, setup.configName,
                             StopDescription(*stop, {lng ? &*lng : nullptr, dlg ? &*dlg : nullptr}, session.Idents()));
    if (!ToldAlready(setup.configFindings, f)) run.findings.push_back(std::move(f));
  }
  // A language declared as written in UTF-8 is converted as it is read: its bytes are not code-page text.
  if (!files.Utf8) {
    const FileLanguage owner{language.HasSection ? language.Section.str() : "", setup.configName, files.CodePage};
    if (!run.lngFile.empty()) Append(run.findings, CheckEncoding(run.lngFile, ReadAll(disk, run.lngFile), owner));
    if (!run.dlgFile.empty()) Append(run.findings, CheckEncoding(run.dlgFile, ReadAll(disk, run.dlgFile), owner));
  }
  // A file two languages read is checked with the first of them.
  bool lngFirst = true, dlgFirst = true;
  for (size_t j = 0; j < i; ++j) {
    const LanguageFiles& earlier = setup.plan.Languages[j].Files;
    if (earlier.CompilesStrings && earlier.LngInput.str() == run.lngFile) lngFirst = false;
    if (earlier.LngInput.str() == run.dlgFile && earlier.CompilesStrings) dlgFirst = false;
    if (earlier.DlgInput.str() == run.dlgFile) dlgFirst = false;
    if (earlier.DlgInput.str() == run.lngFile) lngFirst = false;
  }
  if (lng && lngFirst) Append(run.findings, CheckLanguageSyntax(*lng));
  if (dlg && dlgFirst) Append(run.findings, CheckDialogSyntax(*dlg));
}

Outcome Checker::Result(const Checker* since) const {
  Outcome out;
  const Setup& setup = *s_->setup;
  std::vector<Finding> all = setup.configFindings;
  Append(all, s_->stop);
  std::map<std::string, LanguageStats> stats;
  std::vector<LanguageRun> none;
  const std::vector<LanguageRun>& runs = s_->prepared ? s_->runs : none;
  CompareWithBase(runs, setup, all, stats, Enabled(s_->options, kConsistencyCheck), since ? &since->Runs() : nullptr,
                  s_->options.since);
  Filter(all, s_->options, runs, stats, s_->files, out);
  return out;
}

Outcome Checker::Where() {
  Outcome out;
  const Setup& setup = *s_->setup;
  const std::string& where = s_->options.where;
  const KeyNames names = s_->prepared ? KeyNamesOf(s_->prepared->Idents(), where) : KeyNames{};
  if (!names.where) {
    // Without its units read the run knows no key at all: say why instead.
    out.usageError = "--where " + where +
                     (!s_->stop.empty()  ? ": " + s_->stop.front().message
                      : names.stringKeys ? ": TStrIdx has no such member"
                                         : ": the units read declare no TStrIdx");
    return out;
  }
  CompileAll();
  out.listing = WhereListing(s_->runs, names, *setup.decoder);
  // What stopped a language leaves its listing short: said as in a check.
  std::vector<Finding> stops;
  for (const LanguageRun& r : s_->runs)
    for (const Finding& f : r.findings)
      if (f.check == kCompileCheck) stops.push_back(f);
  ShowMessages(stops, *setup.decoder);
  Append(out.findings, std::move(stops));
  return out;
}

PlanOutcome Plan(const Options& options) {
  PlanOutcome out;
  std::string bytes;
  std::optional<CompilePlan> plan = ReadPlan(options, platform::DiskFiles(), bytes, out.usageError);
  if (!plan) return out;
  std::unique_ptr<GlyphDecoder> decoder = OpenDecoder(out.usageError);
  if (!decoder) return out;
  HomeDirectory home;
  home.Init();
  const FallbackSearch fallback = FallbackPlaces(FallbackFoldersOf(home));
  out.plan = options.json ? PlanJson(*plan, fallback, *decoder) : PlanText(*plan, fallback);
  out.findings = PlanFindings(*plan);
  ShowMessages(out.findings, *decoder);
  return out;
}

std::vector<Finding> CheckWithoutConfiguration(const std::string& file, const std::string& bytes, bool dialogFile,
                                               const Options& options) {
  std::string usageError;
  std::unique_ptr<GlyphDecoder> decoder = OpenDecoder(usageError);
  if (!decoder) return {};
  std::vector<ShortString> symbols(options.symbols.begin(), options.symbols.end());
  TDefineList defines(symbols);
  const std::optional<SourceText> source = ReadSourceText(file, bytes, false, kCodePage, defines);
  if (!source) return {};
  std::vector<Finding> found;
  if (dialogFile) {
    found = CheckDialogSyntax(*source);
  } else {
    found = CheckLanguageSyntax(*source);
    for (const LanguageValue& v : ReadLanguageValues(*source))
      Append(found, CheckHotkeyMarkers(v.text, Place{file, v.line, 1}));
  }
  ShowMessages(found, *decoder);
  platform::MemoryFiles one;
  one.Add(file, bytes);
  Outcome out;
  std::map<std::string, LanguageStats> stats;
  Filter(found, options, {}, stats, one, out);
  return out.findings;
}

Outcome Check(const Options& options) {
  Checker checker(options, platform::DiskFiles());
  Outcome out;
  if (!checker.Start(out.usageError)) return out;
  if (!options.where.empty()) return checker.Where();
  // The texts of then first: a revision that cannot be read stops the run before any check.
  std::optional<RevisionFiles> revision;
  std::unique_ptr<Checker> then;
  if (!options.since.empty()) {
    revision = RevisionFiles::At(options.since, out.usageError);
    if (!revision) return out;
    // The texts of then are only compared: no room to check in them, and a
    // revision without the configuration has nothing to compare.
    Options old = options;
    old.room = -1;
    then = std::make_unique<Checker>(std::move(old), *revision);
    std::string unreadable;
    if (then->Start(unreadable)) {
      then->CompileAll();
    } else {
      then.reset();
    }
  }
  checker.CompileAll();
  return checker.Result(then.get());
}

}  // namespace rescheck
