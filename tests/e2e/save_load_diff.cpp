// The save/load differential check: seeded random key sequences played on
// the headless host twice, once straight through and once with a load in
// the middle, and the game saved at the end compared file by file. A field
// that a save drops, or that a load fails to put back, shows as a
// difference in the end save of the run that loaded.
//
//   save_load_diff --host ORVEL [--data DIR] [--seeds FIRST-LAST] [--keys N]
//                  [--work DIR] [--findings DIR] [--keep] [--buffer-variants]
//
// --buffer-variants plays each seed on seven copies of the data set that
// differ only in how the vale and the cellar are kept (SAVE: only; FBUFFER;
// MBUFFER with USECBUFFERING 0, 1 and 2; MBUFFER in no group; a group with
// neither), so a map that one way of keeping brings back different shows.
//
// The test run plays a handful of seeds (e2e.save_load_diff, a few
// seconds). To look further, play more and longer sequences, for example
//
//   build/tests/e2e/save_load_diff --host build/orvel --seeds 1-2000 --keys 200
//
// A seed whose two end saves differ prints the files that differ with the
// first differing line, and leaves both runs (data set copy, keys,
// transcript, saves) in DIR/seed-SEED (DIR: save-load-diff-findings); the
// keys files there replay it by hand with the host line printed. --keep
// leaves every seed's runs in the work folder, to see what the keys did.
//
// Both runs are the same key sequence, with the same --seed, up to the
// middle, where both save the game as "mid"; the run that loads then loads
// "mid" at once (F4, in the same process), and both play the rest of the
// sequence and save as "end". So the save itself, and whatever a save
// changes in the running game, happen in both; only the load is the
// difference. Just before the end save a yell (whose script takes the
// player through every map, leaving each as its settings say) brings the
// state of every map into play and so into the end save, wherever it was
// held; the random steps yell now and then too. What the engine is meant
// not to keep across a load is kept out of the comparison by the design,
// not by skipping bytes:
// - the dice: the load happens in the same process, and the generator is
//   no part of a save or of a load, so the rolls after the middle are the
//   same in both runs unless the load itself rolls (which is a difference
//   worth seeing);
// - the turn script and the start script, which start again at the load's
//   map set-up: the data set's (tests/data/save_load_diff) only set a flag
//   to a fixed value, so running again leaves the same state;
// - the encounter counter of a table, which restarts at a map set-up: the
//   data set's tables roll every turn (frequency 1), so the counter is
//   always 0;
// - the temporary script changes that a set-up undoes: the data set makes
//   none; nor does it use terrain effects, whose timer a load restarts, or
//   missile weapons, whose last target a map set-up forgets.
// A sequence whose middle save cannot be made (a prompt is open, the map
// refuses saving) moves its middle on by a key and tries again, so every
// seed compares a real load.
//
// What it sees is what a load loses that play keeps: a field the loader
// drops fails nearly every seed. A field that a save writes wrong is lost
// in the straight run too, as soon as play reads that map back from the
// slot (every yell's tour does), so it shows only where the run that loaded
// meets it before that: a trigger's DONE never written went unseen in a
// hundred seeds. Such faults want tests of their own.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/random.h"
#include "tests/support/file_tree.h"
#include "tests/support/host_process.h"

namespace fs = std::filesystem;
using orvel::RandomInt;
using orvel::SetRandomSeed;
using orvel::test::FileTree;

