// Files and folders, shared by both backends. Paths arrive in their Windows
// form; data sets written on case-insensitive systems must load unchanged.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace orvel::plat {
namespace {

// A new file, never through a link: O_EXCL refuses any existing name and
// O_NOFOLLOW says so for links too. -1 on failure (errno kept).
int CreateExclusiveFd(const std::string& real) {
  return open(real.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Finds the entry of `folder` that equals `name` ignoring case. Should a
// folder hold several, the first by name wins, so every run picks the same.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string& found) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  bool ok = false;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0 && (!ok || found > entry->d_name)) {
      found = entry->d_name;
      ok = true;
    }
  }
  closedir(dir);
  return ok;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A text-mode read sees CRLF as LF, as the engine's readers expect. The file
// is small data; it is read whole into memory and served from there.
struct TextFile {
  std::string data;
  size_t pos = 0;
};

ssize_t TextRead(void* cookie, char* buf, size_t size) {
  auto* tf = static_cast<TextFile*>(cookie);
  size_t n = std::min(size, tf->data.size() - tf->pos);
  std::memcpy(buf, tf->data.data() + tf->pos, n);
  tf->pos += n;
  return static_cast<ssize_t>(n);
}

int TextSeek(void* cookie, off64_t* offset, int whence) {
  auto* tf = static_cast<TextFile*>(cookie);
  off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off64_t>(tf->pos)
                                                             : static_cast<off64_t>(tf->data.size());
  off64_t target = base + *offset;
  if (target < 0 || target > static_cast<off64_t>(tf->data.size())) return -1;
  tf->pos = static_cast<size_t>(target);
  *offset = target;
  return 0;
}

int TextClose(void* cookie) {
  delete static_cast<TextFile*>(cookie);
  return 0;
}

// Opens for reading without waiting for a writer: a pipe that nothing
// writes to (a name the player typed, say) would hold the open, and the
// engine with it, for ever; it reads as empty instead. Reads wait as usual.
std::FILE* OpenBinaryForReading(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  const int flags = fcntl(fd, F_GETFL);
  std::FILE* f = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? fdopen(fd, "rb") : nullptr;
  if (!f) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return f;
}

std::FILE* OpenTextForReading(const std::string& path) {
  std::FILE* raw = OpenBinaryForReading(path);
  if (!raw) return nullptr;
  auto* tf = new TextFile;
  // One block of the file's size, so reading never holds two copies.
  struct stat st;
  if (fstat(fileno(raw), &st) == 0 && st.st_size > 0 && st.st_size <= (1 << 28))
    tf->data.reserve(static_cast<size_t>(st.st_size));
  char chunk[8192];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, raw)) > 0) tf->data.append(chunk, n);
  std::fclose(raw);
  std::string& d = tf->data;
  // Most files have no CR at all; the compaction starts at the first one.
  size_t out = std::min(d.find('\r'), d.size());
  for (size_t i = out; i < d.size(); ++i) {
    if (d[i] == '\r' && i + 1 < d.size() && d[i + 1] == '\n') continue;
    d[out++] = d[i];
  }
  d.resize(out);
  cookie_io_functions_t io{TextRead, nullptr, TextSeek, TextClose};
  std::FILE* f = fopencookie(tf, "r", io);
  if (!f) delete tf;
  return f;
}

}  // namespace

std::string MapPath(std::string_view path) {
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.empty() || Exists(p)) return p;
  // Resolve component by component; stop at the first that has no match.
  std::string result;
  size_t start = 0;
  if (p[0] == '/') {
    result = "/";
    start = 1;
  }
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string comp = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!comp.empty()) {
      std::string candidate = result.empty() ? comp : (result.back() == '/' ? result + comp : result + "/" + comp);
      if (!Exists(candidate) && comp != "." && comp != "..") {
        std::string found;
        if (FindIgnoringCase(result, comp, found))
          candidate = result.empty() ? found : (result.back() == '/' ? result + found : result + "/" + found);
      }
      result = candidate;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (p.back() == '/' && (result.empty() || result.back() != '/')) result += '/';
  return result;
}

