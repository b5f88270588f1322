/*
 * Keeps one configuration compiled in memory while the editor's buffers change. Open, Change and
 * Close update files_ and lead to Changed, which starts over with Restart, compiles just the
 * languages reading the file, or leaves the compile alone. During a compile the Observer writes
 * blocks and controls into the LanguageState its language pointer names. Afterwards Refresh files
 * the checker's findings by path. The queries read names_, findings_ and languages_, which Restart
 * empties and fills again, so pointers to declarations or language states must not be held across
 * a change.
 */
#include "resls/workspace.h"

#include <algorithm>

#include "config/ini_file.h"
#include "pascal/ident_table.h"
#include "resdump/draw_report.h"
#include "resdump/render_text.h"
#include "streams/output_streams.h"
#include "views/button.h"
#include "views/cell_use.h"
#include "views/cluster.h"
#include "views/glyphs.h"
#include "views/input_line.h"
#include "views/static_text.h"
#include "views/type_names.h"
#include "views/view.h"

namespace resls {

namespace {

// Only ASCII letters change; other bytes pass through. Both the storing and the looking up of
// names_ keys go through here, so the two must fold alike.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool EndsWithIgnoreCase(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && EqualsIgnoreCase(s.substr(s.size() - end.size()), end);
}

// A group's name as people read it: the prefixes of a CONST group apart.
std::string GroupText(const ShortString& name) {
  // NUL bytes separate the prefixes; runs of them collapse to one space and those at either end
  // vanish: "cm\0cd\0" gives "cm cd". EqualsGroup splits at that same space.
  std::string out;
  for (char c : name.view()) {
    if (c == '\0') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool IdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IdentChar(char c) { return IdentStart(c) || (c >= '0' && c <= '9'); }

// Calls found(word, line, column) for each identifier of a Pascal text
// outside its comments and quoted texts; lines and columns from 1.
template <class Found>
void ForEachIdentifier(std::string_view text, Found found) {
  int line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    // Newlines inside a comment still have to be counted, or the identifiers after it would get
    // wrong positions. Without an end mark the rest of the text is skipped.
    auto skipTo = [&](std::string_view end) {
      const size_t at = text.find(end, i);
      const size_t stop = at == std::string_view::npos ? text.size() : at + end.size();
      for (size_t k = i; k < stop; ++k)
        if (text[k] == '\n') {
          ++line;
          lineStart = k + 1;
        }
      i = stop;
    };
    if (c == '\n') {
      ++line;
      lineStart = ++i;
    } else if (c == '{') {
      skipTo("}");
    } else if (c == '(' && i + 1 < text.size() && text[i + 1] == '*') {
      // Steps past the opening first, so that in "(*)" the star is not taken for part of the
      // closing mark.
      i += 2;
      skipTo("*)");
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      // Stops on the newline, not after it, so the newline branch counts the line.
      i = std::min(text.find('\n', i), text.size());
    } else if (c == '\'') {
      // A quoted text ends at the line's end at the latest, so a missing quote affects one line
      // only. A doubled quote reads as two texts side by side.
      ++i;
      while (i < text.size() && text[i] != '\'' && text[i] != '\n') ++i;
      if (i < text.size() && text[i] == '\'') ++i;
    } else if (IdentStart(c)) {
      const size_t start = i;
      while (i < text.size() && IdentChar(text[i])) ++i;
      found(text.substr(start, i - start), line, static_cast<int>(start - lineStart) + 1);
    } else {
      ++i;
    }
  }
}

// What the readers report on the way: the findings say what matters.
class Quiet : public MessageSink {
 public:
  void Write(std::string_view) override {}
  void WriteLine(std::string_view) override {}
};

}  // namespace

bool EqualsGroup(std::string_view group, std::string_view wanted) {
  if (EqualsIgnoreCase(group, wanted)) return true;
  // A CONST group answers to each of its prefixes.
  size_t at = 0;
  while (at <= group.size()) {
    // For "cm cd" the pieces are 0 to 2 and 3 to 5. Clamping npos to the size matters: npos + 1
    // wraps to 0 and the loop would never end.
    const size_t end = std::min(group.find(' ', at), group.size());
    if (EqualsIgnoreCase(group.substr(at, end - at), wanted)) return true;
    at = end + 1;
  }
  return false;
}

bool Workspace::IsDialogFile(const std::string& path) const {
  return DialogLanguage(path) || EndsWithIgnoreCase(path, ".dlg");
}

bool Workspace::IsStringFile(const std::string& path) const {
  return StringLanguage(path) || EndsWithIgnoreCase(path, ".lng");
}

// When two blocks share a line, the one reported first is returned.
const DialogIndex::Block* DialogIndex::BlockAt(int line) const {
  for (const Block& b : blocks)
    if (b.line == line) return &b;
  return nullptr;
}

// Hears the dialog compiler of the language being compiled.
class Workspace::Observer : public DialogObserver {
 public:
  explicit Observer(Workspace& w) : w_(w) {}
  // Set by the callback that Restart gives the checker and null between compiles, when the
  // handlers record nothing. It points into languages_, which must not grow or shrink while it is
  // set.
  LanguageState* language = nullptr;

