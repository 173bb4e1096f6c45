// Operations of later pieces that the effect table and the powers call. Until
// their pieces land each does the least its caller needs.
#include "rules/power_rules.h"
#include "world/def_records.h"
#include "world/game.h"

namespace orvel {

// The power context the script sees comes with the script engine; until
// then the script runs without it.
int RunPowerScript(CGame& game, CPower* power, CCreature*, CCreature*) {
  if (power && power->ContentKind() == CPower::Content::kScript) game.RunScript(power->Script(), kScriptPower);
  return 1;
}


}  // namespace orvel
