// Scripts and world turns run inside a rule may remove, end or replace the
// creature the rule holds (its kill script, an attack's effect, the turns of
// a sleep): the rule looks it up again and acts only on what is still there.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "rules/effects_table.h"
#include "rules/turn_rules.h"
#include "shell/game_ui_control.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"
#include "ui/cheat_menu.h"
#include "world/map_game_data.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

constexpr std::uint16_t kSpark = 7;   // a simple spell item
constexpr std::uint16_t kCoffer = 8;  // a container opened as treasure
// Effects: a lethal blast, a lethal poison, a long sleep and a power whose
// script removes the creature the script is about.
// A trap's power whose script takes the item at the player's feet away.
const char kEffects[] =
    "LIST: 8\n"
    "DEF: 1 POWER\nPOWER: DAMAGE \"Blast\"\nDAMAGE: 0 0 50\n"
    "DEF: 2 POWER\nPOWER: POISON \"Venom\"\nDAMAGE: 0 0 50\n"
    "DEF: 3 POWER\nPOWER: SLEEP \"Slumber\"\nSAVE: 250\n"
    "DEF: 4 POWER\nPOWER: SCRIPT \"Unmake\"\nPSCRIPT: 8\n"
    "DEF: 5 POWER\nPOWER: SCRIPT \"Crumble\"\nPSCRIPT: 10\n"
    "DEF: 6 POWER\nPOWER: SCRIPT \"Thorns\"\nPSCRIPT: 12\n"
    "DEF: 7 POWER\nPOWER: SCRIPT \"Summon\"\nPSCRIPT: 13\nCHANCE: 100\n"
    "DEF: 8 POWER\nPOWER: SCRIPT \"Curse\"\nPSCRIPT: 14\n";

