// A folder's files with their bytes, to compare whole saves byte for byte.
#pragma once

#include <map>
#include <string>

namespace orvel::test {

// Relative file name (sub-folders with "/") to its bytes.
using FileTree = std::map<std::string, std::string>;

// Every file below folder; a missing folder gives an empty tree.
FileTree ReadTree(const std::string& folder);
// The bytes of a file as the engine's readers find it (FOpenChecked: a copy
// that a folder journal changed first); "-" when it cannot be opened.
std::string ReadAsEngine(const char* path);
// Makes folder hold exactly the tree (an empty tree: an empty folder).
void WriteTree(const std::string& folder, const FileTree& tree);

}  // namespace orvel::test
