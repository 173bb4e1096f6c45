// The player's attack, unlock and look commands of the overhead and
// first-person views.
#include "framework/text_facade.h"
#include "rules/direction_input.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/map_game_data.h"
#include "world/pc.h"

namespace orvel {
namespace {

// Carries out attack, unlock and look for both play views. The overhead versions ask for a
// direction or pick a target, while the first-person attack and unlock act on the tile the player
// faces. Each command returns 1 at once, printing nothing, while commands are not accepted.
// Attacks finish in EndAttack, which decides whether the turn passes.
constexpr std::uint16_t kAttackMissSound = 4, kAttackHitSound = 5;
constexpr int kKeyDown = 40;

// The result of an attack: 0 and 1 go up, otherwise the turn passes.
int EndAttack(CGame& game, int result, int withDelay) {
  if (result == 0) return 0;
  if (result == 1) return 1;
  // The delay has to be stored before DoTurn runs. A zero attackDelay leaves extraTurns as it was.
  if (withDelay && game.pc && game.pc->creatureDef && game.pc->creatureDef->attackDelay)
    game.extraTurns = game.pc->creatureDef->attackDelay;
  return game.DoTurn();
}

}  // namespace

int CGame::AttackOH() {
  if (!acceptCommands) return 1;
  PrintF(verbosity == 4 ? "ATTACK -- " : "ATTACK--");
  missSound = kAttackMissSound;
  hitSound = kAttackHitSound;
  // A range of 1 still attacks an adjacent tile, even on a map that allows ranged attacks.
  const bool ranged = mapGameData && mapGameData->rangedAttack && pc && pc->creatureDef &&
                      pc->creatureDef->range > 1;
  return EndAttack(*this, ranged ? AttackTarget(nullptr) : AttackAdjacent(), 1);
}

int CGame::AttackFP() {
  if (!acceptCommands) return 1;
  int dx = 0, dy = 0;
  FacingToDelta(&dx, &dy, 1);
  PrintF("ATTACK");
  missSound = kAttackMissSound;
  hitSound = kAttackHitSound;
  // The final 0 means the creature's attackDelay is not applied in first person.
  return EndAttack(*this, PCAttackAt(pcX + dx, pcY + dy, 0), 0);
}

int CGame::UnlockOH() {
  if (!acceptCommands) return 1;
  PrintF("UNLOCK DIRECTION-");
  int dx = 0, dy = 0, cancel = 0;
  if (!GetDirectionInput(&dx, &dy, &cancel, 0)) return 0;
  // Cancelling returns to the prompt without touching any tile.
  if (cancel) return CmdPrompt();
  PrintNewLine();
  return UnlockAt(pcX + dx, pcY + dy);
}

int CGame::UnlockFP() {
  if (!acceptCommands) return 1;
  PrintLine("UNLOCK");
  int dx = 0, dy = 0;
  FacingToDelta(&dx, &dy, 1);
  return UnlockAt(pcX + dx, pcY + dy);
}

int CGame::LookOH() {
  if (!acceptCommands) return 1;
  PrintF("LOOK -- ");
  int dx = 0, dy = 0, cancel = 0;
  if (!GetDirectionInput(&dx, &dy, &cancel, 1)) return 0;
  if (cancel) return CmdPrompt();
  PrintF(" -- ");
  return LOOK(pcX + dx, pcY + dy);
}

int CGame::LookFP() {
  if (!acceptCommands) return 1;
  PrintF("LOOK -- ");
  int key = InputKey();
  // Behind the player is out of sight.
  if (key == kKeyDown) key = 0;
  int dx = 0, dy = 0, cancel = 0;
  // The key is read relative to facing, unlike the overhead look.
  KeyToRelDirection(&dx, &dy, &cancel, key, facing);
  if (cancel) return CmdPrompt();
  PrintF(" -- ");
  return LOOK(pcX + dx, pcY + dy);
}

}  // namespace orvel
