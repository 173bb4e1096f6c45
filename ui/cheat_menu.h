// The cheat menu's commands: the scenario author's test bench inside a
// running game. Each returns 1 done (also when the player cancels an input)
// or 0 failed; CheatResetGame gives 2 when the player declines.
#pragma once

namespace orvel {

class CCreature;
class CGame;

enum CheatCreatureKind {
  kCheatStats = 0, kCheatInfo, kCheatKill, kCheatRemove, kCheatBalance, kCheatAlly, kCheatHP, kCheatAnger
};

int CheatCreatureCommand(CGame& game, int kind);

// The combat balance of two creatures.
int DisplayCombatBalance(CCreature* a, CCreature* b);
int BalanceHitChance(const CCreature* attacker, const CCreature* defender);
float BalanceAvgDamage(const CCreature* creature, int chance);
// Rounds of average blows, a first; the hit points are left as the fight
// leaves them. Both sides harmless ends after kMaxBalanceRounds.
constexpr int kMaxBalanceRounds = 10000;
void BalanceRounds(int* hpA, int* hpB, int* rounds, float damageA, float damageB);

int CheatAlterTile(CGame& game);
int Invinsible(CGame& game);
int GiveAllStackable(CGame& game);
int CheatImprovePC(CGame& game);
int CheatMakeCreature(CGame& game);
int CheatMakeItem(CGame& game);
int CheatMakeVehicle(CGame& game);
int CheatMakeTrigger(CGame& game);
int CheatRunScript(CGame& game);
int CheatTeleport(CGame& game);
int CheatExit(CGame& game);
int CheatSetAI(CGame& game);
int CheatSetFlag(CGame& game);
int CheatSetLight(CGame& game);
int CheatSetPCStat(CGame& game);
int CheatSetWind(CGame& game);
int CheatResetGame(CGame& game);
int CheatReloadMap(CGame& game);
int CheatResurrect(CGame& game);
int CheatSetInventory(CGame& game);
int CheatZoomEnter(CGame& game);
int CheatJump(CGame& game);
int CheatTileInfo(CGame& game);
int CheatListVariables(CGame& game);
int CheatListCreatures(CGame& game);
int CheatListLocations(CGame& game);
int CheatListVehicles(CGame& game);
int CheatListItems(CGame& game);
int CheatListTriggers(CGame& game);
int CheatBenchmarks(CGame& game);

}  // namespace orvel
