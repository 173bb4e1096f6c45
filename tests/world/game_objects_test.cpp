// The per-map object lists of the game: sources, binding defaults as the
// saved lines show them, placing, removal, triggers and the stacking order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/m_display.h"
#include "tests/graphics/map_fixture.h"
#include "tests/support/temp_dir.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/i_container.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/location.h"
#include "world/object_list_file.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

using test::TempDir;

// Ids count from 1 while GetByIndex counts from 0, so id 1 reads slot 0. The cast is unchecked: T
// must be the type the list was filled with.
template <class T>
T* At(const std::unique_ptr<CVPList>& list, int id) {
  return static_cast<T*>(list->GetByIndex(id - 1));
}

// The definition list is made on the first call, and Set takes the id itself, not a zero-based
// index. The returned pointer lets a caller set fields that have no parameter here, as World does
// with combatFlags.
CCreatureDef* AddCreatureDef(CGame& g, int id, const char* name, int maxHP, int aiMode, int tile) {
  if (!g.creatureDefs) {
    g.creatureDefs = std::make_unique<CVPList>();
    g.creatureDefs->Init(8);
  }
  auto* d = new CCreatureDef;
  d->id = static_cast<std::uint16_t>(id);
  d->SetName(name);
  d->maxHP = static_cast<std::uint16_t>(maxHP);
  d->aiMode = static_cast<std::uint8_t>(aiMode);
  d->tile = static_cast<std::uint16_t>(tile);
  g.creatureDefs->Set(id, d);
  return d;
}

// A game on a 10 x 10 map whose data set holds DATA1/map1.dat.
struct World {
  // Members are destroyed in reverse order, so the game goes first, then the display it points to
  // through ohDisplay, and the folder last. Keep this order when adding members.
  TempDir dir;
  CMDisplay display;
  CGame game;
  explicit World(const std::string& mapFile) {
    dir.Write("DATA1/map1.dat", mapFile);
    // The save slot gets a version file but no map1.dat, so unless a test writes one, lists come
    // from DATA1.
    dir.Write("save/Default1/version.dat", "");
    display.Init(0, 0, 5, 5, 1);
    game.ohDisplay = &display;
    game.InstallMapRecord(test::MakeMap(10, 10, test::Numbered(10, 10, 1), 0, 0));
    game.tileMap->mapId = 1;
    game.qmapDepth = 16;
    game.CreateQMap();
    game.CreateOverlayMap();
    // The three definitions differ in behaviour (3, 4 and 5), so each saved line shows which one
    // it was bound to. The Ghost's tile of 0 serves the case of a creature without a picture.
    AddCreatureDef(game, 2, "Orc", 12, 3, 7)->combatFlags = 1;
    AddCreatureDef(game, 3, "Guard", 8, 4, 8);
    AddCreatureDef(game, 4, "Ghost", 6, 5, 0);
  }
  // The caller owns the returned list and must hand it to the game or free it with the routine for
  // its kind. EXPECT is used because ASSERT cannot leave a function that returns a value.
  CVPList* Load(char kind) {
    CVPList* list = nullptr;
    EXPECT_EQ(game.LoadMapObjectListFor(&list, kind, 1, nullptr, false), 1);
    return list;
  }
  // The file is emptied first, so text from an earlier call cannot pass for the result of this
  // one.
  std::string Saved(const CVPList* list, char kind) {
    dir.Write("out.dat", "");
    EXPECT_EQ(SaveObjectList("out.dat", list, kind), 1);
    return dir.Read("out.dat");
  }
};

