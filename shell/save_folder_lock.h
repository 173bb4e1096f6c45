// The lock of the save folder: the engine that plays a game there holds it
// from the new game or the load until the game ends, so that another engine
// started on the same folder leaves its slots, named saves and group buffers
// alone meanwhile, its start-up recovery with them. The system drops the
// lock of an engine that ends, however it ends.
#pragma once

#include "platform/platform.h"

namespace orvel {

// The lock file in "save", which no save may be named after.
constexpr const char* kSaveFolderLockName = "%held";
constexpr const char* kSaveFolderLockPath = "save\\%held";

// Takes the lock without a word; null when "save" is missing, another
// running engine holds it or it cannot be had (the reason in the system
// error text).
plat::FileLock TryHoldSaveFolder();
// Whether another running engine holds it now.
bool SaveFolderInUse();
// Says that another running engine plays in the save folder, as severity
// ("WARNING", "ERROR").
void ReportSaveFolderInUse(const char* severity);

}  // namespace orvel
