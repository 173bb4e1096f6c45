// orvel [options] [settings-file]: sets the working folder, loads liborvel.so
// from beside this program and calls ExeMain with the settings file.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "host/host_options_parse.h"
#include "platform/key_script_parse.h"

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

std::string StartFolder() {
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

// Files named on the command line are relative to where the host was
// started, not to --dir.
std::string Absolute(const std::string& path, const std::string& start) {
  if (path.empty() || path[0] == '/' || start.empty()) return path;
  return start + "/" + path;
}

// Checks every line of the key script, so a typing error stops the run
// before it starts rather than silently dropping a key.
bool CheckKeyScript(const std::string& path, std::string& error) {
  std::vector<orvel::plat::KeyEvent> events;
  bool bad = false;
  auto firstError = [&](const std::string& why) {
    if (!bad) error = why;
    bad = true;
  };
  if (!orvel::plat::ParseKeyScriptFile(path, events, firstError)) {
    error = "cannot read key script " + path;
    return false;
  }
  return !bad;
}

// An output file that cannot be written is an error before the run, not a
// silently missing transcript after it.
bool Writable(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return false;
  std::fclose(f);
  return true;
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
  const std::string start = StartFolder();
  parsed.keys = Absolute(parsed.keys, start);
  parsed.transcript = Absolute(parsed.transcript, start);
  parsed.soundLog = Absolute(parsed.soundLog, start);
  if (!parsed.keys.empty() && !CheckKeyScript(parsed.keys, error)) {
    std::fprintf(stderr, "orvel: %s\n", error.c_str());
    return 2;
  }
  for (const std::string* out : {&parsed.transcript, &parsed.soundLog}) {
    if (!out->empty() && !Writable(*out)) {
      std::fprintf(stderr, "orvel: cannot write %s\n", out->c_str());
      return 2;
    }
  }
  std::string library = ProgramFolder() + "/liborvel.so";
  if (!parsed.dir.empty() && chdir(parsed.dir.c_str()) != 0) {
    std::fprintf(stderr, "orvel: cannot enter folder %s\n", parsed.dir.c_str());
    return 2;
  }
  // Global, so that the plugin libraries the engine loads find the functions
  // it exports for them; the library exports nothing else.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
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
  o.startDir = start.empty() ? nullptr : start.c_str();
  int result = exeMain(nullptr, &o, parsed.settingsFile.c_str());
  return result == 1 ? 0 : 1;
}
