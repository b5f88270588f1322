#include "rescheck/checker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "base/error.h"
#include "base/text_utils.h"
#include "config/ini_file.h"
#include "compile/compile_session.h"
#include "platform/file.h"
#include "platform/text_file.h"
#include "rescheck/dialog_checks.h"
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
constexpr const char* kCompileCheck = "compile";

std::string ReadAll(const std::string& name, bool* ok = nullptr) {
  std::string bytes;
  const bool read = platform::ReadRegularFile(name, kFileLimit, &bytes) == platform::ReadResult::kRead;
  if (ok) *ok = read;
  return read ? bytes : std::string();
}

// Progress and messages of the compilers; keeps the dialog compiler's
// line counter, the one place where an error's line shows.
class Messages : public MessageSink {
 public:
  void Write(std::string_view text) override { Note(text); }
  void WriteLine(std::string_view text) override { Note(text); }
  int32_t line = 0;

 private:
  void Note(std::string_view text) {
    if (text.size() > 3 && text[0] == '\r' && text[1] == '(' && text.back() == ')') {
      int32_t n = 0;
      for (char c : text.substr(2, text.size() - 3)) n = n * 10 + (c - '0');
      line = n;
    }
  }
};

/// What one language gave: its strings and dialog texts with their places,
/// and what its checks found.
struct LanguageRun {
  std::string name;
  std::string lngFile, dlgFile;
  std::vector<SourceString> strings;
  std::unique_ptr<DialogChecks> dialogs;
  std::vector<Finding> findings;
};

// Passes what the compilers tell on to the language being compiled.
class Listener : public StringObserver, public DialogObserver {
 public:
  LanguageRun* run = nullptr;
  int32_t lastStringLine = 0;

  void OnString(uint16_t key, int32_t line, int32_t column, std::string_view text) override {
    lastStringLine = line;
    if (run) run->strings.push_back(SourceString{std::to_string(key), std::string(text), Place{run->lngFile, line, column}});
  }
  void OnBlock(DialogBlockKind kind, uint8_t key, int32_t line, int32_t column) override {
    if (Dialogs()) Dialogs()->OnBlock(kind, key, line, column);
  }
  void OnView(const TView& view, int32_t line, int32_t column) override {
    if (Dialogs()) Dialogs()->OnView(view, line, column);
  }
  void OnClusterItem(const TView& cluster, int32_t index, int32_t line, int32_t column) override {
    if (Dialogs()) Dialogs()->OnClusterItem(cluster, index, line, column);
  }
  void OnMenuItem(const TMenuItem& item, int32_t index, int32_t line, int32_t column) override {
    if (Dialogs()) Dialogs()->OnMenuItem(item, index, line, column);
  }
  void OnStatusItem(const TStatusItem& item, int32_t index, int32_t line, int32_t column) override {
    if (Dialogs()) Dialogs()->OnStatusItem(item, index, line, column);
  }
  void OnStored(uint8_t key, const TObject& object) override {
    if (Dialogs()) Dialogs()->OnStored(key, object);
  }

 private:
  DialogChecks* Dialogs() const { return run ? run->dialogs.get() : nullptr; }
};

/// Code-page bytes of a message (quoted source text) as UTF-8.
std::string Shown(const std::string& message, GlyphDecoder& decoder) {
  return drawing::Utf8Text(decoder.Decode(message, false));
}

void ShowMessages(std::vector<Finding>& findings, GlyphDecoder& decoder) {
  for (Finding& f : findings) {
    f.message = Shown(f.message, decoder);
    for (Note& n : f.notes) n.message = Shown(n.message, decoder);
  }
}

void Append(std::vector<Finding>& to, std::vector<Finding> from) {
  for (Finding& f : from) to.push_back(std::move(f));
}

Finding CompileError(const Place& place, const std::string& message) {
  Finding f;
  f.place = place;
  f.level = Level::kError;
  f.check = kCompileCheck;
  // A fatal message may begin with the carriage return the console wants.
  std::string m = message;
  m.erase(std::remove(m.begin(), m.end(), '\r'), m.end());
  f.message = "rescomp stops here: " + m;
  return f;
}

std::string ConfigName(const std::string& platformName, std::string& error) {
  const std::string name = ConfigFileName(platformName);
  if (name.empty()) error = "invalid platform \"" + platformName + "\": use O, OS2, W, W32, D or D32";
  return name;
}

