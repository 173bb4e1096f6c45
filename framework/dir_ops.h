// The file and folder operations that the engine calls by name. They write
// their reason into gLastError and return 0 on failure; they never print.
#pragma once

#include "platform/platform.h"

namespace orvel {

// Copies one file; an existing target is replaced (a link as a link: the
// copy never writes through one).
int CopyOneFile(const char* source, const char* target);
int RemoveFile(const char* path);
int RenameFile(const char* oldPath, const char* newPath);
int MakeDir(const char* path);
// Copies a folder tree into target (made when missing; files of the same
// name are replaced, others kept). A missing source copies nothing and
// succeeds; a source that is there but cannot be listed (in the save
// folder, a link) fails, as does a target that is a symbolic link: a copy
// never follows a link, and never passes one over as if it were done.
int ACopyDir(const char* source, const char* target);
// Whether path itself is a symbolic link (whatever it points to, or nothing).
bool IsLinkPath(const char* path);
// Whether path is a folder of its own: no link to one, no file.
bool IsRealFolder(const char* path);
// Takes the lock on the file path (plat::LockFile), a file of the engine's
// own that no save is named after. Whatever else stands in its place, which
// no running engine can hold (a link, a folder, a pipe, a device), is taken
// away first as what it is, so that nothing from outside keeps the lock
// from being taken. Null when the lock is held or the file cannot be had,
// the reason in the system error text.
plat::FileLock TakeLockFile(const char* path);
// Deletes a folder tree with the folder itself. Symbolic links are removed
// as links; their targets are never touched.
int ADeleteDir(const char* path);
// Takes away whatever stands at path: a folder tree (ADeleteDir), a link
// (as a link, whatever it points to) or a file. 1 when nothing is left
// there, nothing there included.
int RemoveDirEntry(const char* path);

}  // namespace orvel
