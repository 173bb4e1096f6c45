// The exported entry that the host calls: start-up, the message loop and
// shutdown.
#include "shell/engine_entry.h"

#include <new>

#include "framework/app_window.h"
#include "framework/random.h"
#include "platform/host_options.h"
#include "platform/platform.h"
#include "shell/game_ui.h"

namespace orvel {

std::unique_ptr<CGameUI> gUIObject;

int InitEngine(const char* commandLine) {
  gCommandLine = commandLine;
  // A seed given to the host makes the run repeat; else the local time.
  const OrvelHostOptions& options = plat::Options();
  if (options.hasSeed)
    SetRandomSeed(options.seed);
  else
    SeedRandom();
  return CreateGameUI();
}

int CreateGameUI() {
  gUIObject.reset(new (std::nothrow) CGameUI());
  if (!gUIObject) {
    ShowMessageBox("ERROR: Could not instantiate CGameUI object");
    return 0;
  }
  gUIObject->SetConfigName(GetConfigNameArg());
  return gUIObject->Init();
}

const char* GetConfigNameArg() {
  return gCommandLine && *gCommandLine ? gCommandLine : nullptr;
}

void ShutdownEngine() { gUIObject.reset(); }

}  // namespace orvel

extern "C" ORVEL_EXPORT int ExeMain(void* instance, void* reserved, const char* commandLine) {
  using namespace orvel;
  plat::Configure(static_cast<const OrvelHostOptions*>(reserved));
  gInstance = instance;
  int result = InitEngine(commandLine);
  if (result == 1) {
    plat::Message m;
    while (plat::GetMessage(m)) {
      plat::TranslateMessage(m);
      plat::DispatchMessage(m);
    }
  }
  ShutdownEngine();
  plat::Shutdown();
  return result;
}
