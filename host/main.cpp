// orvel [options] [settings-file]: sets the working folder, loads liborvel.so
// from beside this program and calls ExeMain with the settings file.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "host/host_options_parse.h"

namespace {

std::string ProgramFolder() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  std::string path(buf);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool Readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// Output files are named relative to where the host was started, not --dir.
std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

}  // namespace

int main(int argc, char** argv) {
  using orvel::host::HostArgs;
  std::vector<std::string> args(argv + 1, argv + argc);
  HostArgs parsed;
  std::string error;
  if (!orvel::host::ParseHostArgs(args, parsed, error)) {
    std::fprintf(stderr, "orvel: %s\n%s", error.c_str(), orvel::host::HostUsage());
    return 2;
  }
  if (parsed.help) {
    std::fputs(orvel::host::HostUsage(), stdout);
    return 0;
  }
  if (!parsed.keys.empty() && !Readable(parsed.keys)) {
    std::fprintf(stderr, "orvel: cannot read key script %s\n", parsed.keys.c_str());
    return 2;
  }
  parsed.keys = Absolute(parsed.keys);
  parsed.transcript = Absolute(parsed.transcript);
  parsed.soundLog = Absolute(parsed.soundLog);
  std::string library = ProgramFolder() + "/liborvel.so";
  if (!parsed.dir.empty() && chdir(parsed.dir.c_str()) != 0) {
    std::fprintf(stderr, "orvel: cannot enter folder %s\n", parsed.dir.c_str());
    return 2;
  }
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "orvel: %s\n", dlerror());
    return 2;
  }
  using ExeMainFn = int (*)(void*, void*, const char*);
  auto exeMain = reinterpret_cast<ExeMainFn>(dlsym(handle, "ExeMain"));
  if (!exeMain) {
    std::fprintf(stderr, "orvel: liborvel.so has no ExeMain\n");
    return 2;
  }
  OrvelHostOptions& o = parsed.options;
  o.keysFile = parsed.keys.empty() ? nullptr : parsed.keys.c_str();
  o.transcriptFile = parsed.transcript.empty() ? nullptr : parsed.transcript.c_str();
  o.soundLogFile = parsed.soundLog.empty() ? nullptr : parsed.soundLog.c_str();
  int result = exeMain(nullptr, &o, parsed.settingsFile.c_str());
  return result == 1 ? 0 : 1;
}
