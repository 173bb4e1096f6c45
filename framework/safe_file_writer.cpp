#include "framework/safe_file_writer.h"

#include "framework/dir_ops.h"
#include "framework/file_utils.h"
#include "framework/folder_journal.h"
#include "platform/platform.h"

namespace orvel {
namespace {

// How many names beside a file the player named are tried for its
// temporary file.
constexpr int kTempNames = 16;

// Nothing is there, or a plain file: a folder, a link, a pipe or a device
// of the player's is never replaced by a plain file.
bool IsReplaceablePath(const char* path) {
  const plat::PathKind kind = plat::GetPathKind(path);
  return kind == plat::PathKind::kNone || kind == plat::PathKind::kFile;
}

}  // namespace

CSafeFileWriter::~CSafeFileWriter() { Abandon(); }

std::FILE* CSafeFileWriter::Open(const char* path, bool append, Target target) {
  Abandon();
  if (!path || !*path) return nullptr;
  path_ = path;
  // Inside a folder that a journal covers the file is staged, and goes in
  // with the journal's other files.
  journaled_ = StagedFilePath(path, target_);
  if (!journaled_) target_ = path_;
  if (target_.empty()) return nullptr;
  std::string temp = target_ + ".tmp";
  if (target == Target::kEngineFile) {
    file_ = plat::CreateFileExclusive(temp.c_str());
    // What a killed write left; a folder of that name stays and fails the
    // write.
    if (!file_ && plat::PathExists(temp.c_str()) && RemoveFile(temp.c_str()))
      file_ = plat::CreateFileExclusive(temp.c_str());
  } else if (IsReplaceablePath(path)) {
    // Whatever holds a name beside the player's file is left as it is: the
    // next free name is taken instead.
    for (int k = 0; k < kTempNames && !file_; ++k) {
      if (k > 0) temp = target_ + "." + std::to_string(k) + ".tmp";
      file_ = plat::CreateFileExclusive(temp.c_str());
      // Not a name taken: the folder refuses new files.
      if (!file_ && !plat::PathExists(temp.c_str())) break;
    }
  }
  if (!file_) return nullptr;
  tempPath_ = temp;
  if (append) {
    // What is there for the target: a copy staged before, or the file.
    const char* current = journaled_ && FileExists(target_.c_str()) ? target_.c_str() : path;
    if (std::FILE* old = FOpenChecked(current, "rb")) {
      char block[4096];
      size_t n;
      bool ok = true;
      while (ok && (n = std::fread(block, 1, sizeof block, old)) > 0) ok = std::fwrite(block, 1, n, file_) == n;
      ok = ok && !std::ferror(old);
      std::fclose(old);
      if (!ok) {
        Abandon();
        return nullptr;
      }
    }
  }
  return file_;
}

long CSafeFileWriter::Size() const { return file_ ? std::ftell(file_) : 0; }

int CSafeFileWriter::Commit() {
  if (!file_) return 0;
  bool ok = plat::FlushFile(file_) && !std::ferror(file_);
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (ok) ok = RenameFile(tempPath_.c_str(), target_.c_str()) != 0;
  if (!ok) RemoveFile(tempPath_.c_str());
  if (ok && journaled_) NoteStagedWrite(path_.c_str());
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

}  // namespace orvel
