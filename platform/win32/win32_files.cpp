// Files and folders on Windows. The engine's paths are Windows paths, and
// the file system already ignores case, so paths are used as they are.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/win32_include.h"

namespace orvel::plat {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD Attributes(const std::string& path) { return ::GetFileAttributesA(path.c_str()); }

bool Exists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

// A reparse point of some kind: only its tag tells a link from a file that
// a filter keeps (a cloud placeholder, a deduplicated file).
bool IsReparseAttribute(DWORD a) { return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT); }

// A reparse point's tag of one that names another entry (a symbolic link, a
// junction). No tag is 0: a system that gives none says nothing, and the
// point counts as a link.
bool IsLinkTag(DWORD tag) { return tag == 0 || IsReparseTagNameSurrogate(tag); }

// Whether the entry open in h, of attributes a, is a link. One whose tag
// cannot be read counts as one.
bool HandleIsLink(HANDLE h, DWORD a) {
  if (!IsReparseAttribute(a)) return false;
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!::GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag)) return true;
  return IsLinkTag(tag.ReparseTag);
}

// The same for the entry at path itself, of attributes a.
bool IsLinkAt(const std::string& path, DWORD a) {
  if (!IsReparseAttribute(a)) return false;
  HANDLE h = ::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return true;
  const bool link = HandleIsLink(h, a);
  ::CloseHandle(h);
  return link;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string WorkingFolder() {
  char buf[MAX_PATH + 1];
  const DWORD n = ::GetCurrentDirectoryA(sizeof buf, buf);
  return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

// A folder itself (never what a reparse point in its place leads to), held
// without leave to delete: while the handle is open the folder cannot be
// moved away, so nothing can be put in its place.
HANDLE HoldFolder(const std::string& path) {
  return ::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// How a service gets at a path. Outside the save folder it is used as it
// is. In the save folder every folder on the way, from "save" down, must be
// a real folder by its own attributes (a reparse point is refused) and is
// held (HoldFolder), its handle checked once more, until the service is
// done; the last part's own attributes tell the service whether it is a
// link.
class Reach : public PathReach {
 public:
  explicit Reach(const char* path) : path_(path ? path : "") {
    const std::size_t start = path_.empty() ? std::string::npos
                                            : SaveFolderStart(path_, IsSeparator(path_[0]) || (path_.size() > 1 && path_[1] == ':')
                                                                         ? WorkingFolder()
                                                                         : std::string(),
                                                              true);
    if (start != std::string::npos) {
      guarded_ = true;
      Walk(start);
    }
    // A device name opens the device, in any folder: in the save folder
    // it is refused before anything opens it.
    std::string_view last(path_);
    while (!last.empty() && IsSeparator(last.back())) last.remove_suffix(1);
    const std::size_t slash = last.find_last_of("/\\");
    isDevice_ = guarded_ && IsWindowsDeviceName(slash == std::string_view::npos ? last : last.substr(slash + 1));
    attributes_ = ok() && !isDevice_ ? Attributes(path_) : INVALID_FILE_ATTRIBUTES;
    isLink_ = IsLinkAt(path_, attributes_);
  }
  ~Reach() {
    for (HANDLE h : held_) ::CloseHandle(h);
  }
  Reach(const Reach&) = delete;
  Reach& operator=(const Reach&) = delete;

  const char* path() const { return path_.c_str(); }
  // The last part's own attributes (INVALID_FILE_ATTRIBUTES: nothing there).
  DWORD attributes() const { return attributes_; }
  bool exists() const { return attributes_ != INVALID_FILE_ATTRIBUTES; }
  // The last part is a link (a name surrogate); with lastIsLink one that
  // this path, in the save folder, must not follow.
  bool isLink() const { return isLink_; }
  // The last part, in the save folder, names a device.
  bool isDevice() const { return isDevice_; }
  bool lastIsLink() const { return guarded_ && isLink_; }
  // The flags that keep the last part from being followed where it must not.
  DWORD openFlags() const { return guarded_ ? FILE_FLAG_OPEN_REPARSE_POINT : 0; }
  // Holds the last part too, as a real folder; false (noted) when it is none.
  bool HoldLast() {
    if (!ok()) return Refuse();
    if (!exists() || !(attributes_ & FILE_ATTRIBUTE_DIRECTORY)) {
      NoteSystemError(ENOENT);
      return false;
    }
    if (!guarded_) return true;
    Hold(path_);
    return ok() || Refuse();
  }

 private:
  void Walk(std::size_t start) {
    std::size_t at = start;
    while (at < path_.size() && ok()) {
      std::size_t end = at;
      while (end < path_.size() && !IsSeparator(path_[end])) ++end;
      const std::string part = path_.substr(at, end - at);
      std::size_t next = end;
      while (next < path_.size() && IsSeparator(path_[next])) ++next;
      at = next;
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        error_ = EINVAL;
        return;
      }
      // Only the folders on the way are held; the last part is the
      // service's to judge.
      bool last = true;
      for (std::size_t i = next; i < path_.size() && last;) {
        std::size_t e = i;
        while (e < path_.size() && !IsSeparator(path_[e])) ++e;
        const std::string rest = path_.substr(i, e - i);
        if (!rest.empty() && rest != ".") last = false;
        i = e + 1;
      }
      if (!last) Hold(path_.substr(0, end));
    }
  }
  void Hold(const std::string& folder) {
    const DWORD a = Attributes(folder);
    if (a == INVALID_FILE_ATTRIBUTES) {
      error_ = win32::ErrnoOf(::GetLastError());
      return;
    }
    const bool link = IsLinkAt(folder, a);
    if (link || !(a & FILE_ATTRIBUTE_DIRECTORY)) {
      error_ = link ? kLinkRefused : ENOTDIR;
      return;
    }
    HANDLE h = HoldFolder(folder);
    if (h == INVALID_HANDLE_VALUE) {
      error_ = win32::ErrnoOf(::GetLastError());
      return;
    }
    held_.push_back(h);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info) || HandleIsLink(h, info.dwFileAttributes) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      error_ = kLinkRefused;
  }

  std::string path_;
  DWORD attributes_ = INVALID_FILE_ATTRIBUTES;
  bool isLink_ = false;
  bool isDevice_ = false;
  std::vector<HANDLE> held_;
};

// A new file, never through a link: CREATE_NEW refuses any existing name,
// a link too, even one that points nowhere.
HANDLE CreateNew(const std::string& path) {
  return ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Volume and file index: what tells two names of one file apart from two
// files. flags adds FILE_FLAG_OPEN_REPARSE_POINT where a link is not followed.
bool Identity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info, DWORD flags = 0) {
  HANDLE h = ::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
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

// Opens the last part of at for access with disposition: in the save folder
// only a plain disk file, never a link, a folder, a device or a pipe, and
// with keeps (an open that does not empty it) none above kMaxSaveFileSize.
// INVALID_HANDLE_VALUE with the reason noted.
HANDLE OpenPlain(const Reach& at, DWORD access, DWORD disposition, bool keeps = true) {
  if (!at.ok()) {
    at.Refuse();
    return INVALID_HANDLE_VALUE;
  }
  const int early = at.isDevice()      ? kNotPlainFile
                    : at.lastIsLink() ? kLinkRefused
                    : at.exists() && (at.attributes() & FILE_ATTRIBUTE_DIRECTORY) ? EISDIR
                                                                                   : 0;
  if (early) {
    NoteSystemError(early);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE h = ::CreateFileA(at.path(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL | at.openFlags(), nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    win32::NoteLastError();
    return h;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  int refusal = 0;
  if (!::GetFileInformationByHandle(h, &info))
    refusal = EIO;
  else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    refusal = EISDIR;
  else if (at.guarded() && HandleIsLink(h, info.dwFileAttributes))
    refusal = kLinkRefused;
  else if (at.guarded() && ::GetFileType(h) != FILE_TYPE_DISK)
    refusal = kNotPlainFile;
  else if (at.guarded() && keeps && Join(info.nFileSizeHigh, info.nFileSizeLow) > kMaxSaveFileSize)
    refusal = EFBIG;
  if (!refusal && at.guarded() && IsReparseAttribute(info.dwFileAttributes)) {
    // A file a filter keeps (a cloud placeholder, a deduplicated file) is
    // read through the filter: opened again as a file, while the first
    // handle, without leave to delete, keeps that very file in its place.
    HANDLE file = ::CreateFileA(at.path(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION same{};
    if (file == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(file, &same) ||
        same.nFileIndexHigh != info.nFileIndexHigh || same.nFileIndexLow != info.nFileIndexLow ||
        same.dwVolumeSerialNumber != info.dwVolumeSerialNumber) {
      if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
      refusal = kLinkRefused;
    } else {
      ::CloseHandle(h);
      h = file;
    }
  }
  if (refusal) {
    NoteSystemError(refusal);
    ::CloseHandle(h);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

// A file of the save folder opened as the C library's mode asks, or null.
std::FILE* OpenGuarded(const Reach& at, const char* mode) {
  const bool plus = std::strchr(mode, '+') != nullptr;
  DWORD access = 0, disposition = 0;
  int flags = std::strchr(mode, 'b') ? _O_BINARY : _O_TEXT;
  switch (mode[0]) {
    case 'r':
      access = GENERIC_READ | (plus ? GENERIC_WRITE : 0);
      disposition = OPEN_EXISTING;
      flags |= plus ? _O_RDWR : _O_RDONLY;
      break;
    case 'w':
    case 'a':
      // Opened as it is, then emptied: a link is judged before any byte goes.
      access = GENERIC_WRITE | (plus ? GENERIC_READ : 0);
      disposition = OPEN_ALWAYS;
      flags |= (plus ? _O_RDWR : _O_WRONLY) | (mode[0] == 'a' ? _O_APPEND : 0);
      break;
    default:
      NoteSystemError(EINVAL);
      return nullptr;
  }
  HANDLE h = OpenPlain(at, access, disposition, mode[0] != 'w');
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  if (mode[0] == 'w' && !::SetEndOfFile(h)) {
    win32::NoteLastError();
    ::CloseHandle(h);
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags);
  if (fd < 0) {
    NoteSystemError(errno);
    ::CloseHandle(h);
    return nullptr;
  }
  std::FILE* f = _fdopen(fd, mode);
  if (!f) {
    NoteSystemError(errno);
    _close(fd);
  }
  return f;
}

}  // namespace

std::string MapPath(std::string_view path) { return std::string(path); }

bool InSaveFolder(std::string_view path) { return Reach(std::string(path).c_str()).guarded(); }

bool win32::WhileFileHeld(const char* path, const std::function<bool()>& use) {
  const Reach at(path);
  if (!at.guarded()) return use();
  // The folders on the way stay held, and the file is held open without
  // leave to delete, so nothing can take its place before the reader opens
  // it by name.
  HANDLE held = OpenPlain(at, GENERIC_READ, OPEN_EXISTING);
  if (held == INVALID_HANDLE_VALUE) return false;
  const bool done = use();
  ::CloseHandle(held);
  return done;
}

std::FILE* OpenFile(const char* path, const char* mode) {
  if (!path || !*path || !mode) return nullptr;
  const Reach at(path);
  if (at.ok() && at.exists() && (at.attributes() & FILE_ATTRIBUTE_DIRECTORY) && !at.lastIsLink()) {
    NoteSystemError(EISDIR);
    return nullptr;
  }
  bool reading = mode[0] == 'r' && !std::strchr(mode, '+');
  if (!reading && !FileChangeAllowed(FileOp::kOpen, path)) return nullptr;
  if (at.guarded()) return OpenGuarded(at, mode);
  // Text mode of the C library reads CRLF as LF already.
  std::FILE* f = std::fopen(path, mode);
  if (!f) NoteSystemError(errno);
  return f;
}

bool PathExists(const char* path) {
  if (!path || !*path) return false;
  const Reach at(path);
  return at.ok() && at.exists();
}

bool GetFileStamp(const char* path, FileStamp& out) {
  if (!path || !*path) return false;
  const Reach at(path);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!at.ok() || at.lastIsLink() || !Identity(path, info, at.openFlags())) return false;
  out.device = info.dwVolumeSerialNumber;
  out.inode = Join(info.nFileIndexHigh, info.nFileIndexLow);
  out.size = Join(info.nFileSizeHigh, info.nFileSizeLow);
  // 100 ns steps since 1601; only equality matters to the readers.
  out.changedNs = static_cast<std::int64_t>(
      Join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime) * 100);
  return true;
}

bool IsDirectory(const char* path) {
  if (!path || !*path) return false;
  const Reach at(path);
  return at.ok() && at.exists() && (at.attributes() & FILE_ATTRIBUTE_DIRECTORY) && !at.lastIsLink();
}

PathKind GetPathKind(const char* path) {
  if (!path || !*path) return PathKind::kNone;
  const Reach at(path);
  if (!at.ok()) return PathKind::kNone;
  const DWORD a = at.attributes();
  if (at.isDevice()) return PathKind::kSpecial;
  if (at.isLink()) return PathKind::kLink;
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
  Reach at(path && *path ? path : ".");
  if (at.lastIsLink()) {
    NoteSystemError(kLinkRefused);
    return false;
  }
  if (!at.HoldLast()) return false;
  std::string pattern = at.path();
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
      // The listing gives a reparse point's tag: only a name surrogate is
      // a link.
      e.isLink = IsReparseAttribute(found.dwFileAttributes) && IsLinkTag(found.dwReserved0);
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
  const Reach from(source), to(target);
  // Only a plain file is copied, read through its own handle (in the save
  // folder never through a link), and never onto itself (which would empty
  // it).
  HANDLE in = OpenPlain(from, GENERIC_READ, OPEN_EXISTING);
  if (in == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION src{}, dst{};
  int refusal = 0;
  if (!to.ok())
    refusal = -1;
  else if (!::GetFileInformationByHandle(in, &src))
    refusal = EIO;
  else if (Identity(target, dst, to.openFlags()) && dst.dwVolumeSerialNumber == src.dwVolumeSerialNumber &&
           dst.nFileIndexHigh == src.nFileIndexHigh && dst.nFileIndexLow == src.nFileIndexLow)
    refusal = EINVAL;
  if (refusal) {
    if (refusal < 0)
      to.Refuse();
    else
      NoteSystemError(refusal);
    ::CloseHandle(in);
    return false;
  }
  // The copy is made beside the target and moved over it, so a link in the
  // target's place is replaced, never written through, and a failed copy
  // keeps the old file. A temporary left by an interrupted copy goes first.
  const std::string temp = std::string(target) + ".tmp";
  bool ok = FileChangeAllowed(FileOp::kUnlink, temp.c_str());
  if (ok && Exists(temp) && !::DeleteFileA(temp.c_str())) ok = Fail();
  ok = ok && FileChangeAllowed(FileOp::kOpen, temp.c_str());
  HANDLE out = ok ? CreateNew(temp) : INVALID_HANDLE_VALUE;
  if (ok && out == INVALID_HANDLE_VALUE) ok = Fail();
  if (!ok) {
    ::CloseHandle(in);
    return false;
  }
  char buf[65536];
  for (;;) {
    DWORD n = 0, written = 0;
    if (!::ReadFile(in, buf, sizeof buf, &n, nullptr)) {
      ok = Fail();
      break;
    }
    if (n == 0) break;
    if (!::WriteFile(out, buf, n, &written, nullptr) || written != n) {
      ok = Fail();
      break;
    }
  }
  ::CloseHandle(in);
  if (!::CloseHandle(out) && ok) ok = Fail();
  if (ok) ok = FileChangeAllowed(FileOp::kRename, temp.c_str());
  if (ok && !::MoveFileExA(temp.c_str(), target, MOVEFILE_REPLACE_EXISTING)) ok = Fail();
  if (!ok && FileChangeAllowed(FileOp::kUnlink, temp.c_str())) ::DeleteFileA(temp.c_str());
  return ok;
}

bool SyncFileData(std::FILE* file) { return _commit(_fileno(file)) == 0; }

// NTFS writes a folder's entries through its own journal; there is no
// flush of a folder to wait for.
bool SyncFolder(const char* path) {
  if (!path || !*path) return false;
  Reach at(path);
  return !at.lastIsLink() && at.HoldLast();
}

bool RemoveFile(const char* path) {
  if (!path || !FileChangeAllowed(FileOp::kUnlink, path)) return false;
  // A link goes as a link; only the folders on the way must be real. A
  // junction or a link to a folder is taken away as a folder entry.
  const Reach at(path);
  if (!at.ok()) return at.Refuse();
  const bool folderLink = at.isLink() && (at.attributes() & FILE_ATTRIBUTE_DIRECTORY);
  return (folderLink ? ::RemoveDirectoryA(path) : ::DeleteFileA(path)) ? true : Fail();
}

bool RenameFile(const char* from, const char* to) {
  if (!from || !to || !FileChangeAllowed(FileOp::kRename, from)) return false;
  const Reach a(from), b(to);
  if (!a.ok()) return a.Refuse();
  if (!b.ok()) return b.Refuse();
  // A link is never moved into a place in the save folder (a slot's, say).
  if (a.lastIsLink()) {
    NoteSystemError(kLinkRefused);
    return false;
  }
  return ::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) ? true : Fail();
}

bool MakeDir(const char* path) {
  if (!path || !FileChangeAllowed(FileOp::kMakeDir, path)) return false;
  const Reach at(path);
  if (!at.ok()) return at.Refuse();
  return ::CreateDirectoryA(path, nullptr) ? true : Fail();
}

bool RemoveDir(const char* path) {
  if (!path || !FileChangeAllowed(FileOp::kRemoveDir, path)) return false;
  const Reach at(path);
  if (!at.ok()) return at.Refuse();
  if (at.lastIsLink()) {
    NoteSystemError(kLinkRefused);
    return false;
  }
  return ::RemoveDirectoryA(path) ? true : Fail();
}

bool RemoveTree(const char* path) {
  if (!path || !*path) return false;
  std::vector<DirEntry> entries;
  if (ListDir(path, entries)) {
    for (const DirEntry& e : entries) {
      if (e.name == "." || e.name == "..") continue;
      const std::string entry = std::string(path) + "\\" + e.name;
      // A link goes as a link, whatever it points to.
      if (e.isDirectory && !e.isLink)
        RemoveTree(entry.c_str());
      else
        RemoveFile(entry.c_str());
    }
  }
  return RemoveDir(path);
}

bool IsShortNameAlias(const char* path) {
  if (!path || !*path) return false;
  char longPath[MAX_PATH + 1];
  const DWORD n = ::GetLongPathNameA(path, longPath, sizeof longPath);
  if (n == 0 || n >= sizeof longPath) return false;
  // The last parts, given and own, compared as the file system does.
  auto lastPart = [](const std::string& p) {
    std::string part = p;
    while (!part.empty() && IsSeparator(part.back())) part.pop_back();
    const std::size_t slash = part.find_last_of("/\\");
    return slash == std::string::npos ? part : part.substr(slash + 1);
  };
  return ::lstrcmpiA(lastPart(path).c_str(), lastPart(longPath).c_str()) != 0;
}

std::FILE* CreateFileExclusive(const char* path) {
  if (!path || !*path || !FileChangeAllowed(FileOp::kOpen, path)) return nullptr;
  const Reach at(path);
  if (!at.ok()) {
    at.Refuse();
    return nullptr;
  }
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
  return ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Locks the first byte of the file without waiting.
bool LockHandle(HANDLE h) {
  OVERLAPPED at{};
  return ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

}  // namespace

namespace {

bool gLocksUnsupported = false;

}  // namespace

void SetFileLocksUnsupported(bool unsupported) { gLocksUnsupported = unsupported; }

FileLock LockFile(const char* path) {
  if (!path || !*path) return nullptr;
  const Reach at(path);
  if (!at.ok()) {
    at.Refuse();
    return nullptr;
  }
  // Judged before anything is opened.
  if (at.isDevice() || (at.exists() && (at.isLink() || (at.attributes() & FILE_ATTRIBUTE_DIRECTORY)))) {
    NoteSystemError(at.isDevice() ? kNotPlainFile : at.isLink() ? kLinkRefused : EISDIR);
    return nullptr;
  }
  if (!at.exists() && !FileChangeAllowed(FileOp::kOpen, path)) return nullptr;
  HANDLE h = OpenForLock(path, OPEN_ALWAYS);
  if (h == INVALID_HANDLE_VALUE) {
    win32::NoteLastError();
    return nullptr;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool plain = ::GetFileInformationByHandle(h, &info) && !HandleIsLink(h, info.dwFileAttributes) &&
                     !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && ::GetFileType(h) == FILE_TYPE_DISK;
  const bool locked = plain && !gLocksUnsupported && LockHandle(h);
  if (!locked) {
    const DWORD error = ::GetLastError();
    if (!plain)
      NoteSystemError(kNotPlainFile);
    else if (gLocksUnsupported || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
      NoteSystemError(kLockUnsupported);
    else
      NoteSystemError(win32::ErrnoOf(error));
    ::CloseHandle(h);
    return nullptr;
  }
  return FileLock(new FileLockRecord{h});
}

bool IsFileLocked(const char* path) {
  if (!path || !*path) return false;
  const Reach at(path);
  if (!at.ok() || at.isDevice() || at.lastIsLink() || (at.exists() && (at.attributes() & FILE_ATTRIBUTE_DIRECTORY)))
    return false;
  HANDLE h = OpenForLock(path, OPEN_EXISTING);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool held = !LockHandle(h) && ::GetLastError() == ERROR_LOCK_VIOLATION;
  // Closing drops the lock the test took when it was free.
  ::CloseHandle(h);
  return held;
}

}  // namespace orvel::plat
