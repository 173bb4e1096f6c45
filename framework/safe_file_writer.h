// CSafeFileWriter: every file the engine writes goes to a temporary file
// beside its target, made new (never through a link) and renamed over the
// target only when every write and the close succeeded, so a failed write
// never destroys the previous good file and a link planted in the folder
// never sends the bytes elsewhere. A file whose folder an open
// CFolderJournal covers is written into the journal's staging folder and
// reaches its place with the journal's commit.
#pragma once

#include <cstdio>
#include <string>

namespace orvel {

class CSafeFileWriter {
 public:
  CSafeFileWriter() = default;
  // A writer never committed removes its temporary file; the target stays.
  ~CSafeFileWriter();
  CSafeFileWriter(const CSafeFileWriter&) = delete;
  CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

  // Whose file the target is. The engine's own files (the save folder's,
  // its tools' folders) have nothing of anyone else's beside them: a
  // "<path>.tmp" there is one a killed write left, and it is cleared (a link
  // as a link) so that crashes never pile temporary files up. A file the
  // player named may stand beside files of the player's own: the target
  // must be a plain file or nothing (a folder, a link, a pipe or a device is
  // never replaced by a plain file), and nothing there that this writer did
  // not make is removed.
  enum class Target { kEngineFile, kNamedFile };
  // Creates the temporary file afresh in binary mode (line ends are single
  // line feeds): "<path>.tmp", or for a named file, when that name is
  // taken, "<path>.1.tmp", "<path>.2.tmp" and so on. With append, the
  // target's current contents are copied in first, so what is written goes
  // after them. Null on failure (the caller gives its open-failure line).
  std::FILE* Open(const char* path, bool append = false, Target target = Target::kEngineFile);
  std::FILE* File() const { return file_; }
  // Bytes in the temporary file so far (copied contents included).
  long Size() const;
  // Flushes, closes and renames into place (a link in the target's place is
  // replaced, not followed). 0 when any step failed; the target is then
  // unchanged.
  int Commit();
  // Closes and removes the temporary file; the target is left unchanged.
  void Abandon();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string target_;  // path_, or its staged copy
  std::string tempPath_;
  bool journaled_ = false;
};

}  // namespace orvel
