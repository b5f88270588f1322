#include "app/driver.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/depfile.h"
#include "app/exit_codes.h"
#include "app/language_workers.h"
#include "compile/run_folders.h"
#include "base/error.h"
#include "base/text_utils.h"
#include "config/ini_file.h"
#include "compile/compile_session.h"
#include "app/language_record.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/system.h"
#include "platform/text_file.h"
#include "rescomp_version.h"
#include "streams/disk_outputs.h"
#include "streams/output_streams.h"
#include "streams/stream.h"

namespace {

constexpr const char* kBanner = "Resource Compiler for Kavra 1.51.07a+  Version 1.08";
constexpr const char* kAttribution1 = "Turns language and dialog sources into string lists and resource files.";
constexpr const char* kAttribution2 = "Written from scratch by the rescomp developers.";

constexpr const char* kUsage =
    "usage: rescomp [platform [symbol ...]]\n"
    "       rescomp --help | --version\n"
    "Compiles the configuration in the current folder into its string lists and\n"
    "resource files. The platform O, OS2, W, W32, D or D32 (O when none is given)\n"
    "picks TARNOO.INI, TARNOW.INI or TARNOD.INI; the symbols are defined instead\n"
    "of OS2 for the conditional directives.\n"
    "Environment: KV2, KVDLG, KVLNG (where the file manager's own string list is),\n"
    "RESCOMP_DEPFILE (a dependency file to write), RESCOMP_JOBS (how many workers),\n"
    "RESCOMP_SPILL (bytes of a resource file's data kept in memory), RESCOMP_QUIET=1\n"
    "(only warnings and errors). See rescomp(1).\n";

// The program's messages go to standard output; quiet, without the progress.
class ConsoleSink : public MessageSink {
 public:
  explicit ConsoleSink(bool quiet) : quiet_(quiet) {}
  void Write(std::string_view text) override { platform::StdOut().Write(text); }
  void WriteLine(std::string_view text) override { platform::StdOut().WriteLine(text); }
  void Progress(std::string_view text) override {
    if (!quiet_) platform::StdOut().Write(text);
  }
  void ProgressLine(std::string_view text) override {
    if (!quiet_) platform::StdOut().WriteLine(text);
  }

 private:
  const bool quiet_;
};

void PrintBanner(MessageSink& out) {
  out.Progress("\r");
  out.ProgressLine(kBanner);
  out.ProgressLine(kAttribution1);
  out.ProgressLine(kAttribution2);
}

// The configuration the platform argument picks; stops the run for another argument.
ShortString ConfigurationName() {
  ShortString arg(platform::Arg(1));
  const std::string name = ConfigFileName(arg.view());
  if (name.empty()) Fatal("Invalid parameter \"" + UpperCase(arg) + "\".");
  return ShortString(name);
}

std::vector<ShortString> SymbolArguments() {
  std::vector<ShortString> symbols;
  for (int i = 2; i <= platform::ArgCount(); ++i) symbols.emplace_back(platform::Arg(i));
  return symbols;
}

// How many workers compile the languages: RESCOMP_JOBS when it is a
// positive number, else one per processor; never more than the languages,
// nor than the files the process may still open allow. One means the main
// thread compiles them itself.
//
// The result must not hang on the count. Compiling in order holds up to
// four files at once (the string list the dialogs name, the dialog source,
// the new resource file and its temporary data); a worker holds up to two
// (the sources it reads; its outputs stay in memory), and carrying a record
// out two more (an output and the temporary data). So with fewer than four
// free the one-job run fails where workers might not: such a run, and one
// with too few for two workers, is made in order, and otherwise the workers
// are as many as fit beside the main thread's two: neither way runs short.
// (A worker that still finds none, the system's table being full, fails its
// language, which is then compiled again in order.)
size_t WorkerCount(size_t languages) {
  constexpr int kInOrderFiles = 4, kWorkerFiles = 2, kReplayFiles = 2;
  size_t jobs = static_cast<size_t>(platform::ProcessorCount());
  if (std::optional<std::string> value = platform::GetEnv("RESCOMP_JOBS")) {
    const std::optional<int> n = DecimalNumber(*value);
    if (n && *n > 0) jobs = static_cast<size_t>(*n);
  }
  jobs = std::min(jobs, languages);
  if (jobs <= 1) return jobs;
  const int wanted = kReplayFiles + kWorkerFiles * static_cast<int>(jobs);
  const int free = platform::FreeDescriptors(wanted);
  if (free < kInOrderFiles) return 1;
  return std::min(jobs, static_cast<size_t>((free - kReplayFiles) / kWorkerFiles));
}

// How much of a resource file's data stays in memory: RESCOMP_SPILL bytes
// when it is a number, else the default. Past it the data goes to a file.
size_t SpillBound() {
  if (std::optional<std::string> value = platform::GetEnv("RESCOMP_SPILL"))
    if (const std::optional<int> n = DecimalNumber(*value); n && *n >= 0) return static_cast<size_t>(*n);
  return kSpillBound;
}

// One run: the configuration, the units, then every language, in order or
// on workers that compile each into a record, carried out in language order.
class Run {
 public:
  explicit Run(MessageSink& out) : out_(out) {}

