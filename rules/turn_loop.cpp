// The turn loop and one world turn: every part of the world acts once, in a
// fixed order, whenever a player command spends time.
#include <cstdio>

#include "framework/app_window.h"
#include "framework/b_list.h"
#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/turn_rules.h"
#include "shell/game_ui_control.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/flag_guard.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/inventory.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

constexpr int kTurnLoopLimit = 8;
constexpr std::uint32_t kTurnPauseMs = 250;
constexpr std::uint32_t kSlowTurnPauseMs = 100;
constexpr std::uint8_t kSleepTurnLimit = 64;

bool IsPC(const CCreature* c) { return c && c->def && c->def->aiMode == kAIPlayer; }

void LoseHitPoints(CCreature* c, int damage) { AdjustHitPoints(c->hp, -damage); }

// The player's sleep that the turn loop runs (not the one a blow runs itself).
bool PCSleeps(const CGame& game) {
  return game.pc && game.pc->creature && game.pc->creature->sleep && (game.pc->pcFlags & kPCAsleep);
}

void StopGame(CGame& game, std::uint8_t saveAllowed) {
  if (game.uiControl) {
    game.uiControl->endMenuPending = 1;
    game.uiControl->saveAllowed = saveAllowed;
  }
  game.acceptCommands = 0;
}

}  // namespace

int CGame::CmdPrompt() {
  PrintF("CMD: ");
  if (textDisplay) textDisplay->ResetPauseCount();
  return 1;
}

int CGame::DoTurn() {
  int repetitions = 0;
  for (;;) {
    const std::uint32_t visit = mapSerial;
    if (!DoWorldTurn()) return 0;
    if (!acceptCommands) return 1;
    // The turns still owed belong to the map the battle took the player
    // from: they end with its start, as they do with its end; the battle
    // wakes a sleeper, who fights it awake.
    if (BattleBeganSince(visit)) {
      extraTurns = 0;
      slowTurns = 0;
      if (PCSleeps(*this)) WakeUp(pc->creature.get());
    }
    std::uint32_t pause = 0;
    if (extraTurns > 0) {
      --extraTurns;
      pause = kTurnPauseMs;
      if (slowTurns > 0) {
        --slowTurns;
        pause = kSlowTurnPauseMs;
      }
    } else if (PCSleeps(*this)) {
      pause = kTurnPauseMs;
    } else {
      CheckRunTurnScript();
      if (acceptCommands) {
        FinishTurn();
        if (negateTurns > 0) --negateTurns;
      }
      return 1;
    }
    ASleep(pause);
    if (repetitions >= kTurnLoopLimit) {
      PrintF("Turn looping has reached %d; quit? ", kTurnLoopLimit);
      if (GetYesNo()) {
        StopGame(*this, 0);
        return 1;
      }
      repetitions = 0;
    }
    ++repetitions;
    CheckRunTurnScript();
    if (!acceptCommands) return 1;
  }
}

int CGame::DoWorldTurn() {
  // A stopped game (won, lost, quit) has no more turns, also when the
  // nested turns of a sleep or a script's Pass stopped it and the command
  // that ran them goes on to its own turn.
  if (!acceptCommands) return 1;
  const std::uint32_t visit = mapSerial;
  const auto battleBegan = [this] {
    if (acceptCommands) DisplaySBStatus();
    return 1;
  };
  if (CheckWin()) return 1;
  PlacePCCreature();
  RunPositionTriggers();
  // A battle begun by a trigger's script or in the sleep of the ground's
  // effect ends the turn as one begun in the creature pass does.
  if (BattleBeganSince(visit)) return battleBegan();
  // Each step may run scripts, so the negation is tested again before each.
  if (!negateTurns) DoFoodTurn();
  if (!negateTurns) DoLightTurn();
  if (!negateTurns && windNow) DoWindTurn();
  if ((!mapJustEntered || (mapBits & kMapBitCreaturesFirstTurn)) && npcAIOn && !negateTurns) {
    int result = ProcessNPCs(1);
    if (result == 0) return 0;
    if (result == 1) return battleBegan();
  }
  // A script of the creature pass may have replaced the player's record.
  if (CCreature* me = pc ? pc->creature.get() : nullptr) DoConditionTurn(me);
  CheckPCVehicle();
  CheckPCDeath();
  if (!acceptCommands) return 1;
  if (!negateTurns) CheckRandomEnc();
  if (needRedraw && !RedrawAll()) return 0;
  DisplaySBStatus();
  lastMoveAction = 0;
  mapJustEntered = 0;
  return 1;
}

