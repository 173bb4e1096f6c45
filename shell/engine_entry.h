// The engine's exported entry and the start-up and shutdown around it.
#pragma once

#include <memory>

#define ORVEL_EXPORT __attribute__((visibility("default")))

// instance: not used on this platform. reserved: the host's OrvelHostOptions
// (null: a real window, defaults). commandLine: the settings file, or "".
extern "C" ORVEL_EXPORT int ExeMain(void* instance, void* reserved, const char* commandLine);

namespace orvel {

class CGameUI;

// The one application object, made before the message loop, destroyed after.
extern std::unique_ptr<CGameUI> gUIObject;

// Keeps the command line, seeds the generator and creates the application.
int InitEngine(const char* commandLine);
int CreateGameUI();
// The command line, or null when it is empty.
const char* GetConfigNameArg();
void ShutdownEngine();

}  // namespace orvel
