// CPlugInManager: the command routines of the loaded plugin libraries, in
// load order, and the API context that the engine's exports work on.
//
// Library loading is not here yet: Load only records the path it was given
// (Requested) and loads nothing, so every slot stays empty and Command
// answers null.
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
  // 1 when a library was loaded into the first empty slot.
  int Load(const char* path);
  // The first non-null answer of the loaded plugins, in slot order.
  const char* Command(const char* text);

  int GetSlotCount() const { return slotCount_; }
  const std::vector<std::string>& Requested() const { return requested_; }

 private:
  std::int32_t slotCount_ = 0;
  std::unique_ptr<CommandRoutine[]> slots_;
  std::vector<std::string> requested_;
};

// The game object the exported API works on; null while none is set.
void SetAPIContext(CGame* game);
CGame* GetAPIContext();

}  // namespace orvel
