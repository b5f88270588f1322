// The server on a copy of the example, as an editor drives it: buffers
// opened and changed without saving, and what it answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resls/files.h"
#include "resls/message.h"
#include "resls/server.h"
#include "support/test_support.h"

namespace resls {
namespace {

// Changes the first occurrence alone. A text that is not found fails the test and names the
// missing piece, but the input comes back unchanged, so the caller runs on and may report further
// failures that follow from it.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // replace() throws std::out_of_range when given npos, which would end the test before its other
  // expectations are told.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A client and a server in one process. Requests and notifications go in as framed JSON through
// connection.Receive, and what the server sends back is parsed into sent, which Call and
// Diagnostics then search. Nothing waits: an answer has to be in sent by the time Receive returns.
// The server works on dir, a private copy of the example, so a test may write there freely.
class Editor : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path()); }

  // Has to run before the other messages of a test, as it hands the server its connection and
  // makes the initialize handshake. An empty root leaves rootUri out of the request altogether.
  void Start(const std::string& root, const Json& options = Json::object()) {
    server.SetConnection(&connection);
    Json params{{"capabilities", Json::object()}, {"initializationOptions", options}};
    if (!root.empty()) params["rootUri"] = UriOfPath(root);
    Call("initialize", params);
    Say("initialized", Json::object());
  }
  std::string Uri(const std::string& name) const { return UriOfPath(dir.File(name)); }

  // Each request takes a fresh id, so the search below can't pick up the answer to an earlier one,
  // although sent keeps every message of the test.
  Json Call(const std::string& method, const Json& params) {
    connection.Receive(Framed(Json{{"jsonrpc", "2.0"}, {"id", ++id}, {"method", method}, {"params", params}}.dump()));
    // Notifications carry no id; they read as null here and match no number. A reply without a
    // result, such as an error, is returned whole, so that the caller's failing expectation can
    // show it. A result that is null comes back as null.
    for (const Json& m : sent)
      if (m.value("id", Json()) == id) return m.value("result", m);
    ADD_FAILURE() << method << " got no answer";
    return nullptr;
  }
  // A notification has no id and gets no reply; what it causes, such as published diagnostics, is
  // looked up in sent afterwards.
  void Say(const std::string& method, const Json& params) {
    connection.Receive(Framed(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump()));
  }
  void Open(const std::string& name, const std::string& text) {
    Say("textDocument/didOpen", {{"textDocument", {{"uri", Uri(name)}, {"languageId", "rescomp"}, {"version", 1}, {"text", text}}}});
  }
  // A change entry with a text and no range replaces the whole document in the protocol, so tests
  // pass the full new text and not a difference.
  void Change(const std::string& name, const std::string& text) {
    Say("textDocument/didChange",
        {{"textDocument", {{"uri", Uri(name)}, {"version", 2}}}, {"contentChanges", Json::array({{{"text", text}}})}});
  }
  /// The last diagnostics published for a file.
  Json Diagnostics(const std::string& uri) const {
    // Searched from the end, because each publication for a file replaces the one before it and
    // sent still holds the old ones.
    for (auto m = sent.rbegin(); m != sent.rend(); ++m)
      if (m->value("method", "") == "textDocument/publishDiagnostics" && (*m)["params"]["uri"] == uri)
        return (*m)["params"]["diagnostics"];
    // Null means nothing was published for the file. It differs from the empty array of a file
    // without findings, so comparing with Json::array() also proves that a publication came.
    return nullptr;
  }
  // Keeps the order of the findings. A null argument has nothing to iterate over and gives an
  // empty array.
  static Json WithCode(const Json& diagnostics, const std::string& code) {
    Json out = Json::array();
    for (const Json& d : diagnostics)
      if (d["code"] == code) out.push_back(d);
    return out;
  }
  Json At(const std::string& method, const std::string& name, int line, int character) {
    return Call(method, {{"textDocument", {{"uri", Uri(name)}}}, {"position", {{"line", line}, {"character", character}}}});
  }

  // Members are built in this order and destroyed in reverse: the server and sent exist before the
  // connection that uses them, and the connection goes first. Keep it last.
  testing_support::ScratchDir dir;
  Server server;
  std::vector<Json> sent;
  int id = 0;
  Connection connection{server, [this](const std::string& framed) {
                          // A new reader for each call keeps no state between messages. It takes
                          // one message out, so each call has to bring one complete frame.
                          MessageReader r;
                          r.Feed(framed);
                          std::string body, why;
                          r.Next(&body, &why);
                          sent.push_back(Json::parse(body));
                        }};
};

