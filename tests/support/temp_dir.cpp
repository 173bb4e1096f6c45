/*
 * Gives a test its own working folder: the constructor remembers the current folder, makes a
 * uniquely named one and moves into it, and the destructor moves back before it deletes that
 * folder. The file helpers resolve their relative names against the folder's stored path.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvel::test {

TempDir::TempDir() {
  char cwd[PATH_MAX];
  previous_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
  // Below the build folder, like everything a test writes.
  std::filesystem::create_directories(ORVEL_TEST_TMP);
  std::string pattern = (std::filesystem::path(ORVEL_TEST_TMP) / "orvel-test-XXXXXX").string();
  // mkdtemp writes the unique letters over the X's in place, so it needs the string's own writable
  // buffer.
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : ".";
  if (chdir(path_.c_str()) != 0) std::abort();
}

TempDir::~TempDir() {
  if (chdir(previous_.c_str()) != 0) return;
  // With an error_code a failed removal is dropped instead of being thrown out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& content) const {
  std::filesystem::path p = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << content;
}

std::string TempDir::Read(const std::string& relative) const {
  std::ifstream in(std::filesystem::path(path_) / relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::Exists(const std::string& relative) const {
  return std::filesystem::exists(std::filesystem::path(path_) / relative);
}

}  // namespace orvel::test
