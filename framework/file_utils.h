// Files: the one routine through which every file is opened, file tests and
// copying what one folder lacks from another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace orvel {

// Every file of the engine is opened here; a null or empty path gives null.
// Text-mode reads see CRLF as LF. Paths are in their Windows form. A read
// of a file that an open or kept folder journal changed finds it as the
// journal leaves it.
std::FILE* FOpenChecked(const char* path, const char* mode);
// 1 when a file or folder of that name exists (as a journal leaves it).
int FileExists(const char* path);
// The size in bytes; 0 when the file cannot be opened.
int GetFileLength(long* length, const char* path);
// The text after the last "." of the name, or null.
const char* GetFileExtension(const char* name);
// One line without its line end (LF or CR LF) into buffer; a longer line is
// cut and the rest of it dropped. False at the end of the file.
bool ReadCutLine(std::FILE* file, char* buffer, std::size_t size);
// "%s\\%s" of a folder and an entry name into out; 0 when it would not fit.
int JoinFolderPath(char* out, std::size_t size, const char* folder, const char* name);
// One entry of a folder on this system: not empty, not "." or "..", no
// separator, drive colon or control character.
bool IsFolderEntryName(const char* name);
// One entry of a folder on every system the engine runs on: a folder entry
// name without any of < > " | ? * (which Windows keeps out of names).
bool IsPlainFolderName(const char* name);
// "Default7", "buffer12": word followed by digits only, ignoring case as
// folder lookups do.
bool IsNumberedFolderName(const char* name, const char* word);
// Whether a file name from a data file stays inside its folder: not empty,
// not absolute, no drive, no ".." component.
bool IsFolderRelativeName(const char* name);
// Copies every plain file of source that target lacks; 0 when the source
// cannot be listed, the target does not exist or a copy fails.
int CopyMissingFiles(const char* source, const char* target);

}  // namespace orvel