// The faults the Neovim test plants too: a hotkey two buttons share, a
// title wider than its button, a command no unit declares.
std::string PlantedRussianDialogs(const std::string& text) {
  // None of the three replacements adds or removes a line break, so the line numbers the tests
  // expect are those of the file on disk. This one gives the button the letter К, which the button
  // on the line above has already.
  std::string t = Replaced(text, "'~Д~ерево',cmCopyTree", "'~К~орень',cmCopyTree");
  // The title has 13 characters, and the button spans columns 18 to 28, which is 10.
  t = Replaced(t, "BUTTON 18,9,28,11,'~O~K'", "BUTTON 18,9,28,11,'Очень длинный'");
  return Replaced(t, "BUTTON 19,9,31,11,'~O~K',cmOK", "BUTTON 19,9,31,11,'~O~K',cmNoSuch");
}

TEST_F(Editor, ReportsTheFaultsOfAnUnsavedBufferWhereTheyStand) {
  Start(dir.path());
  const std::string disk = testing_support::ReadFile(dir.File("russian.dlg"));
  Open("russian.dlg", disk);
  // Opening the disk's own text must publish an empty list, which shows that the findings below
  // come from the change.
  EXPECT_EQ(Diagnostics(Uri("russian.dlg")), Json::array());
  Change("russian.dlg", PlantedRussianDialogs(disk));
  const Json found = Diagnostics(Uri("russian.dlg"));
  ASSERT_TRUE(found.is_array());

  const Json conflict = WithCode(found, "hotkey-conflict");
  ASSERT_EQ(conflict.size(), 1u) << found.dump(1);
  // Severity 2 is a warning in the protocol.
  EXPECT_EQ(conflict[0]["severity"], 2);
  EXPECT_EQ(conflict[0]["source"], "rescheck");
  // Lines and columns from 0; the columns count the UTF-16 units of the line.
  EXPECT_EQ(conflict[0]["range"]["start"]["line"], 49);
  // The finding stands on the later button and points back to the earlier one, a line above, as
  // the other holder of the letter.
  ASSERT_EQ(conflict[0]["relatedInformation"].size(), 1u);
  EXPECT_EQ(conflict[0]["relatedInformation"][0]["location"]["uri"], Uri("russian.dlg"));
  EXPECT_EQ(conflict[0]["relatedInformation"][0]["location"]["range"]["start"]["line"], 48);

  const Json overflow = WithCode(found, "text-overflow");
  ASSERT_EQ(overflow.size(), 1u) << found.dump(1);
  EXPECT_EQ(overflow[0]["range"]["start"]["line"], 23);

  const Json stop = WithCode(found, "compile");
  ASSERT_EQ(stop.size(), 1u) << found.dump(1);
  EXPECT_EQ(stop[0]["range"]["start"]["line"], 1064);
  // The name starts after the 27 characters of "  BUTTON 19,9,31,11,'~O~K',".
  EXPECT_EQ(stop[0]["range"]["start"]["character"], 27);
  // The end is exclusive: 27 plus the 8 letters of cmNoSuch.
  EXPECT_EQ(stop[0]["range"]["end"]["character"], 35);
  EXPECT_NE(stop[0]["message"].get<std::string>().find("cmNoSuch"), std::string::npos);

  // Closed unsaved, the file is the disk's again.
  Say("textDocument/didClose", {{"textDocument", {{"uri", Uri("russian.dlg")}}}});
  // The changes were made in the buffer alone, so with the buffer gone the file has no findings,
  // and that has to be published anew.
  EXPECT_EQ(Diagnostics(Uri("russian.dlg")), Json::array());
}

