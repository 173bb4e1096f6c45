// Usage text of the author tools: `--help` (or `-h`) prints it on standard
// output and succeeds; a wrong command line prints it on standard error and
// exits with 2.
#pragma once

#include <cstdio>
#include <cstring>

namespace orvel::tools {

inline bool AskedForHelp(int argc, char** argv) {
  return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

inline int PrintUsage(const char* text, bool asked) {
  std::fputs(text, asked ? stdout : stderr);
  return asked ? 0 : 2;
}

}  // namespace orvel::tools
