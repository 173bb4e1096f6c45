// Stand-ins for helpers other pieces are adding at the same time; removed
// once theirs land.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace orvel::pending {

constexpr std::size_t kSavePathSize = 512;
bool IsFolderRelativeName(const char* name);
void MakeMapSavePath(char* buffer, std::size_t size, int n, int map);

class CSafeFileWriter {
 public:
  CSafeFileWriter() = default;
  ~CSafeFileWriter();
  CSafeFileWriter(const CSafeFileWriter&) = delete;
  CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;
  std::FILE* Open(const char* path, bool append = false);
  int Commit();
  void Abandon();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string tempPath_;
};

}  // namespace orvel::pending