  void OnBlock(DialogBlockKind kind, uint8_t key, int32_t line, int32_t) override {
    if (language) language->dialogs.blocks.push_back({kind, key, line});
  }
  void OnView(const TView& view, int32_t line, int32_t) override {
    if (!language || language->dialogs.blocks.empty()) return;
    DialogIndex::Control c;
    c.type = TypeNameOf(view);
    c.x = view.Origin.X;
    c.y = view.Origin.Y;
    c.width = view.Size.X;
    c.height = view.Size.Y;
    // Blocks are told before their views, so a view belongs to the last block pushed; a view
    // before any block is dropped above.
    c.block = language->dialogs.blocks.size() - 1;
    // Without a decoder the control keeps its type and place, but hasText stays false and needed
    // and room stay 0.
    GlyphDecoder* decoder = w_.Decoder(language->codePage);
    if (decoder) {
      if (const auto* button = dynamic_cast<const TButton*>(&view)) {
        const int columns = Columns(decoder->Decode(button->Title.view(), true));
        c.hasText = !button->Title.empty();
        c.needed = columns;
        c.room = cell_use::ButtonTitle(c.width, c.height, columns, (button->Flags & bfLeftJust) != 0).room;
      } else if (const auto* label = dynamic_cast<const TLabel*>(&view)) {
        // Labels are tested before static texts because a Turbo Vision TLabel is itself a
        // TStaticText; in the other order a label would be fitted as static text.
        const int columns = Columns(decoder->Decode(label->Text.view(), true));
        c.hasText = true;
        c.needed = columns;
        c.room = cell_use::LabelText(c.width, columns).room;
      } else if (const auto* text = dynamic_cast<const TStaticText*>(&view)) {
        const cell_use::StaticTextFit fit =
            cell_use::FitStaticText(decoder->Decode(text->Text.view(), false), c.width, c.height);
        c.hasText = true;
        c.needed = fit.needed;
        c.room = c.width;
      } else if (dynamic_cast<const TInputLine*>(&view)) {
        // Only the room is known here, so hasText stays false.
        c.room = cell_use::InputLineText(c.width, 0).room;
      }
    }
    // An input line's history is told at the input line's line: the line's own control is the first.
    language->dialogs.controls.emplace(line, c);
  }
  void OnClusterItem(const TView& view, int32_t index, int32_t line, int32_t) override {
    const auto* cluster = dynamic_cast<const TCluster*>(&view);
    GlyphDecoder* decoder = language ? w_.Decoder(language->codePage) : nullptr;
    if (!cluster || !decoder || language->dialogs.blocks.empty()) return;
    // The places depend on the widths of the whole cluster, so every item is measured, not just
    // the one reported. A null item counts as 0 columns to keep the indexes aligned.
    std::vector<int> columns;
    for (int32_t i = 0; i < cluster->Strings.Count; ++i) {
      const auto* item = static_cast<const ShortString*>(cluster->Strings.Items[static_cast<size_t>(i)]);
      columns.push_back(item ? Columns(decoder->Decode(item->view(), true)) : 0);
    }
    const std::vector<cell_use::TextPlace> places = cell_use::ClusterItems(view.Size.X, view.Size.Y, columns);
    if (index < 0 || static_cast<size_t>(index) >= places.size()) return;
    const cell_use::TextPlace& p = places[static_cast<size_t>(index)];
    DialogIndex::Control c;
    // The index counts from 0 and the text from 1: index 1 gives "item 2 of TCheckBoxes", followed
    // by ", not shown," when the item has no visible place.
    c.type = "item " + std::to_string(index + 1) + " of " + TypeNameOf(view) + (p.shown ? "" : ", not shown,");
    // Item places are relative to the cluster, so its origin is added.
    c.x = view.Origin.X + p.x;
    c.y = view.Origin.Y + p.y;
    c.width = p.room;
    c.height = 1;
    c.block = language->dialogs.blocks.size() - 1;
    c.hasText = true;
    c.needed = p.needed;
    c.room = p.room;
    // Assignment replaces what the line holds, while OnView's emplace never does. An item
    // therefore wins its line over a whole control, whichever is told first.
    language->dialogs.controls[line] = c;
  }

