#include "world/pending_deps.h"

#include <cstring>

#include "framework/dir_ops.h"
#include "framework/file_utils.h"

namespace orvel::pending {

bool IsFolderRelativeName(const char* name) {
  if (!name || !*name || name[0] == '/' || name[0] == '\\' || std::strchr(name, ':')) return false;
  const char* p = name;
  while (*p) {
    const char* end = p + std::strcspn(p, "/\\");
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
    p = *end ? end + 1 : end;
  }
  return true;
}

void MakeMapSavePath(char* buffer, std::size_t size, int n, int map) {
  std::snprintf(buffer, size, "save\\Default%d\\map%d.dat", n, map);
}

CSafeFileWriter::~CSafeFileWriter() { Abandon(); }

std::FILE* CSafeFileWriter::Open(const char* path, bool) {
  Abandon();
  if (!path || !*path) return nullptr;
  path_ = path;
  tempPath_ = path_ + ".tmp";
  file_ = FOpenChecked(tempPath_.c_str(), "wb");
  return file_;
}

int CSafeFileWriter::Commit() {
  if (!file_) return 0;
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (ok) ok = RenameFile(tempPath_.c_str(), path_.c_str()) != 0;
  if (!ok) RemoveFile(tempPath_.c_str());
  tempPath_.clear();
  return ok ? 1 : 0;
}

void CSafeFileWriter::Abandon() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!tempPath_.empty()) RemoveFile(tempPath_.c_str());
  tempPath_.clear();
}

}  // namespace orvel::pending
