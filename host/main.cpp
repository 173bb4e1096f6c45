// orvel [options] [settings-file]: sets the working folder, loads liborvel.so
// (orvel.dll on Windows) from beside this program and calls ExeMain with the
// settings file.
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <direct.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "host/host_options_parse.h"
#include "platform/key_script_parse.h"

namespace {

#ifdef _WIN32
constexpr const char* kLibraryName = "orvel.dll";

std::string ProgramFolder() {
  char buf[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  if (n == 0 || n >= sizeof buf) return ".";
  std::string path(buf, n);
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string StartFolder() {
  char cwd[MAX_PATH];
  return _getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

bool IsAbsolute(const std::string& path) {
  return path[0] == '\\' || path[0] == '/' || (path.size() > 1 && path[1] == ':');
}

bool EnterFolder(const std::string& dir) { return _chdir(dir.c_str()) == 0; }
void* OpenLibrary(const std::string& path) { return LoadLibraryA(path.c_str()); }
void* LibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
std::string LibraryError() { return "cannot load orvel.dll (error " + std::to_string(GetLastError()) + ")"; }
#else
constexpr const char* kLibraryName = "liborvel.so";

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

bool IsAbsolute(const std::string& path) { return path[0] == '/'; }
bool EnterFolder(const std::string& dir) { return chdir(dir.c_str()) == 0; }
void* OpenLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL); }
void* LibrarySymbol(void* library, const char* name) { return dlsym(library, name); }
std::string LibraryError() { return dlerror(); }
#endif

// Files named on the command line are relative to where the host was
// started, not to --dir.
std::string Absolute(const std::string& path, const std::string& start) {
  if (path.empty() || IsAbsolute(path) || start.empty()) return path;
  return start + "/" + path;
}

// Checks every line of the key script, so a typing error stops the run
// before it starts rather than silently dropping a key.
bool CheckKeyScript(const std::string& path, std::vector<orvel::plat::KeyEvent>& events,
                    std::string& error) {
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

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  const std::filesystem::path pa = std::filesystem::weakly_canonical(a, ea);
  const std::filesystem::path pb = std::filesystem::weakly_canonical(b, eb);
  if (ea || eb) return a == b;
  if (pa == pb) return true;
  // Two names of one existing file (a hard link, a link that
  // weakly_canonical could not see through) are one file too.
  std::error_code eq;
  return std::filesystem::equivalent(pa, pb, eq) && !eq;
}

// The transcript and the sound log are written all through the run; a dump:
// or snap: file, or the other log, naming the same file would overwrite them.
// Nor may any output overwrite the key script the run was read from.
bool OutputsClash(const std::string& keys, const std::string& transcript, const std::string& soundLog,
                  const std::vector<orvel::plat::KeyEvent>& events, const std::string& start,
                  std::string& error) {
  std::vector<std::pair<std::string, std::string>> files;  // what, path
  if (!keys.empty()) files.emplace_back("--keys", keys);
  if (!transcript.empty()) files.emplace_back("--transcript", transcript);
  if (!soundLog.empty()) files.emplace_back("--sound-log", soundLog);
  const std::size_t kept = files.size();  // those no other file may be
  for (const orvel::plat::KeyEvent& e : events) {
    if (e.kind == orvel::plat::KeyEventKind::kDump && !e.text.empty())
      files.emplace_back("the key script's dump:", Absolute(e.text, start));
    if (e.kind == orvel::plat::KeyEventKind::kSnap && !e.text.empty())
      files.emplace_back("the key script's snap:", Absolute(e.text, start));
  }
  for (std::size_t i = 0; i < kept; ++i)
    for (std::size_t j = i + 1; j < files.size(); ++j)
      if (SameFile(files[i].second, files[j].second)) {
        error = files[i].first + " and " + files[j].first + " name the same file " + files[i].second;
        return true;
      }
  return false;
}

// The working folder holds a scenario when one of its folders is DATA
// followed by digits, in any case, as the engine's file layer matches
// names. Without one every game of the menu fails.
bool HoldsScenario() {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < 5) continue;
    bool match = true;
    for (std::size_t i = 0; i < name.size() && match; ++i) {
      const char c = name[i];
      match = i < 4 ? (c == "DATA"[i] || c == "data"[i]) : (c >= '0' && c <= '9');
    }
    std::error_code kind;
    if (match && it->is_directory(kind)) return true;
  }
  return false;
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
  std::vector<orvel::plat::KeyEvent> events;
  if (!parsed.keys.empty() && !CheckKeyScript(parsed.keys, events, error)) {
    std::fprintf(stderr, "orvel: %s\n", error.c_str());
    return 2;
  }
  if (OutputsClash(parsed.keys, parsed.transcript, parsed.soundLog, events, start, error)) {
    std::fprintf(stderr, "orvel: %s\n", error.c_str());
    return 2;
  }
  for (const std::string* out : {&parsed.transcript, &parsed.soundLog}) {
    if (!out->empty() && !Writable(*out)) {
      std::fprintf(stderr, "orvel: cannot write %s\n", out->c_str());
      return 2;
    }
  }
  std::string library = ProgramFolder() + "/" + kLibraryName;
  if (!parsed.dir.empty() && !EnterFolder(parsed.dir)) {
    std::fprintf(stderr, "orvel: cannot enter folder %s\n", parsed.dir.c_str());
    return 2;
  }
  if (!HoldsScenario()) {
    const std::string here = StartFolder();
    std::fprintf(stderr,
                 "orvel: %s holds no scenario folder DATA<n>; start orvel where one is, "
                 "or name that folder with --dir DIR\n",
                 here.empty() ? "the working folder" : here.c_str());
    return 2;
  }
  // Global, so that the plugin libraries the engine loads find the functions
  // it exports for them; the library exports nothing else.
  void* handle = OpenLibrary(library);
  if (!handle) {
    std::fprintf(stderr, "orvel: %s\n", LibraryError().c_str());
    return 2;
  }
  using ExeMainFn = int (*)(void*, void*, const char*);
  auto exeMain = reinterpret_cast<ExeMainFn>(LibrarySymbol(handle, "ExeMain"));
  if (!exeMain) {
    std::fprintf(stderr, "orvel: %s has no ExeMain\n", kLibraryName);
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
