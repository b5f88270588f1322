#include "app/driver.h"

#include <string>
#include <vector>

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

// Checks the platform argument; returns it upper-cased.
ShortString PlatformArgument() {
  ShortString arg(platform::Arg(1));
  UpStr(arg);
  if (arg.empty()) arg = "O";
  for (const char* ok : {"O", "OS2", "W", "W32", "D", "D32"})
    if (arg == ok) return arg;
  Fatal("Invalid parameter \"" + arg + "\".");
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
  ShortString arg = PlatformArgument();
  ShortString configName = ShortString("TARNO") + arg.Substr(0, 1) + ".INI";
  out.WriteLine("Using config file " + configName.str());
  int32_t status = 0;
  TIniFile config(configName, status);
  if (status != stOk) Fatal("File " + configName + " not found.");

  CompileSession session(SymbolArguments(), out, platform::DiskFiles());
  session.Strings().SetFallbackFolders({[&home] { return home.Get(); }, [] { return ProgramDirectory(); }});
  session.ReadIndexes(config);
  const platform::InputFiles inputs = RunInputs(configName, config);
  ForEachWord(config.GetValue("Controls", "Languages"), [&](const ShortString& language) {
    session.CompileLanguage(config, language, &inputs);
  });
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
