// Enemy groups (file, amounts, processing), the stored survivors' file,
// zoom-map definitions, the dynamic map builder and the two placements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"
#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "rules/dyn_map_builder.h"
#include "rules/enemy_groups.h"
#include "rules/zoom_map_defs.h"
#include "tests/graphics/map_fixture.h"
#include "tests/support/temp_dir.h"
#include "world/creature.h"
#include "world/game.h"

namespace orvel::test {
namespace {

using Lines = std::vector<std::string>;
using Specs = std::vector<std::pair<int, int>>;

Specs SpecsOf(const CVPList* list) {
  Specs out;
  for (int i = 0; list && i < list->GetCount(); ++i)
    if (const auto* s = static_cast<const ZMEncSpec*>(list->GetByIndex(i))) out.emplace_back(s->creatureId, s->amount);
  return out;
}

struct GroupCase {
  const char* name;
  const char* file;
  Specs specs;
  int total;
};

TEST(EnemyGroups, ProcessingGivesSpecsAndTotals) {
  TempDir dir;
  const GroupCase cases[] = {
      {"subtract", "GROUP: 1 2\nP: 10\nS: S- 100 12 3\n", {{7, 7}, {12, 3}}, 10},
      {"subtract_past_primary", "GROUP: 1 2\nP: 2\nS: S- 100 12 5\n", {{7, 1}, {12, 1}}, 2},
      {"percent", "GROUP: 1 2\nP: 3\nS: % 0 12 50\n", {{7, 3}, {12, 1}}, 4},
      {"adjtotal", "GROUP: 1 2\nADJTOTAL: 20\nP: 7\nID: 9\nS: S 100 12 5\n", {{9, 12}, {12, 8}}, 20},
      {"dice_secondary", "GROUP: 1 2\nP: 1\nS: S 0 12 2 1 3\n", {{7, 1}, {12, -1}}, -1},
      {"dice_primary", "GROUP: 1 1\nP: 1 1 3\n", {{7, 4}}, 4},  // one die of one side, plus 3
      {"other_groups_first", "GROUP: 4 1\nP: 9\nGROUP: 1 1\nP: 5\nGROUP: 2 1\nP: 6\n", {{7, 5}}, 5},
  };
  for (const GroupCase& c : cases) {
    dir.Write("DATA1/egroup0.dat", c.file);
    SetRandomSeed(3);
    std::unique_ptr<CEGroup> group = LoadEGroup(1, 0, 1, 0);
    ASSERT_TRUE(group) << c.name;
    CVPList* specs = nullptr;
    std::int16_t total = 0;
    ASSERT_EQ(ProcessEGroup(&specs, &total, group.get(), 7), 1) << c.name;
    Specs got = SpecsOf(specs);
    if (c.total < 0) {
      // Dice: 1 to 2 plus 3.
      ASSERT_EQ(got.size(), 2u) << c.name;
      EXPECT_GE(got[1].second, 4) << c.name;
      EXPECT_LE(got[1].second, 5) << c.name;
      EXPECT_EQ(total, 1 + got[1].second) << c.name;
    } else {
      EXPECT_EQ(got, c.specs) << c.name;
      EXPECT_EQ(total, c.total) << c.name;
    }
    FreeSpecList(specs);
  }
  ClearCapturedText();
}

TEST(EnemyGroups, ChanceSkipsAnEntryAboutAsOftenAsItSays) {
  TempDir dir;
  dir.Write("DATA1/egroup0.dat", "GROUP: 1 2\nP: 1\nS: S 30 12 1\n");
  std::unique_ptr<CEGroup> group = LoadEGroup(1, 0, 1, 0);
  ASSERT_TRUE(group);
  SetRandomSeed(11);
  int with = 0;
  for (int i = 0; i < 1000; ++i) {
    CVPList* specs = nullptr;
    ASSERT_EQ(ProcessEGroup(&specs, nullptr, group.get(), 7), 1);
    with += CountSpecs(specs) == 2;
    FreeSpecList(specs);
  }
  EXPECT_GT(with, 240);
  EXPECT_LT(with, 360);
}

TEST(EnemyGroups, BrokenFilesAndReferenceChains) {
  TempDir dir;
  struct Bad {
    const char* file;
    Lines lines;
  } bad[] = {
      {"GROUP: 1 2\nP: 1 2\n", {"ERROR (LoadEGroup/P): Use 1 or 3 params"}},
      {"GROUP: 1 2\nADJTOTAL: 1 2\n", {"ERROR (LoadEGroup/ADJTOTAL): Use 1 or 3 params"}},
      {"GROUP: 1 2\nP: 1\nP: 2\n", {"ERROR (LoadEGroup): Primary entry already defined"}},
      {"GROUP: 1 2\nS: S 100 3 1\n", {"ERROR (LoadEGroup): Primary entry not defined"}},
      {"GROUP: 1 2\nP: 1\nS: X 100 3 1\n", {"ERROR (LoadEGroup/S): Invalid type X"}},
      {"GROUP: 1 2\nP: 1\nS: S 100 3\n", {"ERROR (LoadEGroup/S): Use 4 or 6 params"}},
      {"GROUP: 1 0\nP: 1\n", {"ERROR (LoadEGroup): List has not been defined"}},
      {"GROUP: 1 1\nP: 1\nS: S 100 3 1\n", {}},
      {"GROUP: 2 1\nP: 1\n", {}},
  };
  for (const Bad& b : bad) {
    dir.Write("DATA1/egroup0.dat", b.file);
    ClearCapturedText();
    EXPECT_FALSE(LoadEGroup(1, 0, 1, 0)) << b.file;
    EXPECT_EQ(TakeCapturedLines(), b.lines) << b.file;
  }
  // A group whose total comes to 0 gives nothing.
  dir.Write("DATA1/egroup0.dat", "GROUP: 1 1\nP: 0\n");
  std::unique_ptr<CEGroup> empty = LoadEGroup(1, 0, 1, 0);
  ASSERT_TRUE(empty);
  CVPList* none = nullptr;
  EXPECT_EQ(ProcessEGroup(&none, nullptr, empty.get(), 7), 0);
  EXPECT_EQ(none, nullptr);
  CEGroupEntry primaryPercent;
  primaryPercent.kind = CEGroupEntry::kPercent;
  CGetAmountState state;
  std::int16_t n = 0;
  ClearCapturedText();
  EXPECT_EQ(GetAmount(state, primaryPercent, true, &n), 0);
  EXPECT_EQ(GetAmount(state, primaryPercent, false, &n), 0);
  primaryPercent.kind = 9;
  EXPECT_EQ(GetAmount(state, primaryPercent, false, &n), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (GetAmount): Entry type 3 not allowed for primary entry",
                                        "ERROR (GetAmount): Primary entry not yet processed",
                                        "ERROR (GetAmount): Entry type 9 not defined"}));
  // Eight references are followed; a ninth is refused.
  for (int i = 0; i < 9; ++i)
    dir.Write("DATA1/egroup" + std::to_string(i) + ".dat", "FILEIDREF: 5 " + std::to_string(i + 1) + "\n");
  dir.Write("DATA1/egroup9.dat", "GROUP: 5 1\nP: 4\n");
  EXPECT_FALSE(LoadEGroup(1, 0, 5, 0));
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (LoadEGroup FILEIDREF): Too many nested references"});
  EXPECT_TRUE(LoadEGroup(1, 1, 5, 0));
  EXPECT_EQ(TakeCapturedLines(), Lines{});
}

