/*
 * Records the arguments and installs signal handling before the compile starts.
 */
#include "app/driver.h"
#include "platform/file.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  platform::SetArguments(argc, argv);
  platform::InstallSignalHandling();
  return RunRescomp();
}
