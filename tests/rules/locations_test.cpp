// Using locations: moves on the same map, links to other maps and back
// through the return-map stack, the messages around a use, the on-foot
// check, and KLIMB and DESCEND on ladders and climbing tiles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/m_display.h"
#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "graphics/tile_set.h"
#include "rules/g_effect.h"
#include "tests/graphics/map_fixture.h"
#include "tests/support/temp_dir.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/location.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

constexpr std::uint16_t kFloor = 1, kRopeTile = 9;

// Map 1 (6 x 5, a rope tile at (0, 4), a way up to map 3), map 2 (4 x 4,
// start (0, 0), an exit back) and map 3 (6 x 6). Map 1's locations by list id:
//  1 same map to (4, 3) facing 2   2 same map, x 9   3 same map, y 7
//  4 ENTER map 2 (a gate)          5 NORMAL map 2 at the player's cell
//  6 ladder up (kind UP) to (1, 2) 7 before and after messages, same map
//  8 after message only when dark  9 EXIT with a message  10 EXIT without
// 11 BORDER to map 2               12 OBJLINK to map 2's location 2
// 13 trapdoor (UPDOWN) up to map 2, its NEXT 14 (hidden) down to map 3
const char* const kMapSet =
    "M: 1 1; 1 1 0\n"
    "UDB: U\nUDBMAP: 3\nUDBSTART: 2 2\n"
    "M: 2 2; 0 0 0\n"
    "B: S ; NONE ; BLOCKED\nBSTART: 1 3\n"
    "M: 3 3; 0 0 0\n";

const char* const kMap1Objects =
    "LLIST: 16\n"
    "L: 1 1 1 1; <NULL> 0 4 3 2\n"
    "L: 2 1 1 2; <NULL> 0 9 3 255\n"
    "L: 3 1 1 3; <NULL> 0 2 7 255\n"
    "L: 4 2 2 1; <NULL> 2 -1 -1 255\nLTYPE: ENTER\n"
    "L: 5 1 2 2; <NULL> 2 -1 -1 255\n"
    "L: 6 5 3 3; <NULL> 0 1 2 255\n"
    "L: 7 3 4 1; <NULL> 0 5 0 255\n"
    "L: 8 4 4 2; <NULL> 0 5 1 255\n"
    "L: 9 1 5 3; <NULL> 0 -1 -1 255\nLTYPE: EXIT\nLMESSAGE: \"The well is dry.\"\n"
    "L: 10 1 5 4; <NULL> 0 -1 -1 255\nLTYPE: EXIT\n"
    "L: 11 1 0 0; <NULL> 2 -1 -1 255\nLTYPE: BORDER\n"
    "L: 12 1 0 1; <NULL> 0 0 0 255\nOBJLINK: 2 2 1\nCHECKTRIGGERS\n"
    "L: 13 7 1 0; <NULL> 2 1 1 255\nNEXT: 14\n"
    "L: 14 1 1 0; \"Cellar stairs\" 3 2 2 255\n"
    "END\n";

// Map 2: an EXIT location at (3, 3), an OBJLINK target at (1, 2).
const char* const kMap2Objects =
    "LLIST: 2\n"
    "L: 1 1 3 3; <NULL> 0 -1 -1 255\nLTYPE: EXIT\n"
    "L: 2 1 1 2; <NULL> 0 -1 -1 255\n"
    "END\n";

CLocationDef* MakeDef(std::uint16_t id, const char* name, std::uint16_t kind) {
  auto* def = new CLocationDef;
  def->id = id;
  def->SetName(name);
  def->kind = kind;
  def->locType = kLocTypeNormal;
  return def;
}

struct LocWorld {
  test::TempDir dir;
  CMDisplay display;
  CTileSet tiles;
  CGame game;

