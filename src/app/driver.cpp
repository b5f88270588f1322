#include "app/driver.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/depfile.h"
#include "app/exit_codes.h"
#include "app/startup.h"
#include "base/error.h"
#include "base/text_utils.h"
#include "config/ini_file.h"
#include "dialogs/compile_session.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/system.h"
#include "platform/text_file.h"
#include "streams/stream.h"

namespace {

constexpr const char* kBanner = "Resource Compiler for Kavra 1.51.07a+  Version 1.08";
constexpr const char* kAttribution1 = "Turns language and dialog sources into string lists and resource files.";
constexpr const char* kAttribution2 = "Written from scratch by the rescomp developers.";

// The program's messages go to standard output.
class ConsoleSink : public MessageSink {
 public:
  void Write(std::string_view text) override { platform::StdOut().Write(text); }
  void WriteLine(std::string_view text) override { platform::StdOut().WriteLine(text); }
};

void PrintBanner(MessageSink& out) {
  out.Write("\r");
  out.WriteLine(kBanner);
  out.WriteLine(kAttribution1);
  out.WriteLine(kAttribution2);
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

// A language compiles its strings when its ProcessDLs is YES in any case.
bool CompilesStrings(TIniFile& config, const ShortString& language) {
  return UpperCase(config.GetValue(language, "ProcessDLs")) == "YES";
}

// Every file the configuration names as an input: no output of the run may
// overwrite one, whichever language reads it.
platform::InputFiles RunInputs(const ShortString& configName, TIniFile& config) {
  platform::InputFiles inputs;
  inputs.Add(configName.str());
  auto add = [&](const ShortString& name) { inputs.Add(name.str()); };
  ForEachWord(config.GetValue("Controls", "Defines"), add);
  ForEachWord(config.GetValue("Controls", "Indexes"), add);
  ForEachWord(config.GetValue("Controls", "Languages"), [&](const ShortString& language) {
    if (CompilesStrings(config, language)) {
      ShortString lng = config.GetValue(language, "LngInput");
      if (!lng.empty()) add(lng);
    }
    ShortString dlg = config.GetValue(language, "DlgInput");
    if (!dlg.empty()) add(dlg);
  });
  return inputs;
}

void RunPhases(MessageSink& out) {
  HomeDirectory home;
  std::string warning = home.Init();
  if (!warning.empty()) out.WriteLine(warning);
  PrintBanner(out);
  const ShortString configName = ConfigurationName();
  out.WriteLine("Using config file " + configName.str());
  int32_t status = 0;
  TIniFile config(configName, status);
  if (status != stOk) Fatal("File " + configName + " not found.");

  // Asked for, the run notes what it reads and writes for the build tool;
  // otherwise the sources are opened directly.
  std::optional<std::string> depfile = platform::GetEnv("RESCOMP_DEPFILE");
  if (depfile && depfile->empty()) depfile.reset();
  std::unique_ptr<Dependencies> deps;
  std::unique_ptr<RecordingOpener> recording;
  if (depfile) {
    deps = std::make_unique<Dependencies>(platform::CurrentFolder());
    deps->AddPrerequisite(configName.str());
    recording = std::make_unique<RecordingOpener>(platform::DiskFiles(), *deps);
  }

  CompileSession session(SymbolArguments(), out, recording ? *recording : platform::DiskFiles());
  session.Strings().SetFallbackFolders({[&home] { return home.Get(); }, [] { return ProgramDirectory(); }});
  if (deps) session.Strings().SetFallbackReadObserver([&deps](const std::string& name) { deps->AddPrerequisite(name); });
  session.ReadIndexes(config);
  const platform::InputFiles inputs = RunInputs(configName, config);
  if (depfile) RefuseOutputOverInput(&inputs, ShortString(*depfile));
  ForEachWord(config.GetValue("Controls", "Languages"), [&](const ShortString& language) {
    session.CompileLanguage(config, language, &inputs);
    if (!deps) return;
    const LanguageFiles files = session.FilesOf(config, language);
    if (files.CompilesStrings) deps->AddTarget(files.LngOutput.str());
    deps->AddTarget(files.DlgOutput.str());
  });
  // Written last, as the outputs are: a failed run leaves the old one.
  if (depfile && !WriteDependencyFile(*depfile, deps->Text()))
    Fatal("Cannot write dependency file " + ShortString(*depfile));
}

}  // namespace

int RunRescomp() {
  ConsoleSink out;
  int code = 0;
  try {
    RunPhases(out);
  } catch (const Error& error) {
    error.Report(out);
    code = ExitCodeOf(error.Kind);
  }
  platform::StdOut().Flush();
  platform::RemoveStrayFiles();
  return code;
}
