// The scenario fuzzer: plays generated scenarios through the real engine
// (the headless host, built with the sanitizers) and reports every seed
// whose run ends in a sanitizer report, a crash, or no end at all.
//
//   scenario_fuzz --host ORVEL [--seeds FIRST-LAST | --seconds N [--first SEED]]
//                 [--jobs N] [--findings DIR] [--work DIR] [--time-limit MS] [--wall SECONDS]
//                 [--usages FILE] [--data DIR] [--reach]
//   scenario_fuzz --host ORVEL --replay SEED [--findings DIR]
//
// One seed gives one scenario: a script in every script slot of the data set
// (fuzz/scenario/DATA1), a key sequence and the engine's --seed, so a seed
// that failed fails the same way again under --replay, which leaves the
// scenario, its keys, transcript and report in DIR/replay-SEED with the
// host's command line to run it by hand. A run fails when the host reports
// a sanitizer error (exit 86), dies of a signal, passes the virtual time
// limit (exit 3: it waits for ever) or outlives the wall-clock limit (it
// loops without waiting); one whose scripts kept running into the engine's
// bound on nesting until then is told apart in its reason. A scenario
// script that still pauses a minute after the last key (exit 3 with the
// host's line that says so) loops by itself: no failure of the engine's.
// Runs work in a private folder in memory (or in
// --work DIR); a failed run's folder is copied to DIR/seed-SEED (DIR:
// scenario-findings).
// --reach starts every script with a line that prints its slot and ends
// with the share of runs that reached each slot: how much of the data set a
// batch plays.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/scenario_gen.h"
#include "fuzz/script_usages.h"
#include "tests/support/host_process.h"

namespace fs = std::filesystem;
using orvel::scenario::Generator;
using orvel::scenario::Options;
using orvel::scenario::Scenario;

namespace {

// Exit codes of the host that mean a failed run.
constexpr int kSanitizerExit = 86;
constexpr int kTimeLimitExit = 3;

struct Config {
  std::string self;  // this program, for the replay line
  std::string host, usages = ORVEL_SCRIPT_USAGES, data = ORVEL_SCENARIO_DATA, findings = "scenario-findings";
  std::string work;  // where runs happen; none: a private folder in memory
  std::uint64_t first = 1, last = 0;
  double seconds = 0;
  bool replay = false;
  int jobs = 1;
  // Virtual time: long enough for every wait a script may ask (a minute
  // each), far short of a wait that never ends.
  unsigned long long timeLimitMs = 4ull * 60 * 60 * 1000;
  int wallSeconds = 120;
  Options options;
};

int Usage() {
  std::fprintf(stderr,
               "usage: scenario_fuzz --host ORVEL [--seeds FIRST-LAST | --seconds N [--first SEED]]\n"
               "                     [--jobs N] [--findings DIR] [--work DIR] [--time-limit MS] [--wall SECONDS]\n"
               "                     [--usages FILE] [--data DIR] [--reach]\n"
               "       scenario_fuzz --host ORVEL --replay SEED [--findings DIR]\n");
  return 2;
}

bool ParseArgs(int argc, char** argv, Config& c) {
  bool known = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        known = false;
        return "";
      }
      return argv[++i];
    };
    if (a == "--host") {
      c.host = value();
    } else if (a == "--seeds") {
      if (!orvel::scenario::ParseSeedRange(value(), c.first, c.last)) return false;
    } else if (a == "--replay") {
      if (!orvel::scenario::ParseSeedRange(value(), c.first, c.last) || c.first != c.last) return false;
      c.replay = true;
    } else if (a == "--seconds") {
      c.seconds = std::atof(value().c_str());
    } else if (a == "--first") {
      c.first = std::strtoull(value().c_str(), nullptr, 10);
    } else if (a == "--jobs") {
      c.jobs = std::max(1, std::atoi(value().c_str()));
    } else if (a == "--findings") {
      c.findings = value();
    } else if (a == "--work") {
      c.work = value();
    } else if (a == "--time-limit") {
      c.timeLimitMs = std::strtoull(value().c_str(), nullptr, 10);
    } else if (a == "--wall") {
      c.wallSeconds = std::max(1, std::atoi(value().c_str()));
    } else if (a == "--usages") {
      c.usages = value();
    } else if (a == "--data") {
      c.data = value();
    } else if (a == "--reach") {
      c.options.mark = true;
    } else {
      return false;
    }
  }
  return known && !c.host.empty() && (c.replay || c.last >= c.first || c.seconds > 0);
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The run folder of a seed: the data set with the seed's scripts, its keys.
void Prepare(const Generator& gen, const Config& c, std::uint64_t seed, const fs::path& dir, Scenario& s) {
  s = gen.Make(seed, c.options);
  std::string error;
  if (!orvel::scenario::WriteRunFolder(s, c.data, dir, error)) {
    std::fprintf(stderr, "scenario_fuzz: %s\n", error.c_str());
    std::exit(2);
  }
}

