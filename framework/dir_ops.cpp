#include "framework/dir_ops.h"

#include <string>
#include <vector>

#include "framework/app_window.h"
#include "framework/file_utils.h"
#include "framework/last_error.h"
#include "platform/platform.h"

namespace orvel {
namespace {

constexpr std::size_t kPathSize = 512;

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

}  // namespace

// Found through the parent's listing, so that the link is judged, not what
// it points to.
bool IsLinkPath(const char* path) {
  std::string real = plat::MapPath(path);
  while (real.size() > 1 && real.back() == '/') real.pop_back();
  std::size_t slash = real.rfind('/');
  std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : real.substr(0, slash));
  std::string name = slash == std::string::npos ? real : real.substr(slash + 1);
  std::vector<plat::DirEntry> entries;
  if (name.empty() || !plat::ListDir(parent.c_str(), entries)) return false;
  for (const plat::DirEntry& e : entries)
    if (e.name == name) return e.isLink;
  return false;
}

bool IsRealFolder(const char* path) { return path && plat::IsDirectory(path) && !IsLinkPath(path); }

int CopyOneFile(const char* source, const char* target) {
  return source && target && plat::CopyFile(source, target) ? 1 : 0;
}

int RemoveFile(const char* path) { return path && plat::RemoveFile(path) ? 1 : 0; }

int RenameFile(const char* oldPath, const char* newPath) {
  return oldPath && newPath && plat::RenameFile(oldPath, newPath) ? 1 : 0;
}

int MakeDir(const char* path) { return path && plat::MakeDir(path) ? 1 : 0; }

int ACopyDir(const char* source, const char* target) {
  if (!source || !target) return 0;
  // A link in the target's place would take the copy outside its folder.
  if (IsLinkPath(target)) {
    SetLastError("ERROR (ACopyDir): %s is a link", target);
    return 0;
  }
  plat::MakeDir(target);  // an existing target is fine
  std::vector<plat::DirEntry> entries;
  if (!plat::ListDir(source, entries)) {
    if (!plat::PathExists(source)) return 1;
    // Skipping it would pass an incomplete copy off as a whole one.
    char text[kLastErrorSize];
    GetSystemErrorText(text, sizeof text);
    SetLastError("ERROR (ACopyDir): Could not list %s: %s", source, text);
    return 0;
  }
  bool ok = true;
  for (const plat::DirEntry& e : entries) {
    if (IsDotEntry(e.name)) continue;
    char from[kPathSize], to[kPathSize];
    if (!JoinFolderPath(from, sizeof from, source, e.name.c_str()) ||
        !JoinFolderPath(to, sizeof to, target, e.name.c_str())) {
      SetLastError("ERROR (ACopyDir): Path too long");
      ok = false;
      continue;
    }
    if (e.isDirectory) {
      if (!ACopyDir(from, to)) ok = false;
    } else if (!plat::CopyFile(from, to)) {
      char text[kLastErrorSize];
      GetSystemErrorText(text, sizeof text);
      SetLastError("ERROR (ACopyDir): CopyFile system function failed: %s", text);
      ok = false;
    }
  }
  return ok ? 1 : 0;
}

int ADeleteDir(const char* path) {
  if (!path || !*path) {
    SetLastError("ERROR (ADeleteDir): _rmdir system function failed");
    return 0;
  }
  if (IsLinkPath(path)) {
    if (plat::RemoveFile(path)) return 1;
    SetLastError("ERROR (ADeleteDir): \"remove\" system function failed");
    return 0;
  }
  bool ok = true;
  std::vector<plat::DirEntry> entries;
  if (plat::ListDir(path, entries)) {
    for (const plat::DirEntry& e : entries) {
      if (IsDotEntry(e.name)) continue;
      char entry[kPathSize];
      if (!JoinFolderPath(entry, sizeof entry, path, e.name.c_str())) {
        SetLastError("ERROR (ADeleteDir): Path too long");
        ok = false;
        continue;
      }
      // A link is never followed: removing it leaves its target alone.
      if (e.isDirectory && !e.isLink) {
        if (!ADeleteDir(entry)) ok = false;
      } else if (!plat::RemoveFile(entry)) {
        SetLastError("ERROR (ADeleteDir): \"remove\" system function failed");
        ok = false;
      }
    }
  }
  if (!plat::RemoveDir(path)) {
    SetLastError("ERROR (ADeleteDir): _rmdir system function failed");
    return 0;
  }
  return ok ? 1 : 0;
}

int RemoveDirEntry(const char* path) {
  if (!path || !plat::PathExists(path)) return 1;
  if (IsRealFolder(path)) return ADeleteDir(path);
  if (plat::RemoveFile(path)) return 1;
  SetLastError("ERROR (ADeleteDir): \"remove\" system function failed");
  return 0;
}

plat::FileLock TakeLockFile(const char* path, bool clearFolder) {
  if (plat::FileLock lock = plat::LockFile(path)) return lock;
  const plat::PathKind kind = plat::GetPathKind(path);
  // A link to a folder (on Windows a junction) goes as a folder's name does.
  const bool cleared = kind == plat::PathKind::kLink ? RemoveFile(path) != 0 || plat::RemoveDir(path)
                       : kind == plat::PathKind::kFolder && clearFolder ? ADeleteDir(path) != 0
                                                                       : false;
  return cleared ? plat::LockFile(path) : nullptr;
}

}  // namespace orvel
