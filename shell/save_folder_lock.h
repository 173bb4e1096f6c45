// The lock of the save folder: the engine that plays a game there holds it
// from the new game or the load until the game ends, so that another engine
// started on the same folder leaves its slots, named saves and group buffers
// alone meanwhile, its start-up recovery with them. The system drops the
// lock of an engine that ends, however it ends.
#pragma once

#include "platform/platform.h"

namespace orvel {

// The lock file in "save", under a name that no engine ever took for a save
// (none ends in ".tmp"), so that whatever else stands there is a leftover.
constexpr const char* kSaveFolderLockPath = "save\\%held.tmp";
// The lock file of the engines before it; a save of that name an older
// engine made loads, but none is made.
constexpr const char* kOldSaveFolderLockName = "%held";

// Takes the lock without a word; whatever is in the lock file's place and
// is no plain file (a link, a folder, a pipe) goes first. Null when "save"
// is missing or a link, another running engine holds it or it cannot be
// had (the reason in the system error text).
plat::FileLock TryHoldSaveFolder();
// Whether another running engine holds it now.
bool SaveFolderInUse();
// Says that another running engine plays in the save folder, as severity
// ("WARNING", "ERROR").
void ReportSaveFolderInUse(const char* severity);
// Whether "save" itself is a link, which is never followed: no game is
// played in it.
bool SaveFolderIsLink();
// Says so, as severity, and, with who, in the words of that routine
// ("ERROR (VerifyCreateBaseDirs)").
void ReportSaveFolderLink(const char* severity);

}  // namespace orvel
