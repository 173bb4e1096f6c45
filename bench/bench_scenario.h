// A scenario written for a benchmark into a work folder of the build tree: a
// square map of land with a stone in every fifth cell of every seventh row,
// N creatures (wandering hares, and where asked hostile wolves among them)
// and M items in its map file, the two creature definitions and one item
// definition, and a game that loads it through the engine's own loader.
#pragma once


#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/m_display.h"
#include "graphics/tile.h"
#include "graphics/tile_set.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/pc.h"
#include "world/q_map.h"

namespace orvel::bench {

enum : std::uint16_t { kLand = 1, kStone = 2, kCreatureTile = 3, kItemTile = 4, kPlayerTile = 5 };
constexpr std::uint16_t kCreatureDef = 1, kHunterDef = 2, kItemDef = 1;

// Moves into a fresh work folder of the build tree for the object's life.
class WorkDir {
 public:
  explicit WorkDir(const std::string& name) : previous_(std::filesystem::current_path()) {
    path_ = std::filesystem::path(ORVEL_BENCH_WORK) / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "DATA1");
    std::filesystem::create_directories(path_ / "save" / "Default1");
    std::filesystem::current_path(path_);
  }
  ~WorkDir() { std::filesystem::current_path(previous_); }
  void Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(path_ / relative, std::ios::binary) << bytes;
  }
  std::uintmax_t Size(const std::string& relative) const { return std::filesystem::file_size(path_ / relative); }

 private:
  std::filesystem::path previous_, path_;
};

inline bool IsStone(int x, int y) { return y % 7 == 3 && x % 5 == 0; }

// The map cell file (height before width, cells low byte first).
inline std::string MapCells(int size) {
  std::string bytes = "QUILLBARROW977 B1 V1\n" + std::to_string(size) + " " + std::to_string(size) + " 2\n<Data>\n";
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint16_t id = IsStone(x, y) ? kStone : kLand;
      bytes += static_cast<char>(id & 0xff);
      bytes += static_cast<char>(id >> 8);
    }
  return bytes;
}

// The object lists: creatures on land cells spread over the map, items on
// the cells beside them. With hunterEvery, every such creature is a hostile
// wolf instead of a wandering hare.
inline std::string ObjectLists(int size, int creatures, int items, int hunterEvery = 0) {
  std::string text = "QUILLBARROW977 DATA V1\n\nCLIST: " + std::to_string(creatures) + "\n";
  auto cell = [size](int i, int* x, int* y) {
    long long n = static_cast<long long>(i) * 7919 % (static_cast<long long>(size) * size);
    *x = static_cast<int>(n % size);
    *y = static_cast<int>(n / size);
    if (IsStone(*x, *y)) *x = (*x + 1) % size;
  };
  for (int i = 1; i <= creatures; ++i) {
    int x, y;
    cell(i, &x, &y);
    const bool hunter = hunterEvery > 0 && i % hunterEvery == 0;
    text += "C: " + std::to_string(i) + (hunter ? " 2 " : " 1 ") + std::to_string(x) + " " + std::to_string(y) +
            (hunter ? " ; 5 0 HOSTILE\n" : " ; 5 0 WANDER\n");
  }
  text += "END\n\nILIST: " + std::to_string(items) + "\n";
  for (int i = 1; i <= items; ++i) {
    int x, y;
    cell(i + creatures, &x, &y);
    text += "I: " + std::to_string(i) + " 1 " + std::to_string(x) + " " + std::to_string(y) + " ; 1 0\n";
  }
  return text + "END\n";
}

// A map file: the object lists with the map's own lines (its game data)
// between the tag line and the lists.
inline std::string MapFile(const std::string& head, const std::string& lists) {
  const std::size_t body = lists.find('\n') + 1;
  return lists.substr(0, body) + head + lists.substr(body);
}

// A game with the definitions and tiles of the scenario, no map loaded yet.
struct ScenarioGame {
  ScenarioGame() {
    tiles.Init(32, 0, 0);
    AddTile(kLand, kTerrainLand, kViewUnblocked);
    AddTile(kStone, 1, kViewBlocked);
    AddTile(kCreatureTile, kTerrainNone, kViewUnblocked);
    AddTile(kItemTile, kTerrainNone, kViewUnblocked);
    AddTile(kPlayerTile, kTerrainNone, kViewUnblocked);
    display.Init(0, 0, 15, 11, 1);
    game.ohDisplay = &display;
    game.ohTileSet = &tiles;
    display.SetTileSet(&tiles, nullptr);
    game.soundOn = 0;
    game.creatureDefs = std::make_unique<CVPList>();
    game.creatureDefs->Init(3);
    AddCreatureDef(kCreatureDef, "Hare");
    // A wolf's bite: one point, two on a critical hit.
    CCreatureDef* wolf = AddCreatureDef(kHunterDef, "Wolf");
    wolf->dmgCount = 1;
    wolf->dmgSides = 1;
    game.itemDefs = std::make_unique<CVPList>();
    game.itemDefs->Init(2);
    auto* item = new CItemDef;
    item->id = kItemDef;
    item->SetName("Stone");
    item->tile = kItemTile;
    game.itemDefs->Set(kItemDef, item);
    game.pc = std::make_unique<CPC>();
    game.pc->Init();
    game.pc->creatureDef->SetName("Ann");
    game.pc->creatureDef->moveClass = kTerrainLand;
    game.pc->creatureDef->maxHP = 30000;
    game.pcTile = kPlayerTile;
  }
  CCreatureDef* AddCreatureDef(std::uint16_t id, const char* name) {
    auto* def = new CCreatureDef;
    def->id = id;
    def->SetName(name);
    def->maxHP = 5;
    def->tile = kCreatureTile;
    def->moveClass = kTerrainLand;
    game.creatureDefs->Set(id, def);
    return def;
  }
  void AddTile(std::uint16_t id, std::uint16_t terrain, std::uint8_t view) {
    auto* tile = new CTile;
    tile->terrainClass = terrain;
    tile->viewClass = view;
    tiles.Add(id, tile);
  }
  CTileSet tiles;
  CMDisplay display;
  CGame game;
};

}  // namespace orvel::bench