TEST(GameObjects, BindingDefaultsShowInTheSavedLines) {
  // A line gives list id, definition id, x and y, then optionally hit points, NPC id and
  // behaviour. Five slots are declared and four filled; the saved text keeps the 5 but has no line
  // for the empty slot.
  World w("CLIST: 5\nC: 1 2 3 4\nC: 2 3 5 5; 5\nC: 3 4 6 6\nC: 4 3 1 1\nTEMPDEF\nEND\n");
  w.game.creatures.reset(w.Load('C'));
  TakeCapturedLines();
  EXPECT_EQ(w.game.ApplyCreatureList(), 1);
  EXPECT_EQ(w.Saved(w.game.creatures.get(), 'C'),
            "CLIST: 5\n"
            "C: 1 2 3 4; 12 0 3\n"  // the maximum and HOSTILE from the definition
            "DEFENDER\n"
            "C: 2 3 5 5; 5 0 4\n"  // hp 5 kept, FOLLOW
            "C: 3 4 6 6; 6 0 5\n"  // WANDER writes its home, the start cell
            "ANCHOR: 6 6\n"
            "C: 4 3 1 1; 0 0 0\n"  // TEMPDEF: put off the map, not bound
            "CSTATEOFF\n"
            "TEMPDEF\n"
            "END\n");
  // Hostile attacks the player without explicit bits; FOLLOW does not.
  EXPECT_EQ(At<CCreature>(w.game.creatures, 1)->attitude, CCreature::kAttPlayer);
  EXPECT_EQ(At<CCreature>(w.game.creatures, 2)->attitude, 0);
  // A tile of 0 is still placed and marked.
  EXPECT_EQ(At<CCreature>(w.game.creatures, 3)->stateFlags & CCreature::kStateNoTile, CCreature::kStateNoTile);
  EXPECT_EQ(w.game.GetCreatureAt(6, 6, 1), At<CCreature>(w.game.creatures, 3));
  EXPECT_EQ(w.game.GetCreatureAt(1, 1, 1), nullptr);
  EXPECT_EQ(w.game.GetCreatureAt(3, 4, 1)->GetName(), std::string("Orc"));
}

TEST(GameObjects, ListSourcesInOrder) {
  World w("CLIST: 3\nC: 1 2 3 4\nEND\n");
  // No save section: the data set's; neither: an empty list of the capacity.
  w.dir.Write("save/Default1/map1.dat", "QUILLBARROW977 DATA V1\nVLIST: 2\nEND\n");
  // Each kind is looked up by itself. The slot's file holds only VLIST, so creatures fall through
  // to the data set (3), vehicles stop at the slot (2) and items find neither (256). GetCount
  // gives slots, not objects: CLIST has one creature in 3.
  CVPList* c = w.Load('C');
  CVPList* v = w.Load('V');
  CVPList* i = w.Load('I');
  EXPECT_EQ(c->GetCount(), 3);
  EXPECT_EQ(v->GetCount(), 2);
  EXPECT_EQ(i->GetCount(), 256);
  // These lists were never given to the game, so the test frees them, each with the routine that
  // knows its element type.
  FreeCreatureList(c);
  FreeVehicleList(v);
  FreeItemList(i);
  // A broken data list leaves an empty list.
  w.dir.Write("DATA1/map1.dat", "CLIST: 3\nC: 1 0 3 4\nEND\n");
  TakeCapturedLines();
  // Definition id 0 is refused, yet the load still returns 1, which Load checks. The list has the
  // default 256 slots, not the 3 the broken section declared.
  c = w.Load('C');
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR: Must define type ID"});
  EXPECT_EQ(c->GetCount(), 256);
  EXPECT_EQ(c->GetByIndex(0), nullptr);
  FreeCreatureList(c);
}

TEST(GameObjects, NPCNamesHideUntilMet) {
  World w("CLIST: 1\nC: 1 3 2 2; 0 1\nEND\n");
  w.game.npcDefs = std::make_unique<CVPList>();
  w.game.npcDefs->Init(2);
  auto* npc = new CNPCDef;
  npc->id = 1;
  npc->SetName("Bob");
  npc->npcFlags = 8;
  npc->aiMode = 2;
  // The NPC definitions must be in place before ApplyCreatureList, which takes the behaviour from
  // them: 2 here, over the Guard's 4.
  w.game.npcDefs->Set(1, npc);
  w.game.creatures.reset(w.Load('C'));
  w.game.ApplyCreatureList();
  CCreature* c = At<CCreature>(w.game.creatures, 1);
  EXPECT_EQ(c->aiMode, 2);  // the NPC's behaviour comes first
  EXPECT_STREQ(c->GetName(), "Guard");
  EXPECT_STREQ(c->GetTrueName(), "Bob");
  // The name is worked out on each call, so setting the flag, or later clearing the NPC's name,
  // shows at once without binding the creature again.
  c->stateFlags |= CCreature::kStateMet;
  EXPECT_STREQ(c->GetName(), "Bob");
  // An NPC without a name ("<NULL>") goes by its creature definition's.
  npc->SetName(nullptr);
  EXPECT_STREQ(c->GetName(), "Guard");
  EXPECT_STREQ(c->GetTrueName(), "Guard");
}