// The orc stands east of the player (1, 1) and its kill script removes it,
// as the authors' guide shows; an ally may stand south of the orc.
struct KillWorld : ThingsWorld {
  CGameUIControl control;
  explicit KillWorld(const char* objects = "CLIST: 3\nC: 1 2 2 1\nEND\n") : ThingsWorld(objects) {
    dir.Write("DATA1/effects.dat", kEffects);
    dir.Write("DATA1/script9.dat", "SCRIPT: 2\n1 Message \"The orc crumbles.\"\n2 RemoveMapObj Creature 0\n");
    // A hound called up beside the player, hostile.
    dir.Write("DATA1/script13.dat", "SCRIPT: 1\n1 MakeMapObj Creature 3 1 2 -ENEMY\n");
    // A curse that lets time pass.
    dir.Write("DATA1/script14.dat", "SCRIPT: 2\n1 Message \"Cursed!\"\n2 Pass 2\n");
    // Thorns whose power lets time pass.
    dir.Write("DATA1/script12.dat", "SCRIPT: 2\n1 Message \"Thorns!\"\n2 Pass 2\n");
    dir.Write("DATA1/script10.dat", "SCRIPT: 2\n1 Message \"It crumbles!\"\n2 RemoveMapObj Item 1 -DELETE\n");
    // The power's target becomes the script's creature and is removed.
    dir.Write("DATA1/script8.dat",
              "SCRIPT: 3\n1 Message \"Unmade!\"\n2 ScriptVal -GETARRAYVAL 0 -SETCREATUREVAL\n"
              "3 RemoveMapObj Creature 0\n");
    CVPList* table = nullptr;
    EXPECT_EQ(LoadEffectTableDataFile(&table, 1), 1);
    game.effects.reset(table);
    game.uiControl = &control;
    CCreatureDef& orc = Orc();
    orc.maxHP = 20;
    orc.ac = 10;
    orc.dmgCount = 0;
    orc.dmgSides = 0;
    orc.dmgBonus = 50;
    orc.ab = 50;
    orc.killScript = 9;
    orc.moveClass = kTerrainLand;
    CCreatureDef& me = *game.pc->creatureDef;
    me.SetName("Hero");
    me.maxHP = 10;
    me.ab = 50;
    me.dmgBonus = 50;
    me.range = 3;
    game.pc->creature->hp = 10;
    CItemDef* spark = ItemDef(kSpark, "Spark", kItemSpell, kGoldTile, 0);
    spark->use = std::make_unique<CItemSpell>();
    spark->use->dmgBonus = 50;
    game.pc->equip3 = kSpark;
    game.pc->inventory->items->Set(kSpark, NewItem(kSpark, 5));
    ItemDef(kCoffer, "Coffer", kItemContainer, kChestTile, 0);
    MakeHound();
    EXPECT_EQ(game.LoadMap(1), 1);
    game.pcX = 1;
    game.pcY = 1;
    game.acceptCommands = 1;
    game.PlacePCCreature();
    game.displayOn = 0;
    game.poisonTimerState[1] = 1;
    TakePrintedLines();
  }
  // Runs one script line with the orc's cell as the target; 2, as a command
  // that went on.
  int RunAtOrc(const std::string& line) {
    game.scriptObjX = 2;
    game.scriptObjY = 1;
    Run("1 " + line + "\n");
    return 2;
  }
  // Runs script lines; what they print is kept for Printed().
  void Run(const std::string& body) {
    const Lines lines = RunLines(body);
    printed.insert(printed.end(), lines.begin(), lines.end());
  }
  // Every line printed since the last call.
  Lines Printed() {
    Lines lines = std::move(printed);
    printed.clear();
    for (std::string& line : TakePrintedLines()) lines.push_back(std::move(line));
    return lines;
  }
  Lines printed;
  CCreatureDef& Orc() { return *static_cast<CCreatureDef*>(game.creatureDefs->GetByIndex(1)); }
  CCreature* Slot(int id) { return static_cast<CCreature*>(game.creatures->Get(id)); }
  // A second definition, a hound that stands still and bites hard.
  CCreatureDef& Hound() { return *static_cast<CCreatureDef*>(game.creatureDefs->Get(3)); }
  void MakeHound() {
    auto* def = new CCreatureDef;
    def->id = 3;
    def->SetName("Hound");
    def->maxHP = 10;
    def->tile = kOrcTile;
    def->moveClass = kTerrainLand;
    def->aiMode = kAIStatic;
    def->ab = 50;
    def->dmgBonus = 50;
    game.creatureDefs->Set(3, def);
  }
  // A hound that is an ally of the player.
  CCreature* Ally(int x, int y) {
    CCreature* ally = game.CreateApplyCreature(3, x, y, 0);
    ally->attitude = CCreature::kAttGiven | CCreature::kAttPlayerEnemies;
    ally->aiMode = kAIStatic;
    return ally;
  }
  // The ally south of the orc, which is hostile: creatures fight each other.
  CCreature* HoundFights() {
    CCreature* hound = Ally(2, 2);
    hound->aiMode = kAIAttack;
    Slot(1)->aiMode = kAIAttack;
    Slot(1)->attitude = CCreature::kAttPlayer;
    game.attackClosestNow = 1;
    return hound;
  }
  // The hound's turn: a bite for the bonus that carries the effect (0: a
  // plain bite), or the power of the effect.
  int HoundBites(std::uint16_t effect, std::uint16_t bonus) {
    CCreature* hound = HoundFights();
    hound->def->arEffect = effect;
    hound->def->dmgBonus = bonus;
    SeedForRoll(50);
    return game.NPCTurn(hound);
  }
  // The orc's end in the creature pass: poison kills it, or it flees east
  // off the map from the water's edge.
  int DiesOfPoison() {
    Slot(1)->aiMode = kAIStatic;
    Slot(1)->poison = 2;
    return game.ProcessNPCs(1);
  }
  int FleesOffTheMap() {
    auto exit = std::make_unique<CBorderLink>();
    exit->linkKind = kBorderLinkExit;
    game.tileMap->SetBorder(kSlotEast, game.tileMap->AdoptBorder(std::move(exit)));
    game.aiRetreatType = 1;
    CCreature* orc = Slot(1);
    game.qmap->RemoveTop(2, 1);
    orc->x = 5;
    game.PushCreatureToMap(orc);
    orc->aiMode = kAIRetreat;
    return game.ProcessNPCs(1);
  }
  int HoundUsesPower(std::uint16_t effect) {
    CCreature* hound = HoundFights();
    hound->def->ePower = effect;
    game.GetEffectPower(effect)->chance = 100;
    return game.NPCTurn(hound);
  }
};

class NestedRuns : public KeyFixture {};

