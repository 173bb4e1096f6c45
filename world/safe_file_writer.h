// CSafeFileWriter: a save file written to a temporary file in the same folder
// and renamed over the target only when every write and the close succeeded,
// so a failed save never destroys the previous good file.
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

  // Opens the temporary file in binary mode (line ends are single line
  // feeds). With append, the target's current contents are copied in first,
  // so what is written goes after them. Null on failure.
  std::FILE* Open(const char* path, bool append = false);
  std::FILE* File() const { return file_; }
  // Bytes in the temporary file so far (copied contents included).
  long Size() const;
  // Flushes, closes and renames into place. 0 when any step failed; the
  // target is then unchanged.
  int Commit();
  // Closes and removes the temporary file; the target is left unchanged.
  void Abandon();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string tempPath_;
};

}  // namespace orvel
