/*
 * Carries a run from its arguments to an exit code. The phases prepare the home directory, print
 * the banner, check the platform argument and open the configuration file that it selects. An
 * ExitRequest thrown on the way ends in RunRescomp, which reports it and returns its code.
 */
#include "driver/driver.h"

#include "driver/fatal.h"
#include "driver/startup.h"
#include "driver/text_utils.h"
#include "platform/console.h"
#include "platform/system.h"
#include "streams/stream.h"

namespace {

constexpr const char* kBanner = "Resource Compiler for Kavra 1.51.07a+  Version 1.08";
constexpr const char* kAttribution1 = "Turns language and dialog sources into string lists and resource files.";
constexpr const char* kAttribution2 = "Written from scratch by the rescomp developers.";

void PrintBanner() {
  auto& out = platform::StdOut();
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

void RunPhases() {
  std::string warning = InitHomeDirectory();
  if (!warning.empty()) platform::StdOut().WriteLine(warning);
  PrintBanner();
  ShortString arg = PlatformArgument();
  // The first letter alone picks the file: W and W32 both give TARNOW.INI, and an empty argument,
  // taken as O, gives TARNOO.INI.
  ShortString configName = ShortString("TARNO") + arg.Substr(0, 1) + ".INI";
  platform::StdOut().WriteLine("Using config file " + configName.str());
  TBufStream config(configName, smOpenRead, 512);
  if (config.Status != stOk) Fatal("File " + configName + " not found.");
}

}  // namespace

int RunRescomp() {
  int code = 0;
  try {
    RunPhases();
  } catch (const ExitRequest& request) {
    ReportExit(request);
    code = request.code;
  }
  // Reached after a stop as well, so text written before it is flushed too.
  platform::StdOut().Flush();
  return code;
}