// Every way a creature dies or leaves the map runs its kill script; a script
// that removes the creature leaves the rule nothing to free again.
TEST_F(NestedRuns, AKillScriptMayRemoveItsOwnCreature) {
  // The readied spell cast east, at the orc.
  const auto cast = [this](KillWorld& w, std::uint16_t type) {
    w.IDef(kSpark).use->spellType = type;
    Key(plat::kVkRight);
    return w.game.CastSSpell();
  };
  struct Path {
    const char* name;
    std::function<int(KillWorld&)> kill;
    int result;
  };
  const Path paths[] = {
      {"melee", [](KillWorld& w) { SeedForRoll(50); return w.game.PCAttackAt(2, 1, 0); }, 2},
      {"ranged", [](KillWorld& w) { SeedForRoll(50); return w.game.PCAttackAt(2, 1, 1); }, 2},
      {"damage spell", [cast](KillWorld& w) { return cast(w, kSpellDamage); }, 1},
      {"kill spell", [cast](KillWorld& w) { return cast(w, kSpellKill); }, 1},
      {"CreatureDamage", [](KillWorld& w) { w.Run("1 CreatureDamage 1 DEATH\n"); return 2; }, 2},
      {"DamageSelectedTarget",
       [](KillWorld& w) { return w.RunAtOrc("DamageSelectedTarget 0d0+50"); },
       2},
      {"DoEffectSelectedTarget",
       [](KillWorld& w) { return w.RunAtOrc("DoEffectSelectedTarget 1"); },
       2},
      {"cheat KILL",
       [this](KillWorld& w) {
         Key(plat::kVkRight);
         return CheatCreatureCommand(w.game, 2);
       },
       1},
      {"poison in the creature pass",
       [](KillWorld& w) { return w.DiesOfPoison(); },
       2},
      {"an ally's blow", [](KillWorld& w) { return w.HoundBites(0, 50); }, 2},
      {"an ally's power", [](KillWorld& w) { return w.HoundUsesPower(1); }, 2},
      {"retreat off the map",
       [](KillWorld& w) { return w.FleesOffTheMap(); },
       2},
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    KillWorld w;
    w.Slot(1)->hp = 1;
    EXPECT_EQ(p.kill(w), p.result);
    const Lines lines = w.Printed();
    EXPECT_TRUE(Printed(lines, "The orc crumbles.")) << ::testing::PrintToString(lines);
    EXPECT_EQ(w.Slot(1), nullptr);
    EXPECT_EQ(w.game.GetCreatureAt(2, 1, 0), nullptr);
    EXPECT_EQ(w.game.GetCreatureAt(5, 1, 0), nullptr);
  }
}

// A kill script that sends the player to another map: the kill ends with
// the map it happened on; nothing of it is done to the new one.
TEST_F(NestedRuns, AKillScriptMayLeaveTheMap) {
  struct Path {
    const char* name;
    std::function<int(KillWorld&)> kill;
  };
  const Path paths[] = {
      {"melee", [](KillWorld& w) { SeedForRoll(50); return w.game.PCAttackAt(2, 1, 0); }},
      {"poison in the creature pass",
       [](KillWorld& w) { return w.DiesOfPoison(); }},
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    KillWorld w;
    w.dir.Write("DATA1/script9.dat", "SCRIPT: 2\n1 Message \"The orc crumbles.\"\n2 Teleport 2 3 3\n");
    w.Slot(1)->hp = 1;
    EXPECT_EQ(p.kill(w), 2);
    const Lines lines = w.Printed();
    EXPECT_TRUE(Printed(lines, "The orc crumbles.")) << ::testing::PrintToString(lines);
    EXPECT_EQ(w.game.CurrentMapId(), 2);
    EXPECT_EQ(w.game.killCount, 0);
    EXPECT_EQ(w.game.GetCreatureAt(2, 1, 0), nullptr);
  }
}

