// A listing of one folder's entries; NextFile gives the plain files only.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace orvel {

class CDirIterator {
 public:
  CDirIterator() = default;
  // 0 when the folder does not exist or cannot be listed (in the save
  // folder, a link).
  int Open(const char* folder);
  // Moves to the next entry (the first call keeps the entry the listing
  // started on); 0 at the end or when no listing is open.
  int Next();
  // The name of the next entry that is not a folder; null at the end. Valid
  // until the next call.
  const char* NextFile();
  void Close();
  // The current entry, as the listing gives it.
  const plat::DirEntry& Current() const { return findData_; }

 private:
  unsigned char firstCall_ = 1;
  plat::DirEntry findData_;
  int findHandle_ = -1;  // position in entries_, -1 when no listing is open
  std::vector<plat::DirEntry> entries_;
};

}  // namespace orvel
