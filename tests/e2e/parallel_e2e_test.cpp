// Runs of many languages compiled side by side: whatever a language does,
// the run shows and leaves exactly what compiling one language after
// another does (every run here is made with one and with eight jobs and
// compared by e2e::RescompIn).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/e2e.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileNames;
using testing_support::ScratchDir;

struct Language {
  std::string name;
  bool strings = true;  // ProcessDLs=YES
  std::string lng = "english.lng";
  std::string dlg = "english.dlg";
  std::string lngOut = "", dlgOut = "";  // by default the name with .LNG and .DLG
  bool utf8 = false;                     // Encoding=UTF-8
};

// A language listed twice has its section once, from its first listing.
std::string Config(const std::vector<Language>& languages) {
  std::string names, sections;
  std::set<std::string> written;
  for (const Language& l : languages) {
    names += (names.empty() ? "" : " ") + l.name;
    if (!written.insert(l.name).second) continue;
    sections += "\n[" + l.name + "]\nProcessDLs=" + (l.strings ? "YES" : "NO") + "\nLngInput=" + l.lng +
                "\nLngOutput=" + (l.lngOut.empty() ? l.name + ".LNG" : l.lngOut) + "\nDlgInput=" + l.dlg +
                "\nDlgOutput=" + (l.dlgOut.empty() ? l.name + ".DLG" : l.dlgOut) + "\n" +
                (l.utf8 ? "Encoding=UTF-8\nCodePage=866\n" : "");
  }
  return "[Controls]\nDefines=defines.inc\n"
         "Indexes=commands.pas helpctx.pas keys.pas options.pas strindex.pas dlgindex.pas\n"
         "Languages=" + names + "\n\n[Parser]\nCONST=cm cd\nCONST=hc\nCONST=hs\nCONST=kb\nCONST=of\n"
         "TYPE=TStrIdx\nTYPE=TDlgIdx\n" + sections;
}

// The example's sources, with the extra files a case names.
void CopyExample(const std::string& to) { testing_support::CopyFiles(RESCOMP_SOURCE_DIR "/example", to); }

std::string Without(std::string text, const std::string& line) {
  const size_t at = text.find(line);
  if (at != std::string::npos) text.erase(at, line.size());
  return text;
}

std::string WithLineAt(std::string text, size_t lineNumber, const std::string& line) {
  size_t at = 0;
  for (size_t n = 1; n < lineNumber; ++n) at = text.find('\n', at) + 1;
  return text.insert(at, line);
}

// The outputs a run made, by name.
std::map<std::string, std::string> Outputs(const ScratchDir& dir, const std::set<std::string>& inputs) {
  std::map<std::string, std::string> outputs;
  for (const std::string& name : FileNames(dir.path()))
    if (!inputs.count(name)) outputs[name] = dir.Read(name);
  return outputs;
}