  void Phases() {
    std::string warning = home_.Init();
    if (!warning.empty()) out_.WriteLine(warning);
    PrintBanner(out_);
    const ShortString configName = ConfigurationName();
    out_.ProgressLine("Using config file " + configName.str());
    int32_t status = 0;
    TIniFile config(configName, status);
    if (status != stOk) Fatal("File " + configName + " not found.");
    const CompilePlan plan = CompilePlan::Of(config, configName.str());
    plan_ = &plan;

    // Asked for, the run notes what it reads and writes for the build tool;
    // otherwise the sources are opened directly.
    std::optional<std::string> depfile = platform::GetEnv("RESCOMP_DEPFILE");
    if (depfile && depfile->empty()) depfile.reset();
    if (depfile) {
      deps_ = std::make_unique<Dependencies>(platform::CurrentFolder());
      deps_->AddPrerequisite(configName.str());
    }
    // Another run replacing files in the same folders goes first or after
    // this whole run, so the set of outputs left is one run's.
    const std::vector<std::string> outputs = plan.Writes();
    std::vector<std::string> writes = outputs;
    if (depfile) writes.push_back(*depfile);
    const platform::FolderLocks locks(writes);

    Opener opener(*this, Prerequisite());
    CompileSession session(SymbolArguments(), out_, opener.Files(), {&outputs_});
    Attach(session, Prerequisite());
    session.ReadIndexes(plan);
    Starts(session.Carried());
    inputs_ = plan.Inputs();
    if (depfile) StartDepfile(*depfile, outputs);

    const size_t workers = WorkerCount(LanguageCount());
    if (workers <= 1) InOrder(session, 0);
    else InParallel(session, static_cast<int>(workers));
    // Written last, as the outputs are: a failed run leaves the old one.
    if (depfile && !platform::CommitWith(depfileOut_, deps_->Text()))
      Fatal("Cannot write dependency file " + ShortString(*depfile));
  }

 private:
  using Note = RecordingOpener::Note;

  // Everything that would keep the dependency file from being written is
  // found before the first output is replaced: a name that is an input or
  // an output, a name of the plan that Make or Ninja would misread, and a
  // file that cannot be made. A file read that the plan does not name (a
  // string list loaded from elsewhere) is checked when it is read.
  void StartDepfile(const std::string& depfile, const std::vector<std::string>& writes) {
    RefuseOutputOverInput(&inputs_, ShortString(depfile));
    platform::InputFiles outputs;  // compared as the inputs are
    for (const std::string& name : writes) outputs.Add(name);
    if (const std::string* output = outputs.Find(depfile))
      Fatal("Dependency file " + ShortString(depfile) + " is the same file as output file " + ShortString(*output));
    // A language that compiles no strings reads the list of the one it borrows from, checked there.
    for (const PlannedLanguage& language : plan_->Languages)
      for (const std::vector<std::string>& names : {language.Reads(), language.Writes()})
        for (const std::string& name : names) deps_->Refuse(name);
    if (depfileOut_.CreateReplacement(depfile) != 0) Fatal("Cannot write dependency file " + ShortString(depfile));
  }

