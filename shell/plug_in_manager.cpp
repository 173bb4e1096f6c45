/*
 * Loads plugin libraries, keeps their command routines in a fixed array of slots and passes
 * command texts to them. Init must make the slots before Load can fill one; Load runs the
 * library's entry routine through PlugInLoad and then stores its command routine, and Command asks
 * the stored routines in slot order. Calls into a plugin are counted in a depth shared by the
 * managers, which InPlugInCall reports and Command uses to limit nesting.
 */
#include "shell/plug_in_manager.h"

#include <new>

#include "framework/text_facade.h"
#include "platform/platform.h"

namespace orvel {

namespace {

CGame* gAPIContext = nullptr;
// Calls into plugins in progress. A plugin command may run a script line
// that passes a command to the plugins again; the bound keeps that from
// exhausting the stack.
int gCallDepth = 0;
// The entry routine counts towards this depth too, but only Command checks it: with eight calls in
// progress, the next command is refused.
constexpr int kMaxCallDepth = 8;

// Marks a call into a plugin for as long as it lasts.
class PlugInCall {
 public:
  PlugInCall() { ++gCallDepth; }
  ~PlugInCall() { --gCallDepth; }
  PlugInCall(const PlugInCall&) = delete;
  PlugInCall& operator=(const PlugInCall&) = delete;
};

using MainRoutine = int (*)();

}  // namespace

void* PlugInLoad(const char* path) {
  // Loading runs the library's code: the player sees which library first.
  PrintLineF("Loading plugin %s", path ? path : "");
  void* library = plat::LoadLibrary(path);
  if (!library) {
    PrintLineF("ERROR (PlugInLoad): Failed to load plugin %s", path ? path : "");
    return nullptr;
  }
  auto main = reinterpret_cast<MainRoutine>(plat::GetLibrarySymbol(library, "APIPlugInMain"));
  if (!main) {
    PrintLine("ERROR (PlugInLoad): APIPlugInMain undefined");
    return nullptr;
  }
  int ready = 0;
  {
    // The inner scope ends the mark as soon as the routine returns, so InPlugInCall no longer
    // counts this call when the result is judged.
    PlugInCall call;
    ready = main();
  }
  if (!ready) {
    PrintLine("ERROR (PlugInLoad): plugin main routine failed");
    return nullptr;
  }
  return library;
}

int CPlugInManager::Init(int n) {
  slots_.reset();
  slotCount_ = 0;
  loaded_.clear();
  if (n < 0) n = 0;
  // The trailing parentheses set each slot to null, which Load and Command read as empty. A count
  // of 0 still allocates one element, but slotCount_ stays 0, so that element is never used.
  slots_.reset(new (std::nothrow) CommandRoutine[n > 0 ? n : 1]());
  if (!slots_) {
    PrintLine("ERROR (CPlugInManager/Init): Failed to allocate command function array");
    return 0;
  }
  slotCount_ = n;
  return 1;
}

int CPlugInManager::Load(const char* path) {
  if (!path) path = "";
  // Paths are compared as text, so two spellings of one file count as two libraries.
  for (const std::string& held : loaded_)
    if (held == path) return 1;
  // The free slot is found before the library is loaded, so a full array refuses the plugin
  // without running any of its code.
  int slot = 0;
  while (slot < slotCount_ && slots_[slot]) ++slot;
  if (slot >= slotCount_) {
    PrintLine("ERROR (CPlugInManager/Load): Command list overrun");
    return 0;
  }
  void* library = PlugInLoad(path);
  if (!library) return 0;
  auto command = reinterpret_cast<CommandRoutine>(plat::GetLibrarySymbol(library, "APIPlugInCommand"));
  if (!command) {
    PrintLine("ERROR (CPlugInManager/Load): APIPlugInCommand undefined");
    return 0;
  }
  // Routine and path are recorded together and only after each check has passed, so a plugin that
  // failed can be tried again under the same path.
  slots_[slot] = command;
  loaded_.emplace_back(path);
  return 1;
}

int CPlugInManager::GetLoadedCount() const {
  int n = 0;
  for (int i = 0; i < slotCount_; ++i)
    if (slots_[i]) ++n;
  return n;
}

const char* CPlugInManager::Command(const char* text) {
  if (gCallDepth >= kMaxCallDepth) {
    PrintLine("ERROR (CPlugInManager/Command): Plugin commands nested too deeply");
    return nullptr;
  }
  if (!text) text = "";
  for (int i = 0; i < slotCount_; ++i) {
    if (!slots_[i]) continue;
    const char* answer = nullptr;
    {
      PlugInCall call;
      answer = slots_[i](text);
    }
    // The first answer ends the search, and plugins in later slots do not see the text. The
    // pointer is the plugin's own and is passed on as it is.
    if (answer) return answer;
  }
  return nullptr;
}

void SetAPIContext(CGame* game) { gAPIContext = game; }

CGame* GetAPIContext() { return gAPIContext; }

bool InPlugInCall() { return gCallDepth > 0; }

}  // namespace orvel