  explicit LocWorld(const std::string& map1Head = "") {
    std::vector<std::uint16_t> cells1(30, kFloor);
    cells1[0 + 4 * 6] = kRopeTile;
    dir.Write("DATA1/MAPSET.dat", kMapSet);
    dir.Write("DATA1/1.map", test::MapFileBytes(6, 5, cells1));
    dir.Write("DATA1/2.map", test::MapFileBytes(4, 4, std::vector<std::uint16_t>(16, kFloor)));
    dir.Write("DATA1/3.map", test::MapFileBytes(6, 6, std::vector<std::uint16_t>(36, kFloor)));
    dir.Write("DATA1/map1.dat", map1Head + kMap1Objects);
    dir.Write("DATA1/map2.dat", kMap2Objects);
    dir.Write("save/Default1/version.dat", "");

    display.Init(0, 0, 5, 5, 1);
    game.ohDisplay = &display;
    game.displayOn = 0;
    tiles.Init(4, 0, 0);
    AddTile(kFloor, "Floor", 0);
    AddTile(kRopeTile, "Rope tile", 1);
    game.ohTileSet = &tiles;

    game.locationDefs = std::make_unique<CVPList>();
    game.locationDefs->Init(8);
    game.locationDefs->Set(1, MakeDef(1, "Door", kLocKindNormal));
    CLocationDef* gate = MakeDef(2, "Gate", kLocKindNormal);
    gate->locFlags = CLocationDef::kFlagVehicles;
    game.locationDefs->Set(2, gate);
    CLocationDef* creaky = MakeDef(3, "Creaky door", kLocKindNormal);
    creaky->beforeMessage.reset(AllocString("The door creaks."));
    creaky->afterMessage.reset(AllocString("You step through."));
    game.locationDefs->Set(3, creaky);
    CLocationDef* dark = MakeDef(4, "Dark door", kLocKindNormal);
    dark->afterMessage.reset(AllocString("It is dark here."));
    dark->locFlags = CLocationDef::kFlagAMessageDark;
    game.locationDefs->Set(4, dark);
    game.locationDefs->Set(5, MakeDef(5, "Ladder", kLocKindUp));
    game.locationDefs->Set(6, MakeDef(6, "Rope", kLocKindUp));
    game.locationDefs->Set(7, MakeDef(7, "Trapdoor", kLocKindUpDown));

    // Effect 1: the rope tile leads up through location definition 6.
    game.effects = std::make_unique<CVPList>();
    game.effects->Init(2);
    auto* rope = new CGEffect;
    rope->type = kEffectUD;
    rope->refId = 6;
    rope->message.reset(AllocString("The rope leads only up."));
    game.effects->Set(1, rope);

    game.pc = std::make_unique<CPC>();
    game.pc->Init();
    game.pc->creatureDef->moveClass = kTerrainAll;
    game.pc->creature->hp = 10;
    game.acceptCommands = 1;
    EXPECT_EQ(game.LoadMap(1), 1);
    TakeCapturedLines();
    ClearCapturedText();
  }
  ~LocWorld() {
    if (game.effects) game.effects->FreeContents<CGEffect>();
  }

  void AddTile(std::uint16_t id, const char* name, std::uint16_t value) {
    auto* tile = new CTile;
    tile->SetName(name);
    tile->terrainClass = kTerrainUnblocked;
    tile->value = value;
    tiles.Add(id, tile);
  }
  void StandAt(int x, int y) {
    game.pcX = x;
    game.pcY = y;
    game.PlacePCCreature();
  }
  CLocation* Location(int id) { return static_cast<CLocation*>(game.locations->Get(id)); }
  int Use(int id) { return game.UseLocation(Location(id)); }
};

struct UseCase {
  const char* what;
  int location;
  int standX, standY;
  int dark;
  int result;
  int map, x, y, facing;
  Lines lines;
};

