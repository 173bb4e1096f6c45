// A game over two small maps of the data set, with item, vehicle and
// creature definitions, a tile set that knows land and water, and a player
// who walks on land: the ground the item and vehicle rules are tested on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/m_display.h"
#include "graphics/tile.h"
#include "graphics/tile_set.h"
#include "tests/graphics/map_fixture.h"
#include "tests/support/temp_dir.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/i_container.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel::test {

// Tile ids: land and water cells, the creature, the items, the vehicles and
// the player on foot.
enum : std::uint16_t {
  kLand = 1, kWater = 2, kOrcTile = 7, kGoldTile = 20, kChestTile = 21, kArrowTile = 22, kSkiffItemTile = 23,
  kBoltTile = 24, kKeyTile = 25, kShipTile = 30, kSkiffTile = 31, kWalkerTile = 40
};
// Item definition ids.
enum : std::uint16_t { kGold = 1, kChest = 2, kArrows = 3, kSkiffItem = 4, kBolts = 5, kKey = 6 };
// Vehicle definition ids.
enum : std::uint16_t { kShip = 1, kSkiff = 2 };

// The first seed whose next d100 roll is the given one, so a test can name
// the roll a rule will see.
inline unsigned SeedForRoll(int roll) {
  for (unsigned seed = 1;; ++seed) {
    SetRandomSeed(seed);
    if (RandomInt(1, 100) == roll) {
      SetRandomSeed(seed);
      return seed;
    }
  }
}

// The lines printed since the last call, the unfinished last one included
// (a prompt); the captured text starts afresh.
inline std::vector<std::string> TakePrintedLines() {
  std::vector<std::string> lines = TakeCapturedLines();
  std::string rest = CapturedPartialLine();
  if (!rest.empty()) lines.push_back(rest);
  ClearCapturedText();
  return lines;
}

struct ThingsWorld {
  TempDir dir;
  CTileSet tiles;
  CMDisplay display;
  CGame game;

