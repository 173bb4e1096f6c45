// CPlugInManager: the command routines of the loaded plugin libraries, in
// load order, and the API context that the engine's exports work on.
//
// Libraries come through the platform's library loading and stay loaded; the
// manager only forgets its routines when it is freed. The engine's exports
// answer only while the engine itself is calling into a plugin (its entry
// routine or a command), which the manager marks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvel {

class CGame;

class CPlugInManager {
 public:
  using CommandRoutine = const char* (*)(const char* text);

  CPlugInManager() = default;
  CPlugInManager(const CPlugInManager&) = delete;
  CPlugInManager& operator=(const CPlugInManager&) = delete;

  // n empty slots. 0 (with its error line) when they cannot be made.
  int Init(int n);
  // Loads a library into the first empty slot: 1 when its command routine
  // is stored. A library this manager already holds is not loaded again (a
  // game reset reads the settings once more): 1, nothing changes.
  int Load(const char* path);
  // The first non-null answer of the loaded plugins, in slot order.
  const char* Command(const char* text);

  int GetSlotCount() const { return slotCount_; }
  // The number of slots holding a routine.
  int GetLoadedCount() const;

 private:
  std::int32_t slotCount_ = 0;
  std::unique_ptr<CommandRoutine[]> slots_;
  // The path of each library stored, to know one named again.
  std::vector<std::string> loaded_;
};

// Loads the library and runs its entry routine once; its handle, or null
// after the failure line.
void* PlugInLoad(const char* path);

// The game object the exported API works on; null while none is set.
void SetAPIContext(CGame* game);
CGame* GetAPIContext();
// True while the engine is inside a call into a plugin: the only time the
// exports may be used.
bool InPlugInCall();

}  // namespace orvel