namespace {

struct Config {
  std::string host;
  std::string data = ORVEL_SAVE_LOAD_DIFF_DATA;
  std::string work = "save-load-diff-work";
  std::string findings = "save-load-diff-findings";
  unsigned first = 1, last = 8;
  int keys = 60;
  bool keep = false;
  bool bufferVariants = false;
};

// How the vale and the cellar are kept, in place of their own keys.
struct KeepVariant {
  const char* name;
  const char* keys;
};
const KeepVariant kKeepVariants[] = {
    {"save_only", "SAVE: 1\n"},
    {"fbuffer", "SAVE: 1\nGROUP: 1\nFBUFFER: 1\nUSECBUFFERING: 1\n"},
    {"mbuffer_mode0", "SAVE: 1\nGROUP: 1\nMBUFFER: 1\nUSECBUFFERING: 0\n"},
    {"mbuffer_mode1", "SAVE: 1\nGROUP: 1\nMBUFFER: 1\nUSECBUFFERING: 1\n"},
    {"mbuffer_mode2", "SAVE: 1\nGROUP: 1\nMBUFFER: 1\nUSECBUFFERING: 2\n"},
    {"mbuffer_no_group", "SAVE: 1\nMBUFFER: 1\nUSECBUFFERING: 1\n"},
    {"group_neither", "SAVE: 1\nGROUP: 1\nUSECBUFFERING: 1\n"},
};

// How many places past the chosen middle are tried for the middle save.
constexpr int kMiddleTries = 8;
// Virtual time a run may use (the data set never waits long), and the wall
// clock for one run.
constexpr const char* kTimeLimitMs = "3600000";
constexpr auto kWallLimit = std::chrono::seconds(60);

int Usage() {
  std::fprintf(stderr,
               "usage: save_load_diff --host ORVEL [--data DIR] [--seeds FIRST-LAST] [--keys N]\n"
               "                      [--work DIR] [--findings DIR] [--keep] [--buffer-variants]\n");
  return 2;
}

bool ParseArgs(int argc, char** argv, Config& c) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--keep") {
      c.keep = true;
      continue;
    }
    if (a == "--buffer-variants") {
      c.bufferVariants = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string v = argv[++i];
    if (a == "--host") {
      c.host = v;
    } else if (a == "--data") {
      c.data = v;
    } else if (a == "--work") {
      c.work = v;
    } else if (a == "--findings") {
      c.findings = v;
    } else if (a == "--keys") {
      c.keys = std::atoi(v.c_str());
      if (c.keys < 2 || c.keys > 100000) return false;
    } else if (a == "--seeds") {
      char* end = nullptr;
      c.first = static_cast<unsigned>(std::strtoul(v.c_str(), &end, 10));
      c.last = c.first;
      if (*end == '-') c.last = static_cast<unsigned>(std::strtoul(end + 1, &end, 10));
      if (*end != '\0' || c.last < c.first) return false;
    } else {
      return false;
    }
  }
  return !c.host.empty();
}

// One step of play: one to two key lines. Only keys that end at the command
// prompt again (an attack or a look takes its direction along), and none
// that quits, saves or loads.
std::vector<std::string> RandomStep() {
  static const char* const kArrows[] = {"Up", "Down", "Left", "Right"};
  const int r = RandomInt(1, 100);
  const char* arrow = kArrows[RandomInt(0, 3)];
  if (r <= 40) return {arrow};
  if (r <= 46) return {"Space"};
  if (r <= 58) return {"G"};
  if (r <= 73) return {"E"};
  if (r <= 83) return {"A", arrow};
  if (r <= 86) return {"Ctrl+L", arrow};
  if (r <= 90) return {"Y"};
  if (r <= 95) return {"B"};
  return {"X"};
}

// The lines that save the game under a name, and that load it.
std::string SaveKeys(const char* name) {
  // Esc clears the name the prompt offers.
  return std::string("F3\nEsc\ntext:") + name + "\nEnter\n";
}
std::string LoadKeys(const char* name) { return std::string("F4\nEsc\ntext:") + name + "\nEnter\n"; }

std::string Joined(const std::vector<std::vector<std::string>>& steps, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i)
    for (const std::string& line : steps[i]) out += line + "\n";
  return out;
}

// The keys of how a map is kept, replaced in its game data file by those
// of the variant (after the tag line).
void ApplyKeepVariant(const fs::path& file, const KeepVariant& v) {
  std::ifstream in(file, std::ios::binary);
  std::string out, line;
  bool first = true;
  while (std::getline(in, line)) {
    const bool keepKey = line.rfind("SAVE:", 0) == 0 || line.rfind("GROUP:", 0) == 0 ||
                         line.rfind("MBUFFER:", 0) == 0 || line.rfind("FBUFFER:", 0) == 0 ||
                         line.rfind("USECBUFFERING:", 0) == 0;
    if (!keepKey) out += line + "\n";
    if (first) out += v.keys;
    first = false;
  }
  in.close();
  std::ofstream(file, std::ios::binary) << out;
}

// One run of the keys in a fresh copy of the data set (kept as the variant
// says, when there is one); the exit code.
int Play(const Config& c, const fs::path& dir, const std::string& keys, unsigned seed,
         const KeepVariant* variant = nullptr) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(c.data, dir, fs::copy_options::recursive);
  if (variant)
    for (const char* map : {"map1.dat", "map2.dat"}) ApplyKeepVariant(dir / "DATA1" / map, *variant);
  std::ofstream(dir / "keys.txt") << keys;
  const std::vector<std::string> args = {
      c.host,     "--headless", "--dir", dir.string(), "--keys", (dir / "keys.txt").string(), "--transcript",
      (dir / "transcript.txt").string(), "--seed", std::to_string(seed), "--time-limit", kTimeLimitMs};
  const pid_t pid = orvel::test::Spawn(args, {});
  return pid ? orvel::test::WaitFor(pid, kWallLimit) : -1;
}

// The first line at which two texts differ, for the report.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string lx, ly;
  for (int line = 1;; ++line) {
    const bool hx = static_cast<bool>(std::getline(x, lx)), hy = static_cast<bool>(std::getline(y, ly));
    if (!hx && !hy) return "same lines";
    if (!hx || !hy || lx != ly)
      return "line " + std::to_string(line) + ": \"" + (hx ? lx : "<end>") + "\" / \"" + (hy ? ly : "<end>") + "\"";
  }
}

