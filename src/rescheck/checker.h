// One run of rescheck: reads the configuration in the current folder,
// compiles every language in memory with the sources' places told, runs the
// checks, and gives the findings as the options want them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compile/compile_session.h"
#include "rescheck/dialog_checks.h"
#include "rescheck/finding.h"
#include "rescheck/options.h"
#include "rescheck/report.h"

class MemoryOutputs;

namespace rescheck {

struct Outcome {
  std::vector<Finding> findings;      // reported ones, levels as the options set them
  std::vector<LanguageStats> stats;   // one a language, in the configuration's order
  std::string usageError;             // set when the run could not start (exit code 2)
  std::string listing;                // with --where, what shows the key's text; findings then only what stopped a language
};

/// Checks the configuration the platform picks, in the current folder.
Outcome Check(const Options& options);

/// The checks that need no configuration, of a language file or (dialogFile)
/// a dialog file that no language of one reads; in the compiler's code page.
std::vector<Finding> CheckWithoutConfiguration(const std::string& file, const std::string& bytes, bool dialogFile,
                                               const Options& options);

/// What one language gave: its strings and dialog texts with their places,
/// and what its checks found.
struct LanguageRun {
  std::string name;
  std::string lngFile, dlgFile;
  std::vector<SourceString> strings;
  std::unique_ptr<DialogChecks> dialogs;  // null until the language is compiled
  std::vector<Finding> findings;
  std::optional<CarriedState> compiledFrom;  // the state its compile started from
};

/// A check that keeps what it has read and compiled, for a tool that checks
/// again after a change: the configuration and the units are read once,
/// and a language is compiled again only when asked or when it depends on
/// one that was. Every file is read through files, by the names the
/// configuration gives them.
class Checker {
 public:
  Checker(Options options, platform::TextFileOpener& files);
  ~Checker();
  /// Reads the configuration and the units; false, with the reason, when
  /// the check cannot start. Units that stop the compile leave it not Ready.
  bool Start(std::string& usageError);
  bool Ready() const;
  const CompilePlan& Plan() const;
  /// The identifiers of the units; null when not Ready.
  TIdentTable* Idents() const;
  /// Observers told everything the compiles of the languages tell from now
  /// on; starting is called with a language's index before its compile.
  void Observe(StringObserver* strings, DialogObserver* dialogs, std::function<void(size_t)> starting = {});
  void CompileAll();
  /// Compiles the language at an index again, and each later one that
  /// starts from another state now or borrows a list compiled again; the
  /// indexes compiled, in order.
  std::vector<size_t> Compile(size_t language);
  /// The findings as the languages stand now, as Check gives them; with
  /// the checker of an earlier revision, what went stale since then.
  Outcome Result(const Checker* since = nullptr) const;
  /// Compiles every language and lists, per language, what shows the text
  /// of the --where key; the findings then only what stopped a language,
  /// and a usage error when the units declare no such key.
  Outcome Where();
  /// One a language, in the configuration's order.
  const std::vector<LanguageRun>& Runs() const;
  /// The compiled files by their output names.
  const MemoryOutputs& Outputs() const;

 private:
  void CompileOne(size_t language);
  struct State;
  std::unique_ptr<State> s_;
};

struct PlanOutcome {
  std::string plan;                // as text or JSON, as the options want it
  std::vector<Finding> findings;   // what would stop rescomp at a language
  std::string usageError;          // set when the run could not start (exit code 2)
};

/// The compile plan of the configuration the platform picks, in the current folder.
PlanOutcome Plan(const Options& options);

/// Whether a source line silences the check on the line after it:
/// "; rescheck: ignore ID[, ID...]" ("all" silences every check).
bool Silences(std::string_view line, const std::string& check);

}  // namespace rescheck
