// Two compile sessions share nothing: the example's two languages compiled
// at once on two threads give exactly the bytes and messages each gives alone.
// A session's hooks: outputs kept in memory, and where each thing came from.
#include "compile/compile_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "config/ini_file.h"
#include "dialogs/dialog_observer.h"
#include "pascal/ident_table.h"
#include "platform/text_file.h"
#include "streams/output_streams.h"
#include "streams/stream.h"
#include "strings/string_observer.h"
#include "views/button.h"
#include "views/cluster.h"
#include "views/dialog.h"
#include "views/menu_view.h"
#include "views/menus.h"
#include "views/static_text.h"
#include "views/status_line.h"
#include "support/run_phase.h"
#include "support/test_files.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::ScratchDir;

// Compiles one language of the example's configuration in a session of its
// own; its outputs get the prefix, and what it reported is returned.
std::string CompileLanguage(const std::string& language, const std::string& prefix, const CompileHooks& hooks = {}) {
  // The result is the exit code, a newline and the messages, so comparing two results compares
  // both at once.
  CollectedMessages out;
  int code = testing_support::RunAsProgram(out, [&] {
    int32_t status = 0;
    // The example's configuration with the outputs named by the prefix, in a file of the prefix's own.
    const bool own = prefix == "ENG" || prefix == "RUS";  // the configuration's own names
    const std::string name = own ? "TARNOO.INI" : prefix + ".INI";
    // Each prefix has a configuration file of its own, so the threads using ENG2 and RUS2 do not
    // write the same one. Later rounds find the file and reuse it.
    if (!fs::exists(name)) {
      std::string text = ReadFile("TARNOO.INI");
      for (const char* out : {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"}) {
        const size_t at = text.find(out);
        // Swaps the three letters before the dot: with the prefix ENG1, ENG.LNG becomes ENG1.LNG.
        // RUS.LNG becomes ENG1.LNG too, which does no harm as a run compiles only one language.
        // Just the first occurrence of each name is replaced.
        if (at != std::string::npos) text.replace(at, 3, prefix);
      }
      // Binary mode writes the line ends exactly as they were read.
      std::FILE* f = std::fopen(name.c_str(), "wb");
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    TIniFile config(ShortString(name), status);
    if (status != 0) Fatal("no configuration");
    CompileSession session({}, out, platform::DiskFiles(), hooks);
    const CompilePlan plan = CompilePlan::Of(config, name);
    session.ReadIndexes(plan);
    // value() throws if the configuration has no such language. The null means that no list of
    // inputs is given to check the outputs against.
    session.CompileLanguage(plan, plan.IndexOf(language).value(), nullptr);
  });
  return std::to_string(code) + "\n" + out.Take();
}

std::string Renamed(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text; otherwise a replacement containing from, such as
  // ENG1 for ENG, would be found again without end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(CompileSessionTest, TwoSessionsOnTwoThreadsGiveWhatEachGivesAlone) {
  ScratchDir dir;
  testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path());
  testing_support::ChangeDir cd(dir.path());

  // These two runs, one after the other, are the baseline that every threaded round is compared
  // with.
  const std::string englishAlone = CompileLanguage("English", "ENG1");
  const std::string russianAlone = CompileLanguage("Russian", "RUS1");
  // The newline is part of the check, so only the exit code 0 itself passes.
  ASSERT_EQ(englishAlone.substr(0, 2), "0\n") << englishAlone;
  ASSERT_EQ(russianAlone.substr(0, 2), "0\n") << russianAlone;

  // A race need not show in a single run, so the pair is run several times, overwriting the same
  // ENG2 and RUS2 outputs.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::string english, russian;
    // Each thread writes only its own string, and both strings are read only after the joins. The
    // working directory belongs to the whole process, so it is set once, before the threads start.
    std::thread a([&] { english = CompileLanguage("English", "ENG2"); });
    std::thread b([&] { russian = CompileLanguage("Russian", "RUS2"); });
    a.join();
    b.join();
    // The messages name the outputs; with the names alike, so are they.
    EXPECT_EQ(english, Renamed(englishAlone, "ENG1", "ENG2"));
    EXPECT_EQ(russian, Renamed(russianAlone, "RUS1", "RUS2"));
    for (const char* kind : {".LNG", ".DLG"}) {
      // Compared inside EXPECT_TRUE rather than with EXPECT_EQ, which would print the binary
      // contents on a failure.
      EXPECT_TRUE(ReadFile(dir.File(std::string("ENG2") + kind)) == ReadFile(dir.File(std::string("ENG1") + kind)))
          << kind;
      EXPECT_TRUE(ReadFile(dir.File(std::string("RUS2") + kind)) == ReadFile(dir.File(std::string("RUS1") + kind)))
          << kind;
    }
  }
  // And alone, each language gives the example's outputs.
  EXPECT_TRUE(ReadFile(dir.File("ENG1.DLG")) == ReadFile(RESCOMP_SOURCE_DIR "/tests/golden/ENG.DLG"));
  EXPECT_TRUE(ReadFile(dir.File("RUS1.LNG")) == ReadFile(RESCOMP_SOURCE_DIR "/tests/golden/RUS.LNG"));
}