TEST(UseLocation, Cases) {
  const UseCase cases[] = {
      {"same map, with facing", 1, 1, 1, 0, 1, 1, 4, 3, 2, {}},
      {"same map, x out of bounds", 2, 1, 2, 0, 0, 1, 1, 2, 0, {"ERROR (Use Location): X position 9 out of bounds"}},
      {"same map, y out of bounds", 3, 1, 3, 0, 0, 1, 1, 3, 0, {"ERROR (Use Location): Y position 7 out of bounds"}},
      {"enter: the new map's start", 4, 2, 1, 0, 1, 2, 0, 0, 0, {}},
      {"normal: the player's cell", 5, 2, 2, 0, 1, 2, 2, 2, 0, {}},
      {"before and after messages", 7, 4, 1, 0, 1, 1, 5, 0, 0, {"The door creaks.", "You step through."}},
      {"dark-only message, lit", 8, 4, 2, 0, 1, 1, 5, 1, 0, {}},
      {"dark-only message, dark", 8, 4, 2, 1, 1, 1, 5, 1, 0, {"It is dark here."}},
      {"exit, empty stack, message", 9, 5, 3, 0, 1, 1, 5, 3, 0, {"The well is dry."}},
      {"exit, empty stack", 10, 5, 4, 0, 0, 1, 5, 4, 0, {"ERROR (Use Location): Illegal link map value 0"}},
  };
  for (const UseCase& c : cases) {
    SCOPED_TRACE(c.what);
    LocWorld w;
    w.StandAt(c.standX, c.standY);
    w.game.dark = static_cast<std::uint8_t>(c.dark);
    EXPECT_EQ(w.Use(c.location), c.result);
    EXPECT_EQ(TakeCapturedLines(), c.lines);
    EXPECT_EQ(w.game.CurrentMapId(), c.map);
    EXPECT_EQ(w.game.pcX, c.x);
    EXPECT_EQ(w.game.pcY, c.y);
    EXPECT_EQ(w.game.facing, c.facing);
    if (c.result) {
      EXPECT_EQ(w.game.pc->creature->x, c.x);
      EXPECT_EQ(w.game.pc->creature->y, c.y);
    }
  }
}