  // The files a compile opens: each told to note when a dependency file is wanted.
  class Opener {
   public:
    Opener(const Run& run, Note note)
        : recording_(run.deps_ ? std::make_unique<RecordingOpener>(platform::DiskFiles(), std::move(note)) : nullptr) {}
    platform::TextFileOpener& Files() { return recording_ ? *recording_ : platform::DiskFiles(); }

   private:
    std::unique_ptr<RecordingOpener> recording_;
  };

  // What a compile in order does with a file it read: it goes into the dependency file.
  Note Prerequisite() {
    return [this](const std::string& name) { deps_->AddPrerequisite(name); };
  }

  void Attach(CompileSession& session, Note note) {
    session.Strings().SetFallbackFolders(FallbackFoldersOf(home_));
    if (deps_) session.Strings().SetFallbackReadObserver(std::move(note));
  }

  // What each language starts from, as the plan tells before any is
  // compiled: the list of the last language before it that compiled its
  // strings.
  void Starts(CarriedState carried) {
    for (const PlannedLanguage& language : plan_->Languages) {
      starts_.push_back(carried);
      if (language.Files.CompilesStrings) {
        carried.LngInput = language.Files.LngInput;
        carried.LngOutput = language.Files.LngOutput;
      }
    }
  }

  size_t LanguageCount() const { return plan_->Languages.size(); }

  void AddTargets(size_t language) {
    if (!deps_) return;
    const LanguageFiles& files = plan_->Languages[language].Files;
    if (files.CompilesStrings) deps_->AddTarget(files.LngOutput.str());
    deps_->AddTarget(files.DlgOutput.str());
  }

  // The languages from the first one on, one after another in a session
  // that prints and writes as it goes.
  void InOrder(CompileSession& session, size_t first) {
    for (size_t i = first; i < LanguageCount(); ++i) {
      session.CompileLanguage(*plan_, i, &inputs_);
      AddTargets(i);
    }
  }

  // Whether the compile of a language on a worker is the one it gets in
  // order: it started from what the language before it carried on, found
  // the string list it borrowed as that language left it, and read nothing
  // else that an earlier language may have written.
  bool AsInOrder(const LanguageWorkers& workers, size_t language, const CarriedState& carried) const {
    const LanguageRecord& record = workers.Record(language);
    if (!(starts_[language] == carried)) return false;
    if (language > 0 && record.FallbackTried()) return false;
    if (record.Borrowed().empty()) return true;
    const size_t lender = *plan_->Languages[language].Lender;
    for (size_t i = lender + 1; i < language; ++i)
      if (workers.Record(i).Committed(record.Borrowed())) return false;
    return workers.Record(lender).LastCommitIsList(record.Borrowed());
  }

