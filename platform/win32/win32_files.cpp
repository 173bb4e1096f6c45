// Files and folders on Windows. The engine's paths are Windows paths, and
// the file system already ignores case, so paths are used as they are.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/win32_include.h"

namespace orvel::plat {
namespace {

DWORD Attributes(const std::string& path) { return ::GetFileAttributesA(path.c_str()); }

bool Exists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::string& path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// A new file, never through a link: CREATE_NEW refuses any existing name,
// a link too, even one that points nowhere.
HANDLE CreateNew(const std::string& path) {
  return ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Volume and file index: what tells two names of one file apart from two files.
bool Identity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE h = ::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = ::GetFileInformationByHandle(h, &info) != 0;
  ::CloseHandle(h);
  return ok;
}

std::uint64_t Join(DWORD high, DWORD low) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

bool Fail() {
  win32::NoteLastError();
  return false;
}

}  // namespace

std::string MapPath(std::string_view path) { return std::string(path); }

std::FILE* OpenFile(const char* path, const char* mode) {
  if (!path || !*path || !mode) return nullptr;
  const std::string real(path);
  if (IsFolder(real)) {
    NoteSystemError(EISDIR);
    return nullptr;
  }
  bool reading = mode[0] == 'r' && !std::strchr(mode, '+');
  if (!reading && !FileChangeAllowed(FileOp::kOpen, path)) return nullptr;
  // Text mode of the C library reads CRLF as LF already.
  std::FILE* f = std::fopen(real.c_str(), mode);
  if (!f) NoteSystemError(errno);
  return f;
}

bool PathExists(const char* path) { return path && *path && Exists(path); }

bool GetFileStamp(const char* path, FileStamp& out) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!path || !*path || !Identity(path, info)) return false;
  out.device = info.dwVolumeSerialNumber;
  out.inode = Join(info.nFileIndexHigh, info.nFileIndexLow);
  out.size = Join(info.nFileSizeHigh, info.nFileSizeLow);
  // 100 ns steps since 1601; only equality matters to the readers.
  out.changedNs = static_cast<std::int64_t>(
      Join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime) * 100);
  return true;
}

bool IsDirectory(const char* path) { return path && *path && IsFolder(path); }

PathKind GetPathKind(const char* path) {
  if (!path || !*path) return PathKind::kNone;
  const DWORD a = Attributes(path);
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT)) return PathKind::kLink;
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) return PathKind::kFolder;
  // A device name ("NUL", "COM1") opens as the device, whatever folder it
  // is given in: only the handle's type tells it from a file.
  HANDLE h = ::CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return a == INVALID_FILE_ATTRIBUTES ? PathKind::kNone : PathKind::kFile;
  const DWORD type = ::GetFileType(h);
  ::CloseHandle(h);
  return type == FILE_TYPE_DISK ? PathKind::kFile : PathKind::kSpecial;
}

