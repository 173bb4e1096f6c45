// The save folders: the slot of a data set ("save\\Default<n>"), named saves
// ("save\\<name>"), group buffers ("save\\Buffer<g>"), the paths of the files
// inside them, the slot's version file and the save-name prompt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "framework/string_utils.h"
#include "platform/platform.h"

namespace orvel {

class CFolderJournal;

// Room for any save path the engine builds.
constexpr std::size_t kSavePathSize = 512;

// The first line of every file the engine saves.
constexpr const char* kSaveTagLine = "QUILLBARROW977 DATA V1";

const char* GetSaveRoot();     // "save"
const char* GetSaveDirBase();  // "save\\Default"
const char* GetPCFileName();   // "pc.dat"

// The paths write into buffer (size characters, cut to fit).
void MakeSaveDirPath(char* buffer, std::size_t size, int n);
void MakeMapSavePath(char* buffer, std::size_t size, int n, int map);
void MakeQMapStackPath(char* buffer, std::size_t size, int n, int map);
void MakePCFileName(char* buffer, std::size_t size, int n);

// Makes "save" when it is missing; 0 with its error line when that fails.
int VerifyCreateBaseDirs();
// Finishes or rolls back every replacement of a folder of "save" that a
// kill cut short, so each save and slot is one whole copy again. 0 when one
// cannot be mended, with an error line unless a journal keeps it so (those
// are named at start, and refuse what they keep from being done).
int RecoverSaveFolders();

// Takes the lock of the save folder (shell/save_folder_lock.h) for a game:
// makes "save" when it is missing; null, with the line saying why, when
// that fails or the lock cannot be had.
plat::FileLock HoldSaveFolder();

// Brings the slot of data set n to one whole save before it is read, as
// the recovery at start does. 0, with the reason's line, when a journal
// keeps it from that: another running engine holds it, its list of changes
// is damaged, or one of its changes cannot be made.
int RecoverSlot(int n);

// Commits journal, a change of the slot of data set n: 1 when it went in,
// and also when it was committed but not all of it could be made yet (with
// a line saying so: the rest goes in later, reads go through it meanwhile);
// 0 when nothing was committed (the reason in gLastError).
int CommitSlotChange(CFolderJournal& journal, int n);

// Changes the slot of data set n all at once: the files that writes makes
// in it and the removals it asks for (RemoveJournaledFile) reach the slot
// together, or none of them does, whatever moment a kill comes. With
// replace the slot holds only what writes made afterwards. Inside another
// change of the slot it joins that one. 0 when writes failed (the slot is
// then as it was) or the slot could not take the changes (with its line).
int WriteSlotAtOnce(int n, const std::function<bool()>& writes, bool replace = false);
// Changes the slot of data set n for the running game only: what writes
// makes and removes is read in place of the slot's files, and reaches the
// slot with the next WriteSlotAtOnce, in its one commit. Until then the slot
// stays the last save whole; a kill, a load or a new game drops the kept
// changes (DropKeptSlotWrites). 0 when writes failed (what it wrote whole
// stays kept) or the change could not begin (with its line).
int KeepSlotWrites(int n, const std::function<bool()>& writes);
// Drops what KeepSlotWrites kept for the slot of data set n.
void DropKeptSlotWrites(int n);
// Ends the running game's hold on the slot of data set n: what was kept is
// dropped, a save not all in place yet is left for the recovery.
void ReleaseSlotJournal(int n);

// A folder directly under "save" that a load may take: one folder entry
// (no separator, drive colon or control character, not "." or "..") that is
// not one of the engine's own folders or files there (the slots, the
// buffers, the ".tmp" folders of a replacement under way and the lock file,
// the "-conv" folders of conversion, "game.dat"), also as Windows reads it
// (trailing dots and blanks dropped).
bool IsLoadableSaveName(const char* name);
// A name a save may be made under: loadable, and a folder of that name on
// every system the engine runs on: none of < > " | ? *, no name ending in
// "." or " " (which Windows drops), no device name ("CON", "nul.x"), not
// the old lock file's "%held", and short enough that every path inside the
// save stays within Windows's 260 characters.
bool IsValidSaveName(const char* name);

// Asks for a save name, offering the holder's text: a loadable one when it
// must exist, else one a save may be made under. 1 with the folder in path
// and the holder set to the name; 0 when cancelled or refused (on Windows
// also a folder's short name, which is another folder's).
int AskSaveName(char* path, std::size_t size, bool mustExist, OwnedText& holder);

// The version file: tag line, empty line, "MAIN: <version>".
int SaveVersionFile(const char* path, const char* version);
int SaveVersionFileSlot(int n, const char* version);
int SaveVersionFileDir(const char* folder, const char* version);
// The MAIN: value of "<folder>\\version.dat" into version (left empty when
// the file or the key is missing). 1.
int LoadVersionFile(const char* folder, OwnedText& version);

// "save\\Buffer<g>".
bool CreateBufferDir(std::uint16_t group);
int DeleteBufferDir(std::uint16_t group);

}  // namespace orvel
