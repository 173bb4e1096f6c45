#include "shell/save_folder_lock.h"

#include "framework/dir_ops.h"
#include "framework/text_facade.h"

namespace orvel {

plat::FileLock TryHoldSaveFolder() {
  if (!plat::IsDirectory("save")) return nullptr;
  // No save was ever named so: anything there but the lock file is an
  // engine's leftover or planted.
  return TakeLockFile(kSaveFolderLockPath);
}

bool SaveFolderInUse() { return plat::IsFileLocked(kSaveFolderLockPath); }

void ReportSaveFolderInUse(const char* severity) {
  // The lock goes when that engine's game ends, not only with the engine.
  PrintLineF("%s: save is in use by another running engine: no game is started, loaded or saved here until that "
             "engine's game ends",
             severity);
}

bool SaveFolderIsLink() { return plat::GetPathKind(plat::kSaveFolderName) == plat::PathKind::kLink; }

void ReportSaveFolderLink(const char* severity) {
  PrintLineF("%s: %s is a link, which is not followed: no game is started, loaded or saved in it", severity,
             plat::kSaveFolderName);
}

}  // namespace orvel