TEST(EnemyGroups, SavedSurvivorsRoundTrip) {
  TempDir dir;
  dir.Write("save/Default1/version.dat", "");
  auto* list = new CVPILinkedList;
  auto add = [&](std::uint16_t id, int total, Specs specs, int slots) {
    auto* info = new ZMEncInfo;
    info->total = static_cast<std::int16_t>(total);
    if (slots) {
      info->specs = new CVPList;
      info->specs->Init(slots);
      int pos = 0;
      for (auto [c, a] : specs) {
        auto* s = new ZMEncSpec{static_cast<std::uint16_t>(c), static_cast<std::int16_t>(a)};
        info->specs->AddFree(&pos, s);
      }
    }
    list->Add(id, info);
  };
  add(3, 10, {{7, 4}, {12, 2}}, 3);
  add(5, 6, {}, 0);
  add(9, 2, {{8, 1}}, 1);
  ASSERT_EQ(SaveZMEncList(1, 4, list), 1);
  const std::string bytes = dir.Read("save/Default1/egsave4.dat");
  EXPECT_EQ(bytes,
            "QUILLBARROW977 DATA V1\n\nEI: 3 10\nSL: 3\nE: 7 4\nE: 12 2\n\nEI: 5 6\n\nEI: 9 2\nSL: 1\nE: 8 1\n");
  // Read back: the group without enemy kinds is refused, as an info must have them
  // to be written with any; the others come back whole.
  CVPILinkedList* back = LoadZMEncList(1, 4);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(SaveZMEncList(1, 5, back), 1);
  EXPECT_EQ(dir.Read("save/Default1/egsave5.dat"), bytes);
  ClearCapturedText();
  PrintZMEncListDebug(back);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"List:", "3:", "Orig Total: 10", "Spec 7: 4", "Spec 12: 2", "5:",
                                        "Orig Total: 6", "9:", "Orig Total: 2", "Spec 8: 1"}));
  EXPECT_EQ(RemoveZMEncInfo(back, 3), 1);
  EXPECT_EQ(back->GetHead()->id, 5);
  FreeZMEncList(back);
  FreeZMEncList(list);
  EXPECT_EQ(SaveZMEncList(1, 6, nullptr), 1);
  EXPECT_FALSE(dir.Exists("save/Default1/egsave6.dat"));
  EXPECT_EQ(LoadZMEncList(1, 6), nullptr);
  // Broken files give no list.
  struct Bad {
    const char* text;
    Lines lines;
  } bad[] = {
      {"EI: 0 3\n", {"ERROR (LoadZMEncList): Invalid list ID 0"}},
      {"EI: 2 0\n", {"ERROR (LoadZMEncList): Invalid original total 0"}},
      {"EI: 2 3\nSL: 0\n", {"ERROR (LoadZMEncList): Invalid spec list buffer size 0"}},
      {"EI: 2 3\nSL: 1\nE: 0 1\n", {"ERROR (LoadZMEncList): Invalid spec ID 0"}},
      {"EI: 2 3\nSL: 1\nE: 4 -2\n", {"ERROR (LoadZMEncList): Invalid spec amount -2"}},
      {"EI: 2 3\nSL: 1\nE: 4 1\nE: 5 1\n", {"ERROR (LoadZMEncList): Could not add spec object to list"}},
      {"SL: 2\n", {}},
      {"EI: 2 3\nE: 4 1\n", {}},
  };
  for (const Bad& b : bad) {
    dir.Write("save/Default1/egsave7.dat", std::string("QUILLBARROW977 DATA V1\n") + b.text);
    ClearCapturedText();
    EXPECT_EQ(LoadZMEncList(1, 7), nullptr) << b.text;
    EXPECT_EQ(TakeCapturedLines(), b.lines) << b.text;
  }
}

