// Files, folders, strings, bits and random numbers: the small free routines
// the rest of the engine calls by name.
#pragma once

#include <cstdint>
#include <cstdio>

namespace orvel {

// Every file of the engine is opened here; a null or empty path gives null.
// Text-mode reads see CRLF as LF. Paths are in their Windows form.
std::FILE* FOpenChecked(const char* path, const char* mode);
int FileExists(const char* path);
int GetFileLength(long* length, const char* path);
const char* GetFileExtension(const char* name);

}  // namespace orvel