// Both counters run on from the start and are not reset, so each expectation is the previous total
// plus the work of one step. The start itself reads the units once and compiles two languages,
// English and Russian.
TEST_F(Editor, CompilesAgainOnlyWhatAChangeTouches) {
  Start(dir.path());
  Workspace& w = *server.Space();
  ASSERT_TRUE(w.HasConfiguration());
  EXPECT_EQ(w.UnitReads(), 1);
  EXPECT_EQ(w.LanguageCompiles(), 2);
  const std::string russian = testing_support::ReadFile(dir.File("russian.dlg"));
  Open("russian.dlg", russian);
  EXPECT_EQ(w.LanguageCompiles(), 2) << "the disk's text again compiles nothing";
  Change("russian.dlg", Replaced(russian, "'~К~опировать'", "'~К~опия'"));
  // One more than before: a change in the Russian dialogs leaves English as it was.
  EXPECT_EQ(w.LanguageCompiles(), 3);
  const std::string english = testing_support::ReadFile(dir.File("english.lng"));
  Open("english.lng", Replaced(english, "'~Y~es'", "'~Y~ea'"));
  EXPECT_EQ(w.LanguageCompiles(), 4) << "English alone: Russian starts from the same state";
  EXPECT_EQ(w.UnitReads(), 1);
  // A unit read before the languages starts over.
  const std::string commands = testing_support::ReadFile(dir.File("commands.pas"));
  // A line break at the end changes no declaration, yet the text differs, and that is enough. Both
  // languages build on the units, so the count goes from 4 to 6.
  Open("commands.pas", commands + "\n");
  EXPECT_EQ(w.UnitReads(), 2);
  EXPECT_EQ(w.LanguageCompiles(), 6);
}

// What the diagnostics say, without the folder they were made in.
std::vector<std::string> Told(const Json& diagnostics) {
  std::vector<std::string> out;
  for (const Json& d : diagnostics) {
    std::string line = d["code"].get<std::string>() + " " + d["range"].dump() + " " + d["message"].get<std::string>();
    for (const Json& r : d.value("relatedInformation", Json::array()))
      line += " | " + r["location"]["range"].dump() + " " + r["message"].get<std::string>();
    out.push_back(line);
  }
  return out;
}

// Compares a server that went through a series of edits with one that starts on the final texts. A
// difference means that something from a middle state was kept after it no longer held.
TEST_F(Editor, ChangesOneAfterAnotherEndWhereAFreshStartWould) {
  Start(dir.path());
  const std::string english = testing_support::ReadFile(dir.File("english.lng"));
  const std::string russian = testing_support::ReadFile(dir.File("russian.dlg"));
  const std::string englishNow = Replaced(english, "dlAbort, 'A~b~ort'", "dlAbort, 'A~bort %d'");
  const std::string russianNow = PlantedRussianDialogs(russian);
  Open("russian.dlg", Replaced(russian, "'~К~опировать'", "'~К~опия'"));
  Open("english.lng", englishNow);
  Change("russian.dlg", russianNow);
  // Back to the disk's text and then to the edited one again, so that a result kept from either
  // state would show if it were used at the wrong time.
  Change("english.lng", english);
  Change("english.lng", englishNow);

  testing_support::ScratchDir fresh;
  // The copy is made from the disk, which knows nothing of the open buffers; the two edited texts
  // are therefore written into it as files.
  testing_support::CopyFiles(dir.path(), fresh.path());
  fresh.Write("english.lng", englishNow);
  fresh.Write("russian.dlg", russianNow);
  Server other;
  // This server gets no connection. It is started and asked by direct calls, so its findings are
  // read from the return value and not from published messages.
  other.Initialize({{"rootUri", UriOfPath(fresh.path())}, {"capabilities", Json::object()}});
  for (const char* name : {"english.lng", "russian.lng", "english.dlg", "russian.dlg"}) {
    const std::vector<std::string> now = Told(server.Diagnostics(dir.File(name))["diagnostics"]);
    EXPECT_EQ(now, Told(other.Diagnostics(fresh.File(name))["diagnostics"])) << name;
    // Without this, two empty lists would count as agreement. The English dialogs are left out
    // because they are not edited and need not have a finding.
    if (std::string(name) != "english.dlg") {
      EXPECT_FALSE(now.empty()) << name;
    }
  }
}