TEST(UseLocation, EnterPushesTheReturnPointAndExitPopsIt) {
  LocWorld w;
  w.StandAt(2, 1);
  ASSERT_EQ(w.Use(4), 1);
  EXPECT_EQ(w.game.CurrentMapId(), 2);
  EXPECT_EQ(w.game.returnPoints[0].map, 1);
  EXPECT_EQ(w.game.returnPoints[0].x, 2);
  EXPECT_EQ(w.game.returnPoints[0].y, 1);
  EXPECT_EQ(w.game.mapLoadType, 3);

  w.StandAt(3, 3);
  ASSERT_EQ(w.Use(1), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  EXPECT_EQ(w.game.CurrentMapId(), 1);
  EXPECT_EQ(w.game.pcX, 2);
  EXPECT_EQ(w.game.pcY, 1);
  EXPECT_EQ(w.game.returnPoints[0].map, 0);
  // Map 1's own locations are back.
  ASSERT_NE(w.Location(9), nullptr);
}

TEST(UseLocation, MissingLocationAndFailedLoad) {
  LocWorld w;
  EXPECT_EQ(w.game.UseLocation(nullptr), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (Use Location): Missing parameter"});

  // A link to a map that cannot be read leaves the player where they are.
  w.Location(5)->targetMap = 7;
  w.StandAt(2, 2);
  EXPECT_EQ(w.Use(5), 0);
  Lines lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "ERROR (Use Location): Load/apply map failed");
  EXPECT_EQ(w.game.CurrentMapId(), 1);
  EXPECT_EQ(w.game.mapChanging, 0);
}

TEST(UseLocation, BorderArrivalFollowsTheLastStep) {
  struct Case {
    int lastStep, x, y;
  };
  // North: the south border's start; up: no down border, so the map's start.
  for (const Case& c : {Case{0, 1, 3}, Case{4, 0, 0}}) {
    LocWorld w;
    w.game.lastStepDir = static_cast<std::uint8_t>(c.lastStep);
    EXPECT_EQ(w.Use(11), 1);
    EXPECT_EQ(w.game.CurrentMapId(), 2);
    EXPECT_EQ(w.game.pcX, c.x) << c.lastStep;
    EXPECT_EQ(w.game.pcY, c.y) << c.lastStep;
  }
}

TEST(UseLocation, ObjectLinkLandsOnTheOtherLocation) {
  LocWorld w;
  w.game.lastStepDir = 2;
  EXPECT_EQ(w.Use(12), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  EXPECT_EQ(w.game.CurrentMapId(), 2);
  EXPECT_EQ(w.game.pcX, 1);
  EXPECT_EQ(w.game.pcY, 2);
  // The overhead display never takes a link's facing.
  EXPECT_EQ(w.game.facing, 0);
  // CHECKTRIGGERS: the arrival counts as a trigger entry with no step.
  EXPECT_EQ(w.game.mapLoadType, 4);
  EXPECT_EQ(w.game.lastStepDir, 255);

  LocWorld missing;
  missing.Location(12)->objLink = 2000;
  EXPECT_EQ(missing.Use(12), 0);
  Lines lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "ERROR (Use Location): Destination object undefined");
  // The player still arrives.
  EXPECT_EQ(missing.game.CurrentMapId(), 2);
}

TEST(UseLocation, OutOfBoundsArrivalIsWarnedAndMovedToZero) {
  LocWorld w;
  CLocation* l = w.Location(5);
  l->targetX = 4;  // map 2 is 4 wide
  l->targetY = 1;
  EXPECT_EQ(w.Use(5), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{"WARNING (Use Location): X position 4 out of bounds, using 0 instead"});
  EXPECT_EQ(w.game.CurrentMapId(), 2);
  EXPECT_EQ(w.game.pcX, 0);
  EXPECT_EQ(w.game.pcY, 1);
}

TEST(UseLocation, OnlyOnFootInAVehicle) {
  LocWorld w;
  EXPECT_EQ(w.game.CheckVehicleUseLocation(w.Location(1)), 1);
  w.game.pc->vehicle = std::make_unique<CVehicle>();
  EXPECT_EQ(w.game.CheckVehicleUseLocation(w.Location(1)), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"-ONLY ON FOOT!"});
  // The gate lets vehicles through.
  EXPECT_EQ(w.game.CheckVehicleUseLocation(w.Location(4)), 1);
  EXPECT_EQ(w.game.CheckVehicleUseLocation(nullptr), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"", "ERROR (CheckVehicleUseLocation): Missing param(s)"}));

  w.StandAt(3, 3);
  EXPECT_EQ(w.game.KlimbDescend(0), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{"KLIMB-ONLY ON FOOT!"});
  EXPECT_EQ(CapturedPartialLine(), "CMD: ");
  EXPECT_EQ(w.game.CurrentMapId(), 1);
}

struct KlimbCase {
  const char* what;
  const char* map1Head;
  int mode;
  int standX, standY;
  Lines lines;
  int map, x, y, lastStep;
};

