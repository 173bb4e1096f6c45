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
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace orvel::plat {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of the open listing that equals `name` ignoring case. Should a
// folder hold several, the first by name wins, so every run picks the same.
bool FindInListing(DIR* dir, const std::string& name, std::string& found) {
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

bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string& found) {
  return FindInListing(opendir(folder.empty() ? "." : folder.c_str()), name, found);
}

// The same inside the folder that dirFd holds (AT_FDCWD: the working folder).
bool FindIgnoringCaseAt(int dirFd, const std::string& name, std::string& found) {
  const int fd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = fdopendir(fd);
  if (!dir) close(fd);
  return FindInListing(dir, name, found);
}

// Resolves a path outside the save folder component by component; stops
// at the first that has no match.
std::string MapFollowing(const std::string& p) {
  if (p.empty() || Exists(p)) return p;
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

std::string WorkingFolder() {
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

// Why name in the folder dirFd could not be opened as err says: a link
// there is named as such.
int Refusal(int dirFd, const std::string& name, int err) {
  struct stat st;
  if ((err == ENOTDIR || err == ELOOP) && fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(st.st_mode))
    return kLinkRefused;
  return err;
}

// How a service gets at a path: the folder that holds its last part (dir)
// and that part's name there. Outside the save folder that is the working
// folder and the whole mapped path, resolved by the system. In the save
// folder every folder on the way is opened in turn, relative to the one
// before and without following a link (case folded within it), so no link
// on the way is followed, whatever changes meanwhile; the service then works
// on the last part through the last folder opened, never following it.
class Reach : public PathReach {
 public:
  explicit Reach(std::string_view path) {
    std::string p(path);
    for (char& c : p)
      if (c == '\\') c = '/';
    const std::size_t start =
        p.empty() ? std::string::npos : SaveFolderStart(p, p[0] == '/' ? WorkingFolder() : std::string(), true);
    if (start == std::string::npos) {
      mapped_ = MapFollowing(p);
      name_ = mapped_.empty() ? "." : mapped_;
      return;
    }
    guarded_ = true;
    Walk(p, start);
  }
  ~Reach() {
    if (fd_ >= 0) close(fd_);
  }
  Reach(const Reach&) = delete;
  Reach& operator=(const Reach&) = delete;

  // Not ok when a link, a file or nothing stands where a folder on the way
  // must be, or the path holds "..".
  int dir() const { return fd_ >= 0 ? fd_ : AT_FDCWD; }
  const char* name() const { return name_.c_str(); }
  const std::string& mapped() const { return mapped_; }
  // The flags that keep the last part from being followed where it must not.
  int noFollow() const { return guarded_ ? O_NOFOLLOW : 0; }
  // Notes err (from a call on the last part) the way the path explains it.
  void Note(int err) const { NoteSystemError(guarded_ ? Refusal(dir(), name_, err) : err); }
  // The last part, not followed in the save folder (as the walk found it);
  // false when it is not there.
  bool Stat(struct stat& st) const {
    if (!ok()) return false;
    if (!guarded_) return fstatat(dir(), name(), &st, 0) == 0;
    st = last_;
    return lastFound_;
  }
  // The last part itself, never followed; false when it is not there.
  bool Look(struct stat& st) const {
    if (!ok()) return false;
    if (!guarded_) return fstatat(dir(), name(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    st = last_;
    return lastFound_;
  }
  // Whether anything, a link included, is there.
  bool Exists() const {
    struct stat st;
    return Look(st);
  }
  // Why the last part, in the save folder, is no plain file to open, from
  // the walk's own look at it: nothing is opened that is not one (a device
  // may act on an open). 0 when it is one, or nothing, or outside the save
  // folder.
  int NotPlainFile() const {
    if (!guarded_ || !lastFound_ || S_ISREG(last_.st_mode)) return 0;
    return S_ISLNK(last_.st_mode) ? kLinkRefused : S_ISDIR(last_.st_mode) ? EISDIR : kNotPlainFile;
  }

 private:
  void Walk(const std::string& p, std::size_t start) {
    mapped_ = p.substr(0, start);
    std::vector<std::string> parts;
    for (std::size_t at = start;;) {
      const std::size_t slash = p.find('/', at);
      parts.push_back(p.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
      if (slash == std::string::npos) break;
      at = slash + 1;
    }
    std::size_t last = 0;
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (!parts[i].empty() && parts[i] != ".") last = i;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) mapped_ += '/';
      const std::string& part = parts[i];
      if (part.empty() || part == "." || error_) {
        mapped_ += part;
        continue;
      }
      if (part == "..") {
        error_ = EINVAL;
        mapped_ += part;
        continue;
      }
      std::string real = part;
      if (i == last) {
        lastFound_ = fstatat(dir(), part.c_str(), &last_, AT_SYMLINK_NOFOLLOW) == 0;
        if (!lastFound_ && errno == ENOENT && FindIgnoringCaseAt(dir(), part, real))
          lastFound_ = fstatat(dir(), real.c_str(), &last_, AT_SYMLINK_NOFOLLOW) == 0;
        mapped_ += real;
        name_ = real;
        continue;
      }
      int next = openat(dir(), real.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      int err = errno;
      if (next < 0 && err == ENOENT && FindIgnoringCaseAt(dir(), part, real)) {
        next = openat(dir(), real.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        err = errno;
      }
      mapped_ += real;
      if (next < 0) {
        error_ = Refusal(dir(), real, err);
        continue;
      }
      if (fd_ >= 0) close(fd_);
      fd_ = next;
    }
  }

  int fd_ = -1;
  bool lastFound_ = false;
  struct stat last_ {};
  std::string name_, mapped_;
};

// A new file, never through a link: O_EXCL refuses any existing name and
// O_NOFOLLOW says so for links too. -1 on failure (errno kept).
int CreateExclusiveFd(int dirFd, const std::string& name) {
  return openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// Opens the last part of at; in the save folder only a plain file (a pipe
// or a device would never end, or never start: it is opened without
// waiting, which changes nothing for a plain file), and never a folder, as
// on the systems the data sets come from. Elsewhere a read is opened
// without waiting for a writer too: a pipe that nothing writes to (a name
// the player typed, say) would hold the open, and the engine with it, for
// ever; it reads as empty instead, and its reads wait as usual. -1 with the
// reason noted.
int OpenPlainFd(const Reach& at, int flags) {
  if (!at.ok()) {
    at.Refuse();
    return -1;
  }
  // A file kept whole (not emptied by the open) is read or copied whole: in
  // the save folder none is taken above the size any save can reach.
  const bool bounded = at.guarded() && !(flags & O_TRUNC);
  struct stat seen;
  int early = at.NotPlainFile();
  if (!early && bounded && at.Stat(seen) && static_cast<std::uint64_t>(seen.st_size) > kMaxSaveFileSize) early = EFBIG;
  if (early) {
    NoteSystemError(early);
    return -1;
  }
  const bool reading = (flags & O_ACCMODE) == O_RDONLY;
  const bool noWait = at.guarded() || reading;
  const int fd = openat(at.dir(), at.name(), flags | O_CLOEXEC | at.noFollow() | (noWait ? O_NONBLOCK : 0), 0666);
  if (fd < 0) {
    at.Note(errno);
    return -1;
  }
  struct stat st;
  int refusal = 0;
  if (fstat(fd, &st) != 0)
    refusal = errno;
  else if (S_ISDIR(st.st_mode))
    refusal = EISDIR;
  else if (at.guarded() && !S_ISREG(st.st_mode))
    refusal = kNotPlainFile;
  else if (bounded && static_cast<std::uint64_t>(st.st_size) > kMaxSaveFileSize)
    refusal = EFBIG;
  else if (!at.guarded() && reading && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    refusal = errno;
  if (refusal) {
    NoteSystemError(refusal);
    close(fd);
    return -1;
  }
  return fd;
}

// A text-mode read sees CRLF as LF, as the engine's readers expect. The file
// is small data (in the save folder at most kMaxSaveFileSize); it is read
// whole into memory and served from there.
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

// Takes the open file fd over.
std::FILE* OpenTextForReading(int fd) {
  auto* tf = new TextFile;
  // One block of the file's size, so reading never holds two copies.
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= (1 << 28))
    tf->data.reserve(static_cast<size_t>(st.st_size));
  char chunk[8192];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) > 0) tf->data.append(chunk, static_cast<size_t>(n));
  close(fd);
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

// The open flags of a C library mode ("r", "wb", "a+", ...); -1 for none.
int ModeFlags(const char* mode) {
  const int access = std::strchr(mode, '+') ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
  switch (mode[0]) {
    case 'r':
      return access;
    case 'w':
      return access | O_CREAT | O_TRUNC;
    case 'a':
      return access | O_CREAT | O_APPEND;
    default:
      return -1;
  }
}

}  // namespace

std::string MapPath(std::string_view path) { return Reach(path).mapped(); }

bool InSaveFolder(std::string_view path) { return Reach(path).guarded(); }

std::FILE* OpenFile(const char* path, const char* mode) {
  if (!path || !*path || !mode) return nullptr;
  const Reach at(path);
  // A folder is refused before anything could change.
  struct stat st;
  if (at.Stat(st) && S_ISDIR(st.st_mode)) {
    NoteSystemError(EISDIR);
    return nullptr;
  }
  const int flags = ModeFlags(mode);
  if (flags < 0) {
    NoteSystemError(EINVAL);
    return nullptr;
  }
  bool binary = std::strchr(mode, 'b') != nullptr;
  bool reading = mode[0] == 'r' && !std::strchr(mode, '+');
  if (!reading && !FileChangeAllowed(FileOp::kOpen, path)) return nullptr;
  const int fd = OpenPlainFd(at, flags);
  if (fd < 0) return nullptr;
  if (reading && !binary) return OpenTextForReading(fd);
  std::FILE* f = fdopen(fd, mode);
  if (!f) {
    NoteSystemError(errno);
    close(fd);
  }
  return f;
}

bool PathExists(const char* path) {
  if (!path) return false;
  // A link is there, whatever it points to.
  return Reach(path).Exists();
}

bool GetFileStamp(const char* path, FileStamp& out) {
  if (!path) return false;
  const Reach at(path);
  struct stat st;
  if (!at.Stat(st) || S_ISLNK(st.st_mode)) return false;
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.inode = static_cast<std::uint64_t>(st.st_ino);
  out.size = static_cast<std::uint64_t>(st.st_size);
  out.changedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

bool IsDirectory(const char* path) {
  if (!path) return false;
  const Reach at(path);
  struct stat st;
  return at.Stat(st) && S_ISDIR(st.st_mode);
}

PathKind GetPathKind(const char* path) {
  struct stat st;
  if (!path || !*path || !Reach(path).Look(st)) return PathKind::kNone;
  if (S_ISREG(st.st_mode)) return PathKind::kFile;
  if (S_ISDIR(st.st_mode)) return PathKind::kFolder;
  return S_ISLNK(st.st_mode) ? PathKind::kLink : PathKind::kSpecial;
}

bool ListDir(const char* path, std::vector<DirEntry>& out) {
  out.clear();
  const Reach at(path ? path : ".");
  if (!at.ok()) return at.Refuse();
  const int fd = openat(at.dir(), at.name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | at.noFollow());
  DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
  if (!dir) {
    at.Note(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  std::vector<DirEntry> rest;
  while (dirent* entry = readdir(dir)) {
    DirEntry e;
    e.name = entry->d_name;
    struct stat st;
    if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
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
  if (!source || !target) return false;
  const Reach from(source), to(target);
  const int in = OpenPlainFd(from, O_RDONLY);
  if (in < 0) return false;
  if (!to.ok()) {
    to.Refuse();
    close(in);
    return false;
  }
  // Only a plain file is copied, and never onto itself (which would empty it).
  struct stat src, dst;
  int refusal = 0;
  if (fstat(in, &src) != 0)
    refusal = errno;
  else if (!S_ISREG(src.st_mode))
    refusal = EISDIR;
  else if (to.Stat(dst) && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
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
  const std::string temp = to.mapped() + ".tmp";
  const std::string tempName = std::string(to.name()) + ".tmp";
  int outFd = -1;
  if (FileChangeAllowed(FileOp::kOpen, temp.c_str())) {
    outFd = CreateExclusiveFd(to.dir(), tempName);
    if (outFd < 0 && errno == EEXIST && FileChangeAllowed(FileOp::kUnlink, temp.c_str())) {
      if (unlinkat(to.dir(), tempName.c_str(), 0) == 0 && FileChangeAllowed(FileOp::kOpen, temp.c_str()))
        outFd = CreateExclusiveFd(to.dir(), tempName);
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
  if (ok && renameat(to.dir(), tempName.c_str(), to.dir(), to.name()) != 0) {
    NoteSystemError(errno);
    ok = false;
  }
  if (!ok && FileChangeAllowed(FileOp::kUnlink, temp.c_str())) unlinkat(to.dir(), tempName.c_str(), 0);
  return ok;
}

bool SyncFileData(std::FILE* file) { return fsync(fileno(file)) == 0; }

bool SyncFolder(const char* path) {
  if (!path) return false;
  const Reach at(path);
  if (!at.ok()) return at.Refuse();
  const int fd = openat(at.dir(), at.name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | at.noFollow());
  if (fd < 0) {
    at.Note(errno);
    return false;
  }
  const bool ok = fsync(fd) == 0;
  if (!ok) NoteSystemError(errno);
  close(fd);
  return ok;
}

bool RemoveFile(const char* path) {
  if (!path || !FileChangeAllowed(FileOp::kUnlink, path)) return false;
  // A link goes as a link; only the folders on the way must be real.
  const Reach at(path);
  if (!at.ok()) return at.Refuse();
  if (unlinkat(at.dir(), at.name(), 0) == 0) return true;
  NoteSystemError(errno);
  return false;
}

bool RenameFile(const char* from, const char* to) {
  if (!from || !to || !FileChangeAllowed(FileOp::kRename, from)) return false;
  const Reach a(from), b(to);
  if (!a.ok()) return a.Refuse();
  if (!b.ok()) return b.Refuse();
  // A link is never moved into a place in the save folder (a slot's, say).
  struct stat st;
  if (a.guarded() && a.Stat(st) && S_ISLNK(st.st_mode)) {
    NoteSystemError(kLinkRefused);
    return false;
  }
  if (renameat(a.dir(), a.name(), b.dir(), b.name()) == 0) return true;
  NoteSystemError(errno);
  return false;
}

bool MakeDir(const char* path) {
  if (!path || !FileChangeAllowed(FileOp::kMakeDir, path)) return false;
  const Reach at(path);
  if (!at.ok()) return at.Refuse();
  if (mkdirat(at.dir(), at.name(), 0755) == 0) return true;
  NoteSystemError(errno);
  return false;
}

bool RemoveDir(const char* path) {
  if (!path || !FileChangeAllowed(FileOp::kRemoveDir, path)) return false;
  const Reach at(path);
  if (!at.ok()) return at.Refuse();
  if (unlinkat(at.dir(), at.name(), AT_REMOVEDIR) == 0) return true;
  at.Note(errno);
  return false;
}

namespace {

// The names in the folder that fd holds, "." and ".." left out.
bool ListNames(int fd, std::vector<std::string>& names) {
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = copy < 0 ? nullptr : fdopendir(copy);
  if (!dir) {
    NoteSystemError(errno);
    if (copy >= 0) close(copy);
    return false;
  }
  while (dirent* entry = readdir(dir))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
  closedir(dir);
  return true;
}

// Removes every entry below the folder that fd holds (taken over), each
// from the folder it is in, never by a path, a link as a link. Only the
// folder being emptied is held open, so no depth runs out of descriptors:
// the way back up is its "..", which must still be the folder it came
// from (else nothing more is removed). label names the folder for the test
// hook and fault injection. False when any entry could not go.
bool EmptyFolderAt(int fd, const std::string& label) {
  struct Level {
    std::vector<std::string> names;
    std::size_t next = 0;  // names[next - 1] is the folder below, if any
    struct stat id {};
  };
  std::vector<Level> levels(1);
  if (fstat(fd, &levels[0].id) != 0 || !ListNames(fd, levels[0].names)) {
    close(fd);
    return false;
  }
  // The path of name in the deepest folder, for the hook only.
  auto labelOf = [&](const std::string& name) {
    std::string text = label;
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) text += "\\" + levels[i].names[levels[i].next - 1];
    return text + "\\" + name;
  };
  auto removeAt = [&](const std::string& name, bool folder) {
    if (!FileChangeAllowed(folder ? FileOp::kRemoveDir : FileOp::kUnlink, labelOf(name).c_str())) return false;
    if (unlinkat(fd, name.c_str(), folder ? AT_REMOVEDIR : 0) == 0) return true;
    NoteSystemError(errno);
    return false;
  };
  bool ok = true;
  for (;;) {
    Level& level = levels.back();
    if (level.next == level.names.size()) {
      if (levels.size() == 1) break;
      const int up = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      close(fd);
      fd = up;
      levels.pop_back();
      struct stat st;
      if (fd < 0 || fstat(fd, &st) != 0 || st.st_dev != levels.back().id.st_dev ||
          st.st_ino != levels.back().id.st_ino) {
        NoteSystemError(fd < 0 ? errno : ENOENT);
        if (fd >= 0) close(fd);
        return false;
      }
      if (!removeAt(levels.back().names[levels.back().next - 1], true)) ok = false;
      continue;
    }
    const std::string name = level.names[level.next++];
    struct stat st;
    if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) ok = false;
      continue;
    }
    if (!S_ISDIR(st.st_mode)) {
      if (!removeAt(name, false)) ok = false;
      continue;
    }
    const int down = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    Level below;
    if (down < 0 || fstat(down, &below.id) != 0 || !ListNames(down, below.names)) {
      if (down < 0) NoteSystemError(errno);
      if (down >= 0) close(down);
      ok = false;
      continue;
    }
    close(fd);
    fd = down;
    levels.push_back(std::move(below));
  }
  close(fd);
  return ok;
}

}  // namespace

bool RemoveTree(const char* path) {
  if (!path || !*path) return false;
  const Reach at(path);
  if (!at.ok()) return at.Refuse();
  const int fd = openat(at.dir(), at.name(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) EmptyFolderAt(fd, path);
  if (!FileChangeAllowed(FileOp::kRemoveDir, path)) return false;
  if (unlinkat(at.dir(), at.name(), AT_REMOVEDIR) == 0) return true;
  at.Note(errno);
  return false;
}

bool IsShortNameAlias(const char*) { return false; }

std::FILE* CreateFileExclusive(const char* path) {
  if (!path || !*path || !FileChangeAllowed(FileOp::kOpen, path)) return nullptr;
  const Reach at(path);
  if (!at.ok()) {
    at.Refuse();
    return nullptr;
  }
  const int fd = CreateExclusiveFd(at.dir(), at.name());
  if (fd < 0) {
    NoteSystemError(errno);
    return nullptr;
  }
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    NoteSystemError(errno);
    close(fd);
    unlinkat(at.dir(), at.name(), 0);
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

namespace {

bool gLocksUnsupported = false;

// Takes the lock of the file's open description, so that a second one, even
// in this process, finds it held; the reason noted when it cannot.
bool LockDescription(int fd) {
  if (!gLocksUnsupported && flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  const int err = gLocksUnsupported ? ENOLCK : errno;
  // A file system that keeps no locks (some network and FUSE ones) says so
  // in one of these ways.
  NoteSystemError(err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL ? kLockUnsupported : err);
  return false;
}

}  // namespace

void SetFileLocksUnsupported(bool unsupported) { gLocksUnsupported = unsupported; }

FileLock LockFile(const char* path) {
  if (!path || !*path) return nullptr;
  const Reach at(path);
  if (!at.ok()) {
    at.Refuse();
    return nullptr;
  }
  // Judged before anything is opened: a device may act on an open.
  const int early = at.NotPlainFile();
  if (early) {
    NoteSystemError(early);
    return nullptr;
  }
  int fd = openat(at.dir(), at.name(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT) {
    if (!FileChangeAllowed(FileOp::kOpen, path)) return nullptr;
    fd = openat(at.dir(), at.name(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  }
  if (fd < 0) {
    at.Note(errno);
    return nullptr;
  }
  struct stat st;
  int refusal = 0;
  if (fstat(fd, &st) != 0)
    refusal = errno;
  else if (S_ISDIR(st.st_mode))
    refusal = EISDIR;
  else if (!S_ISREG(st.st_mode))
    refusal = kNotPlainFile;
  if (refusal) NoteSystemError(refusal);
  if (refusal || !LockDescription(fd)) {
    close(fd);
    return nullptr;
  }
  return FileLock(new FileLockRecord{fd});
}

bool IsFileLocked(const char* path) {
  if (!path || !*path) return false;
  const Reach at(path);
  if (!at.ok() || at.NotPlainFile()) return false;
  const int fd = openat(at.dir(), at.name(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  // Closing drops the lock the test took when it was free.
  close(fd);
  return held;
}

}  // namespace orvel::plat
