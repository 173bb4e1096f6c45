// The exported entry that the host calls.
#include "platform/host_options.h"
#include "platform/platform.h"
#include "shell/engine_entry.h"

extern "C" ORVEL_EXPORT int ExeMain(void* instance, void* reserved, const char* commandLine) {
  (void)instance;
  orvel::plat::Configure(static_cast<const OrvelHostOptions*>(reserved));
  (void)commandLine;
  orvel::plat::Shutdown();
  return 1;
}
