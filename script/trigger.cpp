/*
 * Frees a trigger's script with it.
 */
#include "script/trigger.h"

#include "script/script_loader.h"

namespace orvel {

// Null during a run, so a running script survives this.
CTrigger::~CTrigger() { FreeScript(script); }

}  // namespace orvel