  // Both maps are 6 x 4: land in columns 0 to 3, water in 4 and 5.
  explicit ThingsWorld(const std::string& map1 = "", const std::string& map2 = "") {
    std::vector<std::uint16_t> cells;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) cells.push_back(x < 4 ? kLand : kWater);
    dir.Write("DATA1/1.map", MapFileBytes(6, 4, cells));
    dir.Write("DATA1/2.map", MapFileBytes(6, 4, cells));
    dir.Write("DATA1/map1.dat", map1);
    dir.Write("DATA1/map2.dat", map2);
    dir.Write("save/Default1/version.dat", "");
    tiles.Init(32, 0, 0);
    AddTile(kLand, kTerrainLand);
    AddTile(kWater, kTerrainWater);
    for (std::uint16_t id : {kOrcTile, kGoldTile, kChestTile, kArrowTile, kSkiffItemTile, kBoltTile, kKeyTile,
                             kShipTile, kSkiffTile, kWalkerTile})
      AddTile(id, kTerrainNone);
    display.Init(0, 0, 5, 5, 1);
    game.ohDisplay = &display;
    game.ohTileSet = &tiles;
    display.SetTileSet(&tiles, nullptr);
    game.soundOn = 0;
    MakeDefinitions();
    MakePlayer();
    TakeCapturedLines();
  }

  // Runs a script of the given lines as "s.dat" of the data set; the lines
  // it printed, an unfinished last one included.
  std::vector<std::string> RunLines(const std::string& body) {
    int count = 1;
    for (char ch : body) count += ch == '\n';
    dir.Write("DATA1/s.dat", "SCRIPT: " + std::to_string(count) + "\n" + body);
    game.RunScript("s.dat", 0);
    return TakePrintedLines();
  }

  void AddTile(std::uint16_t id, std::uint16_t terrain) {
    auto* tile = new CTile;
    tile->terrainClass = terrain;
    tiles.Add(id, tile);
  }

  CItemDef* ItemDef(std::uint16_t id, const char* name, std::uint16_t type, std::uint16_t tile, int weight) {
    auto* d = new CItemDef;
    d->id = id;
    d->SetName(name);
    d->kind = type;
    d->tile = tile;
    d->weight = weight;
    game.itemDefs->Set(id, d);
    return d;
  }

  CVehicleDef* VehicleDef(std::uint16_t id, const char* name, std::uint16_t moveClass, std::uint16_t tile,
                          float timeFactor, int ac) {
    auto* d = new CVehicleDef;
    d->id = id;
    d->SetName(name);
    d->moveClass = moveClass;
    d->tile = tile;
    d->timeFactor = timeFactor;
    d->ac = static_cast<std::int16_t>(ac);
    game.vehicleDefs->Set(id, d);
    return d;
  }

  void MakeDefinitions() {
    game.itemDefs = std::make_unique<CVPList>();
    game.itemDefs->Init(8);
    ItemDef(kGold, "Gold", kItemCurrency, kGoldTile, 0);
    ItemDef(kChest, "Chest", kItemIContainer, kChestTile, 0);
    ItemDef(kArrows, "Arrows", kItemAmmo, kArrowTile, 1000);
    ItemDef(kSkiffItem, "Skiff", kItemVehicle, kSkiffItemTile, 0)->refId = kSkiff;
    ItemDef(kBolts, "Bolts", kItemAmmo, kBoltTile, 1000);
    ItemDef(kKey, "Iron key", kItemKey, kKeyTile, 0);
    game.vehicleDefs = std::make_unique<CVPList>();
    game.vehicleDefs->Init(4);
    CVehicleDef* ship = VehicleDef(kShip, "Ship", kTerrainWater, kShipTile, 0.5f, 2);
    ship->cargoCap = 10000;
    ship->hp = 40;
    ship->sound1 = 4;
    VehicleDef(kSkiff, "Skiff", kTerrainWater, kSkiffTile, 1.0f, -1);
    game.creatureDefs = std::make_unique<CVPList>();
    game.creatureDefs->Init(4);
    auto* orc = new CCreatureDef;
    orc->id = 2;
    orc->SetName("Orc");
    orc->maxHP = 5;
    orc->tile = kOrcTile;
    game.creatureDefs->Set(2, orc);
  }

  void MakePlayer() {
    game.pc = std::make_unique<CPC>();
    game.pc->Init();
    game.pc->baseTile = kWalkerTile;
    game.pc->baseMoveClass = kTerrainLand;
    game.pc->creatureDef->moveClass = kTerrainLand;
    game.pc->creatureDef->tile = kWalkerTile;
    game.pc->attributes[kINT] = 15;
    game.pc->attributes[kDEX] = 12;
    game.pcTile = kWalkerTile;
    CGInventory& inventory = *game.pc->inventory;
    inventory.items = std::make_unique<CVPList>();
    inventory.items->Init(8);
    inventory.itemDefs = game.itemDefs.get();
  }

  CVehicleDef& VDef(std::uint16_t id) { return *static_cast<CVehicleDef*>(game.vehicleDefs->GetByIndex(id - 1)); }
  CItemDef& IDef(std::uint16_t id) { return *static_cast<CItemDef*>(game.itemDefs->GetByIndex(id - 1)); }

  // An item of n units, bound, in no list; a vehicle item carries its craft.
  CItem* NewItem(std::uint16_t defId, int n, const char* craftName = nullptr) {
    CItem* item = game.CreateItem(defId);
    item->count = n;
    if (defId == kSkiffItem) {
      CVehicle* craft = game.CreateVehicle(kSkiff);
      if (craftName) craft->name.reset(AllocString(craftName));
      item->SetVehicle(craft);
    }
    return item;
  }
  // The boarded ship's cargo, made when missing.
  CIContainer& Cargo() { return *game.GetVehicleContainer(game.pc->vehicle.get()); }

  int Overlay(int x, int y) const {
    std::uint16_t id = 0;
    display.GetOverlayArray()->GetCell(&id, x, y);
    return id;
  }
  template <class T>
  T* At(const std::unique_ptr<CVPList>& list, int id) {
    return static_cast<T*>(list->GetByIndex(id - 1));
  }
};

inline bool Printed(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

}  // namespace orvel::test