// Notes the name of every file opened, in order.
class OpenLog : public pascal_testing::MemoryFiles {
 public:
  // The name is noted before the opening is tried, so files that do not exist are in the log as
  // well.
  std::unique_ptr<platform::TextSource> Open(const std::string& name) override {
    opened += name + " ";
    return MemoryFiles::Open(name);
  }
  std::string opened;
};

TEST(CompileSessionTest, ReadIndexesReadsTheParserSectionThenEachDefinesFileThenEachUnitInOrder) {
  // late.pas is listed before the unit whose constant it uses, and the Defines names are two
  // blanks apart, so the test covers both the order and the splitting of the lists.
  const std::string ini =
      "[Controls]\r\nDefines=one.inc  two.inc\r\nIndexes=late.pas early.pas missing.pas\r\n\r\n"
      "[Parser]\r\nCONST=cm cd\r\nTYPE=TDlgIdx\r\n";
  TMemoryStream stream(0, 0);
  stream.Write(ini.data(), static_cast<int32_t>(ini.size()));
  // Writing leaves the position at the end; the configuration has to be read from the start.
  stream.Seek(0);
  const TIniFile config(stream);
  OpenLog files;
  files.Add("late.pas", "const cmLate = cmEarly;\n");
  files.Add("early.pas", "const cmEarly = 5;\n");
  CollectedMessages out;
  CompileSession session({}, out, files);
  session.ReadIndexes(CompilePlan::Of(config, "TARNOO.INI"));

  // one.inc, two.inc and missing.pas were never added to files. They are still tried in their
  // turn, and a missing one does not keep the next from being read.
  EXPECT_EQ(files.opened, "one.inc two.inc late.pas early.pas missing.pas ");
  // A unit sees only the units before it.
  EXPECT_EQ(out.Text(), "Undefined variable CMEARLY\n");
  // The group's name is its prefixes, each ended by a zero byte: 2 + 1 + 2 + 1 = 6. The length is
  // given because a plain C string would end at the first zero.
  TIdentGroup* commands = session.Idents().FindGroup(ShortString(std::string_view("cm\0cd\0", 6)));
  ASSERT_NE(commands, nullptr);
  EXPECT_EQ(commands->Count, 2);
  // The TYPE line alone makes this group: neither unit declares TDlgIdx.
  EXPECT_NE(session.Idents().FindGroup("TDlgIdx"), nullptr);
}


TEST(CompileSessionTest, OutputsInMemoryHoldTheBytesAndMessagesOfAFileCompileAndNoFileIsMade) {
  ScratchDir dir;
  testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path());
  testing_support::ChangeDir cd(dir.path());
  const std::set<std::string> before = testing_support::FileNames(dir.path());

  // Both languages in one set of outputs: each reads back its own list.
  MemoryOutputs outputs;
  // Only the first hook is set; the two observers stay null.
  const std::string english = CompileLanguage("English", "ENG", {&outputs});
  const std::string russian = CompileLanguage("Russian", "RUS", {&outputs});
  ASSERT_EQ(english.substr(0, 2), "0\n") << english;
  ASSERT_EQ(russian.substr(0, 2), "0\n") << russian;
  // This works only with the prefixes ENG and RUS, which use TARNOO.INI itself; with another
  // prefix the helper would write a configuration file here.
  EXPECT_EQ(testing_support::FileNames(dir.path()), before);
  // The names are expected in alphabetical order, not in the order of writing: each language
  // compiles its strings before its dialogs.
  EXPECT_EQ(outputs.Names(), (std::vector<std::string>{"ENG.DLG", "ENG.LNG", "RUS.DLG", "RUS.LNG"}));

  // The same compiles again, now to files. They come after the check of the directory, which they
  // would upset.
  EXPECT_EQ(CompileLanguage("English", "ENG"), english);
  EXPECT_EQ(CompileLanguage("Russian", "RUS"), russian);
  for (const char* name : {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"}) {
    // A missing output ends the test here, before the next line dereferences the pointer.
    ASSERT_NE(outputs.Bytes(name), nullptr) << name;
    EXPECT_TRUE(*outputs.Bytes(name) == ReadFile(dir.File(name))) << name;
  }
}

