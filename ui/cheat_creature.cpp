// The cheat menu's creature commands: a creature beside the player looked
// at, killed, removed, befriended, angered or weighed against the player.
#include <algorithm>

#include "framework/dice.h"
#include "framework/text_facade.h"
#include "graphics/tile_map.h"
#include "rules/direction_input.h"
#include "ui/cheat_menu.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"

namespace orvel {
namespace {

// The word is picked by position, so the array must keep the order of the kCheat values; a kind
// outside 0 to 7 gives "LOOK -- ".
const char* KindWord(int kind) {
  static const char* const kWords[] = {"STATS -- ", "INFO -- ", "KILL -- ",  "REMOVE -- ",
                                       "BALANCE -- ", "ALLY -- ", "HP -- ", "ANGER -- "};
  return kind >= 0 && kind < 8 ? kWords[kind] : "LOOK -- ";
}

void PrintCreatureInfo(const CCreature& c) {
  PrintLineF("ID: %d  DEF: %d  NPC: %d", c.listId, c.defId, c.npcDefId);
  const char* mode = GetAIModeName(c.aiMode);
  PrintF("DISP: %s", mode ? mode : "");
  if (c.groupId) PrintF("  GROUP: %d", c.groupId);
  PrintNewLine();
  if (c.aiDist) PrintLineF("AIDIST: %d  ANCHOR: %d %d", c.aiDist, c.homeX, c.homeY);
  if (const CNPCDef* npc = c.npcDef) {
    if (npc->anchor) PrintLineF("ANCHOR DIST: %d  POS: %d %d", npc->anchor, c.homeX, c.homeY);
    if (npc->cConv) PrintLineF("CCONV: %d", npc->cConv);
  }
}

}  // namespace

// A return of 0 makes CheatMenu print its error line. A cancelled direction counts as done and
// gives 1, while a tile without a creature gives 0.
int CheatCreatureCommand(CGame& game, int kind) {
  PrintF("%s", KindWord(kind));
  int dx = 0, dy = 0, cancel = 0;
  // In first person the key is turned into a map step using the way the player faces, so pcX + dx
  // and pcY + dy work the same in both modes.
  if (game.displayMode == kMapModeFirstPerson) {
    KeyToRelDirection(&dx, &dy, &cancel, InputKey(), game.facing);
  } else if (!GetDirectionInput(&dx, &dy, &cancel, 1)) {
    return 0;
  }
  if (cancel) return 1;
  CCreature* c = game.GetCreatureAt(game.pcX + dx, game.pcY + dy, 1);
  if (!c) {
    PrintLine(" -- NOTHING!");
    return 0;
  }
  PrintLineF(" -- %s", c->def && c->def->name ? c->def->name.get() : "");
  switch (kind) {
    case kCheatStats: return game.ShowCreatureStats(c) ? 1 : 0;
    case kCheatInfo: PrintCreatureInfo(*c); return 1;
    case kCheatKill:
      c->hp = 0;
      game.CheckNPCHealth(c, game.PCCreature());
      return 1;
    case kCheatRemove:
      // Set before the removal, so the menu redraws even when RemoveCreature reports failure.
      game.needRedraw = 1;
      return game.RemoveCreature(c) ? 1 : 0;
    case kCheatBalance: return DisplayCombatBalance(game.PCCreature(), c);
    case kCheatAlly:
      c->MakeAlly();
      return 1;
    case kCheatHP: {
      PrintF("HP? ");
      int hp = 0;
      if (!InputInt(&hp)) return 1;
      // Zeroed first, so the typed number is applied from nothing and not on top of the old hit
      // points. Failed input has already returned and leaves them alone.
      c->hp = 0;
      AdjustHitPoints(c->hp, hp);
      game.CheckNPCHealth(c, game.PCCreature());
      return 1;
    }
    case kCheatAnger: game.ProvokeNPC(c); return 1;
    default: return 1;
  }
}

// Percent chance on a scale of 100: armour 60 against attack bonus 25 needs 35, so 101 - 35 = 66.
// The clamp keeps the result between 1 and 99, and a missing creature or definition counts as 0.
int BalanceHitChance(const CCreature* attacker, const CCreature* defender) {
  const int ac = defender && defender->def ? defender->def->ArmourClass() : 0;
  const int ab = attacker && attacker->def ? attacker->def->AttackBonus() : 0;
  return 101 - std::clamp(ac - ab, 2, 100);
}

// Average roll scaled by the hit chance: an average of 6 at 50% gives 3 a round. A negative
// average is raised to 0, or BalanceRounds would add hit points to the other side.
float BalanceAvgDamage(const CCreature* creature, int chance) {
  if (!creature || !creature->def) return 0.0f;
  const CCreatureDef& d = *creature->def;
  const float damage = static_cast<float>(DiceRollAverage(d.dmgCount, d.dmgSides, d.dmgBonus)) *
                       static_cast<float>(chance) / 100.0f;
  return std::max(damage, 0.0f);
}

// Side b strikes first in each round. With 10 and 8 hit points, damageA 4 and damageB 3, round one
// leaves 7 and 4, round two 4 and 0, so the result is 4, 0 and 2 rounds.
void BalanceRounds(int* hpA, int* hpB, int* rounds, float damageA, float damageB) {
  float a = static_cast<float>(*hpA), b = static_cast<float>(*hpB);
  int n = 0;
  // Two harmless sides would trade nothing for ever.
  while (a > 0.0f && b > 0.0f && n < kMaxBalanceRounds) {
    ++n;
    a -= damageB;
    // A side brought to zero or below in this round does not strike back.
    if (a > 0.0f) b -= damageA;
  }
  *hpA = static_cast<int>(a + 0.5f);
  *hpB = static_cast<int>(b + 0.5f);
  *rounds = n;
}

int DisplayCombatBalance(CCreature* a, CCreature* b) {
  if (!a || !b) return 0;
  const char* nameA = a->GetTrueName() ? a->GetTrueName() : "";
  const char* nameB = b->GetTrueName() ? b->GetTrueName() : "";
  const int chanceA = BalanceHitChance(a, b), chanceB = BalanceHitChance(b, a);
  const float damageA = BalanceAvgDamage(a, chanceA), damageB = BalanceAvgDamage(b, chanceB);
  PrintLine("*** Combat Balance ***");
  PrintLineF("Chance for %s to hit per round: %d%%", nameA, chanceA);
  PrintLineF("Chance for %s to hit per round: %d%%", nameB, chanceB);
  PrintNewLine();
  PrintLineF("Average damage for %s per round: %f", nameA, static_cast<double>(damageA));
  PrintLineF("Average damage for %s per round: %f", nameB, static_cast<double>(damageB));
  PrintNewLine();
  // Copies, because BalanceRounds overwrites what it is given; the creatures keep their real hit
  // points, which are printed below beside the results.
  int hpA = a->hp, hpB = b->hp, rounds = 0;
  BalanceRounds(&hpA, &hpB, &rounds, damageA, damageB);
  PrintLine("Average combat results:");
  PrintLineF("Rounds: %d", rounds);
  PrintLineF("HP for %s: %d -> %d", nameA, a->hp, hpA);
  PrintLineF("HP for %s: %d -> %d", nameB, b->hp, hpB);
  PrintNewLine();
  return 1;
}

}  // namespace orvel