// Six languages, the fourth of which fails in the way a case gives: the run
// shows and leaves what the first four alone do, the first three complete
// as if the run had ended with them, and the last two leave no trace.
TEST(ParallelE2E, ALanguageThatFailsInTheMiddleDecidesTheRun) {
  const std::string english = testing_support::ReadFile(RESCOMP_SOURCE_DIR "/example/english.lng");
  const std::string dialogs = testing_support::ReadFile(RESCOMP_SOURCE_DIR "/example/english.dlg");
  const struct Case {
    const char* what;
    Language failing;
    std::string message;  // how the log ends
  } cases[] = {
      {"a bad line", {"D", true, "english.lng", "bad.dlg"}, "Unknown identifier in line 40"},
      {"a missing name", {"D", true, "short.lng"}, "Unresolved identifier \"DLCANCEL\""},
      {"a missing source", {"D", true, "english.lng", "absent.dlg"}, "Could not open input file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Language> languages = {{"A"}, {"B", false}, {"C"}, c.failing, {"E"}, {"F", false}};
    auto run = [&](size_t count) {
      ScratchDir dir;
      CopyExample(dir.path());
      dir.Write("bad.dlg", WithLineAt(dialogs, 40, "NOT A BLOCK\n"));
      dir.Write("short.lng", Without(english, "dlcancel, 'Cancel'\n"));
      e2e::WriteIni(dir, "TARNOO.INI", Config({languages.begin(), languages.begin() + static_cast<long>(count)}));
      const std::set<std::string> inputs = FileNames(dir.path());
      const auto r = e2e::Rescomp(dir);
      return std::make_tuple(r, Outputs(dir, inputs));
    };
    const auto [all, allOutputs] = run(6);
    const auto [upTo, upToOutputs] = run(4);
    const auto [before, beforeOutputs] = run(3);
    ASSERT_EQ(before.exit_code, 0) << before.out;
    EXPECT_NE(all.exit_code, 0);
    EXPECT_NE(all.out.find(c.message), std::string::npos) << all.out;
    EXPECT_EQ(all.exit_code, upTo.exit_code);
    EXPECT_EQ(all.out, upTo.out);
    EXPECT_EQ(all.out.find("E.LNG"), std::string::npos) << all.out;
    EXPECT_TRUE(allOutputs == upToOutputs);
    for (const auto& [name, bytes] : beforeOutputs) EXPECT_TRUE(allOutputs.at(name) == bytes) << name;
  }
}

// What a language carries to the next, or reads of an earlier language's
// outputs, is what a worker cannot know before the earlier language is
// done: such a language is compiled again after it, and the run is the
// same as one language after another (which e2e::RescompIn compares).
TEST(ParallelE2E, WhatALanguageLeavesForTheNextIsHonoured) {
  const std::string english = testing_support::ReadFile(RESCOMP_SOURCE_DIR "/example/english.lng");
  const std::string dialogs = testing_support::ReadFile(RESCOMP_SOURCE_DIR "/example/english.dlg");
  const struct Case {
    const char* what;
    std::vector<Language> languages;
    int exitCode;
    bool fallback = false;  // KVDLG names a folder holding a compiled English
  } cases[] = {
      // B's list starts with a duplicate that the condition A left open skips.
      {"a condition left open", {{"A", true, "english.lng", "open.dlg"}, {"B", true, "closes.lng"}, {"C"}}, 0},
      {"a borrowed list", {{"A"}, {"B", false}, {"C", false}, {"D"}}, 0},
      // C borrows A.LNG, which B has made a resource file by then.
      {"a borrowed list made over",
       {{"A", true, "english.lng", "english.dlg", "X.LNG", "A.DLG"},
        {"B", false, "", "english.dlg", "", "X.LNG"},
        {"C", false}},
       219},
      {"... under another spelling",
       {{"A", true, "english.lng", "english.dlg", "X.LNG", "A.DLG"},
        {"B", false, "", "english.dlg", "", "./X.LNG"},
        {"C", false}},
       219},
      {"a language twice", {{"A"}, {"B"}, {"A"}, {"B"}}, 0},
      {"a borrowed list that does not exist", {{"A", false}, {"B"}}, 219},
      // A reads the fallback list and makes it a resource file, which B then reads.
      {"a fallback list made over", {{"A", false, "", "english.dlg", "", "fb/English.LNG"}, {"B", false}}, 219, true},
  };
  ScratchDir compiled;
  CopyExample(compiled.path());
  ASSERT_EQ(e2e::Rescomp(compiled).exit_code, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    CopyExample(dir.path());
    dir.Write("open.dlg", dialogs + ";$IFDEF NEVER\n");
    dir.Write("closes.lng", "dlcancel, 'Twice'\n;$ENDIF\n" + english);
    e2e::WriteIni(dir, "TARNOO.INI", Config(c.languages));
    fs::create_directory(dir.File("fb"));
    dir.Write("fb/English.LNG", compiled.Read("ENG.LNG"));
    dir.Write("fb/English.DLG", compiled.Read("ENG.DLG"));
    const std::optional<std::string> fallback = c.fallback ? std::optional<std::string>(dir.File("fb")) : std::nullopt;
    const auto r = e2e::Rescomp(dir, {}, {{"KVDLG", fallback}});
    EXPECT_EQ(r.exit_code, c.exitCode) << r.out;
    // A failed run leaves nothing of the languages after the one that failed.
    if (c.exitCode != 0) {
      EXPECT_FALSE(dir.Exists(c.languages.back().name + ".DLG"));
    }
  }
}

// Seeded random runs of up to six languages, mixing every kind of source
// above with outputs that share names: each is made with one and with eight
// jobs, and e2e::RescompIn requires the same console, exit code and files.
TEST(ParallelE2E, RandomRunsGiveWhatOneLanguageAfterAnotherGives) {
  const std::string english = testing_support::ReadFile(RESCOMP_SOURCE_DIR "/example/english.lng");
  const std::string dialogs = testing_support::ReadFile(RESCOMP_SOURCE_DIR "/example/english.dlg");
  ScratchDir compiled;
  CopyExample(compiled.path());
  ASSERT_EQ(e2e::Rescomp(compiled).exit_code, 0);
  // Mostly sources that compile, so that most runs carry out several languages.
  std::vector<std::string> lngs(12, "english.lng"), dlgs(12, "english.dlg");
  lngs.insert(lngs.end(), {"russian.lng", "russian.lng", "russian.lng", "closes.lng", "short.lng", "absent.lng"});
  dlgs.insert(dlgs.end(), {"russian.dlg", "russian.dlg", "russian.dlg", "open.dlg", "open.dlg", "else.dlg", "bad.dlg"});
  const std::vector<std::string> outputs = {"", "", "", "A.LNG", "X.LNG", "./X.LNG", "A.DLG", "fb/English.LNG"};
  std::mt19937 random(23);
  auto pick = [&random](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  for (int round = 0; round < 60; ++round) {
    std::vector<Language> languages;
    const size_t count = 2 + random() % 5;
    for (size_t i = 0; i < count; ++i) {
      if (!languages.empty() && random() % 6 == 0) {
        languages.push_back(languages[random() % languages.size()]);  // listed again
        continue;
      }
      Language l{"L" + std::to_string(i), random() % 10 < 7, pick(lngs), pick(dlgs), pick(outputs), pick(outputs)};
      l.utf8 = l.lng == "russian.lng" || l.dlg == "russian.dlg";
      languages.push_back(l);
    }
    SCOPED_TRACE("round " + std::to_string(round) + ":\n" + Config(languages));
    ScratchDir dir;
    CopyExample(dir.path());
    dir.Write("open.dlg", dialogs + ";$IFDEF NEVER\n");
    dir.Write("else.dlg", dialogs + ";$ELSE\n");
    dir.Write("closes.lng", "dlcancel, 'Twice'\n;$ENDIF\n" + english);
    dir.Write("short.lng", Without(english, "dlcancel, 'Cancel'\n"));
    dir.Write("bad.dlg", WithLineAt(dialogs, 40, "NOT A BLOCK\n"));
    fs::create_directory(dir.File("fb"));
    dir.Write("fb/English.LNG", compiled.Read("ENG.LNG"));
    dir.Write("fb/English.DLG", compiled.Read("ENG.DLG"));
    e2e::WriteIni(dir, "TARNOO.INI", Config(languages));
    const std::optional<std::string> fallback = random() % 2 ? std::optional<std::string>(dir.File("fb")) : std::nullopt;
    const auto r = e2e::Rescomp(dir, {}, {{"KVDLG", fallback}});
    EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 1 || r.exit_code == 2 || r.exit_code == 219) << r.out;
  }
}

}  // namespace

