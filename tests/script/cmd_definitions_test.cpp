// Creature and NPC definitions made, replaced and deleted by scripts, over a
// map with three orcs of definition 2 (5 hit points; the third is Mira of
// NPC definition 3) and, in slot 4, a creature of the missing temporary
// definition 3 (NPC definition 2), kept off the map. Each case is one script
// with markers, the lines it prints and a check of the lists afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/b_array_set.h"
#include "tests/rules/things_world.h"
#include "tests/script/script_cases.h"

namespace orvel {
namespace {

using namespace test;

constexpr const char* kMap1 =
    "CLIST: 5\nC: 1 2 1 1\nC: 2 2 2 1\nC: 3 2 3 1 ; 0 3\nC: 4 3 1 2 ; 0 2\nTEMPDEF\nEND\n";

// The undo on leaving a map needs an overhead frame set; it outlives the game.
struct WithFrameSet {
  CBArraySet frames;
};

struct DefWorld : WithFrameSet, ThingsWorld {
  DefWorld() : ThingsWorld(kMap1) {
    frames.Init(2, 2, 4, 4, 0);
    display.SetTileSet(&tiles, &frames);
    orc = static_cast<CCreatureDef*>(game.creatureDefs->GetByIndex(1));
    orc->dmgCount = 1;
    orc->dmgSides = 4;
    orc->dmgBonus = 3;
    orc->range = 2;
    game.npcDefs = std::make_unique<CVPList>();
    game.npcDefs->Init(4);
    NPC(2, "Ghost");
    mira = NPC(3, "Mira");
    EXPECT_EQ(game.LoadMap(1), 1);
    game.displayOn = 0;
    TakeCapturedLines();
    ClearCapturedText();
  }
  CNPCDef* NPC(std::uint16_t id, const char* name) {
    auto* d = new CNPCDef;
    d->id = id;
    d->SetName(name);
    game.npcDefs->Set(id, d);
    return d;
  }
  CCreatureDef* Def(std::uint16_t id) { return At<CCreatureDef>(game.creatureDefs, id); }
  CNPCDef* NPCDef(std::uint16_t id) { return At<CNPCDef>(game.npcDefs, id); }
  CCreature* C(std::uint16_t id) { return At<CCreature>(game.creatures, id); }
  // Creature 1 to 3: each on definition 2 as it is now, with these hit points.
  void ExpectOrcs(int hp) {
    for (std::uint16_t i = 1; i <= 3; ++i) {
      EXPECT_EQ(C(i)->def, Def(2)) << i;
      EXPECT_EQ(C(i)->hp, hp) << i;
    }
  }
  CCreatureDef* orc = nullptr;
  CNPCDef* mira = nullptr;
};

using Case = ScriptCase<DefWorld>;

const Case kCreatureCases[] = {
    // Making.
    {"a copy comes first, wherever it stands",
     "10 CreateCreatureDef 4 -HP 12 -COPY 2 -NAME Brute -DAMAGE 2d6+1 -XP 70000 -SAVES 1 2 3 -ADELAY 300 -FEARLESS "
     "-TCAP WATER -AI WANDER -TYPE 7 -TILE 40\n20 M a\n",
     {"a"},
     [](DefWorld& w) {
       const CCreatureDef* d = w.Def(4);
       ASSERT_TRUE(d);
       EXPECT_EQ(d->id, 4);
       EXPECT_STREQ(d->name.get(), "Brute");
       EXPECT_EQ(d->maxHP, 12);
       EXPECT_EQ(d->dmgCount, 2);
       EXPECT_EQ(d->dmgSides, 6);
       EXPECT_EQ(d->dmgBonus, 1);
       EXPECT_EQ(d->range, 2);  // copied, not touched by the dice
       EXPECT_EQ(d->xp, 70000);
       EXPECT_EQ(d->saveWill, 3);
       EXPECT_EQ(d->attackDelay, 300 & 0xFF);
       EXPECT_EQ(d->combatFlags & 2, 2);
       EXPECT_EQ(d->moveClass, kTerrainWater);
       EXPECT_EQ(d->aiMode, kAIWander);
       EXPECT_EQ(d->type1, 7);
       EXPECT_EQ(d->tile, kWalkerTile);
       EXPECT_EQ(w.orc->maxHP, 5);  // the source is untouched
     }},
    {"dice without a bonus keep it", "10 CreateCreatureDef 4 -COPY 2 -DAMAGE 2d6\n", {},
     [](DefWorld& w) {
       EXPECT_EQ(w.Def(4)->dmgSides, 6);
       EXPECT_EQ(w.Def(4)->dmgBonus, 3);
     }},
    // The bonus is signed: below 0 it stays so, past its range it stops at
    // the nearest limit instead of keeping its low 16 bits.
    {"a bonus below 0 or past its range",
     "10 CreateCreatureDef 4 -DAMAGE 2d6+40000\n20 CreateCreatureDef 3 -DAMAGE 1d4+-40000\n", {},
     [](DefWorld& w) {
       EXPECT_EQ(w.Def(4)->dmgBonus, 32767);
       EXPECT_EQ(w.Def(3)->dmgBonus, -32768);
     }},
    // The armour class and attack bonus are signed too.
    {"an armour class and attack bonus below 0", "10 CreateCreatureDef 4 -AC -5 -AB -2\n", {},
     [](DefWorld& w) {
       EXPECT_EQ(w.Def(4)->ac, -5);
       EXPECT_EQ(w.Def(4)->ab, -2);
     }},
    // Attacks compare them signed, so past their range they are held, as
    // the saves are: a copy of AC 40000 is missed except on a critical.
    {"an armour class, attack bonus and saves past their range",
     "10 CreateCreatureDef 3 -COPY 2 -AC 40000 -AB 32768 -SAVES 32767 65536 -40000\n"
     "20 CreateCreatureDef 4 -AC 32767 -AB -32768 -SAVES 32766 -32769 4294967296\n",
     {},
     [](DefWorld& w) {
       EXPECT_EQ(w.Def(3)->ac, 32767);
       EXPECT_EQ(w.Def(3)->ab, 32767);
       EXPECT_EQ(w.Def(3)->saveRef, 32767);
       EXPECT_EQ(w.Def(3)->saveFort, 32767);
       EXPECT_EQ(w.Def(3)->saveWill, -32768);
       EXPECT_EQ(w.Def(4)->ac, 32767);
       EXPECT_EQ(w.Def(4)->ab, -32768);
       EXPECT_EQ(w.Def(4)->saveRef, 32766);
       EXPECT_EQ(w.Def(4)->saveFort, -32768);
       EXPECT_EQ(w.Def(4)->saveWill, 32767);
     }},
    {"a bonus below 0", "10 CreateCreatureDef 4 -DAMAGE 1d4+-3\n", {},
     [](DefWorld& w) {
       EXPECT_EQ(w.Def(4)->dmgBonus, -3);
       EXPECT_EQ(w.Def(4)->dmgCount, 1);
       EXPECT_EQ(w.Def(4)->dmgSides, 4);
     }},
    {"dice with no number", "10 CreateCreatureDef 4 -DAMAGE d6\n",
     Fail("SCRIPT ERROR (CreateCreatureDef -DAMAGE): Could not set damage \"d6\""),
     [](DefWorld& w) { EXPECT_TRUE(w.Def(4)); }},
    {"a word that is no option makes nothing", "10 CreateCreatureDef 4 -HP 3 -WINGS\n",
     Fail("SCRIPT ERROR (CreateCreatureDef): Invalid option: -WINGS"), [](DefWorld& w) { EXPECT_FALSE(w.Def(4)); }},
    {"a value missing at the end, after the definition is in", "10 CreateCreatureDef 4 -NAME Ghoul -HP\n",
     Fail("SCRIPT ERROR (CreateCreatureDef -HP): Argument underrun"),
     [](DefWorld& w) { EXPECT_STREQ(w.Def(4)->name.get(), "Ghoul"); }},
    {"copy underrun", "10 CreateCreatureDef 4 -COPY\n", Fail("SCRIPT ERROR (CreateCreatureDef -COPY): Argument underrun"),
     nullptr},
    {"copy of a missing definition", "10 CreateCreatureDef 4 -COPY 3\n",
     Fail("SCRIPT ERROR (CreateCreatureDef): Could not get copy def 3"), [](DefWorld& w) { EXPECT_FALSE(w.Def(4)); }},
    {"replace of a missing definition", "10 CreateCreatureDef 3 -REPLACE -HP 4\n",
     Fail("SCRIPT ERROR (CreateCreatureDef): Could not get replace def 3"), [](DefWorld& w) { EXPECT_FALSE(w.Def(3)); }},
    // A slot in use takes the new definition; the old one waits for the
    // undo, and the creatures made from it stay on it (moving them over is
    // "-REPLACE"'s).
    {"a slot in use takes the new definition", "10 CreateCreatureDef 2 -HP 9 -NAME Brute\n20 M a\n", {"a"},
     [](DefWorld& w) {
       ASSERT_NE(w.Def(2), w.orc);
       EXPECT_EQ(w.Def(2)->maxHP, 9);
       EXPECT_EQ(w.Def(2)->scriptDefFlags & 1, 0);
       for (std::uint16_t i = 1; i <= 3; ++i) {
         EXPECT_EQ(w.C(i)->def, w.orc) << i;
         EXPECT_EQ(w.C(i)->hp, 5) << i;
       }
       EXPECT_STREQ(w.C(1)->GetName(), "Orc");
       EXPECT_TRUE(w.game.tcRevList);
     }},
    {"a slot in use taken for good", "10 CreateCreatureDef 2 -NOREV -HP 9\n", {},
     [](DefWorld& w) {
       EXPECT_EQ(w.Def(2)->maxHP, 9);
       w.ExpectOrcs(5);
       EXPECT_FALSE(w.game.tcRevList);
     }},
    {"slots outside the list", "10 CreateCreatureDef 5\n", Fail("SCRIPT ERROR (CreateCreatureDef): Could not add def 5 to list"),
     nullptr},
    {"no id", "10 CreateCreatureDef\n", Fail("SCRIPT ERROR (CreateCreatureDef): Argument underrun"), nullptr},
    // Replacing moves the creatures over and heals them once.
    {"replace, then replace again",
     "10 CreateCreatureDef 2 -REPLACE -COPY 2 -HP 30\n20 M a\n30 CreateCreatureDef 2 -REPLACE -COPY 2 -HP 50\n", {"a"},
     [](DefWorld& w) {
       EXPECT_EQ(w.Def(2)->maxHP, 50);
       EXPECT_EQ(w.Def(2)->scriptDefFlags & 1, 1);
       w.ExpectOrcs(30);
       EXPECT_NE(w.C(1)->stateFlags & CCreature::kStateTempRepDef, 0);
     }},
    {"replace without moving the creatures", "10 CreateCreatureDef 2 -REPLACE -NOREPUPDATE -HP 30\n", {},
     [](DefWorld& w) {
       EXPECT_EQ(w.C(1)->def, w.orc);  // kept alive by the reversal record
       EXPECT_EQ(w.C(1)->hp, 5);
       EXPECT_EQ(w.Def(2)->scriptDefFlags & 1, 0);
     }},
    // For good: the old definition goes, and no creature is left on it.
    {"replaced for good, creatures not moved", "10 CreateCreatureDef 2 -REPLACE -NOREV -NOREPUPDATE -HP 30\n", {},
     [](DefWorld& w) {
       w.ExpectOrcs(5);
       EXPECT_EQ(w.C(1)->def->maxHP, 30);
     }},
    {"replaced for good, failing half way", "10 CreateCreatureDef 2 -REPLACE -NOREV -COPY 2 -HP\n",
     Fail("SCRIPT ERROR (CreateCreatureDef -HP): Argument underrun"),
     [](DefWorld& w) {
       w.ExpectOrcs(5);
       EXPECT_STREQ(w.C(2)->def->name.get(), "Orc");
     }},
    // Placing the creatures of a definition.
    {"apply places the creature of a temporary definition", "10 CreateCreatureDef 3 -TEMPDEF -COPY 2 -APPLY -HP 4\n", {},
     [](DefWorld& w) {
       CCreature* c = w.C(4);
       EXPECT_EQ(c->hidden, 0);
       EXPECT_EQ(c->def, w.Def(3));
       EXPECT_EQ(c->def->maxHP, 4);  // options after it still change the shared definition
       EXPECT_EQ(w.game.GetCreatureAt(1, 2, 0), c);
       EXPECT_NE(c->stateFlags & CCreature::kStateTempDef, 0);
     }},
    {"apply on a map restored from memory only binds", "10 CreateCreatureDef 3 -COPY 2 -APPLY\n", {},
     [](DefWorld& w) {
       EXPECT_EQ(w.C(4)->hidden, 1);
       EXPECT_EQ(w.C(4)->def, w.Def(3));
       EXPECT_EQ(w.game.GetCreatureAt(1, 2, 0), nullptr);
     },
     [](DefWorld& w) { w.game.mapBits |= kMapBitFromBuffer; }},
    {"apply with replace places them again, once", "10 CreateCreatureDef 2 -REPLACE -COPY 2 -HP 30 -APPLY\n", {},
     [](DefWorld& w) {
       w.ExpectOrcs(5);  // placed again, not healed by the replace
       EXPECT_TRUE(w.game.RemoveCellObject(1, 1, kObjCreature, 1));
       EXPECT_EQ(w.game.GetCreatureAt(1, 1, 0), nullptr);
     }},
    {"temporary definitions applied twice place a creature once",
     "10 CreateCreatureDef 3 -TEMPDEF -COPY 2\n20 ApplyCreatureTempDefs\n30 ApplyCreatureTempDefs\n40 M a\n", {"a"},
     [](DefWorld& w) {
       EXPECT_EQ(w.C(4)->hidden, 0);
       EXPECT_EQ(w.game.GetCreatureAt(1, 2, 0), w.C(4));
       EXPECT_TRUE(w.game.RemoveCellObject(1, 2, kObjCreature, 4));
       EXPECT_EQ(w.game.GetCreatureAt(1, 2, 0), nullptr);
     }},
    {"a temporary definition missing is reported and passed over", "10 ApplyCreatureTempDefs\n20 M a\n",
     {"SCRIPT ERROR (ApplyCreatureTempDefs): Could not get definition 3", "a"},
     [](DefWorld& w) { EXPECT_EQ(w.C(4)->hidden, 1); }},
    // Deleting.
    {"deleting sets the creatures aside", "10 DeleteCreatureDef 2\n20 M a\n", {"a"},
     [](DefWorld& w) {
       EXPECT_FALSE(w.Def(2));
       for (std::uint16_t i = 1; i <= 3; ++i) {
         EXPECT_EQ(w.C(i)->def, nullptr);
         EXPECT_EQ(w.C(i)->hidden, 1);
         EXPECT_NE(w.C(i)->stateFlags & CCreature::kStateTempDef, 0);
       }
       EXPECT_EQ(w.game.GetCreatureAt(1, 1, 0), nullptr);
     }},
    // The one on top goes first and the cell is drawn from the one under
    // it, which must not name the freed definition by then.
    {"deleting with two of its creatures on one cell", "10 DeleteCreatureDef 2\n20 M a\n", {"a"},
     [](DefWorld& w) {
       EXPECT_EQ(w.C(1)->hidden, 1);
       EXPECT_EQ(w.C(2)->hidden, 1);
       EXPECT_EQ(w.C(2)->def, nullptr);
       EXPECT_EQ(w.game.GetCreatureAt(1, 1, 0), nullptr);
     },
     [](DefWorld& w) {
       // Orc 2 under orc 1, which goes first.
       ASSERT_TRUE(w.game.RemoveCellObject(2, 1, kObjCreature, 2));
       ASSERT_TRUE(w.game.RemoveCellObject(1, 1, kObjCreature, 1));
       w.C(2)->x = 1;
       ASSERT_EQ(w.game.PushCreatureToMap(w.C(2)), 1);
       ASSERT_EQ(w.game.PushCreatureToMap(w.C(1)), 1);
       ASSERT_EQ(w.game.GetCreatureAt(1, 1, 0), w.C(1));
     }},
    {"deleting and making again brings them back",
     "10 DeleteCreatureDef 2\n20 CreateCreatureDef 2 -NAME Orc -HP 8\n30 ApplyCreatureTempDefs\n",
     {"SCRIPT ERROR (ApplyCreatureTempDefs): Could not get definition 3"},
     [](DefWorld& w) {
       EXPECT_EQ(w.C(1)->hidden, 0);
       EXPECT_EQ(w.C(1)->def, w.Def(2));
       EXPECT_EQ(w.game.GetCreatureAt(2, 1, 0), w.C(2));
     }},
    {"deleting an empty id", "10 DeleteCreatureDef 3\n", Fail("SCRIPT ERROR (DeleteCreatureDef): Could not delete ID 3"),
     nullptr},
    {"delete underrun", "10 DeleteCreatureDef\n", Fail("SCRIPT ERROR (DeleteCreatureDef): Argument underrun"), nullptr},
};

const Case kNPCCases[] = {
    {"a new NPC definition",
     "10 CreateNPCDef 4 -COPY 3 -NAME Tam -LOOK \"A tall man\" -SCONV Hello -CCONV 5 -STORE 6 -ANCHOR 7 -AI MERCHANT "
     "-NOCOMBAT -COMBATTALK\n",
     {},
     [](DefWorld& w) {
       const CNPCDef* d = w.NPCDef(4);
       ASSERT_TRUE(d);
       EXPECT_EQ(d->id, 4);
       EXPECT_STREQ(d->name.get(), "Tam");
       EXPECT_STREQ(d->description.get(), "A tall man");
       EXPECT_STREQ(d->conversation.get(), "Hello");
       EXPECT_EQ(d->cConv, 5);
       EXPECT_EQ(d->store, 6);
       EXPECT_EQ(d->anchor, 7);
       EXPECT_EQ(d->aiMode, kAIMerchant);
       EXPECT_EQ(d->npcFlags, 6);
     }},
    {"a replaced name hidden until met", "10 CreateNPCDef 3 -REPLACE -COPY 3 -HIDENAME\n", {},
     [](DefWorld& w) {
       EXPECT_EQ(w.C(3)->npcDef, w.NPCDef(3));
       EXPECT_STREQ(w.C(3)->GetName(), "Orc");
       w.C(3)->stateFlags |= CCreature::kStateMet;
       EXPECT_STREQ(w.C(3)->GetName(), "Mira");
     }},
    {"replaced for good", "10 CreateNPCDef 3 -REPLACE -NOREV -NAME Mara\n", {},
     [](DefWorld& w) { EXPECT_STREQ(w.C(3)->GetName(), "Mara"); }},
    {"apply binds the creatures again", "10 CreateNPCDef 3 -REPLACE -NAME Mara -APPLY\n", {},
     [](DefWorld& w) {
       EXPECT_EQ(w.C(3)->npcDef, w.NPCDef(3));
       EXPECT_EQ(w.game.GetCreatureAt(3, 1, 0), w.C(3));
     }},
    {"apply with a creature definition missing", "10 CreateNPCDef 2 -REPLACE -APPLY\n",
     Fail("SCRIPT ERROR (CreateNPCDef -APPLY): Could not get definition 3"), nullptr},
    {"NPC copy of a missing definition", "10 CreateNPCDef 4 -COPY 1\n",
     Fail("SCRIPT ERROR (CreateNPCDef): Could not get copy def 1"), nullptr},
    {"NPC replace of a missing definition", "10 CreateNPCDef 4 -REPLACE\n",
     Fail("SCRIPT ERROR (CreateNPCDef): Could not get replace def 4"), nullptr},
    {"an NPC slot in use takes the new definition", "10 CreateNPCDef 3 -NAME Mara\n", {},
     [](DefWorld& w) {
       ASSERT_NE(w.NPCDef(3), w.mira);
       EXPECT_STREQ(w.NPCDef(3)->name.get(), "Mara");
       EXPECT_EQ(w.C(3)->npcDef, w.mira);  // kept alive by the reversal record
       w.C(3)->stateFlags |= CCreature::kStateMet;
       EXPECT_STREQ(w.C(3)->GetName(), "Mira");
     }},
    {"an NPC slot in use taken for good", "10 CreateNPCDef 3 -NOREV -NAME Mara\n", {},
     [](DefWorld& w) {
       EXPECT_EQ(w.C(3)->npcDef, w.NPCDef(3));
       w.C(3)->stateFlags |= CCreature::kStateMet;
       EXPECT_STREQ(w.C(3)->GetName(), "Mara");
     }},
    {"NPC invalid option", "10 CreateNPCDef 4 -HP 3\n", Fail("SCRIPT ERROR (CreateNPCDef): Invalid option: -HP"),
     [](DefWorld& w) { EXPECT_FALSE(w.NPCDef(4)); }},
    {"NPC value missing", "10 CreateNPCDef 4 -LOOK\n", Fail("SCRIPT ERROR (CreateNPCDef -LOOK): Argument underrun"),
     [](DefWorld& w) { EXPECT_TRUE(w.NPCDef(4)); }},
    {"deleting an NPC definition in use", "10 DeleteNPCDef 3\n20 M a\n", {"a"},
     [](DefWorld& w) {
       EXPECT_EQ(w.C(3)->npcDef, nullptr);
       EXPECT_STREQ(w.C(3)->GetName(), "Orc");
       EXPECT_EQ(w.C(3)->hidden, 0);
     }},
    {"deleting an empty NPC id", "10 DeleteNPCDef 1\n", Fail("SCRIPT ERROR (DeleteNPCDef): Could not delete ID 1"), nullptr},
    {"NPC delete underrun", "10 DeleteNPCDef\n", Fail("SCRIPT ERROR (DeleteNPCDef): Argument underrun"), nullptr},
};

TEST(DefinitionCommands, CreatureTable) { RunScriptCases(kCreatureCases); }
TEST(DefinitionCommands, NPCTable) { RunScriptCases(kNPCCases); }

// Definitions made or replaced go when the map is left; the replaced ones
// come back, and the creatures kept in memory are bound to them.
TEST(DefinitionCommands, LeavingTheMapGivesTheOriginalsBack) {
  DefWorld w;
  EXPECT_EQ(w.RunLines("10 CreateCreatureDef 2 -REPLACE -COPY 2 -HP 30\n20 CreateCreatureDef 3 -TEMPDEF -COPY 2\n"
                       "30 ApplyCreatureTempDefs\n40 CreateNPCDef 3 -REPLACE -NAME Mara\n"
                       "50 CreateCreatureDef 4 -NOREV -NAME Troll\n60 M done\n"),
            Lines{"done"});
  EXPECT_EQ(w.C(4)->hidden, 0);
  EXPECT_EQ(w.game.LoadMap(2), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  EXPECT_EQ(w.Def(2), w.orc);
  EXPECT_EQ(w.orc->maxHP, 5);
  EXPECT_FALSE(w.Def(3));
  EXPECT_EQ(w.NPCDef(3), w.mira);
  ASSERT_TRUE(w.Def(4));  // made for good
  EXPECT_STREQ(w.Def(4)->name.get(), "Troll");
}

// A start script that makes its definitions each time it runs: the second
// run replaces them, the creature made by the first one stays on its own,
// and leaving the map undoes both runs.
TEST(DefinitionCommands, DefinitionsMadeTwiceReplaceAndLeaveTheMapCleanly) {
  DefWorld w;
  const char* start =
      "10 CreateCreatureDef 3 -TEMPDEF -COPY 2 -NAME Wisp\n20 CreateNPCDef 4 -NAME Guard\n"
      "30 MakeMapObj Creature 3 0 3\n40 M made\n";
  EXPECT_EQ(w.RunLines(start), Lines{"made"});
  CCreature* wisp = w.game.GetCreatureAt(0, 3, 0);
  ASSERT_TRUE(wisp);
  const CCreatureDef* first = w.Def(3);
  EXPECT_EQ(w.RunLines("10 CreateCreatureDef 3 -TEMPDEF -COPY 2 -NAME Wraith\n20 CreateNPCDef 4 -NAME Warden\n"
                       "30 M again\n"),
            Lines{"again"});
  ASSERT_NE(w.Def(3), first);
  EXPECT_EQ(wisp->def, first);
  EXPECT_STREQ(wisp->GetName(), "Wisp");
  EXPECT_STREQ(w.Def(3)->name.get(), "Wraith");
  EXPECT_STREQ(w.NPCDef(4)->name.get(), "Warden");
  EXPECT_EQ(w.game.LoadMap(2), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  EXPECT_FALSE(w.Def(3));
  EXPECT_FALSE(w.NPCDef(4));
  EXPECT_EQ(w.Def(2), w.orc);
  // Back on the map, the start script runs again as on the first visit.
  EXPECT_EQ(w.game.LoadMap(1), 1);
  EXPECT_EQ(w.RunLines(start), Lines{"made"});
  EXPECT_STREQ(w.Def(3)->name.get(), "Wisp");
}

// A slot taken again without "-REPLACE": the creatures made from the old
// definition stay on it while the reversal record keeps it, also when the
// creatures are bound again for another reason (a definition deleted); one
// made afterwards is of the new definition. The undo puts the old one back,
// and every creature of the id is on it again.
TEST(DefinitionCommands, ASlotTakenAgainKeepsItsCreaturesOnTheirDefinitionUntilTheUndo) {
  DefWorld w;
  EXPECT_EQ(w.RunLines("10 CreateCreatureDef 2 -NAME Brute -HP 9\n20 MakeMapObj Creature 2 0 3\n"
                       "30 DeleteNPCDef 2\n40 M a\n"),
            Lines{"a"});
  CCreature* brute = w.game.GetCreatureAt(0, 3, 0);
  ASSERT_TRUE(brute);
  EXPECT_EQ(brute->def, w.Def(2));
  EXPECT_STREQ(brute->GetName(), "Brute");
  for (std::uint16_t i = 1; i <= 3; ++i) EXPECT_EQ(w.C(i)->def, w.orc) << i;
  EXPECT_STREQ(w.C(1)->GetName(), "Orc");
  EXPECT_EQ(w.game.CGProcessTCRevList(), 1);
  EXPECT_EQ(w.Def(2), w.orc);
  for (std::uint16_t i = 1; i <= 3; ++i) EXPECT_EQ(w.C(i)->def, w.orc) << i;
  EXPECT_EQ(brute->def, w.orc);
  EXPECT_STREQ(brute->GetName(), "Orc");
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

// A creature made from a temporary definition stands while the player
// stays; after the map is left the definition is gone, and entering the map
// again shows no such creature and reports nothing.
TEST(DefinitionCommands, ATemporaryDefinitionMakesCreaturesUntilTheMapIsLeft) {
  DefWorld w;
  EXPECT_EQ(w.RunLines("10 CreateCreatureDef 3 -TEMPDEF -COPY 2 -NAME Wisp\n20 MakeMapObj Creature 3 0 3\n30 M a\n"),
            Lines{"a"});
  const CCreature* wisp = w.game.GetCreatureAt(0, 3, 0);
  ASSERT_TRUE(wisp);
  EXPECT_STREQ(wisp->GetName(), "Wisp");
  EXPECT_NE(wisp->stateFlags & CCreature::kStateTempDef, 0);
  EXPECT_EQ(w.game.LoadMap(2), 1);
  EXPECT_FALSE(w.Def(3));
  EXPECT_EQ(w.game.LoadMap(1), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  EXPECT_EQ(w.game.GetCreatureAt(0, 3, 0), nullptr);
}

}  // namespace
}  // namespace orvel
