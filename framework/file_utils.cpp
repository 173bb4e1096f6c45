/*
 * Opens and looks up files by way of the folder journal, tests names before they become part of a
 * path, and joins, reads and copies on top of that. FOpenChecked and FileExists ask
 * JournaledReadPath first, so a reader may be sent to a different path than the one it named. The
 * name tests look only at the text and never touch the disk.
 */
#include "framework/file_utils.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/dir_iterator.h"
#include "framework/dir_ops.h"
#include "framework/folder_journal.h"
#include "platform/platform.h"

namespace orvel {

namespace {

// "r" and "rb" pass; "r+" does not, as it can write. Modes that write skip the journal and open
// the path as given.
bool ReadsOnly(const char* mode) { return mode && !std::strpbrk(mode, "wa+"); }

}  // namespace

std::FILE* FOpenChecked(const char* path, const char* mode) {
  if (!path || !*path) return nullptr;
  // A file that a journal changed is read as the journal leaves it.
  std::string journaled;
  if (ReadsOnly(mode) && JournaledReadPath(path, journaled)) {
    // An empty path from the journal means that the file counts as absent.
    if (journaled.empty()) return nullptr;
    path = journaled.c_str();
  }
  // A folder is no file, here as on the systems the data sets come from.
  if (plat::IsDirectory(path)) return nullptr;
  return plat::OpenFile(path, mode);
}

// A folder counts as existing too, which CDirIterator::Open and CopyMissingFiles rely on.
int FileExists(const char* path) {
  if (!path) return 0;
  std::string journaled;
  if (JournaledReadPath(path, journaled)) path = journaled.c_str();
  return *path && plat::PathExists(path) ? 1 : 0;
}

int GetFileLength(long* length, const char* path) {
  std::FILE* f = FOpenChecked(path, "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  long n = std::ftell(f);
  std::fclose(f);
  if (length) *length = n;
  return 1;
}

// Points into name, so it lives only as long as name does. The last dot decides: "a.tar.gz" gives
// "gz", and "a." gives an empty text, not null.
const char* GetFileExtension(const char* name) {
  if (!name) return nullptr;
  const char* dot = std::strrchr(name, '.');
  return dot ? dot + 1 : nullptr;
}

bool IsFolderEntryName(const char* name) {
  if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  for (const char* p = name; *p; ++p) {
    // Unsigned, so that bytes from 128 up are not taken for control characters where char is
    // signed.
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 32 || std::strchr("/\\:", c)) return false;
  }
  return true;
}

bool IsPlainFolderName(const char* name) { return IsFolderEntryName(name) && !std::strpbrk(name, "<>\"|?*"); }

// At least one digit must follow the word, whose case is ignored: with "DATA", "data12" passes,
// "DATA" and "DATA1x" do not.
bool IsNumberedFolderName(const char* name, const char* word) {
  if (!name || !word) return false;
  const std::size_t m = std::strlen(word);
  if (strncasecmp(name, word, m) != 0 || !name[m]) return false;
  for (const char* p = name + m; *p; ++p)
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  return true;
}

bool IsFolderRelativeName(const char* name) {
  if (!name || !*name || name[0] == '/' || name[0] == '\\' || std::strchr(name, ':')) return false;
  for (const char* p = name; *p;) {
    const char* end = p + std::strcspn(p, "/\\");
    // Only a whole part ".." is refused: "a/../b" fails, while "a..b" passes.
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
    p = *end ? end + 1 : end;
  }
  return true;
}

bool ReadCutLine(std::FILE* file, char* buffer, std::size_t size) {
  if (!std::fgets(buffer, static_cast<int>(size), file)) return false;
  std::size_t n = std::strlen(buffer);
  if (n > 0 && buffer[n - 1] == '\n') {
    buffer[--n] = '\0';
  } else {
    // Drops the rest of a line that did not fit, so the next call starts on a new line: with size
    // 4, "abcdef" gives "abc".
    int c;
    while ((c = std::fgetc(file)) != EOF && c != '\n') {
    }
  }
  if (n > 0 && buffer[n - 1] == '\r') buffer[n - 1] = '\0';
  return true;
}

int JoinFolderPath(char* out, std::size_t size, const char* folder, const char* name) {
  if (!out || size == 0 || !folder || !name) return 0;
  int n = std::snprintf(out, size, "%s\\%s", folder, name);
  // snprintf returns the full length without the terminator, so a cut path is noticed: 2 + 1 + 4
  // characters need a size of 8.
  return n >= 0 && static_cast<std::size_t>(n) < size ? 1 : 0;
}

// Copies plain files only, not subfolders, and the target folder must exist. A failure stops the
// loop and keeps the copies made so far; a later call passes over them.
int CopyMissingFiles(const char* source, const char* target) {
  CDirIterator listing;
  if (!source || !target || !listing.Open(source) || !FileExists(target)) return 0;
  while (const char* name = listing.NextFile()) {
    char from[512], to[512];
    if (!JoinFolderPath(from, sizeof from, source, name) ||
        !JoinFolderPath(to, sizeof to, target, name))
      return 0;
    if (FileExists(to)) continue;
    if (!CopyOneFile(from, to)) return 0;
  }
  return 1;
}

}  // namespace orvel
