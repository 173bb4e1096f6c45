/*
 * Takes a snapshot of a folder as a map of names to bytes and writes such a map back. ReadTree and
 * WriteTree work on the disk directly, while ReadAsEngine opens through FOpenChecked, so the two
 * views of one file can differ.
 */
#include "tests/support/file_tree.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/file_utils.h"

namespace orvel::test {

namespace fs = std::filesystem;

FileTree ReadTree(const std::string& folder) {
  FileTree tree;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Only files are recorded, so an empty sub-folder is lost in a round trip.
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    tree[fs::relative(it->path(), folder).generic_string()] = bytes.str();
  }
  return tree;
}

void WriteTree(const std::string& folder, const FileTree& tree) {
  // Everything already in the folder is deleted first.
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& [name, bytes] : tree) {
    fs::create_directories((fs::path(folder) / name).parent_path());
    std::ofstream(fs::path(folder) / name, std::ios::binary) << bytes;
  }
}

std::string ReadAsEngine(const char* path) {
  std::FILE* f = FOpenChecked(path, "rb");
  if (!f) return "-";
  std::string text;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) text.append(block, n);
  std::fclose(f);
  return text;
}

}  // namespace orvel::test