TEST(CompileSessionTest, ALanguageWrittenInUtf8IsCompiledIntoItsCodePage) {
  ScratchDir dir;
  testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", dir.path());
  testing_support::ChangeDir cd(dir.path());
  const std::string utf8 = ReadFile("russian.lng");
  // The cases below cut the text at fixed offsets, which fit only while the file begins with
  // exactly these bytes.
  ASSERT_EQ(utf8.rfind(";\n; russian.lng", 0), 0u);
  auto compile = [&](const std::string& lng) {
    // Old outputs go first, so an output found after the run was written by that run. Removing a
    // file that is not there is no error.
    fs::remove("RUS.LNG");
    fs::remove("RUS.DLG");
    std::FILE* f = std::fopen("russian.lng", "wb");
    std::fwrite(lng.data(), 1, lng.size(), f);
    std::fclose(f);
    return CompileLanguage("Russian", "RUS");
  };
  // The example's Russian is declared Encoding=UTF-8; a byte-order mark is dropped.
  for (const std::string& lng : {utf8, "\xEF\xBB\xBF" + utf8}) {
    // Both forms have to give the same golden bytes, so the mark may not leave a trace in the
    // strings.
    EXPECT_EQ(compile(lng).substr(0, 2), "0\n");
    EXPECT_TRUE(ReadFile("RUS.LNG") == ReadFile(RESCOMP_SOURCE_DIR "/tests/golden/RUS.LNG"));
  }
  // A character code page 866 lacks, and UTF-8 cut off, stop the language with the place; nothing is written.
  struct Case {
    std::string lng;
    // Looked for anywhere in the output, so it may be just part of what is reported.
    const char* message;
  };
  // The three bytes that encode U+20AC in UTF-8.
  const std::string euro = "\xE2\x82\xAC";
  const Case cases[] = {
      {euro + utf8, "russian.lng:1:1: character U+20AC is not in code page 866"},
      {";\n; rus" + euro + utf8.substr(7), "russian.lng:2:6: character U+20AC is not in code page 866"},
      {";" + euro + "\n" + utf8.substr(2), "russian.lng:1:2: character U+20AC is not in code page 866"},
      {utf8 + "\xD0", "invalid UTF-8"},
  };
  for (const Case& c : cases) {
    const std::string out = compile(c.lng);
    EXPECT_EQ(out.substr(0, 2), "1\n") << c.message;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    // The text is converted when the file is opened, before there are strings to write, so a
    // failed conversion leaves no output.
    EXPECT_FALSE(fs::exists("RUS.LNG")) << c.message;
  }
}

// The fixture's sources: a language file and a dialog file with a line of
// each kind the observer is told of, blanks before most, and lines left out.
const char kLanguage[] =
    "; the texts\n"               // 1
    "sOk '~O~K'\n"                 // 2
    ";$IFDEF NOPE\n"               // 3
    "sName 'left out'\n"           // 4
    ";$ENDIF\n"                    // 5
    "    sName   '~N~ame'\n";      // 6

// The numbers at the right are the lines the log must give; lines left out by a directive count
// too. The tab before CHECKBOXES counts as one column, which puts it at 7:2.
const char kDialogs[] =
    "DIALOG dlgTest, 40, 10, 'Test'\n"                                  // 1
    "  BUTTON 2,7,12,9,'~O~K',cmOK,bfDefault\n"                         // 2
    ";$IFDEF NOPE\n"                                                    // 3
    "  BUTTON 2,7,12,9,'Gone',cmOK\n"                                   // 4
    ";$ENDIF\n"                                                         // 5
    "    LABEL 2,2,'~N~ame'\n"                                          // 6
    "\tCHECKBOXES 2,3,20,5\n"                                           // 7
    "    ITEM '~A~'\n"                                                  // 8
    "  ; between the items\n"                                           // 9
    "      ITEM '~B~'\n"                                                // 10
    "  END\n"                                                           // 11
    "END\n"                                                             // 12
    "MENU mnuMain\n"                                                    // 13
    "  SUBMENU '~F~ile', hcNoContext\n"                                 // 14
    "    MENUITEM '~Q~uit', 'Alt-X', kbAltX, cmQuit, hcNoContext\n"     // 15
    "  END\n"                                                           // 16
    "  MENUITEM '~A~bout', '', 0, cmOK, hcNoContext\n"                  // 17
    "END\n"                                                             // 18
    "\n"                                                                // 19
    " STATUSLINE\n"                                                     // 20
    "  STATUSDEF 0, 65535\n"                                            // 21
    "    STATUSITEM '~F10~ Menu', kbF10, cmMenu\n"                      // 22
    "END\n";                                                            // 23