bool ListDir(const char* path, std::vector<DirEntry>& out) {
  out.clear();
  std::string folder = path && *path ? path : ".";
  if (!IsFolder(folder)) {
    NoteSystemError(ENOENT);
    return false;
  }
  std::string pattern = folder;
  if (pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAA found;
  HANDLE h = ::FindFirstFileA(pattern.c_str(), &found);
  std::vector<DirEntry> rest;
  bool dot = false, dotdot = false;
  if (h != INVALID_HANDLE_VALUE) {
    do {
      DirEntry e;
      e.name = found.cFileName;
      e.isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      e.isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      e.size = Join(found.nFileSizeHigh, found.nFileSizeLow);
      if (e.name == "." || e.name == "..") {
        (e.name == "." ? dot : dotdot) = true;
        out.push_back(e);
      } else {
        rest.push_back(e);
      }
    } while (::FindNextFileA(h, &found));
    ::FindClose(h);
  }
  // A drive's root lists no "." and ".."; every listing starts with them.
  if (!dot) out.push_back({".", true, false, 0});
  if (!dotdot) out.push_back({"..", true, false, 0});
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  std::sort(rest.begin(), rest.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  out.insert(out.end(), rest.begin(), rest.end());
  return true;
}

bool CopyFile(const char* source, const char* target) {
  if (!source || !target) return false;
  const std::string from(source), to(target);
  // Only a plain file is copied, and never onto itself (which would empty it).
  BY_HANDLE_FILE_INFORMATION src{}, dst{};
  if (!Identity(from, src)) return Fail();
  if (src.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    NoteSystemError(EISDIR);
    return false;
  }
  if (Identity(to, dst) && dst.dwVolumeSerialNumber == src.dwVolumeSerialNumber &&
      dst.nFileIndexHigh == src.nFileIndexHigh && dst.nFileIndexLow == src.nFileIndexLow) {
    NoteSystemError(EINVAL);
    return false;
  }
  // The copy is made beside the target and moved over it, so a failed copy
  // keeps the old file. A temporary left by an interrupted copy goes first.
  const std::string temp = to + ".tmp";
  if (!FileChangeAllowed(FileOp::kUnlink, temp.c_str())) return false;
  if (Exists(temp) && !::DeleteFileA(temp.c_str())) return Fail();
  if (!FileChangeAllowed(FileOp::kOpen, temp.c_str())) return false;
  if (!::CopyFileA(from.c_str(), temp.c_str(), TRUE)) return Fail();
  bool ok = FileChangeAllowed(FileOp::kRename, temp.c_str());
  if (ok && !::MoveFileExA(temp.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) ok = Fail();
  if (!ok && FileChangeAllowed(FileOp::kUnlink, temp.c_str())) ::DeleteFileA(temp.c_str());
  return ok;
}

bool SyncFileData(std::FILE* file) { return _commit(_fileno(file)) == 0; }

// NTFS writes a folder's entries through its own journal; there is no
// flush of a folder to wait for.
bool SyncFolder(const char* path) { return path && *path && IsFolder(path); }

bool RemoveFile(const char* path) {
  if (!path || !FileChangeAllowed(FileOp::kUnlink, path)) return false;
  return ::DeleteFileA(path) ? true : Fail();
}

bool RenameFile(const char* from, const char* to) {
  if (!from || !to || !FileChangeAllowed(FileOp::kRename, from)) return false;
  return ::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) ? true : Fail();
}

bool MakeDir(const char* path) {
  if (!path || !FileChangeAllowed(FileOp::kMakeDir, path)) return false;
  return ::CreateDirectoryA(path, nullptr) ? true : Fail();
}

bool RemoveDir(const char* path) {
  if (!path || !FileChangeAllowed(FileOp::kRemoveDir, path)) return false;
  return ::RemoveDirectoryA(path) ? true : Fail();
}

std::FILE* CreateFileExclusive(const char* path) {
  if (!path || !*path || !FileChangeAllowed(FileOp::kOpen, path)) return nullptr;
  HANDLE h = CreateNew(path);
  if (h == INVALID_HANDLE_VALUE) {
    win32::NoteLastError();
    return nullptr;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    NoteSystemError(errno);
    ::CloseHandle(h);
    ::DeleteFileA(path);
    return nullptr;
  }
  std::FILE* f = _fdopen(fd, "wb");
  if (!f) {
    NoteSystemError(errno);
    _close(fd);
    ::DeleteFileA(path);
  }
  return f;
}

struct FileLockRecord {
  HANDLE handle = INVALID_HANDLE_VALUE;
};

void FileLockDeleter::operator()(FileLockRecord* lock) const {
  if (!lock) return;
  // Closing the handle drops its lock.
  ::CloseHandle(lock->handle);
  delete lock;
}

namespace {

// The file itself, never what a link in its place points to; others may go
// on reading, writing and deleting it.
HANDLE OpenForLock(const char* path, DWORD disposition) {
  return ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Locks the first byte of the file without waiting.
bool LockHandle(HANDLE h) {
  OVERLAPPED at{};
  return ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

}  // namespace

FileLock LockFile(const char* path) {
  if (!path || !*path) return nullptr;
  if (!Exists(path) && !FileChangeAllowed(FileOp::kOpen, path)) return nullptr;
  HANDLE h = OpenForLock(path, OPEN_ALWAYS);
  if (h == INVALID_HANDLE_VALUE) {
    win32::NoteLastError();
    return nullptr;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool plain = ::GetFileInformationByHandle(h, &info) &&
                     !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
  if (!plain || !LockHandle(h)) {
    if (plain)
      win32::NoteLastError();
    else
      NoteSystemError(EISDIR);
    ::CloseHandle(h);
    return nullptr;
  }
  return FileLock(new FileLockRecord{h});
}

bool IsFileLocked(const char* path) {
  if (!path || !*path) return false;
  HANDLE h = OpenForLock(path, OPEN_EXISTING);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool held = !LockHandle(h) && ::GetLastError() == ERROR_LOCK_VIOLATION;
  // Closing drops the lock the test took when it was free.
  ::CloseHandle(h);
  return held;
}

}  // namespace orvel::plat