// "Kill the boss, go to the reward room": the creature whose kill script
// sends the player away is gone from what the map left keeps of it, saved,
// held in memory or in the group's folder, so coming back finds no creature
// to kill again and no second experience.
TEST_F(NestedRuns, AKillScriptThatLeavesTheMapTakesItsCreatureOffThatMap) {
  const struct {
    const char* name;
    const char* head;  // how map 1 is kept when left
    const char* group;   // map 2's group, that of map 1
  } kKept[] = {
      {"saved", "SAVE: 1\n", ""},
      {"memory-buffered", "GROUP: 3\nMBUFFER: 1\n", "GROUP: 3\n"},
      {"group-buffered", "GROUP: 3\nFBUFFER: 1\n", "GROUP: 3\n"},
  };
  struct Path {
    const char* name;
    std::function<int(KillWorld&)> kill;
    const char* said;  // the line the creature's end prints
  };
  const Path paths[] = {
      {"melee", [](KillWorld& w) { SeedForRoll(50); return w.game.PCAttackAt(2, 1, 0); }, "Orc KILLED!"},
      {"poison in the creature pass",
       [](KillWorld& w) { return w.DiesOfPoison(); },
       "Orc KILLED!"},
      {"retreat off the map",
       [](KillWorld& w) { return w.FleesOffTheMap(); },
       "Orc retreated!"},
  };
  for (const auto& kept : kKept) {
    for (const Path& p : paths) {
      SCOPED_TRACE(std::string(kept.name) + ", " + p.name);
      KillWorld w((std::string(kept.head) + "CLIST: 3\nC: 1 2 2 1\nEND\n").c_str());
      w.dir.Write("DATA1/map2.dat", kept.group);
      ASSERT_TRUE(w.game.CreateMapBufferList());
      w.dir.Write("DATA1/script9.dat", "SCRIPT: 2\n1 Message \"The orc crumbles.\"\n2 Teleport 2 3 3\n");
      w.Orc().xp = 10;
      w.Slot(1)->hp = 1;
      EXPECT_EQ(p.kill(w), 2);
      ASSERT_EQ(w.game.CurrentMapId(), 2);
      EXPECT_EQ(w.game.pc->xp, 10);
      // Back where the orc fell: nothing stands there, nothing is left to kill.
      ASSERT_EQ(w.game.ChangeMapPos(1, 1, 1, 0), 1);
      for (int i = 1; i <= w.game.creatures->GetCount(); ++i)
        EXPECT_EQ(w.Slot(i), nullptr) << "slot " << i;
      SeedForRoll(50);
      EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 2);
      w.game.npcAIOn = 1;
      w.game.mapJustEntered = 0;
      EXPECT_EQ(w.game.ProcessNPCs(1), 2);
      const Lines lines = w.Printed();
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "The orc crumbles."), 1) << ::testing::PrintToString(lines);
      EXPECT_EQ(std::count(lines.begin(), lines.end(), p.said), 1);
      EXPECT_EQ(w.game.pc->xp, 10);
      EXPECT_EQ(w.game.pc->creature->hp, 10);
    }
  }
}

// A kill script that saves the map where it stands: the creature is still
// the script's to the end, and the saved map holds it no longer.
TEST_F(NestedRuns, AKillScriptThatSavesInPlaceSavesTheMapWithoutItsCreature) {
  // The orc stands on a coin: the saved stacking order names the coin alone,
  // as the saved list holds no orc.
  KillWorld w("SAVE: 1\nILIST: 2\nI: 1 1 2 1; 5\nEND\nCLIST: 3\nC: 1 2 2 1\nC: 2 2 3 2\nEND\n");
  w.dir.Write("DATA1/script9.dat",
              "SCRIPT: 3\n1 AutoSave\n2 Message \"The orc crumbles.\"\n3 RemoveMapObj Creature 0\n");
  w.Slot(1)->hp = 1;
  SeedForRoll(50);
  EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 2);
  const Lines lines = w.Printed();
  EXPECT_TRUE(Printed(lines, "The orc crumbles.")) << ::testing::PrintToString(lines);
  EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("SCRIPT ERROR", 0) == 0; }));
  EXPECT_EQ(w.Slot(1), nullptr);
  const std::string saved = w.dir.Read("save/Default1/map1.dat");
  EXPECT_EQ(saved.find("C: 1 "), std::string::npos) << saved;
  EXPECT_NE(saved.find("C: 2 2 3 2"), std::string::npos) << saved;
  EXPECT_EQ(w.dir.Read("save/Default1/qmstack1.dat").find("E: 1 1 "), std::string::npos);
  // What a load of that save finds on the orc's cell: the coin, in order.
  EXPECT_EQ(w.game.LoadQMapStackOrder("save\\Default1", 1), 1);
  EXPECT_FALSE(Printed(w.Printed(), "ERROR (LoadQMapStackOrder): Load of stack order save file failed"));
}