// Writes down what it is told, and checks on each store that every view and
// record told of since the last one is part of the stored object.
class PlaceLog : public StringObserver, public DialogObserver {
 public:
  void OnString(uint16_t key, int32_t line, int32_t column, std::string_view text) override {
    Note("string " + std::to_string(key) + " '" + std::string(text) + "'", line, column);
  }
  void OnBlock(DialogBlockKind kind, uint8_t key, int32_t line, int32_t column) override {
    // Indexed by the value of the kind, so the names must stand in the order of DialogBlockKind.
    static const char* const kNames[] = {"dialog", "menu", "statusline", "colordialog", "editorcommands"};
    Note(std::string("block ") + kNames[static_cast<int>(kind)] + " " + std::to_string(key), line, column);
  }
  void OnView(const TView& view, int32_t line, int32_t column) override {
    // Only the address is kept, to be compared with the parts of the stored object; it is not
    // dereferenced later.
    pending_.insert(&view);
    if (auto* b = dynamic_cast<const TButton*>(&view)) Note("button " + b->Title.str(), line, column);
    else if (auto* l = dynamic_cast<const TLabel*>(&view)) Note("label " + l->Text.str(), line, column);
    else if (dynamic_cast<const TCheckBoxes*>(&view)) Note("checkboxes", line, column);
    else Note("another view", line, column);
    // Remembered so that OnClusterItem can tell whether an item belongs to the view told of last.
    lastView_ = &view;
  }
  void OnClusterItem(const TView& cluster, int32_t index, int32_t line, int32_t column) override {
    // An item of some other view would be logged as "another cluster's item" and fail the
    // comparison.
    Note(std::string(&cluster == lastView_ ? "" : "another ") + "cluster's item " + std::to_string(index), line,
         column);
  }
  void OnMenuItem(const TMenuItem& item, int32_t index, int32_t line, int32_t column) override {
    pending_.insert(&item);
    Note("menu item " + std::to_string(index) + " " + item.Name.str(), line, column);
  }
  void OnStatusItem(const TStatusItem& item, int32_t index, int32_t line, int32_t column) override {
    pending_.insert(&item);
    Note("status item " + std::to_string(index) + " " + item.Text.str(), line, column);
  }
  // Counts how many of the pending addresses are found in the object. Equal numbers, as in "3 of
  // 3", mean that each thing told of was really stored and is not a copy or a discarded one.
  void OnStored(uint8_t key, const TObject& object) override {
    size_t found = 0;
    if (auto* group = dynamic_cast<const TGroup*>(&object)) {
      // The views of a group are numbered from 1 to Count inclusive. Only direct members are
      // looked at, which is enough for the button, label and check boxes here.
      for (int32_t i = 1; i <= group->Count(); ++i) found += pending_.count(group->At(i));
    } else if (auto* bar = dynamic_cast<const TMenuBar*>(&object)) {
      found = FoundIn(bar->Menu);
    } else if (auto* status = dynamic_cast<const TStatusLine*>(&object)) {
      // A status line is a list of definitions, each with a list of items, so both levels are
      // walked.
      for (const TStatusDef* d = status->Defs.get(); d; d = d->Next.get())
        for (const TStatusItem* item = d->Items.get(); item; item = item->Next.get()) found += pending_.count(item);
    }
    // For an object of any other class found stays 0, which agrees with the log only if nothing is
    // pending, as in "stored 48 with 0 of 0".
    log.push_back("stored " + std::to_string(key) + " with " + std::to_string(found) + " of " +
                  std::to_string(pending_.size()));
    // Emptied so that the next object answers only for its own parts, and so that an address used
    // again later is not mistaken for an old one.
    pending_.clear();
  }