 private:
  Workspace& w_;
};

Workspace::Workspace(Settings settings) : settings_(std::move(settings)), observer_(std::make_unique<Observer>(*this)) {
  options_.platform = settings_.platform;
  options_.symbols = settings_.symbols;
}

// Defined here because unique_ptr needs the complete Observer to delete it, and the header only
// declares that class.
Workspace::~Workspace() = default;

void Workspace::SetRoot(const std::string& folder) {
  root_ = folder;
  FindConfiguration(folder);
}

void Workspace::FindConfiguration(const std::string& folder) {
  // The first configuration found stays for the workspace's life; later folders are not searched.
  if (!configPath_.empty() || folder.empty()) return;
  const std::string name = ConfigFileName(settings_.platform);
  if (name.empty()) return;
  std::string text;
  // The text itself is not used; reading it only shows that the file exists, as a buffer or on
  // disk.
  if (!files_.Text(folder + "/" + name, &text)) return;
  configPath_ = folder + "/" + name;
  // Must precede Restart, which resolves the plan's names through files_ and hands its folder to
  // the name book.
  files_.SetFolder(folder);
  Restart();
}


const std::vector<rescheck::LanguageRun>* Workspace::Runs() const {
  return checker_ && checker_->Ready() ? &checker_->Runs() : nullptr;
}

// Paths are compared exactly, and the first language wins when several share a file.
std::optional<size_t> Workspace::DialogLanguage(const std::string& path) const {
  for (size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i].dlgPath == path) return i;
  return std::nullopt;
}

std::optional<size_t> Workspace::StringLanguage(const std::string& path) const {
  for (size_t i = 0; i < languages_.size(); ++i)
    if (languages_[i].lngPath == path) return i;
  return std::nullopt;
}

void Workspace::Restart() {
  // The order below matters: Start gives the plan, languages_ is filled from it, the observer is
  // attached, and only then does CompileAll run.
  checker_ = std::make_unique<rescheck::Checker>(options_, files_);
  languages_.clear();
  names_.clear();
  book_.reset();
  if (!checker_->Start(usageError_)) {
    // What rescheck would stop at, told at the configuration's first line.
    checker_.reset();
    findings_.clear();
    findings_[configPath_].push_back(
        rescheck::MakeFinding(rescheck::Place{configPath_, 1, 1}, rescheck::Level::kError, "config", usageError_));
    return;
  }
  ++unitReads_;
  const CompilePlan& plan = checker_->Plan();
  for (const PlannedLanguage& p : plan.Languages) {
    LanguageState& l = languages_.emplace_back();
    l.name = p.Name().str();
    // A language that compiles no strings of its own keeps lngPath empty, so an edit of the list
    // it borrows is not matched to it by path.
    if (p.Files.CompilesStrings && !p.Files.LngInput.empty()) l.lngPath = files_.PathOf(p.Files.LngInput.str());
    if (!p.Files.DlgInput.empty()) l.dlgPath = files_.PathOf(p.Files.DlgInput.str());
    l.codePage = p.Files.CodePage > 0 ? p.Files.CodePage : 866;
  }
  // Runs with the index of the language about to be compiled. Its old dialog index is dropped
  // first, or blocks of earlier compiles would pile up.
  checker_->Observe(nullptr, observer_.get(), [this](size_t i) {
    LanguageState& l = languages_[i];
    l.dialogs = DialogIndex{};
    ++languageCompiles_;
    observer_->language = &l;
  });
  ReadDeclarations();
  if (TIdentTable* idents = checker_->Idents()) {
    Quiet quiet;
    book_ = inspect::NameBook::Of(plan, *idents, files_.Folder(), configPath_, quiet);
  }
  checker_->CompileAll();
  observer_->language = nullptr;
  Refresh();
}

