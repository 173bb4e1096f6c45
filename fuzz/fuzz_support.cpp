/*
 * Prepares a fuzz target to run inside a private temporary folder. Arguments are rewritten against
 * the starting folder first, and only then does the process move; in the other order, relative
 * paths would resolve inside the new folder. The folder's path is kept in a global for the exit
 * handler that deletes it.
 */
#include "fuzz/fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace orvel::fuzz {

namespace {

std::string gFolder;

void RemoveWorkFolder() {
  std::error_code error;
  // Steps out of the folder before deleting it; the error code keeps a failed removal from
  // throwing during exit.
  if (!gFolder.empty() && chdir("/") == 0) std::filesystem::remove_all(gFolder, error);
}

}  // namespace

// The fuzzer works in its own folder, so the corpus folders, dictionaries and
// artifact prefixes it was given relative to the starting folder are made
// absolute before libFuzzer reads them.
void AbsolutizeArguments(int* argc, char*** argv) {
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  const std::string here = std::filesystem::current_path().string() + "/";
  static const char* const kPathFlags[] = {"-dict=", "-artifact_prefix=", "-exact_artifact_path=",
                                           "-merge_control_file=", "-features_dir=", "-seed_inputs="};
  texts.reserve(*argc);
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    if (i > 0 && !arg.empty() && arg[0] != '-' && arg[0] != '/') arg = here + arg;
    for (const char* flag : kPathFlags) {
      const std::size_t length = std::strlen(flag);
      if (arg.compare(0, length, flag) == 0 && arg.size() > length && arg[length] != '/')
        arg = arg.substr(0, length) + here + arg.substr(length);
    }
    texts.push_back(arg);
  }
  // Pointers are taken only once all strings are in place, since a growing vector could move them.
  // Both vectors are static because argv is used after the return.
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  *argv = pointers.data();
}

std::string EnterWorkFolder(const char* name) {
  struct stat info;
  const std::string base = (stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode)) ? "/dev/shm" : "/tmp";
  std::string folder = base + "/orvel-" + name + "-fuzz-XXXXXX";
  // mkdtemp replaces the X's inside the string itself, so folder holds the real name afterwards.
  if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) std::abort();
  gFolder = folder;
  std::atexit(RemoveWorkFolder);
  return folder;
}

}  // namespace orvel::fuzz