TEST(GameObjects, RemoveCreatureTakesItsOwnEntry) {
  World w("CLIST: 2\nC: 1 2 5 5\nC: 2 3 5 5\nEND\n");
  w.game.creatures.reset(w.Load('C'));
  w.game.ApplyCreatureList();
  CQMap& q = *w.game.qmap;
  // Creature 1 now lies under the item and shares its cell with another creature, so neither
  // taking the top entry nor matching by kind alone would remove the right one.
  q.Add(5, 5, kObjItem, 1);  // an item on top of both
  w.game.scriptCreature = At<CCreature>(w.game.creatures, 1);
  EXPECT_TRUE(w.game.RemoveCreature(At<CCreature>(w.game.creatures, 1)));
  // The game's own pointer to the creature has to be cleared with the removal, or it would outlive
  // the list entry.
  EXPECT_EQ(w.game.scriptCreature, nullptr);
  EXPECT_EQ(w.game.creatures->GetByIndex(0), nullptr);
  ASSERT_NE(q.GetTop(5, 5, kObjItem), nullptr);
  // A kind of 0 asks for the top entry whatever its kind, here the item; the entry below it must
  // be creature 2.
  EXPECT_EQ(q.GetBelow(q.GetTop(5, 5, 0))->id, 2);
  EXPECT_EQ(q.GetBelow(q.GetBelow(q.GetTop(5, 5, 0))), nullptr);
  EXPECT_EQ(w.game.RemoveAllCreatures(), 1);
  EXPECT_EQ(w.game.needRedraw, 1);
  EXPECT_EQ(q.GetTop(5, 5, 0)->kind, kObjItem);
  EXPECT_EQ(q.GetBelow(q.GetTop(5, 5, 0)), nullptr);
}

TEST(GameObjects, VehicleHitPointsScaleByTheCreaturesFraction) {
  struct Case {
    int vehicleHp, creatureHp, maxHp, expected;
  };
  // The result is vehicleHp * creatureHp / maxHp, rounded down: 20 * 6 / 12 = 10, and 7 * 1 / 3 =
  // 2. A maximum of 0 cannot be divided by and leaves the vehicle's 20 as it is.
  const Case cases[] = {{20, 6, 12, 10}, {20, 12, 12, 20}, {7, 1, 3, 2}, {20, 5, 0, 20}};
  for (const Case& c : cases) EXPECT_EQ(ScaledVehicleHP(c.vehicleHp, c.creatureHp, c.maxHp), c.expected);
}

TEST(GameObjects, HitPointChangesNeitherWrapNorOverflow) {
  struct Case {
    int hp, delta, expected;
  };
  // Results stay within 0 and 32767, even where adding the delta would overflow an int. Points
  // already below 0 may rise (-3 + 2 = -1) but are neither lowered further nor lifted to 0 by a
  // loss (-3 - 5 stays -3).
  const Case cases[] = {{20, -60, 0},          {20, 7, 27},           {32766, 1, 32767},
                        {32767, 1, 32767},     {5, 2147483647, 32767}, {5, -2147483647 - 1, 0},
                        {-3, 2, -1},           {-3, -5, -3},          {0, 0, 0}};
  for (const Case& c : cases) {
    std::int16_t hp = static_cast<std::int16_t>(c.hp);
    AdjustHitPoints(hp, c.delta);
    EXPECT_EQ(hp, c.expected) << c.hp << " " << c.delta;
  }
  // A maximum past the signed range binds as the largest value, alive.
  CCreatureDef def;
  // 40000 fits the unsigned maximum but would wrap to -25536 in signed 16-bit hit points, making a
  // new creature start out dead.
  def.maxHP = 40000;
  CCreature creature;
  ASSERT_EQ(creature.InitFromDef(1, &def), 1);
  EXPECT_EQ(creature.hp, 32767);
}

TEST(GameObjects, CreateApplyCreatureGrowsTheListAndPlacesIt) {
  World w("CLIST: 1\nC: 1 2 1 1\nEND\n");
  w.game.creatures.reset(w.Load('C'));
  w.game.ApplyCreatureList();
  CCreature* c = w.game.CreateApplyCreature(3, 4, 4, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->listId, 2);
  // The only slot was taken, so the list grew by ten, from 1 to 11, and the new creature got the
  // next id, 2.
  EXPECT_EQ(w.game.creatures->GetCount(), 11);
  EXPECT_EQ(c->homeX, 4);
  EXPECT_EQ(c->hp, 8);
  EXPECT_EQ(w.game.GetCreatureAt(4, 4, 0), c);
  TakeCapturedLines();
  // Column 40 fails only at placing, after the creature was made, so it must be taken out of the
  // list again; slot index 2 is checked for that below. Definition 9 fails earlier, while the
  // creature is set up, and logs two lines.
  EXPECT_EQ(w.game.CreateApplyCreature(3, 40, 4, 0), nullptr);  // off the grid
  EXPECT_EQ(w.game.CreateApplyCreature(9, 4, 4, 0), nullptr);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"ERROR (CreateApplyCreature): Could not push creature to map",
                                                           "ERROR (SetUpCreature): Could not get definition 9",
                                                           "ERROR (CreateApplyCreature): Could not create creature object"}));
  EXPECT_EQ(w.game.creatures->GetByIndex(2), nullptr);
}

