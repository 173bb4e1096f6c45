// Every way the home map is left, against every way its data keeps it: what
// the player changed there (the gem taken, the ONCE trap spent, the REMOVE
// stone gone, the FILL table's two hermits placed once, INITDONE) must be
// there when the hero comes back, and again after a save and a load.
//
// The seven copies of tests/data/map_keeps differ only in the home's head
// (and the yard's group); each is made at test time in the build folder.
// The Yell's report prints the home's state: "the gem is gone" or "the gem
// lies there", "the trap fires" when the spent trap is fired again, "the
// stone fires" when the stone's cell still holds it, and "the home is
// filled once" or "twice" by the hermits on the map.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/host_process.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

const std::string kHost = std::string(ORVEL_BINARY_DIR) + "/orvel";

struct Variant {
  const char* name;
  const char* head;   // the home's keys of how it is kept
  const char* group;  // the yard's group line
};

const Variant kVariants[] = {
    {"save_only", "SAVE: 1", ""},
    {"fbuffer", "SAVE: 1\nGROUP: 1\nFBUFFER: 1\nUSECBUFFERING: 1", "GROUP: 1"},
    {"mbuffer_mode0", "SAVE: 1\nGROUP: 1\nMBUFFER: 1\nUSECBUFFERING: 0", "GROUP: 1"},
    {"mbuffer_mode1", "SAVE: 1\nGROUP: 1\nMBUFFER: 1\nUSECBUFFERING: 1", "GROUP: 1"},
    {"mbuffer_mode2", "SAVE: 1\nGROUP: 1\nMBUFFER: 1\nUSECBUFFERING: 2", "GROUP: 1"},
    {"mbuffer_no_group", "SAVE: 1\nMBUFFER: 1\nUSECBUFFERING: 1", ""},
    {"group_neither", "SAVE: 1\nGROUP: 1\nUSECBUFFERING: 1", "GROUP: 1"},
};

// A new game; the player's changes: the gem taken on the start cell, the
// trap and the stone east of it stepped on.
const char* const kNewGame = "1\n";
const char* const kChanges = "G\nRight\nRight\n";
const char* const kHome = "Y\nb\n";
const char* const kReport = "Y\nr\n";
const char* const kSaveX = "F3\nEsc\ntext:x\nEnter\n";
const char* const kLoadX = "F4\nEsc\ntext:x\nEnter\n";
// Down the hatch (a buffering place) and saved as "w" in the yard, so that
// the home's state reaches the save from the store its data keeps it in.
const char* const kAwaySaved = "Right\nRight\nRight\nE\nF3\nEsc\ntext:w\nEnter\n";

struct Way {
  const char* name;
  std::string keys;       // from the changes to the home again
  std::string thenKeys;   // a second run in the same folder (after Q)
  bool savedAway = false; // "w" was saved while the home was away
  std::string before = "";  // between the new game and the changes
};

std::vector<Way> Ways() {
  const std::string back = kHome;
  return {
      {"edge", "Right\nRight\nRight\nRight\nRight\nY\n" + back, ""},
      {"location", "Right\nRight\nE\n" + back, ""},
      {"buffering_location", "Right\nRight\nRight\nE\n" + back, ""},
      {"climb", "Down\nK\n" + back, ""},
      {"zoom_entry_and_exit", "Y\nz\nY\nx\n", ""},
      // The zoom map left by a teleport is the battle's own: kept nowhere.
      {"zoom_map_left_by_teleport", "Y\nz\nY\nt\n" + back, ""},
      {"teleport", "Y\nt\n" + back, ""},
      {"teleport_cbuffering", "Y\nc\n" + back, ""},
      {"teleport_in_place_cbuffering_then_door", "Y\ns\nRight\nE\n" + back, ""},
      {"teleport_in_place_then_door", "Y\np\nRight\nE\n" + back, ""},
      // The door after an in-place -CBUFFERING is an ordinary exit: the home
      // is in the slot that key 3 loads.
      {"teleport_in_place_cbuffering_then_door_then_key_3", "Y\ns\nRight\nE\nY\nw\nSpace\nM\n3\n" + back, ""},
      {"battle_count_then_teleport", "Y\nu\n" + back, ""},
      {"f4", std::string(kAwaySaved) + "F4\nEsc\ntext:w\nEnter\n" + back, "", true},
      {"options_l", std::string(kAwaySaved) + "F2\nL\nEsc\ntext:w\nEnter\n" + back, "", true},
      {"end_menu_l", std::string(kAwaySaved) + "Y\nw\nSpace\nL\nEsc\ntext:w\nEnter\n" + back, "", true},
      {"end_menu_m_key_3", std::string(kAwaySaved) + "Y\nw\nSpace\nM\n3\n" + back, "", true},
      {"q_then_key_3", std::string(kAwaySaved) + "Q\nY\nY\n", "3\n" + back, true},
      // A load after an in-place -CBUFFERING sets the home up in its group:
      // the changes made after it are kept by the next buffering move.
      {"teleport_in_place_cbuffering_then_f4", "Right\nRight\nRight\nE\n" + back, "", false,
       "F3\nEsc\ntext:v\nEnter\nY\ns\nF4\nEsc\ntext:v\nEnter\n"},
  };
}