  std::vector<std::string> log;

 private:
  void Note(const std::string& what, int32_t line, int32_t column) {
    log.push_back(what + " at " + std::to_string(line) + ":" + std::to_string(column));
  }
  size_t FoundIn(const TMenu* menu) const {
    size_t found = 0;
    // A null menu counts as empty. An item whose Command is 0 is taken for a submenu and searched
    // as well: ~F~ile, ~Q~uit inside it and ~A~bout make the 3 of "stored 1 with 3 of 3".
    for (const TMenuItem* item = menu ? menu->Items.get() : nullptr; item; item = item->Next.get())
      found += pending_.count(item) + (item->Command == 0 ? FoundIn(item->SubMenu.get()) : 0);
    return found;
  }

  // Plain addresses, so that views, menu items and status items fit in one set.
  std::set<const void*> pending_;
  const TView* lastView_ = nullptr;
};

// Fills the table by hand, in place of ReadIndexes. The name is a string_view so that the zero
// bytes in names such as "cm\0cd\0" are kept. The group is handed over to the table.
void AddGroup(TIdentTable& idents, std::string_view name, bool isType,
              std::initializer_list<std::pair<const char*, int32_t>> members) {
  auto group = NewIdentGroup(ShortString(name), isType);
  for (const auto& [member, value] : members) group->Add(NewIdent(member, value));
  idents.AddGroup(std::move(group));
}

TEST(CompileSessionTest, TheObserverIsToldWhereEachStringBlockViewAndItemCameFrom) {
  pascal_testing::MemoryFiles files;
  files.Add("in.lng", kLanguage);
  files.Add("in.dlg", kDialogs);
  MemoryOutputs outputs;
  PlaceLog places;
  CollectedMessages out;
  const int code = testing_support::RunAsProgram(out, [&] {
    // places is passed twice, once for each observer interface it implements.
    CompileSession session({}, out, files, {&outputs, &places, &places});
    TIdentTable& idents = session.Idents();
    AddGroup(idents, "TStrIdx", true, {{"sOk", 0}, {"sName", 1}});
    // The values are the keys seen in the log: mnuMain gives "block menu 1" and dlgStatusLine
    // "block statusline 43".
    AddGroup(idents, "TDlgIdx", true, {{"dlgTest", 0}, {"mnuMain", 1}, {"dlgStatusLine", 43}, {"dlgSavers", 48}});
    AddGroup(idents, std::string_view("cm\0cd\0", 6), false, {{"cmOK", 10}, {"cmQuit", 1}, {"cmMenu", 3}});
    AddGroup(idents, std::string_view("hc\0", 3), false, {{"hcNoContext", 0}});
    AddGroup(idents, std::string_view("hs\0", 3), false, {});
    AddGroup(idents, std::string_view("kb\0", 3), false, {{"kbAltX", 0x2D00}, {"kbF10", 0x4400}});
    AddGroup(idents, std::string_view("of\0", 3), false, {});
    // The phases are called one by one in the order CompileLanguage uses, so no plan or
    // configuration is needed.
    session.CompileStrings(true, "in.lng", "OUT.LNG", nullptr);
    session.CompileDialogs("in.dlg", "OUT.DLG", nullptr);
    session.EndLanguage();
  });
  // Checked first, because a run that stopped early would leave only part of the log and hide the
  // cause.
  ASSERT_EQ(code, 0) << out.Text();
  EXPECT_EQ(places.log, (std::vector<std::string>{
                            "string 0 '~O~K' at 2:5",
                            "string 1 '~N~ame' at 6:13",
                            "block dialog 0 at 1:1",
                            "button ~O~K at 2:3",
                            "label ~N~ame at 6:5",
                            "checkboxes at 7:2",
                            "cluster's item 0 at 8:5",
                            "cluster's item 1 at 10:7",
                            "stored 0 with 3 of 3",
                            "block menu 1 at 13:1",
                            "menu item 0 ~Q~uit at 15:5",
                            "menu item 0 ~F~ile at 14:3",
                            "menu item 1 ~A~bout at 17:3",
                            "stored 1 with 3 of 3",
                            "block statusline 43 at 20:2",
                            "status item 0 ~F10~ Menu at 22:5",
                            "stored 43 with 1 of 1",
                            "stored 48 with 0 of 0",
                        }));
  EXPECT_NE(outputs.Bytes("OUT.DLG"), nullptr);
}

}  // namespace