TEST(GameObjects, LocationsAreBoundPlacedAndLimitedToTheirList) {
  // Both locations use definition 1. The second is switched off, so it fills a slot but is not put
  // on the map, which leaves cell 3,3 empty.
  World w("LLIST: 2\nL: 1 1 2 2; <NULL> 0 0 0 0\nL: 2 1 3 3; <NULL> 0 0 0 0\nLSTATEOFF\nEND\n");
  w.game.locationDefs = std::make_unique<CVPList>();
  w.game.locationDefs->Init(1);
  auto* def = new CLocationDef;
  def->id = 1;
  def->SetName("Door");
  def->trigger = 1;
  def->tile = 4;
  w.game.locationDefs->Set(1, def);
  CVPList* list = nullptr;
  ASSERT_EQ(w.game.LoadDataObjectListFor(&list, 'L', 1, nullptr), 1);
  w.game.locations.reset(list);
  EXPECT_EQ(w.game.ApplyLocationList(), 1);
  CLocation* door = w.game.GetLocationAt(2, 2, 1);
  ASSERT_NE(door, nullptr);
  EXPECT_STREQ(door->GetName(), "Door");
  EXPECT_EQ(w.game.qmap->GetTop(2, 2, 0)->mark, 1);
  EXPECT_TRUE(w.game.qmap->IsCellEmpty(3, 3));
  TakeCapturedLines();
  // Both slots are in use, and unlike the creature list this one does not grow, so the call fails.
  EXPECT_EQ(w.game.CreateApplyLocation(1, 5, 5), nullptr);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (CreateApplyLocation): Could not add location to list"});
  int tile = -1;
  EXPECT_EQ(w.game.GetObjectDisplayTile(&tile, kObjLocation, 1), 1);
  EXPECT_EQ(tile, 4);
  // A failed lookup also writes 0 to the tile, replacing the 4 left by the call before, so callers
  // never keep a stale picture.
  EXPECT_EQ(w.game.GetObjectDisplayTile(&tile, kObjLocation, 5), 0);
  EXPECT_EQ(tile, 0);
  EXPECT_EQ(w.game.GetObjectDisplayTile(&tile, 7, 1), 0);
}

// Item 1 under creature 1 at 5,5.
struct Stacked : World {
  // The item is put on the map by hand before ApplyCreatureList places the creature, which is what
  // leaves it underneath. The file has no vehicle or location section, so those lists come out
  // empty but present.
  Stacked() : World("CLIST: 2\nC: 1 2 5 5\nEND\nILIST: 2\nI: 1 3 5 5\nEND\n") {
    game.itemDefs = std::make_unique<CVPList>();
    game.itemDefs->Init(3);
    auto* def = new CItemDef;
    def->id = 3;
    def->tile = 9;
    game.itemDefs->Set(3, def);
    game.items.reset(Load('I'));
    game.qmap->Add(5, 5, kObjItem, 1);
    game.creatures.reset(Load('C'));
    game.ApplyCreatureList();
    game.vehicles.reset(Load('V'));
    game.locations.reset(Load('L'));
  }
};

TEST(GameObjects, StackingOrderIsWrittenExactly) {
  Stacked s;
  // Entries are written from the top down as kind, list id and mark. Kind 1 is the creature and 4
  // the item, so the creature's line comes first.
  ASSERT_EQ(s.game.SaveQMapStackOrder("save\\Default1", 3), 1);
  EXPECT_EQ(s.dir.Read("save/Default1/qmstack3.dat"), "STACK: 5 5\nE: 1 1 0\nE: 4 1 0\n");
  // Once no cell holds two objects the stale file goes.
  s.game.qmap->RemoveTop(5, 5);
  ASSERT_EQ(s.game.SaveQMapStackOrder("save\\Default1", 3), 1);
  EXPECT_FALSE(s.dir.Exists("save/Default1/qmstack3.dat"));
  EXPECT_FALSE(s.dir.Exists("save/Default1/qmstack3.dat.tmp"));
}