// A kill script that lets time pass: in those turns the dying creature
// neither acts nor dies again, so its treasure, experience and script
// come once.
TEST_F(NestedRuns, ADyingCreatureWaitsForItsKillScript) {
  KillWorld w;
  w.dir.Write("DATA1/script9.dat", "SCRIPT: 2\n1 Message \"The orc crumbles.\"\n2 Pass 2\n");
  w.Orc().xp = 10;
  w.game.npcAIOn = 1;
  w.game.mapJustEntered = 0;
  w.Slot(1)->hp = 1;
  w.Slot(1)->aiMode = kAIAttack;
  SeedForRoll(50);
  EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 2);
  const Lines lines = w.Printed();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Orc KILLED!"), 1) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "The orc crumbles."), 1);
  EXPECT_EQ(w.game.pc->xp, 10);
  EXPECT_EQ(w.game.pc->creature->hp, 10);
  EXPECT_EQ(w.Slot(1), nullptr);
}

// Thorns underfoot whose power script lets time pass: the position checks
// of those turns do not apply the thorns again (each would pass turns of
// its own, up to the nesting limit and without end).
TEST_F(NestedRuns, ATerrainEffectIsNotAppliedAgainInItsOwnTurns) {
  KillWorld w;
  w.tiles.GetByID(kLand)->value = 6;
  w.Slot(1)->aiMode = kAIStatic;
  w.game.npcAIOn = 1;
  w.game.mapJustEntered = 0;
  EXPECT_EQ(w.game.CheckBMapTriggers(w.game.PCCreature()), 1);
  const Lines lines = w.Printed();
  EXPECT_EQ(lines, Lines{"Thorns!"});
  // The next turn's check applies them again.
  EXPECT_EQ(w.game.CheckBMapTriggers(w.game.PCCreature()), 1);
  EXPECT_EQ(w.Printed(), Lines{"Thorns!"});
}

// An orc whose hits carry a curse that lets time pass: in those turns it
// hits again, and the curse it carries is not laid again while it runs.
TEST_F(NestedRuns, APowerScriptDoesNotRunAgainInItsOwnTurns) {
  KillWorld w;
  w.Orc().arEffect = 8;
  w.Orc().dmgBonus = 1;
  w.Slot(1)->aiMode = kAIAttack;
  w.game.npcAIOn = 1;
  w.game.mapJustEntered = 0;
  SeedForRoll(50);
  EXPECT_EQ(w.game.NPCTurn(w.Slot(1)), 2);
  const Lines lines = w.Printed();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Cursed!"), 1) << ::testing::PrintToString(lines);
  EXPECT_GE(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("Orc ATTACKS--HIT!!!", 0) == 0; }),
            2)
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(w.game.powerScriptsRunning.empty());
}

// An orc and a hound share a curse that lets time pass. In the turns the
// orc's curse passes, the hound's curse is laid as well: only the curse a
// creature has under way is not laid again by that creature.
TEST_F(NestedRuns, TwoCreaturesWithOnePowerScriptEachUseIt) {
  KillWorld w("CLIST: 3\nC: 1 2 2 1\nC: 2 3 1 2\nEND\n");
  w.game.GetEffectPower(8)->chance = 100;
  w.Orc().ePower = 8;
  w.Hound().ePower = 8;
  w.Slot(1)->aiMode = kAIAttack;
  w.Slot(2)->aiMode = kAIAttack;
  w.game.npcAIOn = 1;
  w.game.mapJustEntered = 0;
  EXPECT_EQ(w.game.NPCTurn(w.Slot(1)), 2);
  const Lines lines = w.Printed();
  // The orc's curse, then in its first turn the hound's, which passes two
  // turns in which neither lays its curse again; in the orc's second turn
  // the hound's curse once more.
  EXPECT_EQ(lines, (Lines{"Orc uses a power!", "Cursed!",                              //
                          "Orc uses a power!", "Hound uses a power!", "Cursed!",       //
                          "Orc uses a power!", "Hound uses a power!",                  //
                          "Orc uses a power!", "Hound uses a power!",                  //
                          "Orc uses a power!", "Hound uses a power!", "Cursed!",       //
                          "Orc uses a power!", "Hound uses a power!",                  //
                          "Orc uses a power!", "Hound uses a power!"}));
  EXPECT_TRUE(w.game.powerScriptsRunning.empty());
}