// The differences of the end saves, one line each; none when they match.
std::vector<std::string> Compare(const FileTree& straight, const FileTree& loaded) {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : straight) {
    auto it = loaded.find(name);
    if (it == loaded.end())
      out.push_back(name + ": only in the straight run");
    else if (it->second != bytes)
      out.push_back(name + ": " + FirstDifference(bytes, it->second) + " (straight / loaded)");
  }
  for (const auto& [name, bytes] : loaded)
    if (!straight.count(name)) out.push_back(name + ": only in the run that loaded");
  return out;
}

enum class Outcome { kSame, kDifferent, kNoMiddle, kFailed };

Outcome CheckSeed(const Config& c, unsigned seed, const KeepVariant* variant = nullptr) {
  SetRandomSeed(seed);
  std::vector<std::vector<std::string>> steps;
  for (int i = 0; i < c.keys; ++i) steps.push_back(RandomStep());
  const std::string label = "seed-" + std::to_string(seed) + (variant ? std::string("-") + variant->name : "");
  const fs::path base = fs::path(c.work) / label;
  const fs::path straightDir = base / "straight", loadedDir = base / "loaded";
  const std::size_t start = static_cast<std::size_t>(RandomInt(c.keys / 4, c.keys / 2));
  for (std::size_t middle = start; middle < start + kMiddleTries && middle < steps.size(); ++middle) {
    // A new game, the first steps and the middle save; the rest and the end save.
    const std::string before = "1\n" + Joined(steps, 0, middle) + SaveKeys("mid");
    // Before the end save a yell takes the player through every map (the
    // data set's yell script), so that each map's state as play finds it
    // goes into the end save, wherever it was held.
    const std::string after = Joined(steps, middle, steps.size()) + "Y\n" + SaveKeys("end");
    const std::string straight = before + after;
    const std::string loaded = before + LoadKeys("mid") + after;
    if (Play(c, straightDir, straight, seed, variant) != 0) {
      std::printf("seed %u: the straight run failed (see %s)\n", seed, straightDir.c_str());
      return Outcome::kFailed;
    }
    const FileTree mid = orvel::test::ReadTree((straightDir / "save" / "mid").string());
    const FileTree end = orvel::test::ReadTree((straightDir / "save" / "end").string());
    if (mid.empty() || end.empty()) continue;  // no save there: a prompt was open, or the map refuses
    if (Play(c, loadedDir, loaded, seed, variant) != 0) {
      std::printf("seed %u: the run that loads failed (see %s)\n", seed, loadedDir.c_str());
      return Outcome::kFailed;
    }
    const std::vector<std::string> differences =
        Compare(end, orvel::test::ReadTree((loadedDir / "save" / "end").string()));
    if (differences.empty()) {
      if (!c.keep) fs::remove_all(base);
      return Outcome::kSame;
    }
    std::printf("%s: the end saves differ (middle after step %zu of %d):\n", label.c_str(), middle, c.keys);
    for (const std::string& d : differences) std::printf("  %s\n", d.c_str());
    const fs::path kept = fs::path(c.findings) / label;
    fs::remove_all(kept);
    fs::create_directories(kept.parent_path());
    fs::rename(base, kept);
    std::printf("  both runs are in %s; replay one with\n  %s --headless --dir %s/loaded --keys %s/loaded/keys.txt"
                " --seed %u\n",
                kept.c_str(), c.host.c_str(), kept.c_str(), kept.c_str(), seed);
    return Outcome::kDifferent;
  }
  if (!c.keep) fs::remove_all(base);
  return Outcome::kNoMiddle;
}

}  // namespace

int main(int argc, char** argv) {
  Config c;
  if (!ParseArgs(argc, argv, c)) return Usage();
  int same = 0, different = 0, noMiddle = 0, failed = 0;
  for (unsigned seed = c.first; seed <= c.last; ++seed) {
    std::vector<const KeepVariant*> variants = {nullptr};
    if (c.bufferVariants) {
      variants.clear();
      for (const KeepVariant& v : kKeepVariants) variants.push_back(&v);
    }
    for (const KeepVariant* variant : variants) {
      switch (CheckSeed(c, seed, variant)) {
        case Outcome::kSame: ++same; break;
        case Outcome::kDifferent: ++different; break;
        case Outcome::kNoMiddle: ++noMiddle; break;
        case Outcome::kFailed: ++failed; break;
      }
    }
    if (seed == c.last) break;  // the last unsigned value
  }
  std::printf("%d seeds alike, %d different, %d without a middle save, %d failed runs\n", same, different,
              noMiddle, failed);
  // A batch in which no seed compared a load proves nothing.
  return different || failed || same == 0 ? 1 : 0;
}