std::FILE* OpenFile(const char* path, const char* mode) {
  if (!path || !*path || !mode) return nullptr;
  std::string real = MapPath(path);
  // The C library here opens a folder like a file; the engine expects a failure.
  if (IsFolder(real)) {
    NoteSystemError(EISDIR);
    return nullptr;
  }
  bool binary = std::strchr(mode, 'b') != nullptr;
  bool reading = mode[0] == 'r' && !std::strchr(mode, '+');
  if (!reading && !FileChangeAllowed(FileOp::kOpen, path)) return nullptr;
  std::FILE* f = !reading ? std::fopen(real.c_str(), mode)
                 : binary ? OpenBinaryForReading(real)
                          : OpenTextForReading(real);
  if (!f) NoteSystemError(errno);
  return f;
}

bool PathExists(const char* path) { return path && Exists(MapPath(path)); }

bool GetFileStamp(const char* path, FileStamp& out) {
  struct stat st;
  if (!path || stat(MapPath(path).c_str(), &st) != 0) return false;
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.inode = static_cast<std::uint64_t>(st.st_ino);
  out.size = static_cast<std::uint64_t>(st.st_size);
  out.changedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

bool IsDirectory(const char* path) {
  struct stat st;
  return path && stat(MapPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

PathKind GetPathKind(const char* path) {
  struct stat st;
  if (!path || !*path || lstat(MapPath(path).c_str(), &st) != 0) return PathKind::kNone;
  if (S_ISREG(st.st_mode)) return PathKind::kFile;
  if (S_ISDIR(st.st_mode)) return PathKind::kFolder;
  return S_ISLNK(st.st_mode) ? PathKind::kLink : PathKind::kSpecial;
}

bool ListDir(const char* path, std::vector<DirEntry>& out) {
  out.clear();
  std::string folder = MapPath(path ? path : ".");
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) {
    NoteSystemError(errno);
    return false;
  }
  std::vector<DirEntry> rest;
  while (dirent* entry = readdir(dir)) {
    DirEntry e;
    e.name = entry->d_name;
    struct stat st;
    std::string full = folder + "/" + e.name;
    if (lstat(full.c_str(), &st) == 0) {
      e.isLink = S_ISLNK(st.st_mode);
      e.isDirectory = S_ISDIR(st.st_mode);
      e.size = static_cast<std::uint64_t>(st.st_size);
    }
    if (e.name == "." || e.name == "..")
      out.push_back(e);
    else
      rest.push_back(e);
  }
  closedir(dir);
  // "." and ".." first, then the rest in name order so listings repeat.
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  std::sort(rest.begin(), rest.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  out.insert(out.end(), rest.begin(), rest.end());
  return true;
}

bool CopyFile(const char* source, const char* target) {
  std::string from = MapPath(source), to = MapPath(target);
  int in = open(from.c_str(), O_RDONLY);
  if (in < 0) {
    NoteSystemError(errno);
    return false;
  }
  // Only a plain file is copied, and never onto itself (which would empty it).
  struct stat src, dst;
  int refusal = 0;
  if (fstat(in, &src) != 0)
    refusal = errno;
  else if (!S_ISREG(src.st_mode))
    refusal = EISDIR;
  else if (stat(to.c_str(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
    refusal = EINVAL;
  if (refusal) {
    NoteSystemError(refusal);
    close(in);
    return false;
  }
  // The copy is made beside the target and renamed over it, so a link in the
  // target's place is replaced, never written through, and a failed copy
  // keeps the old file. A temporary left by an interrupted copy is removed
  // first (as a link, when it is one).
  const std::string temp = to + ".tmp";
  int outFd = -1;
  if (FileChangeAllowed(FileOp::kOpen, temp.c_str())) {
    outFd = CreateExclusiveFd(temp);
    if (outFd < 0 && errno == EEXIST && FileChangeAllowed(FileOp::kUnlink, temp.c_str())) {
      if (unlink(temp.c_str()) == 0 && FileChangeAllowed(FileOp::kOpen, temp.c_str())) outFd = CreateExclusiveFd(temp);
    }
    if (outFd < 0) NoteSystemError(errno);
  }
  if (outFd < 0) {
    close(in);
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0 || write(outFd, buf, static_cast<size_t>(n)) != n) {
      NoteSystemError(errno);
      ok = false;
      break;
    }
  }
  close(in);
  if (close(outFd) != 0 && ok) {
    NoteSystemError(errno);
    ok = false;
  }
  if (ok && !FileChangeAllowed(FileOp::kRename, temp.c_str())) ok = false;
  if (ok && std::rename(temp.c_str(), to.c_str()) != 0) {
    NoteSystemError(errno);
    ok = false;
  }
  if (!ok && FileChangeAllowed(FileOp::kUnlink, temp.c_str())) unlink(temp.c_str());
  return ok;
}

bool SyncFileData(std::FILE* file) { return fsync(fileno(file)) == 0; }

bool SyncFolder(const char* path) {
  const int fd = open(MapPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    NoteSystemError(errno);
    return false;
  }
  const bool ok = fsync(fd) == 0;
  if (!ok) NoteSystemError(errno);
  close(fd);
  return ok;
}

bool RemoveFile(const char* path) {
  if (!FileChangeAllowed(FileOp::kUnlink, path)) return false;
  if (unlink(MapPath(path).c_str()) == 0) return true;
  NoteSystemError(errno);
  return false;
}

bool RenameFile(const char* from, const char* to) {
  if (!FileChangeAllowed(FileOp::kRename, from)) return false;
  if (std::rename(MapPath(from).c_str(), MapPath(to).c_str()) == 0) return true;
  NoteSystemError(errno);
  return false;
}

bool MakeDir(const char* path) {
  if (!FileChangeAllowed(FileOp::kMakeDir, path)) return false;
  if (mkdir(MapPath(path).c_str(), 0755) == 0) return true;
  NoteSystemError(errno);
  return false;
}

bool RemoveDir(const char* path) {
  if (!FileChangeAllowed(FileOp::kRemoveDir, path)) return false;
  if (rmdir(MapPath(path).c_str()) == 0) return true;
  NoteSystemError(errno);
  return false;
}

std::FILE* CreateFileExclusive(const char* path) {
  if (!path || !*path || !FileChangeAllowed(FileOp::kOpen, path)) return nullptr;
  const std::string real = MapPath(path);
  const int fd = CreateExclusiveFd(real);
  if (fd < 0) {
    NoteSystemError(errno);
    return nullptr;
  }
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    NoteSystemError(errno);
    close(fd);
    unlink(real.c_str());
  }
  return f;
}

struct FileLockRecord {
  int fd = -1;
};

void FileLockDeleter::operator()(FileLockRecord* lock) const {
  if (!lock) return;
  // Closing the file drops its lock.
  close(lock->fd);
  delete lock;
}

FileLock LockFile(const char* path) {
  if (!path || !*path) return nullptr;
  const std::string real = MapPath(path);
  int fd = open(real.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT) {
    if (!FileChangeAllowed(FileOp::kOpen, path)) return nullptr;
    fd = open(real.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  }
  if (fd < 0) {
    NoteSystemError(errno);
    return nullptr;
  }
  struct stat st;
  int refusal = 0;
  if (fstat(fd, &st) != 0)
    refusal = errno;
  else if (!S_ISREG(st.st_mode))
    refusal = EISDIR;
  // A lock of the file's open description, so that a second one, even in
  // this process, finds it held.
  else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    refusal = errno;
  if (refusal) {
    NoteSystemError(refusal);
    close(fd);
    return nullptr;
  }
  return FileLock(new FileLockRecord{fd});
}

bool IsFileLocked(const char* path) {
  if (!path || !*path) return false;
  const int fd = open(MapPath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  // Closing drops the lock the test took when it was free.
  close(fd);
  return held;
}

}  // namespace orvel::plat