// A creature whose power calls up another: the newcomer, in a slot the
// creature list did not have when the pass began, acts from the next turn
// on (else creatures that call up creatures kept one pass going without
// end).
TEST_F(NestedRuns, ACreatureMadeDuringThePassActsFromTheNextTurn) {
  KillWorld w("CLIST: 1\nC: 1 2 2 1\nEND\n");
  w.Orc().ePower = 7;
  w.Slot(1)->aiMode = kAIAttack;
  w.game.npcAIOn = 1;
  w.game.mapJustEntered = 0;
  EXPECT_EQ(w.game.ProcessNPCs(1), 2);
  const CCreature* hound = w.game.GetCreatureAt(1, 2, 0);
  ASSERT_NE(hound, nullptr);
  EXPECT_EQ(hound->listId, 2);
  EXPECT_EQ(w.game.pc->creature->hp, 10);
  const Lines lines = w.Printed();
  EXPECT_FALSE(Printed(lines, "Hound ATTACKS--HIT!!!")) << ::testing::PrintToString(lines);
}

// An attacker's blow puts the player to sleep for many turns, in which the
// attacker dies of poison and the map's turn script puts a hound in its
// place: the attack ends without touching the one that is gone, nor the
// newcomer in its slot.
TEST_F(NestedRuns, AnAttackerMayDieInTheTurnsOfItsOwnBlow) {
  KillWorld w;
  w.dir.Write("DATA1/script7.dat", "SCRIPT: 1\n1 MakeMapObj Creature 3 2 1\n");
  ASSERT_EQ(w.game.SetTurnScript(7), 1);
  CCreatureDef& orc = w.Orc();
  orc.killScript = 0;
  orc.dmgBonus = 1;
  orc.arEffect = 3;  // the sleep
  orc.attackDelay = 3;
  CCreature* attacker = w.Slot(1);
  attacker->aiMode = kAIAttack;
  attacker->poison = 2;  // dies in the first turn of the sleep
  w.game.npcAIOn = 1;
  w.game.mapJustEntered = 0;
  SeedForRoll(50);
  EXPECT_EQ(w.game.ProcessNPCs(1), 2);
  const Lines lines = w.Printed();
  EXPECT_TRUE(Printed(lines, "Orc KILLED!")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Printed(lines, "You are asleep!"));
  CCreature* hound = w.Slot(1);
  ASSERT_NE(hound, nullptr);
  EXPECT_EQ(hound->defId, 3);
  EXPECT_EQ(hound->delay, 0);
  EXPECT_EQ(w.game.pc->creature->sleep, 0);
}

// A line of the map's turn script puts the player to sleep, and each turn
// slept runs the turn script: the lines after the sleeping one wait until
// it has ended, and run once.
TEST_F(NestedRuns, ATurnScriptLineThatSleepsHoldsTheLinesAfterIt) {
  KillWorld w;
  w.Slot(1)->aiMode = kAIStatic;
  w.dir.Write("DATA1/script7.dat", "SCRIPT: 2\n1 Effect 3\n2 Message \"Awake.\"\n");
  ASSERT_EQ(w.game.SetTurnScript(7), 1);
  EXPECT_EQ(w.game.CheckRunTurnScript(), 1);
  const Lines lines = w.Printed();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "You are asleep!"), 64) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Awake."), 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Awake.") << ::testing::PrintToString(lines);
  EXPECT_EQ(w.game.pc->creature->sleep, 0);
}