// The lines of the source files, for the comments that silence a finding.
class SourceLines {
 public:
  /// Line n (from 1) of the file, or empty.
  std::string_view Line(const std::string& file, int n) {
    auto at = files_.find(file);
    if (at == files_.end()) {
      std::vector<std::string> lines;
      std::string text = ReadAll(file), line;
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
  std::map<std::string, std::vector<std::string>> files_;
};

/// Whether the object the text belongs to ("key 5 ...") is built alike in both languages.
bool SameShape(const DialogChecks& a, const DialogChecks& b, const std::string& textName) {
  const std::string key = textName.substr(0, textName.find(' ', 4));
  auto x = a.shapes.find(key), y = b.shapes.find(key);
  return x != a.shapes.end() && y != b.shapes.end() && x->second == y->second;
}

}  // namespace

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

Outcome Check(const Options& options) {
  Outcome out;
  const std::string configName = ConfigName(options.platform, out.usageError);
  if (configName.empty()) return out;
  bool readable = false;
  const std::string configBytes = ReadAll(configName, &readable);
  if (!readable) {
    out.usageError = "cannot read the configuration " + configName;
    return out;
  }
  std::unique_ptr<GlyphDecoder> decoder = GlyphDecoder::Open(kCodePage);
  if (!decoder) {
    out.usageError = "the C library knows no code page " + std::to_string(kCodePage);
    return out;
  }

  std::vector<Finding> all = CheckConfig(configName, configBytes, [](const std::string& name) {
    bool ok = false;
    ReadAll(name, &ok);
    return ok;
  });
  ShowMessages(all, *decoder);
  TMemoryStream stream(0, 0);
  stream.Write(configBytes.data(), static_cast<int32_t>(configBytes.size()));
  stream.Seek(0);
  const TIniFile config(stream);

  std::vector<std::string> languages;
  ForEachWord(config.GetValue("Controls", "Languages"), [&](const ShortString& l) { languages.push_back(l.str()); });
  const std::string base = options.base.empty() ? (languages.empty() ? "" : languages.front()) : options.base;
  if (!options.base.empty() && std::find(languages.begin(), languages.end(), base) == languages.end()) {
    out.usageError = "the base language " + base + " is not in the Languages of " + configName;
    return out;
  }

  MemoryOutputs outputs;
  Listener listener;
  Messages messages;
  std::vector<ShortString> symbols(options.symbols.begin(), options.symbols.end());
  CompileSession session(symbols, messages, platform::DiskFiles(), CompileHooks{&outputs, &listener, &listener});
  bool indexesRead = true;
  try {
    session.ReadIndexes(config);
  } catch (const Error& e) {
    all.push_back(CompileError(Place{configName, 1, 1}, e.Message));
    indexesRead = false;
  }

  std::vector<LanguageRun> runs;
  runs.reserve(languages.size());
  for (const std::string& language : languages) {
    if (!indexesRead) break;
    LanguageRun& run = runs.emplace_back();
    run.name = language;
    const LanguageFiles files = session.FilesOf(config, ShortString(language));
    run.lngFile = files.LngInput.str();
    run.dlgFile = files.DlgInput.str();
    run.dialogs = std::make_unique<DialogChecks>(run.dlgFile, *decoder, run.strings);
    listener.run = &run;
    listener.lastStringLine = 0;
    messages.line = 0;
    try {
      session.CompileLanguage(config, ShortString(language), nullptr);
    } catch (const Error& e) {
      const std::string& file = session.InDialogs() ? run.dlgFile : run.lngFile;
      // A file the configuration check already names as missing needs no second finding.
      const bool named = std::any_of(all.begin(), all.end(), [&](const Finding& f) {
        return f.check == kConfigCheck && f.message.find(" " + file + " ") != std::string::npos;
      });
      if (!named) {
        int32_t line = session.InDialogs() ? messages.line : listener.lastStringLine;
        // The dialog compiler's messages name their line; it is further on than the last progress shown.
        const size_t at = e.Message.rfind(" in line ");
        if (at != std::string::npos) line = std::atoi(e.Message.c_str() + at + 9);
        int column = 1;
        // A source that cannot be converted from UTF-8 names its place first: "FILE:LINE:COLUMN: ...".
        if (e.Message.rfind(file + ":", 0) == 0) {
          const char* p = e.Message.c_str() + file.size() + 1;
          line = std::atoi(p);
          if (const char* colon = std::strchr(p, ':')) column = std::max(std::atoi(colon + 1), 1);
        }
        run.findings.push_back(CompileError(Place{file, std::max(line, 1), column}, e.Message));
      }
      session.EndLanguage();
    }
    listener.run = nullptr;
    // A language declared as written in UTF-8 is converted as it is read: its bytes are not code-page text.
    if (!files.Utf8) {
      if (!run.lngFile.empty()) Append(run.findings, CheckEncoding(run.lngFile, ReadAll(run.lngFile)));
      if (!run.dlgFile.empty()) Append(run.findings, CheckEncoding(run.dlgFile, ReadAll(run.dlgFile)));
    }
  }

  // Against the base language, once every language is compiled.
  const LanguageRun* baseRun = nullptr;
  for (const LanguageRun& r : runs)
    if (r.name == base) baseRun = &r;
  std::map<std::string, LanguageStats> stats;
  for (LanguageRun& run : runs) {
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
    }
    Append(found, std::move(run.findings));
    ShowMessages(found, *decoder);
    Append(found, std::move(run.dialogs->findings));
    st.dialogs = run.dialogs->dialogs;
    st.controls = run.dialogs->controls;
    Append(all, std::move(found));
  }

  // Levels, the checks turned off, and the findings silenced at their source.
  SourceLines lines;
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
  return out;
}

}  // namespace rescheck
