#include "shell/save_folder_lock.h"

#include "framework/dir_ops.h"
#include "framework/text_facade.h"

namespace orvel {

plat::FileLock TryHoldSaveFolder() {
  if (!plat::IsDirectory("save")) return nullptr;
  // A link in the lock file's place goes, as a link; a folder of that name
  // may be a save an older engine let the player make, so it stays.
  return TakeLockFile(kSaveFolderLockPath, false);
}

bool SaveFolderInUse() { return plat::IsFileLocked(kSaveFolderLockPath); }

void ReportSaveFolderInUse(const char* severity) {
  // The lock goes when that engine's game ends, not only with the engine.
  PrintLineF("%s: save is in use by another running engine: no game is started, loaded or saved here until that "
             "engine's game ends",
             severity);
}

}  // namespace orvel