std::vector<std::string> HostArgs(const Config& c, const fs::path& dir, unsigned engineSeed) {
  return {c.host, "--headless", "--dir", dir.string(), "--keys", (dir / "keys.txt").string(), "--transcript",
          (dir / "transcript.txt").string(), "--seed", std::to_string(engineSeed), "--time-limit",
          std::to_string(c.timeLimitMs)};
}

// The host's command line of the run in dir goes with the run's files, so a
// kept run can be played by hand (under a debugger, say) without the fuzzer.
void WriteCommand(const Config& c, const fs::path& dir, unsigned engineSeed) {
  std::string command;
  for (const std::string& a : HostArgs(c, dir, engineSeed)) command += (command.empty() ? "" : " ") + a;
  WriteText(dir / "command.txt", command + "\n");
}

const std::vector<std::string> kEnv = {
    "ASAN_OPTIONS=exitcode=86:detect_leaks=1",
    "UBSAN_OPTIONS=exitcode=86:print_stacktrace=1:halt_on_error=1",
};

struct Running {
  pid_t pid = 0;
  std::uint64_t seed = 0;
  unsigned engineSeed = 0;  // the scenario's, for the command line of a kept run
  fs::path dir;
  std::chrono::steady_clock::time_point deadline;
};

pid_t Start(const Config& c, const fs::path& dir, const Scenario& s) {
  WriteCommand(c, dir, s.engineSeed);
  const std::string err = (dir / "stderr.txt").string();
  const std::string out = (dir / "stdout.txt").string();
  std::FILE* e = std::fopen(err.c_str(), "wb");
  std::FILE* o = std::fopen(out.c_str(), "wb");
  pid_t pid = 0;
  if (e && o) pid = orvel::test::Spawn(HostArgs(c, dir, s.engineSeed), kEnv, fileno(o), fileno(e));
  if (e) std::fclose(e);
  if (o) std::fclose(o);
  return pid;
}

constexpr const char* kNestingRefused = "ERROR (RunScript): Too many script engine instances nested";
constexpr const char* kPausingAfterKeys = "virtual time after its last key: a script that never ends";
constexpr int kRunawayNestings = 100;