TEST(ZoomMapDefs, FileAndMatching) {
  TempDir dir;
  dir.Write("DATA1/zoommapdef0.dat",
            "PTILE: 3\nE:\nDEFS: 4\nPTILE: 4\nE:\nPTERRAIN: WATER\nMAP: 5\nE:\nEDEF: 2\nEBMCOL\nMAP: 6\n"
            "E:\nRANDOM: 30\nMAP: 7\nE:\nMAP: 8\n");
  ClearCapturedText();
  ZoomMapDefList defs = LoadZoomMapDefs(1, 0);
  ASSERT_TRUE(defs);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (LoadZoomMapDefs): Entry object has not been defined",
                                        "ERROR (LoadZoomMapDefs): Main object has not been defined",
                                        "ERROR (LoadZoomMapDefs): Entry object has not been defined"}));
  ZoomMapKeys keys;
  keys.pTerrain = kTerrainWater;
  EXPECT_EQ(FindZoomMapDef(defs.get(), keys)->map, 5);
  keys.pTerrain = kTerrainLand;
  keys.eDef = 2;
  // EBMCOL entries only where the caller allows them.
  keys.allowEBMCol = true;
  EXPECT_EQ(FindZoomMapDef(defs.get(), keys)->map, 6);
  keys.allowEBMCol = false;
  int seven = 0;
  SetRandomSeed(21);
  for (int i = 0; i < 300; ++i) {
    const int map = FindZoomMapDef(defs.get(), keys)->map;
    EXPECT_TRUE(map == 7 || map == 8);
    seven += map == 7;
  }
  EXPECT_GT(seven, 60);
  EXPECT_LT(seven, 120);
  // A full list, a missing value and a missing file give none.
  dir.Write("DATA1/zoommapdef1.dat", "DEFS: 1\nE:\nMAP: 3\nE:\n");
  EXPECT_FALSE(LoadZoomMapDefs(1, 1));
  dir.Write("DATA1/zoommapdef2.dat", "DEFS: 1\nE:\nMAP:");
  EXPECT_FALSE(LoadZoomMapDefs(1, 2));
  EXPECT_FALSE(LoadZoomMapDefs(1, 3));
}