TEST_F(Editor, ALanguageThatBorrowsAListIsCompiledAgainWithItsLender) {
  // A language between the two compiles no strings: it uses English's list.
  dir.Write("copy.dlg", testing_support::ReadFile(dir.File("english.dlg")));
  // The place in the list matters: Copy comes after English, whose strings it uses, and before
  // Russian, which has strings of its own and must not be touched by the English change.
  std::string ini = Replaced(testing_support::ReadFile(dir.File("TARNOO.INI")), "Languages=English Russian",
                             "Languages=English Copy Russian");
  // The leading line break puts the section header on its own line however the file ends. All of
  // this is written before Start, so that the server finds three languages when it first reads the
  // configuration.
  dir.Write("TARNOO.INI", ini + "\r\n[Copy]\r\nProcessDLs=NO\r\nDlgInput=copy.dlg\r\nDlgOutput=COPY.DLG\r\n");
  Start(dir.path());
  Workspace& w = *server.Space();
  ASSERT_EQ(w.Languages().size(), 3u);
  EXPECT_EQ(w.LanguageCompiles(), 3);
  const std::string english = testing_support::ReadFile(dir.File("english.lng"));
  // The list changes: the language whose dialogs are built from it goes again.
  Open("english.lng", Replaced(english, "dlYes, '~Y~es'", "dlYes, 'Yes~'"));
  // From 3 to 5. Russian is not compiled again, although it comes after both.
  EXPECT_EQ(w.LanguageCompiles(), 5) << "English and the language that borrows its list";
  Open("copy.dlg", testing_support::ReadFile(dir.File("copy.dlg")) + "\n");
  EXPECT_EQ(w.LanguageCompiles(), 6) << "the copy alone";
}

TEST_F(Editor, AConfigurationThatCannotBeUsedIsToldAndThenMended) {
  Start(dir.path());
  const std::string ini = testing_support::ReadFile(dir.File("TARNOO.INI"));
  // Not a configuration rescheck can start from: a unit the compile stops at, then a good one again.
  Open("TARNOO.INI", Replaced(ini, "Indexes=commands.pas", "Indexes=nothere.pas"));
  EXPECT_FALSE(WithCode(Diagnostics(Uri("TARNOO.INI")), "config").empty()) << Diagnostics(Uri("TARNOO.INI")).dump();
  Change("TARNOO.INI", ini);
  EXPECT_EQ(Diagnostics(Uri("TARNOO.INI")), Json::array());
  EXPECT_EQ(server.Space()->Languages().size(), 2u);
  // An empty list of findings could also come from a server that gave up. Finding the declaration
  // of a command shows that the units were read again.
  EXPECT_EQ(At("textDocument/definition", "english.dlg", 23, 28)["uri"], Uri("commands.pas"));
}

TEST_F(Editor, TheCodeActionInsertsTheCommentThatSilencesTheCheck) {
  Start(dir.path());
  const std::string planted = PlantedRussianDialogs(testing_support::ReadFile(dir.File("russian.dlg")));
  Open("russian.dlg", planted);
  const Json conflict = WithCode(Diagnostics(Uri("russian.dlg")), "hotkey-conflict");
  ASSERT_EQ(conflict.size(), 1u);
  // As an editor does, the request hands back the published finding, with its range, as the
  // context to offer actions for.
  const Json actions = Call("textDocument/codeAction", {{"textDocument", {{"uri", Uri("russian.dlg")}}},
                                                        {"range", conflict[0]["range"]},
                                                        {"context", {{"diagnostics", conflict}}}});
  ASSERT_EQ(actions.size(), 1u);
  const Json edit = actions[0]["edit"]["changes"][Uri("russian.dlg")][0];
  EXPECT_EQ(edit["newText"], "  ; rescheck: ignore hotkey-conflict\n");
  EXPECT_EQ(edit["range"]["start"], (Json{{"line", 49}, {"character", 0}}));
  // The edit applied, the finding is gone and the others stay.
  std::string text = planted;
  size_t at = 0;
  for (int n = 0; n < 49; ++n) at = text.find('\n', at) + 1;
  text.insert(at, edit["newText"].get<std::string>());
  Change("russian.dlg", text);
  const Json after = Diagnostics(Uri("russian.dlg"));
  EXPECT_TRUE(WithCode(after, "hotkey-conflict").empty());
  // The comment names one check, so the overflow elsewhere in the file must still be reported.
  EXPECT_EQ(WithCode(after, "text-overflow").size(), 1u);
}

