/*
 * Holds a fixed array of command routines and offers a text to each filled slot until one answers.
 * Init must come first to give Command slots to walk.
 */
#include "world/plug_in_manager.h"

#include <new>

#include "framework/text_facade.h"

namespace orvel {

namespace {
CGame* gAPIContext = nullptr;
}  // namespace

int CPlugInManager::Init(int n) {
  slots_.reset();
  slotCount_ = 0;
  if (n < 0) n = 0;
  // The trailing parentheses null the slots. Asking for one element when n is 0 keeps a valid
  // array behind slots_.
  slots_.reset(new (std::nothrow) CommandRoutine[n > 0 ? n : 1]());
  if (!slots_) {
    PrintLine("ERROR (CPlugInManager/Init): Failed to allocate command function array");
    return 0;
  }
  slotCount_ = n;
  return 1;
}

int CPlugInManager::Load(const char* path) {
  // Until plugin libraries can be loaded, the request is only remembered.
  requested_.emplace_back(path ? path : "");
  return 0;
}

const char* CPlugInManager::Command(const char* text) {
  for (int i = 0; i < slotCount_; ++i) {
    if (!slots_[i]) continue;
    if (const char* answer = slots_[i](text)) return answer;
  }
  return nullptr;
}

void SetAPIContext(CGame* game) { gAPIContext = game; }

CGame* GetAPIContext() { return gAPIContext; }

}  // namespace orvel