TEST(ZoomMapGeometry, StartAndCornerCells) {
  struct Case {
    int edge, sx, sy, cx, cy;
  } cases[] = {{0, 4, 1, 0, 0}, {1, 7, 3, 8, 0}, {2, 4, 5, 8, 6}, {3, 1, 3, 0, 6}};
  for (const Case& c : cases) {
    int x = -1, y = -1;
    ASSERT_EQ(GetZoomStartPos(c.edge, 9, 7, &x, &y), 1);
    EXPECT_EQ(x * 100 + y, c.sx * 100 + c.sy) << c.edge;
    ASSERT_EQ(GetZoomCornerPos(c.edge, 9, 7, &x, &y), 1);
    EXPECT_EQ(x * 100 + y, c.cx * 100 + c.cy) << c.edge;
  }
  EXPECT_EQ(GetZoomStartPos(4, 9, 7, nullptr, nullptr), 0);
  EXPECT_EQ(GetZoomCornerPos(-1, 9, 7, nullptr, nullptr), 0);
  // A static map without a start takes the edge's; every border exits.
  auto map = MakeMap(9, 7, Numbered(9, 7, 1), -1, -1);
  ASSERT_EQ(PrepareZoomMapEntry(map.get(), 2), 1);
  EXPECT_EQ(map->startX * 100 + map->startY, 405);
  for (int slot = 0; slot < kBorderSlots; ++slot) {
    ASSERT_NE(map->GetBorder(slot), nullptr);
    EXPECT_EQ(map->GetBorder(slot)->linkKind, kBorderLinkExit);
  }
}