int CGame::ProcessNPCs(int start) {
  // Scripts and nested turns run by a creature's turn can remove creatures
  // (this one too, or refill its slot) or change the map: the creature is
  // held across its turn and found again, and a map change ends the pass.
  // The pause is then the new map's: it is left as it is, and a battle begun
  // in a nested run stops the turn as one begun by a creature here does.
  const std::uint32_t serial = mapSerial;
  const auto left = [&] { return BattleBeganSince(serial) ? 1 : 2; };
  // The pass is over the creatures there when it began: one made during it
  // (a summoner's power calling up its own kind) first acts on the next
  // turn, so a turn always ends.
  const int last = creatures ? creatures->GetCount() : 0;
  for (int i = start; creatures && i <= last && i <= creatures->GetCount(); ++i) {
    auto* c = static_cast<CCreature*>(creatures->GetByIndex(i - 1));
    if (!c || c->hidden || c->dying) continue;
    const HeldObject kept = Hold(c);
    pausedCreature = CheckedCast<std::uint16_t>(i);
    int result = NPCTurn(c);
    if (result == 0) return 0;
    if (result == 1) return 1;
    if (mapSerial != serial) return left();
    c = CreatureStillThere(kept);
    if (!c) continue;
    if (c->aiMode == kAIOffMap) {
      result = NPCRetreated(c);
    } else if (!c->HasConditions()) {
      // Nothing has run since it was found again: it is checked as it is.
      result = CheckNPCHealth(c, KillCredit::kPlayer);
    } else {
      DoConditionTurn(c);
      result = CheckNPCHealth(kept, KillCredit::kPlayer);
    }
    if (result == 0) return 0;
    if (result == 1) return 1;
    if (mapSerial != serial) return left();
  }
  pausedCreature = 0;
  return 2;
}

int CGame::FinishTurn() {
  if (pausedCreature) {
    int result = ProcessNPCs(pausedCreature + 1);
    if (result == 0) return 0;
    if (result == 1) return CmdPrompt();
    if (needRedraw && !RedrawAll()) return 0;
  }
  if (mapBits & kMapBitDoTriggers) {
    RunPositionTriggers();
    mapBits = CheckedCast<std::uint8_t>(mapBits & ~kMapBitDoTriggers);
    if (mapGameData) mapGameData->flags = CheckedCast<std::uint8_t>(mapGameData->flags & ~kMapDoTriggers);
  }
  return CmdPrompt();
}

int CGame::CheckWin() {
  if (winMode == kWinFlag && pc && pc->flags) {
    std::uint8_t value = 0;
    if (pc->flags->Get(winTarget, &value) && value) won = 1;
  }
  if (!won) return 0;
  if (winning) return 1;
  FlagGuard playing(winning);
  PrintLine("You have won!");
  RunScriptFile("script-win.dat");
  showPCTile = 0;
  RedrawAll();
  PressAnyKey();
  StopGame(*this, 1);
  return 1;
}

void CGame::CheckKillResult(CCreature* creature) {
  if (!creature || !creature->def) return;
  if (winMode == kWinKill && creature->def->id == winTarget) won = 1;
  std::uint16_t script = creature->def->killScript;
  if (!script) return;
  const HeldObject kept = Hold(creature);
  creature->dying = true;
  if (!RunScriptAbout(creature, script, kScriptNone))
    PrintLineF("ERROR (CheckKillResult): Failed to run kill result script %d", script);
  if (CCreature* still = CreatureStillThere(kept)) still->dying = false;
}

void CGame::CheckPCDeath() {
  CCreature* me = pc ? pc->creature.get() : nullptr;
  if (!me || me->hp > 0) return;
  // A vehicle definition holds a step and a board sound but no death sound,
  // so there is nothing to play here.
  PrintLineF("%s is dead!", me->def && me->def->name ? me->def->name.get() : "");
  for (int row = 0; row < 4; ++row) SetSBRow(row, 0);
  showPCTile = 0;
  RedrawAll();
  PressAnyKey();
  StopGame(*this, 1);
}

void CGame::CheckPCVehicle() {
  CVehicle* vehicle = pc && pc->vehicle ? pc->vehicle.get() : zoomLeftVehicle.get();
  if (!vehicle || !vehicle->def || vehicle->def->hp == 0 || vehicle->hp > 0) return;
  PrintLineF("Your %s has been destroyed!", vehicle->GetName());
  if (zoomLeftVehicle) {
    PressAnyKey();
    if (!ZoomRetreat(1)) {
      PrintLine("ERROR (CheckPCVehicle): ZM exit failed");
      return;
    }
  }
  // Back on the world map after a forced retreat the wreck is boarded
  // again, so the escape craft is looked for there too.
  UpdateSBField(kSBFieldVHP, 0);
  PrintLine("Checking for escape craft...");
  int result;
  do {
    result = BoardSecondaryCraft(1);
  } while (result == 2);
  if (result == 3 && pc && pc->creature) pc->creature->hp = 0;
  AddSaturated(extraTurns, 1);
}

