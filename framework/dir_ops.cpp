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

bool IsLinkPath(const char* path) {
  if (!path) return false;
  // A trailing separator would have the system look through the link.
  std::string name = path;
  while (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.pop_back();
  return plat::GetPathKind(name.c_str()) == plat::PathKind::kLink;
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
  // Each entry goes from the folder that holds it, a link as a link: no
  // path is built, so a tree of any depth goes whole.
  if (plat::RemoveTree(path)) return 1;
  // An entry that stayed keeps the folder itself too.
  SetLastError("ERROR (ADeleteDir): _rmdir system function failed");
  return 0;
}

int RemoveDirEntry(const char* path) {
  if (!path || !plat::PathExists(path)) return 1;
  if (IsRealFolder(path)) return ADeleteDir(path);
  if (plat::RemoveFile(path)) return 1;
  SetLastError("ERROR (ADeleteDir): \"remove\" system function failed");
  return 0;
}

plat::FileLock TakeLockFile(const char* path) {
  if (plat::FileLock lock = plat::LockFile(path)) return lock;
  // A link goes as a link, one to a folder (on Windows a junction) too; a
  // pipe or a device goes as an entry, never opened.
  switch (plat::GetPathKind(path)) {
    case plat::PathKind::kLink:
    case plat::PathKind::kSpecial:
      if (!RemoveFile(path)) return nullptr;
      break;
    case plat::PathKind::kFolder:
      if (!ADeleteDir(path)) return nullptr;
      break;
    default:
      return nullptr;
  }
  return plat::LockFile(path);
}

}  // namespace orvel
