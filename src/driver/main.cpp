/*
 * Stores the arguments first, because the run reads them through the platform layer.
 */
#include "driver/driver.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  platform::SetArguments(argc, argv);
  return RunRescomp();
}
