#include "framework/dir_iterator.h"

#include "framework/file_utils.h"

namespace orvel {

int CDirIterator::Open(const char* folder) {
  Close();
  if (!FileExists(folder)) return 0;
  firstCall_ = 1;
  // A folder that is there but cannot be listed (in the save folder, a
  // link) is no empty one.
  if (!plat::ListDir(folder, entries_)) return 0;
  if (!entries_.empty()) {
    findHandle_ = 0;
    findData_ = entries_[0];
  }
  return 1;
}

int CDirIterator::Next() {
  if (findHandle_ < 0) return 0;
  if (firstCall_) {
    firstCall_ = 0;
    return 1;
  }
  std::size_t next = static_cast<std::size_t>(findHandle_) + 1;
  if (next >= entries_.size()) return 0;
  findHandle_ = static_cast<int>(next);
  findData_ = entries_[next];
  return 1;
}

const char* CDirIterator::NextFile() {
  while (Next()) {
    if (!findData_.isDirectory) return findData_.name.c_str();
  }
  return nullptr;
}

void CDirIterator::Close() {
  findHandle_ = -1;
  entries_.clear();
}

}  // namespace orvel