int Count(const std::string& text, const char* what) {
  int n = 0;
  for (std::string::size_type at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Why a finished run failed, "" when it did not.
std::string Verdict(int status, bool killed, const fs::path& dir) {
  if (killed) return "no end within the wall-clock limit (a loop that never waits)";
  const std::string err = orvel::test::ReadFile((dir / "stderr.txt").string());
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == kSanitizerExit || err.find("Sanitizer") != std::string::npos ||
      err.find("runtime error") != std::string::npos)
    return "sanitizer report";
  // A scenario's own script looping through pauses after the last key (the
  // host's line says so) is the scenario's loop, not a wait of the engine's.
  if (code == kTimeLimitExit && err.find(kPausingAfterKeys) != std::string::npos) return "";
  if (code == kTimeLimitExit) {
    // Scripts that pass turns inside turns, nested until the engine's own
    // bound on nesting refuses them, without end.
    if (Count(orvel::test::ReadFile((dir / "transcript.txt").string()), kNestingRefused) >= kRunawayNestings)
      return "passed the virtual time limit (scripts nested to the engine's bound without end)";
    return "passed the virtual time limit (a wait that never ends)";
  }
  if (code != 0 && code != 1) return "host exit code " + std::to_string(code);
  return "";
}

// The first lines of the report that tell where it happened.
void PrintReport(const fs::path& dir) {
  const std::string err = orvel::test::ReadFile((dir / "stderr.txt").string());
  std::size_t at = err.find("ERROR: ");
  if (at == std::string::npos) at = err.find("runtime error");
  if (at == std::string::npos) at = 0;
  at = err.rfind('\n', at);
  at = at == std::string::npos ? 0 : at + 1;
  int lines = 0;
  for (std::size_t i = at; i < err.size() && lines < 14; ++i) {
    std::fputc(err[i], stdout);
    if (err[i] == '\n') ++lines;
  }
}

// What tells one fault from another: the verdict and the first frames of
// the engine's own code in the report (functions, not lines).
std::string Signature(const std::string& why, const fs::path& dir) {
  std::istringstream err(orvel::test::ReadFile((dir / "stderr.txt").string()));
  std::string line, out = why;
  int frames = 0;
  while (frames < 3 && std::getline(err, line)) {
    const std::string::size_type in = line.find(" in ");
    if (line.find("    #") != 0 || in == std::string::npos) continue;
    std::string function = line.substr(in + 4);
    function = function.substr(0, function.find(' '));
    if (function.find("orvel") == std::string::npos && function.find("Cmd") == std::string::npos) continue;
    function = function.substr(0, function.find('('));
    out += frames ? " < " : ": ";
    out += function;
    ++frames;
  }
  return out;
}

struct Tally {
  std::uint64_t runs = 0;
  std::vector<std::uint64_t> failed;
  std::map<std::string, std::vector<std::uint64_t>> bySignature;
  std::map<std::string, std::uint64_t> reached;  // --reach: runs that ran each slot's script
};

// The slots a run's transcript shows the marks of (--reach).
void CountReached(const fs::path& dir, Tally& tally) {
  std::istringstream transcript(orvel::test::ReadFile((dir / "transcript.txt").string()));
  std::set<std::string> seen;
  std::string line;
  while (std::getline(transcript, line)) {
    const std::string::size_type at = line.find(orvel::scenario::kReachMark);
    if (at != std::string::npos) seen.insert(line.substr(at + std::strlen(orvel::scenario::kReachMark)));
  }
  for (const std::string& file : seen) ++tally.reached[file];
}

void Finish(const Config& c, const fs::path& findings, Running& r, int status, bool killed, Tally& tally) {
  ++tally.runs;
  if (c.options.mark) CountReached(r.dir, tally);
  const std::string why = Verdict(status, killed, r.dir);
  std::error_code error;
  if (why.empty()) {
    fs::remove_all(r.dir, error);
    return;
  }
  tally.failed.push_back(r.seed);
  tally.bySignature[Signature(why, r.dir)].push_back(r.seed);
  const fs::path kept = findings / ("seed-" + std::to_string(r.seed));
  fs::remove_all(kept, error);
  fs::create_directories(findings, error);
  fs::copy(r.dir, kept, fs::copy_options::recursive, error);
  fs::remove_all(r.dir, error);
  WriteCommand(c, kept, r.engineSeed);  // the run's own folder is gone
  std::printf("seed %llu: %s\n", static_cast<unsigned long long>(r.seed), why.c_str());
  PrintReport(kept);
  std::printf("  kept in %s\n  replay: %s --host %s --replay %llu --findings %s\n", kept.string().c_str(),
              c.self.c_str(), c.host.c_str(), static_cast<unsigned long long>(r.seed), findings.string().c_str());
  std::fflush(stdout);
}

int Replay(const Generator& gen, const Config& c, const fs::path& findings) {
  const fs::path dir = findings / ("replay-" + std::to_string(c.first));
  Scenario s;
  Prepare(gen, c, c.first, dir, s);
  const pid_t pid = Start(c, dir, s);
  if (pid <= 0) {
    std::fprintf(stderr, "scenario_fuzz: cannot start %s\n", c.host.c_str());
    return 2;
  }
  int status = 0;
  bool killed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(c.wallSeconds);
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      killed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::string why = Verdict(status, killed, dir);
  const bool failed = !why.empty();
  std::printf("seed %llu: %s\n", static_cast<unsigned long long>(c.first), why.empty() ? "no failure" : why.c_str());
  if (failed) PrintReport(dir);
  std::printf("scenario, keys, transcript and report in %s\nrun it by hand:", dir.string().c_str());
  for (const std::string& a : HostArgs(c, dir, s.engineSeed)) std::printf(" %s", a.c_str());
  std::printf("\n");
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Config c;
  if (!ParseArgs(argc, argv, c)) return Usage();
  // Paths given relative to where we started stay right in the work folder.
  c.self = fs::absolute(argv[0]).string();
  c.host = fs::absolute(c.host).string();
  c.data = fs::absolute(c.data).string();
  const fs::path findings = fs::absolute(c.findings);
  std::map<std::string, orvel::usage::Usage> usages;
  if (!orvel::usage::ReadUsages(c.usages, usages)) return 2;
  const Generator gen(usages);
  if (c.replay) return Replay(gen, c, findings);

  if (c.work.empty()) {
    orvel::fuzz::EnterWorkFolder("scenario");
  } else {
    std::error_code error;
    fs::create_directories(c.work, error);
    fs::current_path(c.work, error);
    if (error) {
      std::fprintf(stderr, "scenario_fuzz: cannot work in %s\n", c.work.c_str());
      return 2;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  const auto stopAt = start + std::chrono::milliseconds(static_cast<long long>(c.seconds * 1000));
  std::vector<Running> running;
  Tally tally;
  std::uint64_t next = c.first;
  auto more = [&] {
    return c.seconds > 0 ? std::chrono::steady_clock::now() < stopAt : next <= c.last;
  };
  while (more() || !running.empty()) {
    while (more() && static_cast<int>(running.size()) < c.jobs) {
      Running r;
      r.seed = next++;
      r.dir = fs::current_path() / ("seed-" + std::to_string(r.seed));
      Scenario s;
      Prepare(gen, c, r.seed, r.dir, s);
      r.engineSeed = s.engineSeed;
      r.pid = Start(c, r.dir, s);
      if (r.pid <= 0) {
        std::fprintf(stderr, "scenario_fuzz: cannot start %s\n", c.host.c_str());
        return 2;
      }
      r.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(c.wallSeconds);
      running.push_back(r);
    }
    bool progressed = false;
    for (std::size_t i = 0; i < running.size();) {
      int status = 0;
      bool killed = false;
      const pid_t done = waitpid(running[i].pid, &status, WNOHANG);
      if (done != running[i].pid && std::chrono::steady_clock::now() > running[i].deadline) {
        kill(running[i].pid, SIGKILL);
        waitpid(running[i].pid, &status, 0);
        killed = true;
      } else if (done != running[i].pid) {
        ++i;
        continue;
      }
      Finish(c, findings, running[i], status, killed, tally);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      progressed = true;
    }
    if (!progressed) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("scenario_fuzz: %llu runs, seeds %llu-%llu, %.0f s, %zu failed", static_cast<unsigned long long>(tally.runs),
              static_cast<unsigned long long>(c.first), static_cast<unsigned long long>(next - 1), took,
              tally.failed.size());
  std::printf("\n");
  if (c.options.mark && tally.runs) {
    std::printf("slots reached (runs that ran the slot's script):\n");
    for (const auto& [file, runs] : tally.reached)
      std::printf("  %-20s %5.1f %%\n", file.c_str(), 100.0 * static_cast<double>(runs) / static_cast<double>(tally.runs));
  }
  for (const auto& [signature, seeds] : tally.bySignature) {
    std::printf("  %zu x %s; seeds", seeds.size(), signature.c_str());
    for (std::size_t i = 0; i < seeds.size() && i < 12; ++i) std::printf(" %llu", static_cast<unsigned long long>(seeds[i]));
    std::printf(seeds.size() > 12 ? " ...\n" : "\n");
  }
  return tally.failed.empty() ? 0 : 1;
}
