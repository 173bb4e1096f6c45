// A small map of land and walls, one creature definition and the player:
// the ground the creature AI and attitude rules are tested on.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/m_display.h"
#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "graphics/tile_set.h"
#include "tests/graphics/map_fixture.h"
#include "tests/support/temp_dir.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"

namespace orvel::test {

using Lines = std::vector<std::string>;
// kGround and kWall serve both as the cell values written into the map file and as the ids under
// which the tile set holds their tiles, so the two uses must stay in step.
enum : std::uint16_t { kGround = 1, kWall = 2, kOrcTile = 7, kWalkerTile = 40 };
constexpr std::uint16_t kOrc = 2;

// A 7 x 5 map drawn as rows of '.' (land) and '#' (wall), one creature
// definition that walks on land, and the player at a chosen cell.
struct AIWorld {
  TempDir dir;
  // The game is given the addresses of tiles and display. Members are destroyed in reverse order,
  // so declaring these two before game keeps them alive until it is gone.
  CTileSet tiles;
  CMDisplay display;
  CGame game;
  CCreatureDef* orc = nullptr;

  explicit AIWorld(const std::vector<std::string>& rows = {".......", ".......", ".......", ".......", "......."}) {
    // The first row sets the width, so there must be at least one row and all must be equally
    // long, or the cell count will not match width times height.
    const int height = static_cast<int>(rows.size()), width = static_cast<int>(rows[0].size());
    std::vector<std::uint16_t> cells;
    // Cells go in row by row from the top: in a 7-wide map, column 3 of row 2 is cell 2 * 7 + 3 =
    // 17. Any character but '#' becomes land.
    for (const std::string& row : rows)
      for (char c : row) cells.push_back(c == '#' ? kWall : kGround);
    dir.Write("DATA1/1.map", MapFileBytes(width, height, cells));
    dir.Write("DATA1/map1.dat", "");
    dir.Write("save/Default1/version.dat", "");
    tiles.Init(32, 0, 0);
    AddTile(kGround, kTerrainLand);
    AddTile(kWall, 1);
    AddTile(kOrcTile, kTerrainNone);
    AddTile(kWalkerTile, kTerrainNone);
    display.Init(0, 0, 5, 5, 1);
    game.ohDisplay = &display;
    game.ohTileSet = &tiles;
    display.SetTileSet(&tiles, nullptr);
    game.soundOn = 0;
    game.creatureDefs = std::make_unique<CVPList>();
    game.creatureDefs->Init(4);
    orc = new CCreatureDef;
    orc->id = kOrc;
    orc->SetName("Orc");
    orc->maxHP = 5;
    orc->tile = kOrcTile;
    orc->moveClass = kTerrainLand;
    game.creatureDefs->Set(kOrc, orc);
    game.pc = std::make_unique<CPC>();
    game.pc->Init();
    game.pc->creatureDef->SetName("Ann");
    game.pc->creatureDef->moveClass = kTerrainLand;
    game.pcTile = kWalkerTile;
    // A failed load is reported but construction goes on, because gtest's ASSERT macros return and
    // cannot be used in a constructor.
    EXPECT_EQ(game.LoadMap(1), 1);
    game.acceptCommands = 1;
    game.diagonalNow = 0;
    game.moveTypeNow = 1;
    TakeCapturedLines();
  }
  void AddTile(std::uint16_t id, std::uint16_t terrain) {
    auto* tile = new CTile;
    tile->terrainClass = terrain;
    tiles.Add(id, tile);
  }
  // Sets the coordinates directly, with no check against walls or the map's edges.
  void PC(int x, int y) {
    game.pcX = x;
    game.pcY = y;
  }
  // The starting cell also becomes the creature's home. A failed creation is recorded as a test
  // failure and returns null.
  CCreature* Add(int x, int y, std::uint8_t mode) {
    CCreature* c = game.CreateApplyCreature(kOrc, x, y, 0);
    EXPECT_NE(c, nullptr);
    if (!c) return nullptr;
    game.SetCreatureHome(c, x, y);
    c->aiMode = mode;
    return c;
  }
  void SetBorder(int slot, std::uint8_t linkKind) {
    auto link = std::make_unique<CBorderLink>();
    link->linkKind = linkKind;
    game.tileMap->SetBorder(slot, game.tileMap->AdoptBorder(std::move(link)));
  }
};

// Equality and the stream operator let EXPECT_EQ compare cells and print them as (x,y).
struct Pos {
  int x, y;
  bool operator==(const Pos& o) const { return x == o.x && y == o.y; }
};
inline std::ostream& operator<<(std::ostream& os, const Pos& p) { return os << "(" << p.x << "," << p.y << ")"; }
// Reads through the pointer, so a null from Add must not reach it.
inline Pos At(const CCreature* c) { return {c->x, c->y}; }

}  // namespace orvel::test