// The report lines of a run, in order.
std::vector<std::string> ReportLines(const std::string& transcript) {
  static const char* const kLines[] = {"the gem is gone",      "the gem lies there",       "the trap fires",
                                       "the stone fires",      "the home is filled once",  "the home is filled twice"};
  std::vector<std::string> out;
  std::istringstream in(transcript);
  for (std::string line; std::getline(in, line);)
    for (const char* report : kLines)
      if (line == std::string("T: ") + report) out.push_back(report);
  return out;
}

std::string ReadFile(const fs::path& path) { return test::ReadFile(path.string()); }

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The data set with the home kept as the variant says.
void MakeCopy(const Variant& v, const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path data = dir / "DATA1";
  fs::copy(fs::path(ORVEL_TEST_DATA) / "map_keeps" / "DATA1", data, fs::copy_options::recursive);
  for (const char* name : {"map1.dat", "map2.dat"}) {
    std::string text = ReadFile(data / (std::string(name) + ".in"));
    Replace(text, name == std::string("map1.dat") ? "@KEEPS@" : "@GROUP@", name == std::string("map1.dat") ? v.head : v.group);
    std::ofstream(data / name, std::ios::binary) << text;
    fs::remove(data / (std::string(name) + ".in"));
  }
}

int Play(const fs::path& dir, const std::string& keys, const char* transcript) {
  std::ofstream(dir / "keys.txt") << keys;
  const pid_t pid = test::Spawn({kHost, "--headless", "--seed", "2", "--dir", dir.string(), "--keys",
                                 (dir / "keys.txt").string(), "--transcript", (dir / transcript).string()},
                                {});
  return pid ? test::WaitFor(pid, std::chrono::seconds(60)) : -1;
}

struct Cell {
  Variant variant;
  Way way;
};

std::vector<Cell> Cells() {
  std::vector<Cell> cells;
  for (const Variant& v : kVariants)
    for (const Way& w : Ways()) cells.push_back({v, w});
  return cells;
}

void PrintTo(const Cell& c, std::ostream* out) { *out << c.variant.name << " left by " << c.way.name; }

class MapKeeps : public ::testing::TestWithParam<Cell> {};

TEST_P(MapKeeps, WhatThePlayerChangedIsThereOnReturnAndAfterALoad) {
  const Cell& c = GetParam();
  const fs::path dir =
      fs::path(ORVEL_BINARY_DIR) / "tests" / "e2e" / "work" / "map_keeps" / (std::string(c.variant.name) + "." + c.way.name);
  MakeCopy(c.variant, dir);
  // Back home: the report; then saved and loaded again: the report.
  const std::string tail = std::string(kReport) + kSaveX + kLoadX + kReport;
  std::vector<std::string> lines;
  if (c.way.thenKeys.empty()) {
    ASSERT_EQ(Play(dir, kNewGame + c.way.before + kChanges + c.way.keys + tail, "t1.txt"), 0);
    lines = ReportLines(ReadFile(dir / "t1.txt"));
  } else {
    ASSERT_EQ(Play(dir, kNewGame + c.way.before + kChanges + c.way.keys, "t1.txt"), 0);
    ASSERT_EQ(Play(dir, c.way.thenKeys + tail, "t2.txt"), 0);
    lines = ReportLines(ReadFile(dir / "t1.txt") + ReadFile(dir / "t2.txt"));
  }
  // Every cell of this table keeps the home: each copy saves or buffers it
  // by its data, whichever way it is left. What is not kept is the battle's
  // own zoom map, below.
  const std::vector<std::string> kept = {"the trap fires", "the stone fires", "the gem is gone",
                                         "the home is filled once", "the gem is gone", "the home is filled once"};
  EXPECT_EQ(lines, kept);
  // The head the saves wrote is the one play left: INITDONE set.
  EXPECT_NE(ReadFile(dir / "save" / "x" / "map1.dat").find("INITDONE: 1"), std::string::npos);
  if (c.way.savedAway) {
    EXPECT_NE(ReadFile(dir / "save" / "w" / "map1.dat").find("INITDONE: 1"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(dir / "save" / "x" / "map3.dat"));
}

INSTANTIATE_TEST_SUITE_P(Matrix, MapKeeps, ::testing::ValuesIn(Cells()), [](const auto& info) {
  return std::string(info.param.variant.name) + "_" + info.param.way.name;
});

}  // namespace
}  // namespace orvel