// A sanitizer's runtime needs descriptors (it checks memory through a pipe)
// and much address space of its own: under one, the tight limits test it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RESCOMP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define RESCOMP_SANITIZED 1
#endif
#endif

// The example run under a limit of the process, with one and with eight
// jobs: the same console, exit code and files (e2e::WithOneAndEightJobs),
// each output as it was or the complete new one, and no file of ours left.
// Too few descriptors fail the one-job run in different places; fewer
// processes than threads leave the workers out (for a user that is not
// root); little memory leaves room for a few workers or none.
TEST(ParallelE2E, ALimitOfTheProcessEndsTheRunAsWithOneJob) {
  const struct Case {
    const char* what;
    int resource;
    rlim_t limit;
    bool mustSucceed;  // with few descriptors the run fails where it runs out
  } cases[] = {
      {"sixteen descriptors", RLIMIT_NOFILE, 16, true},
      {"one process", RLIMIT_NPROC, 1, true},
#if !defined(RESCOMP_SANITIZED)
      // From three descriptors besides the standard ones: no room for the
      // dialog source, the resource file or its temporary data, then enough
      // in order but not for two workers.
      {"four descriptors", RLIMIT_NOFILE, 4, false},
      {"five descriptors", RLIMIT_NOFILE, 5, false},
      {"six descriptors", RLIMIT_NOFILE, 6, false},
      {"seven descriptors", RLIMIT_NOFILE, 7, false},
      {"eight descriptors", RLIMIT_NOFILE, 8, false},
      // Room for the run in order, and for a few of the workers' stacks at
      // most: the workers that start must not take what the rest needs.
      {"4 MiB of address space", RLIMIT_AS, rlim_t{4} << 20, false},
      {"12 MiB of address space", RLIMIT_AS, rlim_t{12} << 20, false},
      {"16 MiB of address space", RLIMIT_AS, rlim_t{16} << 20, false},
      {"20 MiB of address space", RLIMIT_AS, rlim_t{20} << 20, false},
      {"24 MiB of address space", RLIMIT_AS, rlim_t{24} << 20, true},
      {"64 MiB of address space", RLIMIT_AS, rlim_t{64} << 20, true},
#endif
  };
  const std::vector<std::string> outputs = {"ENG.LNG", "ENG.DLG", "RUS.LNG", "RUS.DLG"};
  ScratchDir clean;
  CopyExample(clean.path());
  ASSERT_EQ(e2e::Rescomp(clean, {}, {{"RESCOMP_JOBS", "1"}}).exit_code, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    CopyExample(dir.path());
    for (const std::string& out : outputs) dir.Write(out, "the previous " + out);
    const std::set<std::string> before = FileNames(dir.path());
    const auto r = e2e::WithOneAndEightJobs(dir.path(), [&](const char* jobs) {
      return testing_support::RunProgram(RESCOMP_BIN, {}, dir.path(),
                                         {{"RESCOMP_JOBS", jobs}, {"KV2", std::nullopt}, {"KVDLG", std::nullopt},
                                          {"KVLNG", std::nullopt}, {"RESCOMP_DEPFILE", std::nullopt}},
                                         {{c.resource, c.limit}});
    });
    if (c.mustSucceed) {
      EXPECT_EQ(r.exit_code, 0) << r.out;
    }
    EXPECT_EQ(FileNames(dir.path()), before);
    for (const std::string& out : outputs) {
      const std::string bytes = dir.Read(out);
      EXPECT_TRUE(bytes == "the previous " + out || bytes == clean.Read(out)) << out;
      if (r.exit_code == 0) {
        EXPECT_TRUE(bytes == clean.Read(out)) << out;
      }
    }
  }
}