void Workspace::ReadDeclarations() {
  TIdentTable* table = checker_ ? checker_->Idents() : nullptr;
  if (!table) return;
  for (int32_t g = 0; g < table->Count; ++g) {
    TIdentGroup* group = table->GroupAt(g);
    if (!group) continue;
    const std::string groupName = GroupText(group->GroupName);
    group->ForEach([&](TIdent* ident) {
      Declaration d;
      d.name = ident->Spelling().str();
      d.value = ident->Value;
      d.group = groupName;
      d.typeGroup = group->IsTypeGroup;
      // emplace keeps the first entry, so a name found in two groups stays with the earlier group.
      names_.emplace(Upper(d.name), std::move(d));
    });
  }
  // The first unit to name an identifier declares it, as the units are read in order.
  for (const PlannedName& unit : checker_->Plan().Indexes) {
    const std::string path = files_.PathOf(unit.Name.str());
    std::string text;
    if (!files_.Text(path, &text)) continue;
    ForEachIdentifier(text, [&](std::string_view word, int line, int column) {
      auto at = names_.find(Upper(word));
      if (at == names_.end() || at->second.line != 0) return;
      at->second.path = path;
      at->second.line = line;
      at->second.column = column;
    });
  }
}

// Plan names are resolved to absolute paths before comparing. True means an edit of the file calls
// for a Restart, not a compile of single languages.
bool Workspace::ReadBeforeLanguages(const std::string& path) const {
  if (!checker_) return false;
  const CompilePlan& plan = checker_->Plan();
  for (const PlannedName& n : plan.Defines)
    if (files_.PathOf(n.Name.str()) == path) return true;
  for (const PlannedName& n : plan.Indexes)
    if (files_.PathOf(n.Name.str()) == path) return true;
  return false;
}

void Workspace::CompileLanguages(const std::vector<size_t>& languages) {
  std::set<size_t> done;
  for (size_t i : languages) {
    if (done.count(i)) continue;
    // Compile returns the indexes it compiled, which may be more than the one asked for. If asking
    // for 0 also compiles 2, the later 2 is skipped. The caller ensures checker_ is set.
    for (size_t c : checker_->Compile(i)) done.insert(c);
  }
  observer_->language = nullptr;
}

void Workspace::Refresh() {
  findings_.clear();
  if (!checker_) return;
  for (rescheck::Finding& f : checker_->Result().findings) findings_[files_.PathOf(f.place.file)].push_back(std::move(f));
}

std::set<std::string> Workspace::Changed(const std::string& path) {
  std::set<std::string> touched;
  // Paths are gathered before and after the compile. A file whose last finding has just gone
  // appears only in the first pass, and must be returned so that its shown findings get cleared.
  for (const auto& [p, f] : findings_) touched.insert(p);
  if (!configPath_.empty() && (path == configPath_ || ReadBeforeLanguages(path))) {
    Restart();
  } else if (checker_ && checker_->Ready()) {
    std::vector<size_t> reading;
    // One file may serve several languages, so all of its readers are collected.
    for (size_t i = 0; i < languages_.size(); ++i)
      if (languages_[i].lngPath == path || languages_[i].dlgPath == path) reading.push_back(i);
    if (!reading.empty()) {
      CompileLanguages(reading);
      Refresh();
    }
  }
  for (const auto& [p, f] : findings_) touched.insert(p);
  // A language or dialog file no language reads gets the checks that need no configuration.
  const bool configured = DialogLanguage(path) || StringLanguage(path);
  const bool dialog = EndsWithIgnoreCase(path, ".dlg"), strings = EndsWithIgnoreCase(path, ".lng");
  // Old findings go first, so a file that is now configured, or now has none, keeps no stale
  // entries.
  loose_.erase(path);
  if (!configured && (dialog || strings)) {
    std::string text;
    if (files_.Text(path, &text)) {
      std::vector<rescheck::Finding> found = rescheck::CheckWithoutConfiguration(path, text, dialog, options_);
      if (!found.empty()) loose_[path] = std::move(found);
    }
  }
  touched.insert(path);
  return touched;
}

