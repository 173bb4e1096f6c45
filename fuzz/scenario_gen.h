// The scenario fuzzer's generator: one seed gives one scenario (a script in
// every script slot of the fuzzer's data set) and one key sequence that
// plays it, fully determined by the seed, so a failing seed replays
// exactly. Commands come from the engine's command table, their arguments
// are shaped by the usage file (the right count and kinds, with boundary
// values and some malformed lines).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/script_usages.h"

namespace orvel::scenario {

// A small generator of our own: std's distributions differ between
// libraries, and a seed must give the same scenario everywhere.
class Rng {
 public:
  // The seed goes through the mixer first: neighbouring seeds must not give
  // streams that are one another shifted by a step.
  explicit Rng(std::uint64_t seed) : state_(Mix(seed ^ 0x632BE59BD9B4E019ull)) {}
  std::uint64_t Next();
  // 0 to n - 1; 0 for n of 0.
  std::uint32_t Below(std::uint32_t n) { return n ? static_cast<std::uint32_t>(Next() % n) : 0; }
  // True with the given chance in percent.
  bool Chance(std::uint32_t percent) { return Below(100) < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& from) { return from[Below(static_cast<std::uint32_t>(from.size()))]; }

 private:
  static std::uint64_t Mix(std::uint64_t z);
  std::uint64_t state_;
};

struct Scenario {
  // Files written into the copy of the data set (name relative to DATA1).
  std::vector<std::pair<std::string, std::string>> files;
  std::string keys;         // the key script
  unsigned engineSeed = 0;  // the host's --seed
  // Lines added to the end of the data set's main.cfg (may be empty): the
  // displays placed and sized at and past the window's edges.
  std::string displaySettings;
};

struct Options {
  // Each script starts with a line that prints kReachMark and its file
  // name, so a run's transcript tells which slots it reached; the rest of
  // the scenario stays as it is.
  bool mark = false;
};
constexpr const char* kReachMark = "@reach ";

class Generator {
 public:
  // usages: read from docs/script-commands.txt. Commands are every named
  // code of the engine's command table.
  explicit Generator(const std::map<std::string, usage::Usage>& usages);

  Scenario Make(std::uint64_t seed, const Options& options) const;

  // One generated script for the slot of the given file name, for tests
  // and for minimising a finding by hand.
  std::string MakeScript(std::uint64_t seed, const std::string& file, const Options& options) const;

  // The display settings of a seed (a quarter of the seeds have some), from
  // a stream of their own.
  static std::string DisplaySettings(std::uint64_t seed);
  // The first-person files of a seed (a fifth of the seeds see the field in
  // first person, with frames whose elements take extreme values) and the
  // overhead frames at extreme sizes (a tenth), from a stream of their own.
  static std::vector<std::pair<std::string, std::string>> ViewFiles(std::uint64_t seed);
  // The data set's MAPSET.dat as the first-person seeds write it.
  static std::string FirstPersonMapSet();

  struct Command {
    std::string name;
    std::uint16_t code = 0;
    usage::Sequence synopsis;
    usage::Vocabulary vocabulary;
  };
  const std::vector<Command>& Commands() const { return commands_; }

 private:
  std::vector<Command> commands_;
  std::map<std::string, std::size_t> byName_;
};

// The run folder of a scenario: dir (emptied first) gets a copy of the data
// set `data` as DATA1 with the scenario's files and display settings, and its
// keys as keys.txt. False, with the reason, when a file cannot be written.
bool WriteRunFolder(const Scenario& s, const std::filesystem::path& data, const std::filesystem::path& dir,
                    std::string& error);

// A seed or a range of them, "SEED" or "FIRST-LAST" (FIRST <= LAST).
bool ParseSeedRange(const std::string& text, std::uint64_t& first, std::uint64_t& last);

}  // namespace orvel::scenario