TEST(GameObjects, StackingOrderRestoresTheSavedTop) {
  Stacked s;
  // This file names the item first, the reverse of how Stacked builds the cell, so loading must
  // swap the two. The mark of 1 belongs to the creature's line and has to move with it.
  s.dir.Write("save/Default1/qmstack3.dat", "STACK: 5 5\nE: 4 1 0\nE: 1 1 1\n");
  ASSERT_EQ(s.game.LoadQMapStackOrder("save\\Default1", 3), 1);
  CQMapEntry* top = s.game.qmap->GetTop(5, 5, 0);
  EXPECT_EQ(top->kind, kObjItem);
  EXPECT_EQ(s.game.qmap->GetBelow(top)->kind, kObjCreature);
  EXPECT_EQ(s.game.qmap->GetBelow(top)->mark, 1);
  // A missing file is no error.
  EXPECT_EQ(s.game.LoadQMapStackOrder("save\\Default1", 8), 1);
}

TEST(GameObjects, StackingOrderBlocksThatDoNotMatchTheCellAreSkipped) {
  // The cell holds creature 1 over item 1, and a block counts only if it names exactly those two,
  // each once. The last file's STACK line lacks the row.
  const char* files[] = {
      "STACK: 5 5\nE: 4 1 0\nE: 4 1 0\n",           // one object twice
      "STACK: 5 5\nE: 4 1 0\n",                     // one missing
      "STACK: 5 5\nE: 4 1 0\nE: 1 1 0\nE: 4 2 0\n",  // beyond the bottom
      "STACK: 5 5\nE: 4 2 0\nE: 1 1 0\n",           // another object
      "STACK: 4 4\nE: 4 1 0\nE: 1 1 0\n",           // an empty cell
      "E: 4 1 0\n",                                 // no cell
      "STACK: 5\nE: 4 1 0\nE: 1 1 0\n",
  };
  for (const char* file : files) {
    // Each file gets a fresh world, so a change made by one cannot hide or cause a failure in the
    // next.
    Stacked s;
    s.dir.Write("save/Default1/qmstack3.dat", file);
    TakeCapturedLines();
    EXPECT_EQ(s.game.LoadQMapStackOrder("save\\Default1", 3), 0) << file;
    EXPECT_EQ(TakeCapturedLines(),
              std::vector<std::string>{"ERROR (LoadQMapStackOrder): Load of stack order save file failed"});
    // The order must be untouched after a refusal. The first file names the item first, so a block
    // applied before it was fully checked could leave the item on top.
    CQMapEntry* top = s.game.qmap->GetTop(5, 5, 0);
    EXPECT_EQ(top->kind, kObjCreature) << file;
    EXPECT_EQ(s.game.qmap->GetBelow(top)->kind, kObjItem);
  }
}

TEST(GameObjects, OwnedPartsGoWithTheirObjects) {
  // Under the sanitizers: cargo with a vehicle item inside, and a container
  // item with contents, freed with the lists and by a repeated id.
  World w(
      "VLIST: 2\nV: 1 1 1 1 5\nINV: 10; 1 15 1\nV: 0 1 -1 -1 3\nVNAME: \"Raft\"\nINVEX: 2 4 3\nEND\n"
      "V: 1 1 2 2 5\nINV: 0; 1 4 1\nEND\nEND\n"
      "ILIST: 2\nI: 1 16 1 1\nINV: 0; 1 4 2; 2 16 1\nEND\nI: 2 16 1 1\nINV: 0; 1 4 1\nEND\nEND\n");
  // The second line for vehicle 1 replaces the first while loading, so the first one's cargo, with
  // the raft inside, must be freed at that point.
  w.game.vehicles.reset(w.Load('V'));
  w.game.items.reset(w.Load('I'));
  CVehicle* v = At<CVehicle>(w.game.vehicles, 1);
  ASSERT_NE(v->cargo, nullptr);
  auto* first = static_cast<CItem*>(v->cargo->items->GetAt(0));
  // Definition 4 comes from the repeated record; the replaced one carried 15.
  EXPECT_EQ(first->defId, 4);
  CItem* bag = At<CItem>(w.game.items, 1);
  ASSERT_NE(bag->GetContainer(), nullptr);
  EXPECT_EQ(bag->GetVehicle(), nullptr);
  // The bound definition is never read when the part is freed.
  bag->def = nullptr;
  // release() takes the list away from the game first, so the game's destructor does not free it a
  // second time.
  FreeItemList(w.game.items.release());
}

}  // namespace
}  // namespace orvel