std::set<std::string> Workspace::Open(const std::string& path, std::string text) {
  std::string disk;
  // Has to be worked out before Put stores the buffer and takes the text. The disk is read
  // directly, not through files_.
  const bool asOnDisk = !files_.Buffer(path) && platform::DiskFiles().ReadAll(path, &disk) && disk == text;
  files_.Put(path, std::move(text));
  // The disk's own text changes nothing that was compiled from it.
  if (asOnDisk && !configPath_.empty() &&
      (DialogLanguage(path) || StringLanguage(path) || path == configPath_ || ReadBeforeLanguages(path)))
    return {path};
  if (configPath_.empty()) {
    FindConfiguration(FolderOf(path));
    // A configuration found here was compiled with the new buffer already in place, so Changed is
    // not needed. findings_ was empty before, so one pass over it is enough.
    if (!configPath_.empty()) {
      std::set<std::string> touched;
      for (const auto& [p, f] : findings_) touched.insert(p);
      touched.insert(path);
      return touched;
    }
  }
  return Changed(path);
}

std::set<std::string> Workspace::Change(const std::string& path, std::string text) {
  const std::string* before = files_.Buffer(path);
  // An edit that leaves the text equal compiles nothing and returns no paths.
  if (before && *before == text) return {};
  files_.Put(path, std::move(text));
  return Changed(path);
}

std::set<std::string> Workspace::Close(const std::string& path) {
  std::string disk, open;
  const std::string* before = files_.Buffer(path);
  // Copied because the buffer is dropped before the comparison.
  if (before) open = *before;
  files_.Drop(path);
  // A buffer closed unsaved leaves the disk's text to check.
  if (!files_.Text(path, &disk) || disk != open) return Changed(path);
  std::set<std::string> touched;
  // The disk's text equals the buffer, so the compile stands; only findings made without a
  // configuration are removed.
  if (loose_.erase(path)) touched.insert(path);
  return touched;
}

std::vector<rescheck::Finding> Workspace::FindingsIn(const std::string& path) const {
  std::vector<rescheck::Finding> out;
  auto at = findings_.find(path);
  if (at != findings_.end()) out = at->second;
  auto loose = loose_.find(path);
  if (loose != loose_.end()) out.insert(out.end(), loose->second.begin(), loose->second.end());
  return out;
}

const Declaration* Workspace::Find(std::string_view name) const {
  auto at = names_.find(Upper(name));
  return at == names_.end() ? nullptr : &at->second;
}

std::vector<const Declaration*> Workspace::Group(std::string_view groupName) const {
  std::vector<const Declaration*> out;
  for (const auto& [key, d] : names_)
    if (EqualsGroup(d.group, groupName)) out.push_back(&d);
  return out;
}

std::string Workspace::NameOf(std::string_view groupName, int32_t value) const {
  // When several names share a value, the first in upper-cased name order is given.
  for (const auto& [key, d] : names_)
    if (d.value == value && EqualsGroup(d.group, groupName)) return d.name;
  return {};
}

bool Workspace::CountsCharacters(const std::string& path) const {
  if (!checker_) return false;
  const CompilePlan& plan = checker_->Plan();
  // Restart fills languages_ in the plan's order, so one index serves both lists.
  for (size_t i = 0; i < plan.Languages.size() && i < languages_.size(); ++i)
    if (plan.Languages[i].Files.Utf8 && (languages_[i].lngPath == path || languages_[i].dlgPath == path)) return true;
  return false;
}

GlyphDecoder* Workspace::Decoder(int codePage) {
  auto at = decoders_.find(codePage);
  // The result of Open is kept even when null, so a code page that fails is not tried again.
  if (at == decoders_.end()) at = decoders_.emplace(codePage, GlyphDecoder::Open(codePage)).first;
  return at->second.get();
}

std::string Workspace::Shown(const std::string& bytes, int codePage) {
  GlyphDecoder* decoder = Decoder(codePage);
  // Without a decoder the bytes are returned unchanged.
  return decoder ? drawing::Utf8Text(decoder->Decode(bytes, false)) : bytes;
}

std::vector<std::string> Workspace::Drawings(size_t language, uint8_t key) {
  std::vector<std::string> out;
  if (!checker_ || language >= languages_.size()) return out;
  // The drawings come from the output of the last compile, not from the source text; with no
  // output or no decoder the list is empty.
  const std::string* bytes = checker_->Outputs().Bytes(checker_->Plan().Languages[language].Files.DlgOutput.str());
  GlyphDecoder* decoder = Decoder(languages_[language].codePage);
  if (!bytes || !decoder) return out;
  const inspect::Report report = inspect::Inspect(*bytes);
  for (const drawing::Drawing& d : inspect::DrawReport(report, *decoder, book_ ? &*book_ : nullptr, key))
    out.push_back(inspect::DrawingText(d, false));
  return out;
}

}  // namespace resls
