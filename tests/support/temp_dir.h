// A fresh working folder per test below the build folder, removed afterwards. The test's current
// folder is moved into it, since the engine's paths are relative.
#pragma once

#include <string>

namespace orvel::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file below the folder (parent folders are made).
  void Write(const std::string& relative, const std::string& content) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

 private:
  std::string path_;
  std::string previous_;
};

}  // namespace orvel::test
