// Replacing a whole folder (a save, the running game's slot) so that a kill
// at any moment leaves one whole copy, the old or the new: the new copy is
// made beside the target as "<target>.new.tmp", the old one renamed aside
// to "<target>.old.tmp", the new one renamed in, and only then the old one
// deleted. RecoverFolderSwap finishes or rolls back a replacement that was
// cut short. Like the other folder operations these never print; they
// leave their reason in gLastError.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace orvel {

// "<target>.new.tmp" and "<target>.old.tmp" into out; 0 when they do not fit.
int MakeStagedFolderPath(char* out, std::size_t size, const char* target);
int MakeAsideFolderPath(char* out, std::size_t size, const char* target);

// The folder that an entry of its parent named "<folder><suffix>" (a staged
// or set-aside copy, a journal's staging folder) belongs to: the part before
// suffix, ignoring case as folder lookups do. Empty when that is no plain
// folder name, so no such entry ever leads to the parent itself or out of it.
std::string StemOfFolderEntry(const std::string& name, const char* suffix);

// Replaces target (which may be missing, or a link or a file, which is
// taken away as it is) with a new folder that fill fills,
// given the new folder's path. 0 when fill or a step failed; target is then
// as it was.
int ReplaceFolder(const char* target, const std::function<bool(const char* folder)>& fill);
// Replaces target with the finished folder made, which moves into the
// staged copy's place first and is then swapped in. 0 when a step failed;
// target is then as it was.
int SwapInFolder(const char* made, const char* target);
// Replaces target with a copy of the folder source; 0 when source is no
// folder.
int ReplaceFolderWithCopy(const char* source, const char* target);

// Brings target back to one whole copy after a replacement was cut short:
// with the old copy aside and the new one in place, the old one is deleted;
// with the old copy aside and no target, the new copy goes in (it was whole
// before the old one moved) or, when there is none, the old one comes back;
// a new copy with no old one aside may be unfinished and is deleted. A link
// or a file under either name (or in target's place while a copy is
// there) is no copy: it is removed as what it is, never renamed into place.
// 1 when nothing is left to do.
int RecoverFolderSwap(const char* target);
// RecoverFolderSwap for every replacement left among the entries of parent.
int RecoverFolderSwaps(const char* parent);

}  // namespace orvel