// The rows of a dynamic map as text: one character per tile id.
std::vector<std::string> Rows(const CTileMap* map) {
  std::vector<std::string> rows;
  for (int y = 0; y < map->Height(); ++y) {
    std::string row;
    for (int x = 0; x < map->Width(); ++x) {
      std::uint16_t t = 0;
      map->GetArray()->GetCell(&t, x, y);
      row += t == 0 ? '?' : static_cast<char>('a' + t - 1);
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(DynMapBuilder, CentreEdgesAndFacing) {
  TempDir dir;
  // Floor a(1), wall w(23). World tiles: 2 grass (open), 3 forest (a wall edge
  // showing d(4)), 5 water (open, its own floor e(5)), 6 a river centre.
  dir.Write("DATA1/dynmapdef0.dat",
            "DEFS: 4 7 5\nFLOOR: 1\nWALL: 23\nE:\nTILE: 2\nDTYPE: 5\nE:\nTILE: 3\nDTYPE: 2\nDTILE: 4\n"
            "E:\nTILE: 5\nDTYPE: 1\nEFLOOR: 5\nE:\nTILE: 6\nDTYPE: 3\nDTILE: 7\n");
  std::unique_ptr<CDynMapDefs> defs = LoadDynamicMapDefs(1, 0);
  ASSERT_TRUE(defs);
  EXPECT_EQ(defs->width, 7);
  EXPECT_EQ(defs->floor, 1);
  // A 3 x 3 world: forest north, water east, grass elsewhere.
  auto world = MakeMap(3, 3, {2, 3, 2, 2, 2, 5, 2, 2, 2}, 1, 1);
  struct Case {
    int facing;
    std::vector<std::string> rows;
  } cases[] = {
      {0, {"wwwdwww", "aaaaaae", "aaaaaae", "aaaaaae", "waaaaaw"}},
      // Facing east: the water ahead on top, the forest to the left.
      {1, {"weeeeew", "waaaaaa", "daaaaaa", "waaaaaa", "waaaaaw"}},
  };
  for (const Case& c : cases) {
    CDynMapBuilder builder;
    ASSERT_EQ(builder.Init(defs.get(), 1, world.get()), 1);
    ASSERT_EQ(builder.Build(1, 1, c.facing), 1);
    EXPECT_EQ(Rows(builder.Map()), c.rows) << c.facing;
    EXPECT_EQ(builder.BlockedFlags(), 0);
  }
  // A river between two forests: the middle row is a wall with the river
  // tile at the centre; the side edges are blocked.
  auto river = MakeMap(3, 3, {2, 2, 2, 3, 6, 3, 2, 2, 2}, 1, 1);
  CDynMapBuilder builder;
  ASSERT_EQ(builder.Init(defs.get(), 1, river.get()), 1);
  ASSERT_EQ(builder.Build(1, 1, 0), 1);
  EXPECT_EQ(Rows(builder.Map()), (std::vector<std::string>{"waaaaaw", "waaaaaw", "dwwgwwd", "waaaaaw", "waaaaaw"}));
  EXPECT_EQ(builder.CheckBlocked(1), 1);
  EXPECT_EQ(builder.CheckBlocked(3), 1);
  EXPECT_EQ(builder.CheckBlocked(0), 0);
  ClearCapturedText();
  EXPECT_EQ(builder.CheckBlocked(4), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (CheckBlocked): Invalid position 4"});
  ASSERT_EQ(builder.SetStartPos(2), 1);
  std::unique_ptr<CTileMap> built = builder.Detach();
  ASSERT_TRUE(built);
  EXPECT_EQ(built->startX * 100 + built->startY, 303);
  EXPECT_EQ(built->GetBorder(kSlotNorth)->linkKind, kBorderLinkExit);
  // Too small, too large.
  defs->width = 2;
  EXPECT_EQ(CDynMapBuilder().Init(defs.get(), 1, world.get()), 0);
  defs->width = 5000;
  EXPECT_EQ(CDynMapBuilder().Init(defs.get(), 1, world.get()), 0);
}

TEST(DynMapBuilder, WorldTilesBeyondTheEdges) {
  auto world = MakeMap(3, 2, {1, 2, 3, 4, 5, 6}, 0, 0);
  auto link = [&](int slot, std::uint8_t kind, std::uint16_t fill) {
    auto l = std::make_unique<CBorderLink>();
    l->displayKind = kind;
    l->fillTile = fill;
    world->SetBorder(slot, world->AdoptBorder(std::move(l)));
  };
  link(kSlotNorth, kBorderShowFill, 9);
  link(kSlotEast, kBorderShowWrap, 0);
  link(kSlotSouth, kBorderShowEcho, 0);
  struct Case {
    int x, y, tile;
  } cases[] = {{1, 1, 5}, {1, -1, 9}, {3, 0, 1}, {4, 1, 5}, {2, 5, 6}, {-1, 0, 0}, {3, -1, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetWorldTile(world.get(), c.x, c.y), c.tile) << c.x << "," << c.y;
}

struct Placed {
  int x, y, id;
  bool operator==(const Placed& o) const { return x == o.x && y == o.y && id == o.id; }
};
std::ostream& operator<<(std::ostream& os, const Placed& p) { return os << p.x << "," << p.y << ":" << p.id; }

std::vector<Placed> PlacedIn(const CVPList& list) {
  std::vector<Placed> out;
  for (int i = 0; i < list.GetCount(); ++i)
    if (const auto* c = static_cast<const CCreature*>(list.GetByIndex(i))) out.push_back({c->x, c->y, c->defId});
  return out;
}

TEST(ZoomPlacement, RowsSpreadFromTheStartCell) {
  CGame game;
  // The hero stands off these maps.
  game.pcX = game.pcY = -1;
  struct Case {
    const char* name;
    int w, h, n, edge;
    bool back;
    int margin;
    std::vector<Placed> want;
  } cases[] = {
      // L = 4, R = 1: depth 1 gets 0, -1, +1, -2; depth 0 gets 0, -1, +1.
      {"seven", 6, 6, 7, 0, false, 0,
       {{3, 2, 2}, {2, 2, 2}, {4, 2, 2}, {1, 2, 2}, {3, 1, 2}, {2, 1, 2}, {4, 1, 2}}},
      {"back", 6, 6, 5, 0, true, 0, {{3, 1, 2}, {2, 1, 2}, {4, 1, 2}, {1, 1, 2}, {3, 0, 2}}},
      {"left_edge", 6, 6, 2, 3, false, 0, {{1, 3, 2}, {1, 4, 2}}},
      {"bottom_edge", 6, 6, 3, 2, false, 0, {{3, 4, 2}, {4, 4, 2}, {2, 4, 2}}},
      // A margin that leaves no row at all: one creature a row, kept on the map.
      {"negative_margin", 6, 6, 3, 0, false, -5, {{3, 3, 2}, {3, 2, 2}, {3, 1, 2}}},
      // A wide margin spreads past the map's sides: the cells are clipped.
      {"wide_margin", 4, 4, 5, 0, false, 3, {{2, 1, 2}, {1, 1, 2}, {3, 1, 2}, {0, 1, 2}, {3, 1, 2}}},
  };
  for (const Case& c : cases) {
    CVPList list;
    list.Init(2);
    ZoomPlaceOptions options;
    options.back = c.back;
    options.margin = static_cast<std::int8_t>(c.margin);
    ASSERT_EQ(PlaceZoomCreatureRows(game, &list, c.w, c.h, c.n, 2, nullptr, c.edge, &options), 1) << c.name;
    EXPECT_EQ(PlacedIn(list), c.want) << c.name;
    list.FreeContents<CCreature>();
  }
  // Too small, or nothing to place.
  CVPList list;
  list.Init(2);
  EXPECT_EQ(PlaceZoomCreatureRows(game, &list, 3, 6, 1, 2, nullptr, 0, nullptr), 0);
  EXPECT_EQ(PlaceZoomCreatureRows(game, &list, 6, 6, 0, 2, nullptr, 0, nullptr), 0);
  // A list of enemy kinds: its kinds in order, and its end ends the placing (the rows
  // were laid out for all five).
  CVPList specs;
  specs.Init(3);
  ZMEncSpec a{7, 2}, b{9, 1};
  int pos = 0;
  specs.AddFree(&pos, &a);
  specs.AddFree(&pos, &b);
  ASSERT_EQ(PlaceZoomCreatureRows(game, &list, 6, 6, 5, 0, &specs, 0, nullptr), 1);
  EXPECT_EQ(PlacedIn(list), (std::vector<Placed>{{3, 2, 7}, {2, 2, 7}, {4, 2, 9}}));
  list.FreeContents<CCreature>();
  // Offsets from the corner of each edge, clipped to the map.
  const std::uint16_t offsets[] = {1, 2, 0, 9};
  struct Off {
    int edge;
    std::vector<Placed> want;
  } offs[] = {{0, {{1, 2, 3}, {0, 5, 3}}}, {1, {{3, 1, 3}, {0, 0, 3}}}, {2, {{4, 3, 3}, {5, 0, 3}}},
              {3, {{2, 4, 3}, {5, 5, 3}}}};
  for (const Off& o : offs) {
    CVPList placed;
    placed.Init(1);
    ASSERT_EQ(PlaceZoomCreatureOffsets(game, &placed, 6, 6, offsets, 2, 5, 3, nullptr, o.edge), 1);
    EXPECT_EQ(PlacedIn(placed), o.want) << o.edge;
    placed.FreeContents<CCreature>();
  }
  EXPECT_EQ(PlaceZoomCreatureOffsets(game, &list, 6, 6, offsets, 0, 1, 3, nullptr, 0), 0);
}

TEST(ZoomPlacement, NoCreatureStandsOnTheHerosCell) {
  CGame game;
  // The places in their order, the hero's cell passed over as one of them:
  // the side a row spreads to goes by the places taken, so the rest of the
  // order is the one the rows have without a hero.
  struct Case {
    const char* name;
    int w, h, n, edge, margin, pcX, pcY;
    std::vector<Placed> want;
  } cases[] = {
      // 7 in rows of 4 from the top edge of a 6 x 6 map, start (3, 1):
      // depth 1 (row 2) 3, 2, 4, 1; depth 0 (row 1) 3, 2, 4, then 1.
      {"off the hero's row", 6, 6, 7, 0, 0, 0, 0,
       {{3, 2, 2}, {2, 2, 2}, {4, 2, 2}, {1, 2, 2}, {3, 1, 2}, {2, 1, 2}, {4, 1, 2}}},
      {"start column", 6, 6, 7, 0, 0, 3, 1,
       {{3, 2, 2}, {2, 2, 2}, {4, 2, 2}, {1, 2, 2}, {2, 1, 2}, {4, 1, 2}, {1, 1, 2}}},
      {"minus side", 6, 6, 7, 0, 0, 2, 1,
       {{3, 2, 2}, {2, 2, 2}, {4, 2, 2}, {1, 2, 2}, {3, 1, 2}, {4, 1, 2}, {1, 1, 2}}},
      // The last place of the deeper row: that row ends one short.
      {"end of a row", 6, 6, 7, 0, 0, 1, 2,
       {{3, 2, 2}, {2, 2, 2}, {4, 2, 2}, {3, 1, 2}, {2, 1, 2}, {4, 1, 2}, {1, 1, 2}}},
      // 8 fill both rows; with one place passed over the last creature
      // takes the next row's first place, depth -1 (row 0).
      {"plus side, rows full", 6, 6, 8, 0, 0, 4, 1,
       {{3, 2, 2}, {2, 2, 2}, {4, 2, 2}, {1, 2, 2}, {3, 1, 2}, {2, 1, 2}, {1, 1, 2}, {3, 0, 2}}},
      {"one row", 6, 6, 3, 0, 0, 2, 1, {{3, 1, 2}, {4, 1, 2}, {1, 1, 2}}},
      // 13 in rows of 4: four rows deep, the first on the hero's start row
      // (3, 4), which goes on -1, +1, -2 past the hero.
      {"deep group", 6, 6, 13, 0, 0, 3, 4,
       {{2, 4, 2}, {4, 4, 2}, {1, 4, 2}, {3, 3, 2}, {2, 3, 2}, {4, 3, 2}, {1, 3, 2},
        {3, 2, 2}, {2, 2, 2}, {4, 2, 2}, {1, 2, 2}, {3, 1, 2}, {2, 1, 2}}},
      // Rows of 3 on a 5 x 5 map, start (2, 1), three rows deep: the hero
      // on the minus side of the deepest. The middle row spreads to the
      // plus side first (four places taken), the last to the minus side
      // (seven taken).
      {"odd rows", 5, 5, 7, 0, 0, 1, 3,
       {{2, 3, 2}, {3, 3, 2}, {2, 2, 2}, {3, 2, 2}, {1, 2, 2}, {2, 1, 2}, {1, 1, 2}}},
      // The right edge, start (4, 3): depth 1 is column 3, depth 0 column 4,
      // each row 3, 2, 4, 1 downwards; the hero on column 4, row 4.
      {"right edge", 6, 6, 7, 1, 0, 4, 4,
       {{3, 3, 2}, {3, 2, 2}, {3, 4, 2}, {3, 1, 2}, {4, 3, 2}, {4, 2, 2}, {4, 1, 2}}},
      // One a row, clipped to the last row twice running: the creature
      // stands beside the hero instead.
      {"clipped column", 6, 6, 8, 0, -5, 3, 5,
       {{4, 5, 2}, {4, 5, 2}, {3, 4, 2}, {3, 3, 2}, {3, 2, 2}, {3, 1, 2}, {3, 0, 2}, {3, 0, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.pcX = c.pcX;
    game.pcY = c.pcY;
    CVPList list;
    list.Init(2);
    ZoomPlaceOptions options;
    options.margin = static_cast<std::int8_t>(c.margin);
    ASSERT_EQ(PlaceZoomCreatureRows(game, &list, c.w, c.h, c.n, 2, nullptr, c.edge, &options), 1);
    const std::vector<Placed> placed = PlacedIn(list);
    EXPECT_EQ(placed, c.want);
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_FALSE(placed[i].x == c.pcX && placed[i].y == c.pcY) << placed[i];
      // Rows that fit the map give each creature a cell of its own.
      for (std::size_t j = 0; c.margin == 0 && j < i; ++j)
        EXPECT_FALSE(placed[i].x == placed[j].x && placed[i].y == placed[j].y) << placed[i];
    }
    list.FreeContents<CCreature>();
  }
  // An offset on the hero's cell: the creature stands beside it.
  game.pcX = 1;
  game.pcY = 2;
  const std::uint16_t offsets[] = {1, 2, 0, 9};
  CVPList placed;
  placed.Init(1);
  ASSERT_EQ(PlaceZoomCreatureOffsets(game, &placed, 6, 6, offsets, 2, 5, 3, nullptr, 0), 1);
  EXPECT_EQ(PlacedIn(placed), (std::vector<Placed>{{2, 2, 3}, {0, 5, 3}}));
  placed.FreeContents<CCreature>();
}

}  // namespace
}  // namespace orvel::test
