// Operations of later pieces that the effect table and the powers call. Until
// their pieces land each does the least its caller needs.
#include "rules/effects_table.h"
#include "rules/power_rules.h"
#include "world/game.h"

namespace orvel {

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

}  // namespace orvel