  // Falls back to compiling in order, from the language where the records
  // stop being what that gives: when no worker could be started, when a
  // record would not be the in-order compile, or when its compile failed.
  // A failure on a worker may be the workers' own doing (their stacks and
  // records take memory, a converter or a file then cannot be had), so the
  // language is compiled again alone, with the workers and their records
  // gone, and how that ends is the run's end. Out of memory there too, the
  // run ends as a one-job run does when memory runs out.
  void InParallel(const CompileSession& prepared, int workerCount) {
    // The program's directory is worked out now, not by two workers at once.
    home_.Get();
    // Each language's faults are worked out once now, while the workers take
    // no memory, for the code page converters they look up: the C library
    // keeps one it loaded for the workers, and remembers one it could not
    // load, which would make the code page unknown for the rest of the run.
    // Out of memory here is left for the language's own compile to meet, in
    // order, as one job meets it.
    try {
      for (size_t i = 0; i < LanguageCount(); ++i) (void)plan_->Faults(i);
    } catch (const std::bad_alloc&) {
    }
    CarriedState carried = prepared.Carried();
    size_t inOrderFrom = LanguageCount();
    {
      LanguageWorkers workers(LanguageCount(), workerCount, [&](size_t i, LanguageRecord& record) {
        auto note = [this, &record](const std::string& name) {
          deps_->Refuse(name);  // the language's error, carried out in order
          record.NoteRead(name);
        };
        Opener opener(*this, note);
        CompileSession session(prepared, starts_[i], record, opener.Files(), {&record});
        Attach(session, note);
        if (const std::optional<size_t> lender = plan_->Languages[i].Lender) record.BorrowFrom(&workers.Wait(*lender));
        std::exception_ptr error;
        try {
          session.CompileLanguage(*plan_, i, &inputs_);
        } catch (...) {
          error = std::current_exception();
        }
        record.End(error, session.Carried(), session.Strings().FallbackTried());
      });
      if (workers.Started() == 0) inOrderFrom = 0;
      for (size_t i = 0; i < inOrderFrom; ++i) {
        LanguageRecord& record = workers.Wait(i);
        if (record.Failure() || !AsInOrder(workers, i, carried)) {
          inOrderFrom = i;
          break;
        }
        if (deps_)
          for (const std::string& name : record.Reads()) deps_->AddPrerequisite(name);
        record.Replay(out_, outputs_);
        AddTargets(i);
        carried = record.Carried();
        workers.LetGo(i);
      }
    }
    if (inOrderFrom == LanguageCount()) return;
    // Rare: the rest goes one language after another, from what the
    // languages carried out so far left.
    Opener opener(*this, Prerequisite());
    CompileSession session(prepared, carried, out_, opener.Files(), {&outputs_});
    Attach(session, Prerequisite());
    InOrder(session, inOrderFrom);
  }

  MessageSink& out_;
  DiskOutputs outputs_{SpillBound()};
  HomeDirectory home_;
  const CompilePlan* plan_ = nullptr;
  std::unique_ptr<Dependencies> deps_;
  platform::File depfileOut_;  // the replacement, made before the first output
  platform::InputFiles inputs_;
  std::vector<CarriedState> starts_;
};

// A fatal error, shown as those are; the message is written as it is, since
// there may be no memory to build one.
int OutOfMemory() {
  platform::StdOut().WriteAtOnce("\rOut of memory\n");
  return ExitCodeOf(ErrorKind::kFatal);
}

}  // namespace

int RunRescomp() {
  // These two spellings, and only first: anything else is a platform or a symbol, as it always was.
  const std::string first = platform::Arg(1);
  if (first == "--help" || first == "--version") {
    platform::StdOut().Write(first == "--help" ? std::string(kUsage) : VersionText("rescomp"));
    platform::StdOut().Flush();
    return 0;
  }
  // Only "1": a run's output does not change with a variable set to anything else.
  ConsoleSink out(platform::GetEnv("RESCOMP_QUIET") == "1");
  int code = 0;
  try {
    Run(out).Phases();
  } catch (const Error& error) {
    error.Report(out);
    code = ExitCodeOf(error.Kind);
  } catch (const std::bad_alloc&) {
    code = OutOfMemory();
  } catch (const std::system_error& error) {
    // A worker whose thread gets no stack.
    if (error.code() != std::errc::resource_unavailable_try_again && error.code() != std::errc::not_enough_memory)
      throw;
    code = OutOfMemory();
  }
  platform::StdOut().Flush();
  platform::RemoveStrayFiles();
  return code;
}