TEST(KlimbDescend, Cases) {
  const char* const kYWarning = "WARNING (Use Location): Y position 4 out of bounds, using 0 instead";
  const KlimbCase cases[] = {
      {"ladder up", "", 0, 3, 3, {"KLIMB-Ladder"}, 3, 1, 2, 4},
      {"ladder, wrong way", "", 1, 3, 3, {"DESCEND-WHAT?"}, 1, 3, 3, 0},
      {"rope tile: the up border's map", "", 0, 0, 4, {"KLIMB-Rope tile"}, 3, 0, 4, 4},
      {"rope tile: UPMAP first", "UPMAP: 2\n", 0, 0, 4, {"KLIMB-Rope tile", kYWarning}, 2, 0, 0, 4},
      {"rope tile, nowhere down", "", 1, 0, 4, {"DESCEND", "The rope leads only up."}, 1, 0, 4, 0},
      {"trapdoor up", "", 0, 1, 0, {"KLIMB-Trapdoor"}, 2, 1, 1, 4},
      {"trapdoor down: its next", "", 1, 1, 0, {"DESCEND-Cellar stairs"}, 3, 2, 2, 5},
      {"plain floor", "", 0, 1, 4, {"KLIMB-WHAT?"}, 1, 1, 4, 0},
  };
  for (const KlimbCase& c : cases) {
    SCOPED_TRACE(c.what);
    LocWorld w(c.map1Head);
    w.StandAt(c.standX, c.standY);
    EXPECT_EQ(w.game.KlimbDescend(c.mode), 1);
    EXPECT_EQ(TakeCapturedLines(), c.lines);
    EXPECT_EQ(CapturedPartialLine(), "CMD: ");
    EXPECT_EQ(w.game.CurrentMapId(), c.map);
    EXPECT_EQ(w.game.pcX, c.x);
    EXPECT_EQ(w.game.pcY, c.y);
    // The turn that follows clears the move action; the step stays.
    EXPECT_EQ(w.game.lastStepDir, c.lastStep);
  }
}

// A place's own script that takes the player elsewhere ends the use: the
// link of a place left behind is not followed from the new map.
TEST(UseLocation, AScriptThatMovesThePlayerEndsTheUse) {
  LocWorld w;
  w.dir.Write("DATA1/script20.dat", "SCRIPT: 1\n1 Teleport 3 1 1\n");
  w.Location(5)->script = 20;
  w.StandAt(2, 2);
  EXPECT_EQ(w.Use(5), 1);
  EXPECT_EQ(w.game.CurrentMapId(), 3);
  EXPECT_EQ(w.game.pcX, 1);
  EXPECT_EQ(w.game.pcY, 1);
}

// The up border's exit flag and buffering go with the ladder's own map
// change: a ladder whose script ends the use leaves the exit-map stack
// alone, and one whose script makes a change of its own makes an ordinary
// one (the map is saved, not buffered).
TEST(KlimbDescend, TheBorderTakesEffectWithTheLaddersOwnChange) {
  for (const bool moves : {false, true}) {
    SCOPED_TRACE(moves ? "the script teleports" : "the script ends the use");
    LocWorld w("SAVE: 1\nUSECBUFFERING: 1\n");
    w.dir.Write("DATA1/script21.dat", moves ? "SCRIPT: 1\n1 Teleport 2 1 1\n" : "SCRIPT: 1\n1 BREAK INC\n");
    CUDBorder* up = w.game.tileMap->GetUpBorder();
    ASSERT_NE(up, nullptr);
    up->exitFlag = 1;
    up->buffering = 1;
    w.game.PushExitMap(2, 3, 3);
    w.Location(6)->script = 21;
    w.StandAt(3, 3);
    EXPECT_EQ(w.game.KlimbDescend(0), 1);
    EXPECT_EQ(w.game.CurrentMapId(), moves ? 2 : 1);
    EXPECT_EQ(w.game.returnPoints[0].map, 2);
    EXPECT_EQ(w.game.groupSwitchPending, 0);
    EXPECT_EQ(w.dir.Exists("save/Default1/map1.dat"), moves);
  }
}

TEST(KlimbDescend, BadModeAndNoCommands) {
  LocWorld w;
  w.StandAt(3, 3);
  EXPECT_EQ(w.game.KlimbDescend(2), 0);
  EXPECT_EQ(w.game.KlimbDescend(-1), 0);
  w.game.acceptCommands = 0;
  EXPECT_EQ(w.game.KlimbDescend(0), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  EXPECT_EQ(CapturedPartialLine(), "");
  EXPECT_EQ(w.game.CurrentMapId(), 1);
}

}  // namespace
}  // namespace orvel