TEST_F(Editor, HoverShowsNamesTextsDrawingsAndControls) {
  Start(dir.path());
  // Turns a null answer into an empty string, so a place without a hover can be compared with "".
  auto hover = [&](const std::string& name, int line, int character) {
    const Json r = At("textDocument/hover", name, line, character);
    return r.is_null() ? std::string() : r["contents"]["value"].get<std::string>();
  };
  // A name: its declaration and value.
  const std::string name = hover("english.dlg", 23, 28);
  EXPECT_NE(name.find("`cmOK` = 10"), std::string::npos) << name;
  EXPECT_NE(name.find("commands.pas, line 23"), std::string::npos) << name;
  // A string key: its text in each language.
  const std::string key = hover("english.lng", 11, 2);
  EXPECT_NE(key.find("English: `~Y~es`"), std::string::npos) << key;
  EXPECT_NE(key.find("Russian: `~Д~а`"), std::string::npos) << key;
  // A header: the drawing, as resdump draws it.
  const std::string drawing = hover("english.dlg", 15, 1);
  EXPECT_NE(drawing.find("key 0 dlgAbout: TDialog \"About\""), std::string::npos) << drawing;
  EXPECT_NE(drawing.find("╔═[■]══════════════ About ═══════════════════╗"), std::string::npos) << drawing;
  // A control: its place and its text's room; the Russian title is counted in characters.
  const std::string control = hover("russian.dlg", 48, 3);
  EXPECT_NE(control.find("TButton at column 9, row 11, 14 x 2, in dlgFileCopy"), std::string::npos) << control;
  // Each Cyrillic letter takes two bytes in UTF-8, so counting bytes would make ten letters need
  // 20 columns and overflow the 11.
  EXPECT_NE(control.find("needs 10 columns and has 11"), std::string::npos) << control;
  // An input line, whose history is made from the same line.
  const std::string input = hover("english.dlg", 30, 4);
  // rfind with position 0 tests for a prefix: the input line has to be what the hover opens with,
  // not merely be mentioned after the history.
  EXPECT_EQ(input.rfind("TInputLine at column 3, row 3, 55 x 1, in dlgFileCopy", 0), 0u) << input;
  // A cluster's item: where its text goes and its room.
  const std::string item = hover("english.dlg", 34, 6);
  EXPECT_NE(item.find("item 2 of TCheckBoxes at column"), std::string::npos) << item;
  EXPECT_NE(item.find("needs 18 columns"), std::string::npos) << item;
  EXPECT_EQ(hover("english.dlg", 0, 0), "");
}

TEST_F(Editor, DefinitionLeadsToTheUnitTheLanguageFileOrTheConfiguredFile) {
  Start(dir.path());
  const Json unit = At("textDocument/definition", "english.dlg", 23, 28);
  EXPECT_EQ(unit["uri"], Uri("commands.pas"));
  EXPECT_EQ(unit["range"]["start"], (Json{{"line", 22}, {"character", 2}}));
  // A string key outside the language files: its line in each of them.
  const Json key = At("textDocument/definition", "strindex.pas", 13, 6);
  ASSERT_TRUE(key.is_array()) << key.dump();
  // A key has one place per language, in the order of the configuration, so the answer is an array
  // here and a single location for a unit's name. The two lines differ, 11 and 12, because each
  // file is searched for the key itself.
  ASSERT_EQ(key.size(), 2u);
  EXPECT_EQ(key[0]["uri"], Uri("english.lng"));
  EXPECT_EQ(key[0]["range"]["start"]["line"], 11);
  EXPECT_EQ(key[1]["uri"], Uri("russian.lng"));
  EXPECT_EQ(key[1]["range"]["start"]["line"], 12);
  // In the configuration, a language's file name.
  const Json file = At("textDocument/definition", "TARNOO.INI", 23, 12);
  EXPECT_EQ(file["uri"], Uri("russian.lng"));
}

TEST_F(Editor, CompletionOffersTheGroupOfTheFieldAndTheKeywordsOfALineStart) {
  Start(dir.path());
  // Opens the given text under the name and asks at the position. Later calls open the same file
  // again, and the newest text is the one that must count.
  auto labels = [&](const std::string& name, const std::string& text, int line, int character) {
    Open(name, text);
    std::vector<std::string> out;
    for (const Json& item : At("textDocument/completion", name, line, character)) out.push_back(item["label"]);
    return out;
  };
  const std::string english = testing_support::ReadFile(dir.File("english.dlg"));
  // True for exactly one occurrence, so a label offered twice fails the expectations that want it.
  auto has = [](const std::vector<std::string>& v, const char* s) { return std::count(v.begin(), v.end(), s) == 1; };
  // A button's command field, started with "cmO".
  const std::string started = Replaced(english, "'~O~K',cmOK,bfDefault,ofCenterX", "'~O~K',cmO");
  const std::vector<std::string> commands = labels("english.dlg", started, 23, 30);
  EXPECT_TRUE(has(commands, "cmOK"));
  // all_of also holds for an empty list; the expectation before it shows that there is something
  // to test.
  EXPECT_TRUE(std::all_of(commands.begin(), commands.end(), [](const std::string& s) { return s.rfind("cmO", 0) == 0; }));
  // An empty help context field: every hc name and nothing else.
  const std::vector<std::string> contexts = labels("english.dlg", Replaced(english, "HELPCTX hcAbout", "HELPCTX "), 16, 10);
  EXPECT_TRUE(has(contexts, "hcAbout"));
  EXPECT_FALSE(has(contexts, "cmOK"));
  // A line's start.
  const std::vector<std::string> words = labels("english.dlg", Replaced(english, "  HELPCTX hcAbout", "  B"), 16, 3);
  EXPECT_EQ(words, std::vector<std::string>{"BUTTON"});
}

