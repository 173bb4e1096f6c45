// Operations of later pieces that the effect table and the powers call. Until
// their pieces land each does the least its caller needs.
#include "framework/random.h"
#include "rules/effects_table.h"
#include "rules/power_rules.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/pc.h"

namespace orvel {

// Scripts by number come with the script engine: none can be loaded yet.
CVPIList* LoadScriptNum(std::uint16_t, std::uint16_t) { return nullptr; }

// Map visual effects: until they are drawn only the sound is played, to its
// end as the flash would wait for it.
int CGame::DoPCFX(int, int soundId) { return PlaySoundFX(soundId, 0); }
int DoCellFX(CGame& game, int, int soundId, int, int) { return game.PlaySoundFX(soundId, 0); }

// Power scripts run with the script engine; until then nothing runs.
int RunPowerScript(CGame&, CPower*, CCreature*, CCreature*) { return 1; }

// Resistance groups come with the resistance rules: no group resists yet.
bool GroupResists(CGame&, std::uint16_t, std::uint16_t) { return false; }
// Removing spent charge-based entries comes with the resistance rules; a
// spent entry stays with no charges and resists nothing more.
void RemoveUsedPCRes(CPCResList*, CPCResEntry*) {}

// Inventory units through the inventory rules' counting.
void TakeUnits(CGame& game, CItem* item, std::int32_t n) { game.RemoveInvItemUnits(item, n); }
int GiveUnits(CGame& game, std::uint16_t defId, std::int32_t n) {
  if (!game.pc || !game.pc->inventory) return 0;
  CItem* item = game.pc->inventory->GetOrCreateItem(defId, defId);
  return item && game.ApplyIncInvItem(item, n, 0, nullptr) ? 1 : 0;
}

}  // namespace orvel