// A blow's or a power's effect script removes the creature it hit: the
// health check that follows the blow finds nothing to check.
TEST_F(NestedRuns, AnEffectScriptMayRemoveItsTarget) {
  struct Path {
    const char* name;
    std::function<int(KillWorld&)> strike;
    int result;
  };
  const Path paths[] = {
      {"the player's blow",
       [](KillWorld& w) {
         w.game.pc->creatureDef->arEffect = 4;
         w.game.pc->creatureDef->dmgBonus = 1;
         SeedForRoll(50);
         return w.game.PCAttackAt(2, 1, 0);
       },
       2},
      {"an ally's blow", [](KillWorld& w) { return w.HoundBites(4, 1); }, 2},
      {"an ally's power", [](KillWorld& w) { return w.HoundUsesPower(4); }, 2},
      {"DamageSelectedTarget -EFFECT",
       [](KillWorld& w) { return w.RunAtOrc("DamageSelectedTarget 0d0+1 -EFFECT 4"); },
       2},
      {"DoEffectSelectedTarget",
       [](KillWorld& w) { return w.RunAtOrc("DoEffectSelectedTarget 4"); },
       2},
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    KillWorld w;
    EXPECT_EQ(p.strike(w), p.result);
    const Lines lines = w.Printed();
    EXPECT_TRUE(Printed(lines, "Unmade!")) << ::testing::PrintToString(lines);
    EXPECT_FALSE(Printed(lines, "Orc KILLED!"));
    EXPECT_EQ(w.Slot(1), nullptr);
    EXPECT_EQ(w.game.GetCreatureAt(2, 1, 0), nullptr);
  }
}

// A container's trap whose script takes the container away: the get or
// use that sprang it opens nothing.
TEST_F(NestedRuns, ATrapMayTakeItsContainerAway) {
  struct Path {
    const char* name;
    std::uint16_t kind;
    std::function<int(KillWorld&)> open;
  };
  const Path paths[] = {
      {"get a coffer", kCoffer, [](KillWorld& w) { return w.game.GetItem(); }},
      {"use a chest",
       kChest,
       [this](KillWorld& w) {
         Key(plat::kVkSpace);
         return w.game.Use(0);
       }},
      {"UseContainer", kChest, [](KillWorld& w) { w.Run("1 UseContainer 1\n"); return 1; }},
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    KillWorld w(p.kind == kCoffer ? "ILIST: 2\nI: 1 8 1 1\nEND\n" : "ILIST: 2\nI: 1 2 1 1\nEND\n");
    CItem* box = static_cast<CItem*>(w.game.items->Get(1));
    ASSERT_NE(box, nullptr);
    box->refType = 1;  // a trap
    box->refId2 = 5;
    Key(plat::kVkSpace);  // the trap's pause
    EXPECT_EQ(p.open(w), 1);
    const Lines lines = w.Printed();
    EXPECT_TRUE(Printed(lines, "It crumbles!")) << ::testing::PrintToString(lines);
    EXPECT_EQ(w.game.items->Get(1), nullptr);
    EXPECT_EQ(w.game.qmap->GetTop(1, 1, 0), nullptr);
  }
}

// A kill script that kills another creature, whose own kill script runs
// nested in it, still acts on its own creature afterwards.
TEST_F(NestedRuns, AKillInsideAKillScriptLeavesTheOuterCreature) {
  KillWorld w("CLIST: 3\nC: 1 2 2 1\nC: 2 3 3 1\nEND\n");
  w.Hound().killScript = 11;
  w.dir.Write("DATA1/script9.dat",
              "SCRIPT: 3\n1 CreatureDamage 2 DEATH\n2 Message \"The orc crumbles.\"\n3 RemoveMapObj Creature 0\n");
  w.dir.Write("DATA1/script11.dat", "SCRIPT: 2\n1 Message \"The hound howls.\"\n2 RemoveMapObj Creature 0\n");
  ASSERT_NE(w.Slot(2), nullptr);
  w.Slot(1)->hp = 1;
  SeedForRoll(50);
  EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 2);
  Lines lines = w.Printed();
  std::erase_if(lines, [](const std::string& l) { return l.rfind("WARNING (ApplyXP)", 0) == 0; });
  EXPECT_EQ(lines, (Lines{"--HIT!!! (0% Orc)", "Orc KILLED!", "Hound KILLED!", "The hound howls.", "The orc crumbles."}));
  EXPECT_EQ(w.Slot(1), nullptr);
  EXPECT_EQ(w.Slot(2), nullptr);
  EXPECT_EQ(w.game.scriptCreature, nullptr);
}

}  // namespace
}  // namespace orvel