void CGame::DoFoodTurn() {
  if (!foodRate) return;
  if (++foodTimer < foodRate) return;
  foodTimer = 0;
  if (pc && pc->inventory) {
    // The first food the player actually holds: a used-up slot hides nothing.
    if (CItem* food = pc->inventory->FindHeldType(kItemFood)) {
      UseFoodUnit(food);
      return;
    }
  }
  CCreature* me = pc ? pc->creature.get() : nullptr;
  if (!me) return;
  if (noFoodDamage > 0) {
    int damage = PercentOf(me->def ? me->def->maxHP : 0, noFoodDamage);
    LoseHitPoints(me, damage);
    PrintLineF("Starvation damage: %d", damage);
  } else {
    me->hp = 0;
  }
}

void CGame::DoLightTurn() {
  if (lightPoints > 0) {
    bool step = true;
    if (lightRate[0]) {
      if (!lightTimerState[2]) {
        step = false;
      } else if (++lightTimer < lightTimerState[2]) {
        step = false;
      } else {
        lightTimer = 0;
      }
    }
    if (step) {
      int left = lightPoints - lightTimerState[1];
      lightPoints = SaturateCast<std::int16_t>(left < 0 ? 0 : left);
      if (dark) PrintLine("IT'S DARK!");
    }
  }
  if (lightPoints <= 0 && mapGameData && mapGameData->dark) {
    if (!extraTurns) PrintLine("IT'S DARK!");
    SetDisplayDark(1);
    needRedraw = 1;
  }
}

void CGame::DoWindTurn() {
  if (windCountdown > 0) {
    --windCountdown;
    return;
  }
  windCountdown = 1;
  if (RandomInt(1, 100) > 25) return;
  if (RandomInt(1, 100) <= windCalm)
    windNow = 5;
  else
    windNow = CheckedCast<std::uint8_t>(RandomInt(1, 4));
}

void CGame::DoConditionTurn(CCreature* c) {
  // Most creatures of a turn have no condition at all.
  if (!c || !c->HasConditions()) return;
  const bool isPC = IsPC(c);
  if (c->armsParalysis > 0) --c->armsParalysis;
  if (c->legsParalysis > 0) --c->legsParalysis;
  if (c->poison) {
    bool acts = true;
    if (poisonRate[0]) {
      std::uint8_t rate = isPC ? poisonTimerState[2] : poisonTimerState[0];
      if (!poisonTimerState[0]) {
        acts = false;
      } else if (rate && ++c->poisonStep < rate) {
        acts = false;
      } else {
        c->poisonStep = 0;
      }
    }
    if (acts) {
      if (CPower* power = GetEffectPower(c->poison)) {
        int damage = DamageRoll(power->dmgCount, power->dmgSides, power->dmgBonus) * poisonTimerState[1];
        LoseHitPoints(c, damage);
        if (isPC) {
          PrintLineF("Poison damage: %d", damage);
          DoPCFX(power);
        } else {
          PrintLineF("%s takes poison damage: %d", c->GetName(), damage);
        }
      }
    }
  }
  bool asleep = c->sleep && (!isPC || (pc && (pc->pcFlags & kPCAsleep)));
  CPower* sleepPower = asleep ? GetEffectPower(c->sleep) : nullptr;
  if (!sleepPower) return;
  if (isPC)
    PrintLine("You are asleep!");
  else
    PrintLineF("%s is asleep!", c->GetName());
  if (c->sleepTurns < kSleepTurnLimit) {
    // A save that cannot be made never wakes.
    const std::optional<int> roll = GetPowerSave(sleepPower, 3, c, isPC);
    DbgLog("Sleep save=%d (%d)", roll.value_or(0), c->sleepSave);
    if (!roll || *roll < c->sleepSave) {
      ++c->sleepTurns;
      return;
    }
  }
  WakeUp(c);
}

void CGame::WakeUp(CCreature* c) {
  if (!c) return;
  const bool isPC = IsPC(c);
  if (isPC)
    PrintLine("You wake up!");
  else
    PrintLineF("%s wakes up!", c->GetName());
  c->sleep = 0;
  c->sleepTurns = 0;
  c->sleepSave = 0;
  if (isPC && pc) pc->pcFlags = CheckedCast<std::uint8_t>(pc->pcFlags & ~kPCAsleep);
}

}  // namespace orvel