TEST_F(Editor, SymbolsAreTheBlocksAndControlsOrTheKeys) {
  Start(dir.path());
  const Json dialogs = Call("textDocument/documentSymbol", {{"textDocument", {{"uri", Uri("english.dlg")}}}});
  ASSERT_GE(dialogs.size(), 51u);
  EXPECT_EQ(dialogs[0]["name"], "dlgAbout");
  EXPECT_EQ(dialogs[0]["range"]["start"]["line"], 15);
  ASSERT_EQ(dialogs[0]["children"].size(), 4u);  // both sides of a directive are listed
  // The last of the four children; the name keeps the tildes of the title as they are written in
  // the source.
  EXPECT_EQ(dialogs[0]["children"][3]["name"], "BUTTON '~O~K'");
  const Json keys = Call("textDocument/documentSymbol", {{"textDocument", {{"uri", Uri("english.lng")}}}});
  ASSERT_EQ(keys.size(), 1000u);
  EXPECT_EQ(keys[0]["name"], "dlYes");
  EXPECT_EQ(keys[0]["range"]["start"]["line"], 11);
}

TEST_F(Editor, AFileOfNoConfigurationGetsTheChecksThatNeedNone) {
  testing_support::ScratchDir other;
  Start(other.path());
  EXPECT_FALSE(server.Space()->HasConfiguration());
  // Built by hand because Open and Uri name files in dir, while this one belongs to the other
  // folder, which has no configuration.
  connection.Receive(Framed(Json{{"jsonrpc", "2.0"},
                                 {"method", "textDocument/didOpen"},
                                 {"params", {{"textDocument", {{"uri", UriOfPath(other.File("loose.lng"))},
                                                               {"version", 1},
                                                               {"text", "; a note\ndlYes, '~Y~es~'\n"}}}}}}
                                .dump()));
  const Json found = Diagnostics(UriOfPath(other.File("loose.lng")));
  ASSERT_EQ(WithCode(found, "hotkey-marker").size(), 1u) << found.dump();
  EXPECT_EQ(found[0]["range"]["start"]["line"], 1);
  // The first file opened in a configuration's folder brings that configuration.
  Open("russian.dlg", PlantedRussianDialogs(testing_support::ReadFile(dir.File("russian.dlg"))));
  EXPECT_TRUE(server.Space()->HasConfiguration());
  EXPECT_EQ(WithCode(Diagnostics(Uri("russian.dlg")), "hotkey-conflict").size(), 1u);
}

TEST_F(Editor, ThePlatformOptionPicksTheConfiguration) {
  // TARNOW.INI, the W platform's, names another English dialog file.
  const std::string ini = Replaced(testing_support::ReadFile(dir.File("TARNOW.INI")), "DlgInput=english.dlg", "DlgInput=west.dlg");
  dir.Write("TARNOW.INI", ini);
  // No unit declares cmNothing, so compiling this file must give a finding. Just the W
  // configuration names west.dlg, and the finding thus shows which one was used.
  dir.Write("west.dlg", Replaced(testing_support::ReadFile(dir.File("english.dlg")), "'~O~K',cmOK,bfDefault,ofCenterX",
                                 "'~O~K',cmNothing"));
  Start(dir.path(), {{"platform", "W"}});
  EXPECT_EQ(server.Space()->ConfigPath(), dir.File("TARNOW.INI"));
  EXPECT_EQ(WithCode(server.Diagnostics(dir.File("west.dlg"))["diagnostics"], "compile").size(), 1u);
  Server other;
  // Called directly, so that the exception reaches the test. An unknown platform is refused and
  // not replaced by a default.
  EXPECT_THROW(other.Initialize({{"initializationOptions", {{"platform", "X"}}}}), RequestError);
}

}  // namespace
}  // namespace resls
