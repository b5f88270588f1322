/*
 * Answers the editor's requests from a Workspace, which holds the texts, the declared names and
 * the findings. Initialize builds the workspace from the client's options; until then the other
 * methods give empty or null results. Notifications about documents change the workspace and
 * publish the diagnostics of the paths it reports back, while requests read it and build JSON.
 * Throughout, the protocol counts lines from 0 and characters in UTF-16 units, while the
 * workspace's places count from 1, so nearly every method converts between the two.
 */
#include "resls/server.h"

#include <algorithm>

#include "base/text_utils.h"
#include "config/ini_file.h"
#include "dialogs/control_keywords.h"
#include "pascal/define_list.h"
#include "rescheck/source_checks.h"
#include "rescomp_version.h"

namespace resls {

namespace {

// The protocol's kinds.
constexpr int kSeverityError = 1, kSeverityWarning = 2, kSeverityInformation = 3;
// Completion items and document symbols number their kinds in two separate lists of the protocol,
// so a value of one must not be used for the other.
constexpr int kCompletionKeyword = 14, kCompletionConstant = 21;
constexpr int kSymbolClass = 5, kSymbolField = 8, kSymbolKey = 20;

// Compares ASCII ranges directly, so the result does not depend on the locale, and a byte of a
// non-ASCII character ends a word.
bool IdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Changes ASCII letters only and keeps the length; other bytes pass unchanged.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

Json Position(int line, int character) { return Json{{"line", line}, {"character", character}}; }

Json Range(int line, int start, int end) { return Json{{"start", Position(line, start)}, {"end", Position(line, end)}}; }

// The at and get calls throw a JSON exception when a part is missing or has the wrong type; the
// connection answers a request with invalid params then and drops a notification.
std::string PathParam(const Json& params) {
  return PathOfUri(params.at("textDocument").at("uri").get<std::string>());
}

// The byte offset of a place's column (from 1): characters in a file that
// is converted before it is read, else bytes.
size_t OffsetOfColumn(std::string_view line, int column, bool characters) {
  if (column <= 1) return 0;
  // A column past the end is clamped to the line's end, so callers can slice the line with the
  // result.
  if (!characters) return std::min(line.size(), static_cast<size_t>(column - 1));
  size_t at = 0;
  // Steps over one UTF-8 character at a time, its continuation bytes included. If the line starts
  // with a two-byte letter, column 2 gives offset 2, where counting bytes would give 1.
  for (int n = 1; n < column && at < line.size(); ++n) {
    ++at;
    while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

// The end of what starts at a byte: a word, a quoted text, or one character.
size_t TokenEnd(std::string_view line, size_t at) {
  // At or past the end there is nothing to cover; the caller widens the empty result.
  if (at >= line.size()) return at;
  if (IdentChar(line[at])) {
    while (at < line.size() && IdentChar(line[at])) ++at;
    return at;
  }
  if (line[at] == '\'') {
    const size_t close = line.find('\'', at + 1);
    // A quoted text that is not closed runs to the end of the line.
    return close == std::string_view::npos ? line.size() : close + 1;
  }
  ++at;
  while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
  return at;
}

// The word around a byte offset, and where it starts.
std::string_view WordAt(std::string_view line, size_t at, size_t* start = nullptr) {
  // Looks both ways from the offset, so a cursor right behind a word still finds it: in "cmOk,"
  // offset 4 gives "cmOk" with start 0. Between two other characters the result is empty.
  size_t b = std::min(at, line.size()), e = b;
  while (b > 0 && IdentChar(line[b - 1])) --b;
  while (e < line.size() && IdentChar(line[e])) ++e;
  if (start) *start = b;
  return line.substr(b, e - b);
}

// An empty text counts as blank too.
bool Blank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// The commas before the end of a line's text outside its quoted texts.
int FieldIndex(std::string_view args) {
  int commas = 0;
  bool quoted = false;
  for (char c : args) {
    // A doubled quote inside a quoted text flips the state twice and so leaves it as it was. For "
    // 1, 2, 'a,b', " the result is 3, as the comma between the quotes does not count.
    if (c == '\'') quoted = !quoted;
    else if (c == ',' && !quoted) ++commas;
  }
  return commas;
}

// One row ties a field, counted from 0 by the commas before it, to a group of names. A keyword may
// have several rows, one for each field that takes names.
struct FieldGroup {
  std::string_view keyword;
  int field;
  std::string_view group;
};

// The group of names each field of a dialog line takes; a field past the
// last of BUTTON takes the flags and options.
constexpr FieldGroup kFieldGroups[] = {
    {"BUTTON", 5, "cm"},     {"INPUTLINE", 5, "hs"}, {"HISTORY", 2, "hs"},     {"HELPCTX", 0, "hc"},
    {"MENUITEM", 2, "kb"},   {"MENUITEM", 3, "cm"},  {"MENUITEM", 4, "hc"},    {"STATUSITEM", 1, "kb"},
    {"STATUSITEM", 2, "cm"}, {"STATUSDEF", 0, "hc"}, {"STATUSDEF", 1, "hc"},   {"DIALOG", 0, "TDlgIdx"},
    {"MENU", 0, "TDlgIdx"},  {"BUTTON", 6, "of"},
};

const char* BlockWord(DialogBlockKind kind) {
  switch (kind) {
    case DialogBlockKind::kDialog: return "DIALOG";
    case DialogBlockKind::kMenu: return "MENU";
    case DialogBlockKind::kStatusLine: return "STATUSLINE";
    case DialogBlockKind::kColorDialog: return "COLORDIALOG";
    case DialogBlockKind::kEditorCommands: return "EDITOR COMMANDS";
  }
  return "";
}

// The space after "DIALOG" and "MENU" is part of the test: without it a MENUITEM line would pass
// for the header of a new block.
bool IsBlockHeader(std::string_view trimmed) {
  for (std::string_view w : {"DIALOG ", "MENU ", "STATUSLINE", "COLORDIALOG", "EDITOR COMMANDS"})
    if (StartsWithIgnoreCase(trimmed, w)) return true;
  return false;
}

}  // namespace

// Reads the options leniently, where a value of the wrong type is ignored and the default stays,
// but refuses a platform without a configuration file name. That check comes before the workspace
// is made, so a refused call leaves the server as it was.
Json Server::Initialize(const Json& params) {
  Settings settings;
  const Json options = params.value("initializationOptions", Json::object());
  if (options.is_object()) {
    if (options.contains("platform") && options["platform"].is_string())
      settings.platform = options["platform"].get<std::string>();
    if (options.contains("symbols") && options["symbols"].is_array())
      for (const Json& s : options["symbols"])
        if (s.is_string()) settings.symbols.push_back(s.get<std::string>());
  }
  if (ConfigFileName(settings.platform).empty())
    throw RequestError{kInvalidParams, "invalid platform \"" + settings.platform + "\": use O, OS2, W, W32, D or D32"};
  workspace_ = std::make_unique<Workspace>(settings);
  std::string root;
  // The first workspace folder is preferred, then rootUri, then rootPath; each is tried only while
  // root is still empty. Further folders are not looked at.
  if (params.contains("workspaceFolders") && params["workspaceFolders"].is_array() &&
      !params["workspaceFolders"].empty() && params["workspaceFolders"][0].is_object())
    root = PathOfUri(params["workspaceFolders"][0].value("uri", ""));
  if (root.empty() && params.contains("rootUri") && params["rootUri"].is_string())
    root = PathOfUri(params["rootUri"].get<std::string>());
  if (root.empty() && params.contains("rootPath") && params["rootPath"].is_string())
    root = params["rootPath"].get<std::string>();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // Trailing slashes are gone by now, except for a root that is "/" itself. The root is empty when
  // the client named none.
  workspace_->SetRoot(root);
  // What is announced here must match what Notify and Request handle. Change kind 1 asks for the
  // whole text with each change, which Notify relies on when it takes the last one as the full
  // document.
  const Json capabilities{
      {"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}}},
      {"hoverProvider", true},
      {"definitionProvider", true},
      {"completionProvider", {{"triggerCharacters", Json::array({","})}}},
      {"documentSymbolProvider", true},
      {"codeActionProvider", true},
  };
  return Json{{"capabilities", capabilities}, {"serverInfo", {{"name", "resls"}, {"version", kRescompVersion}}}};
}

// Open, Change and Close each give the set of paths whose diagnostics are to be sent again, which
// may name other files than the one edited.
void Server::Notify(const std::string& method, const Json& params) {
  if (!workspace_) return;
  if (method == "textDocument/didOpen") {
    const Json& doc = params.at("textDocument");
    Publish(workspace_->Open(PathOfUri(doc.at("uri").get<std::string>()), doc.at("text").get<std::string>()));
  } else if (method == "textDocument/didChange") {
    const Json& changes = params.at("contentChanges");
    // Full sync: the last change holds the whole text.
    if (!changes.is_array() || changes.empty()) return;
    Publish(workspace_->Change(PathParam(params), changes.back().at("text").get<std::string>()));
  } else if (method == "textDocument/didClose") {
    Publish(workspace_->Close(PathParam(params)));
  } else if (method == "textDocument/didSave") {
    // The capabilities ask for no text on saving, so this applies to clients that send it all the
    // same.
    if (params.contains("text") && params["text"].is_string())
      Publish(workspace_->Change(PathParam(params), params["text"].get<std::string>()));
  }
}

Json Server::Request(const std::string& method, const Json& params, bool* known) {
  *known = true;
  // Called only in the branches that need a position, since it throws when the params have none,
  // and documentSymbol and codeAction requests are handled without one.
  auto where = [&](int* line, int* character) {
    const Json& p = params.at("position");
    *line = p.at("line").get<int>();
    *character = p.at("character").get<int>();
  };
  int line = 0, character = 0;
  if (method == "textDocument/hover") {
    where(&line, &character);
    return Hover(PathParam(params), line, character);
  }
  if (method == "textDocument/definition") {
    where(&line, &character);
    return Definition(PathParam(params), line, character);
  }
  if (method == "textDocument/completion") {
    where(&line, &character);
    return Completion(PathParam(params), line, character);
  }
  if (method == "textDocument/documentSymbol") return Symbols(PathParam(params));
  if (method == "textDocument/codeAction")
    return CodeActions(params.at("textDocument").at("uri").get<std::string>(),
                       params.value("context", Json::object()).value("diagnostics", Json::array()));
  *known = false;
  // The null is not sent: with *known false the connection answers that there is no such method.
  return nullptr;
}

// Takes a line and column counted from 1 and gives a range that covers the token there. The end is
// at least one unit past the start, so a place at the end of a line still has something to
// underline. For "cmOk, 5" at column 1 the characters are 0 to 4.
Json Server::RangeOf(const std::string& path, const std::string& text, int line, int column) {
  const std::string_view l = LineOf(text, line - 1);
  const size_t start = OffsetOfColumn(l, column, workspace_->CountsCharacters(path));
  const size_t end = TokenEnd(l, start);
  return Range(line - 1, Utf16Column(l, start), std::max(Utf16Column(l, end), Utf16Column(l, start) + 1));
}

Json Server::Diagnostics(const std::string& path) {
  Json list = Json::array();
  // Findings and their notes often lie in the same files, so each text is fetched once per call.
  // References into a std::map stay valid when others are added, so the lambda may return one.
  std::map<std::string, std::string> texts;
  auto text = [&](const std::string& p) -> const std::string& {
    auto at = texts.find(p);
    if (at == texts.end()) {
      std::string t;
      workspace_->Text(p, &t);
      at = texts.emplace(p, std::move(t)).first;
    }
    return at->second;
  };
  for (const rescheck::Finding& f : workspace_->FindingsIn(path)) {
    // The finding's place is taken to be in the file asked for, while a note names its own file
    // and is resolved below.
    Json d{{"range", RangeOf(path, text(path), f.place.line, f.place.column)},
           {"severity", f.level == rescheck::Level::kError     ? kSeverityError
                        : f.level == rescheck::Level::kWarning ? kSeverityWarning
                                                               : kSeverityInformation},
           {"code", f.check},
           {"source", "rescheck"},
           {"message", f.message}};
    // The key is left out when there are no notes, as it is optional in the protocol.
    if (!f.notes.empty()) {
      Json related = Json::array();
      for (const rescheck::Note& n : f.notes) {
        const std::string p = workspace_->PathOf(n.place.file);
        related.push_back(
            {{"location", {{"uri", UriOfPath(p)}, {"range", RangeOf(p, text(p), n.place.line, n.place.column)}}},
             {"message", n.message}});
      }
      d["relatedInformation"] = related;
    }
    list.push_back(std::move(d));
  }
  // The list is sent even when empty: that is how the editor learns that earlier diagnostics of
  // the file are gone.
  return Json{{"uri", UriOfPath(path)}, {"diagnostics", list}};
}

// Does nothing until SetConnection has given a connection, so the workspace can be changed without
// one.
void Server::Publish(const std::set<std::string>& paths) {
  if (!connection_) return;
  for (const std::string& p : paths) connection_->Notify("textDocument/publishDiagnostics", Diagnostics(p));
}

// Tries three sources in turn: the header of a dialog block, the declared name under the cursor,
// and the control on the line. Each later one runs only while shown is empty, so a name on a
// control's line hides the control's measures. Null means there is nothing to show.
Json Server::Hover(const std::string& path, int line, int character) {
  std::string text;
  if (!workspace_ || !workspace_->Text(path, &text)) return nullptr;
  const std::string_view l = LineOf(text, line);
  // The cursor comes as a protocol character, while the word search below works on bytes.
  const size_t at = ByteOffset(l, character);
  std::string shown;
  const std::optional<size_t> language = workspace_->DialogLanguage(path);
  // Stays null for a file that belongs to no dialog language, which switches off both the block
  // and the control part.
  const LanguageState* state = language ? &workspace_->Languages()[*language] : nullptr;
  // A block's header: the drawing of what it makes.
  if (state) {
    // The index counts lines from 1, the request from 0.
    if (const DialogIndex::Block* block = state->dialogs.BlockAt(line + 1)) {
      const std::string name = workspace_->NameOf("TDlgIdx", block->key);
      shown = std::string(BlockWord(block->kind)) + " " + (name.empty() ? "" : name + ", ") + "key " +
              std::to_string(block->key) + "\n\n```text\n";
      for (const std::string& d : workspace_->Drawings(*language, block->key)) shown += d;
      shown += "```";
    }
  }
  const std::string_view word = WordAt(l, at);
  const Declaration* d = shown.empty() && !word.empty() ? workspace_->Find(word) : nullptr;
  if (d) {
    // A name cmOk with value 10 in the group cm shows as "`cmOk` = 10 (group cm)"; with typeGroup
    // set it reads "a member of" instead.
    shown = "`" + d->name + "` = " + std::to_string(d->value) + " (" + (d->typeGroup ? "a member of " : "group ") +
            d->group + ")";
    if (d->line > 0) {
      std::string unit;
      workspace_->Text(d->path, &unit);
      const std::string_view declared = TrimLeftView(LineOf(unit, d->line - 1));
      const size_t slash = d->path.rfind('/');
      shown += "\n\n" + d->path.substr(slash == std::string::npos ? 0 : slash + 1) + ", line " +
               std::to_string(d->line) + ":\n```pascal\n" + std::string(TrimRightView(declared)) + "\n```";
    }
    // A string key: its text in every language.
    const std::vector<rescheck::LanguageRun>* runs = workspace_->Runs();
    // There may be no runs at all, hence the test of the pointer. The strings store their keys as
    // text, so the value is turned into decimal digits before comparing.
    if (runs && EqualsGroup(d->group, "TStrIdx")) {
      const std::string key = std::to_string(d->value);
      // Runs and languages belong together by index: the run gives the string's bytes, the
      // language at the same index the code page to show them in. The loop stops at the shorter of
      // the two.
      for (size_t i = 0; i < runs->size() && i < workspace_->Languages().size(); ++i) {
        const rescheck::LanguageRun& run = (*runs)[i];
        if (run.lngFile.empty()) continue;
        for (const rescheck::SourceString& s : run.strings)
          if (s.key == key) {
            shown += "\n\n" + run.name + ": `" + workspace_->Shown(s.bytes, workspace_->Languages()[i].codePage) + "`";
            break;
          }
      }
    }
  }
  // A control's line: its place in the dialog and the room of its text.
  if (shown.empty() && state) {
    auto c = state->dialogs.controls.find(line + 1);
    if (c != state->dialogs.controls.end()) {
      const DialogIndex::Control& control = c->second;
      // A control stores the index of its block, not a pointer, so it must be looked up in the
      // same language's list.
      const DialogIndex::Block& block = state->dialogs.blocks[control.block];
      const std::string name = workspace_->NameOf("TDlgIdx", block.key);
      shown = control.type + " at column " + std::to_string(control.x) + ", row " + std::to_string(control.y) + ", " +
              std::to_string(control.width) + " x " + std::to_string(control.height) + ", in " +
              (name.empty() ? "key " + std::to_string(block.key) : name);
      // A text that needs as many columns as it has still fits: 10 of 10 is fine, while 12 of 10
      // adds the remark.
      if (control.hasText)
        shown += "\n\nIts text needs " + std::to_string(control.needed) + " columns and has " +
                 std::to_string(control.room) + (control.needed > control.room ? ": it does not fit" : "");
      else if (control.room > 0)
        shown += "\n\nIts field shows " + std::to_string(control.room) + " columns";
    }
  }
  // A null result is the protocol's answer for no hover, so this is not an error.
  if (shown.empty()) return nullptr;
  return Json{{"contents", {{"kind", "markdown"}, {"value", shown}}}};
}

// In the configuration file a jump leads to the file named under the cursor; elsewhere it starts
// from a declared name and leads to its strings or its declaration. Null means that no target was
// found.
Json Server::Definition(const std::string& path, int line, int character) {
  std::string text;
  if (!workspace_ || !workspace_->Text(path, &text)) return nullptr;
  const std::string_view l = LineOf(text, line);
  const size_t at = ByteOffset(l, character);
  // A file name of the configuration: that file.
  if (path == workspace_->ConfigPath()) {
    // A file name may hold dots, slashes and dashes, so WordAt would cut it short; here it reaches
    // to the next blank, "=", "," or ";". In "x=a.dlg,b.dlg" a cursor on the first name gives
    // "a.dlg".
    size_t b = std::min(at, l.size()), e = b;
    auto nameChar = [](char c) { return c != ' ' && c != '\t' && c != '=' && c != ',' && c != ';'; };
    while (b > 0 && nameChar(l[b - 1])) --b;
    while (e < l.size() && nameChar(l[e])) ++e;
    if (e > b) {
      const std::string target = workspace_->PathOf(std::string(l.substr(b, e - b)));
      std::string content;
      // Offered only when the file's text can be had, so a value that is no file name gives no
      // jump. The empty range points at the file's start.
      if (workspace_->Text(target, &content)) return Json{{"uri", UriOfPath(target)}, {"range", Range(0, 0, 0)}};
    }
    return nullptr;
  }
  const std::string_view word = WordAt(l, at);
  const Declaration* d = word.empty() ? nullptr : workspace_->Find(word);
  if (!d) return nullptr;
  // A string key outside the language files: its definition in each of them.
  const std::vector<rescheck::LanguageRun>* runs = workspace_->Runs();
  // Within a language file the cursor is already on the string's side, so the jump goes on to the
  // declaration of the key instead.
  if (runs && EqualsGroup(d->group, "TStrIdx") && !workspace_->StringLanguage(path)) {
    Json found = Json::array();
    const std::string key = std::to_string(d->value);
    for (const rescheck::LanguageRun& run : *runs) {
      if (run.lngFile.empty()) continue;
      for (const rescheck::SourceString& s : run.strings)
        if (s.key == key) {
          const std::string p = workspace_->PathOf(s.place.file);
          found.push_back({{"uri", UriOfPath(p)}, {"range", Range(s.place.line - 1, 0, 0)}});
          break;
        }
    }
    // One hit is sent as a single location and several as a list, both of which the protocol
    // allows. With none, the declaration below serves as the target.
    if (!found.empty()) return found.size() == 1 ? found[0] : found;
  }
  if (d->line == 0) return nullptr;
  std::string unit;
  workspace_->Text(d->path, &unit);
  const std::string_view declared = LineOf(unit, d->line - 1);
  // The column counts from 1 in bytes; both ends of the name are then converted to UTF-16 units,
  // since the line may hold other characters before it.
  const size_t start = static_cast<size_t>(d->column - 1);
  return Json{{"uri", UriOfPath(d->path)},
              {"range", Range(d->line - 1, Utf16Column(declared, start),
                              Utf16Column(declared, start + d->name.size()))}};
}

// What is offered depends on the place: line words or string keys at the start of a line, names of
// the fitting groups in a field of a dialog line. Every way out gives a list, empty when nothing
// fits.
Json Server::Completion(const std::string& path, int line, int character) {
  Json items = Json::array();
  std::string text;
  if (!workspace_ || !workspace_->Text(path, &text)) return items;
  const std::string_view l = LineOf(text, line);
  const size_t at = ByteOffset(l, character);
  size_t start = 0;
  // The line is cut at the cursor first, so the prefix is only the part already typed, even in the
  // middle of a word. It is put in capitals because the line words are compared with it exactly.
  const std::string prefix = Upper(WordAt(l.substr(0, at), at, &start));
  const std::string_view before = l.substr(0, start);
  auto add = [&](const Declaration& d) {
    if (!StartsWithIgnoreCase(d.name, prefix)) return;
    items.push_back({{"label", d.name}, {"kind", kCompletionConstant}, {"detail", std::to_string(d.value) + ", " + d.group}});
  };
  const bool dialogFile = workspace_->IsDialogFile(path), stringFile = workspace_->IsStringFile(path);
  if (Blank(before)) {
    if (dialogFile) {
      // Trimming can make two words equal; the set keeps one of each and sorts them.
      std::set<std::string> words;
      for (std::string_view w : rescheck::DialogLineWords()) words.insert(std::string(TrimRightView(w)));
      for (const std::string& w : words)
        if (w.rfind(prefix, 0) == 0) items.push_back({{"label", w}, {"kind", kCompletionKeyword}});
    } else if (stringFile) {
      for (const Declaration* d : workspace_->Group("TStrIdx")) add(*d);
    }
    return items;
  }
  if (!dialogFile) return items;
  const std::string_view trimmed = TrimLeftView(before);
  const size_t space = trimmed.find_first_of(" \t");
  // Text without a blank after the first word, such as "BUTTON(", has no fields to count yet.
  if (space == std::string_view::npos) return items;
  const std::string keyword = Upper(trimmed.substr(0, space));
  // For "BUTTON 1, 2, 10, 2, 'OK', " five commas lie before the cursor, so the field is 5 and the
  // table gives the group "cm".
  const int field = FieldIndex(trimmed.substr(space));
  // Inside a quoted text no name goes.
  if (std::count(trimmed.begin(), trimmed.end(), '\'') % 2 != 0) return items;
  std::vector<std::string_view> groups;
  // BUTTON's row for field 6 also serves the fields after it, so any number of flags can follow
  // one another.
  for (const FieldGroup& g : kFieldGroups)
    if (g.keyword == keyword && (g.field == field || (keyword == "BUTTON" && g.field == 6 && field > 6)))
      groups.push_back(g.group);
  // The flag words are no declared names, so they are added by hand beside the group that the
  // table gives for these fields.
  if (keyword == "BUTTON" && field >= 6)
    for (const ButtonFlagWord& flag : kButtonFlagWords)
      if (StartsWithIgnoreCase(flag.word, prefix))
        items.push_back({{"label", std::string(flag.word)}, {"kind", kCompletionConstant}, {"detail", "button flag"}});
  // A field without a row may still take a name, so all names are searched, but only from two
  // typed characters on, to keep the list from holding everything.
  if (!groups.empty()) {
    for (std::string_view g : groups)
      for (const Declaration* d : workspace_->Group(g)) add(*d);
  } else if (prefix.size() >= 2) {
    for (const auto& [key, d] : workspace_->Names()) add(d);
  }
  return items;
}

// Dialog files give a tree of blocks with their lines as children, and other files a flat list of
// keys.
Json Server::Symbols(const std::string& path) {
  Json symbols = Json::array();
  std::string text;
  if (!workspace_ || !workspace_->Text(path, &text)) return symbols;
  if (workspace_->IsDialogFile(path)) {
    // Points into the symbols array, and a push_back there may move the elements. It stays usable
    // because it is set again right after each push, and until the next one only the block's own
    // children grow.
    Json* block = nullptr;
    auto close = [&](int last) {
      if (block) (*block)["range"]["end"] = Position(last, 0);
    };
    int n = 0;
    // One pass over the lines, each a view of the text.
    for (size_t at = 0; at <= text.size(); ++n) {
      // Without a further newline, end is the text's size and at then passes it, which ends the
      // loop. A text that ends with a newline gets one more pass for the empty last line.
      const size_t end = std::min(text.find('\n', at), text.size());
      std::string_view l = std::string_view(text).substr(at, end - at);
      if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
      at = end + 1;
      const std::string_view trimmed = TrimLeftView(l);
      // Skipped lines still count, because n goes up in the loop's head.
      if (trimmed.empty() || trimmed[0] == ';') continue;
      const int indent = static_cast<int>(l.size() - trimmed.size());
      const int width = Utf16Column(l, l.size());
      if (IsBlockHeader(trimmed)) {
        // The end of a range is exclusive, so the earlier block ends at column 0 of the new
        // header. This must come before the push, while the pointer still refers to that block.
        close(n);
        const size_t space = trimmed.find(' ');
        std::string name(trimmed.substr(space == std::string_view::npos ? trimmed.size() : space + 1));
        // The name lies between the first space and the first comma: "DIALOG dlAbout, 1" gives
        // "dlAbout".
        name = name.substr(0, name.find(','));
        const std::string keyword(trimmed.substr(0, space == std::string_view::npos ? trimmed.size() : space));
        // "EDITOR COMMANDS" would be named "COMMANDS" and a bare "STATUSLINE" nothing at all, so
        // both show the whole line.
        if (Upper(keyword) == "EDITOR" || name.empty()) name = std::string(TrimRightView(trimmed));
        symbols.push_back({{"name", name},
                           {"detail", Upper(keyword)},
                           {"kind", kSymbolClass},
                           {"range", Range(n, 0, width)},
                           {"selectionRange", Range(n, indent, width)},
                           {"children", Json::array()}});
        block = &symbols.back();
        continue;
      }
      // Lines before the first header have no parent to be listed under.
      if (!block) continue;
      for (std::string_view w : rescheck::DialogLineWords()) {
        // Words that end with a space are those followed by fields; the others, and the headers
        // handled above, make no child.
        if (w.back() != ' ' || IsBlockHeader(w) || !StartsWithIgnoreCase(trimmed, w)) continue;
        const std::string keyword(TrimRightView(w));
        // Leaves the loop without adding anything, so a help context line does not show in the
        // outline.
        if (keyword == "HELPCTX") break;
        std::string name = keyword;
        // The first quoted text, with its quotes, tells lines of one kind apart, as in "BUTTON
        // 'OK'". If it is not closed, the rest of the line is taken.
        const size_t quote = trimmed.find('\'');
        if (quote != std::string_view::npos) {
          const size_t closing = trimmed.find('\'', quote + 1);
          name += " " + std::string(trimmed.substr(quote, closing == std::string_view::npos ? std::string_view::npos
                                                                                            : closing - quote + 1));
        }
        (*block)["children"].push_back({{"name", name},
                                        {"kind", kSymbolField},
                                        {"range", Range(n, indent, width)},
                                        {"selectionRange", Range(n, indent, width)}});
        break;
      }
    }
    close(n - 1);
    return symbols;
  }
  // A language file: its keys, read as the string compiler reads them.
  std::vector<ShortString> none;
  TDefineList defines(none);
  const std::optional<rescheck::SourceText> source = rescheck::ReadSourceText(path, text, false, 866, defines);
  if (!source) return symbols;
  for (const rescheck::LanguageValue& v : rescheck::ReadLanguageValues(*source)) {
    // A value may run over several lines, so the range reaches from its first line to the end of
    // its last, while the selection covers just the key.
    const std::string_view first = LineOf(text, v.line - 1), last = LineOf(text, v.lastLine - 1);
    const int indent = static_cast<int>(first.size() - TrimLeftView(first).size());
    symbols.push_back({{"name", v.word},
                       {"kind", kSymbolKey},
                       {"range", {{"start", Position(v.line - 1, 0)}, {"end", Position(v.lastLine - 1, Utf16Column(last, last.size()))}}},
                       {"selectionRange", Range(v.line - 1, indent, indent + static_cast<int>(v.word.size()))}});
  }
  return symbols;
}

// Builds one quick fix for each finding the editor passes in, which inserts a comment line above
// the place. Nothing is changed here: the editor applies the edit and reports it as a change of
// the document.
Json Server::CodeActions(const std::string& uri, const Json& diagnostics) {
  Json actions = Json::array();
  if (!workspace_ || !diagnostics.is_array()) return actions;
  std::string text;
  workspace_->Text(PathOfUri(uri), &text);
  // Several findings of one check on the same line would give the same edit, so each pair of line
  // and check is taken once.
  std::set<std::pair<int, std::string>> done;
  for (const Json& d : diagnostics) {
    // The editor may pass diagnostics of other tools for the same range; those, and entries
    // without a text code, are left alone.
    if (!d.is_object() || !d.contains("code") || !d["code"].is_string() || d.value("source", "") != "rescheck") continue;
    const std::string check = d["code"].get<std::string>();
    const int line = d.at("range").at("start").at("line").get<int>();
    if (!done.insert({line, check}).second) continue;
    const std::string_view l = LineOf(text, line);
    // The new line takes over the indentation of the line it goes above.
    const std::string indent(l.substr(0, l.size() - TrimLeftView(l).size()));
    // The empty range at column 0 makes the edit an insertion, and the closing newline pushes the
    // line concerned down by one. For a line indented by two blanks the text is "  ; rescheck:
    // ignore " with the check's name.
    const Json edit{{"range", Range(line, 0, 0)}, {"newText", indent + "; rescheck: ignore " + check + "\n"}};
    // The edit is filed under the URI as the client sent it, not one rebuilt from the path, so the
    // editor finds its own document again.
    actions.push_back({{"title", "Ignore " + check + " here"},
                       {"kind", "quickfix"},
                       {"diagnostics", Json::array({d})},
                       {"edit", {{"changes", {{uri, Json::array({edit})}}}}}});
  }
  return actions;
}

}  // namespace resls
