// Small shared game utilities: the words of facings and blocking values, the
// fleeing test of a creature, the sound-event words and the short messages.
#pragma once

#include <cstdint>

namespace orvel {

class CCreature;

// "NORTH", "EAST", "SOUTH", "WEST" for 0 to 3, "NONE" otherwise.
const char* GetDirectionName(unsigned facing);
// "UNBLOCKED" for 1, "BLOCKED" for 2, "NONE" otherwise.
const char* GetBlockedName(unsigned value);
// 1 while the creature retreats, has left the map or is cornered.
int IsCreatureFleeing(const CCreature* creature);
// The sound-event code of an exact-case word, 0 for any other.
int ParseSoundEventType(const char* word);
// "No effect" for code 1; other codes as "[Invalid SHMSG %d]" in one shared
// buffer that the next call overwrites.
const char* GetSHMSGText(std::uint16_t code);

}  // namespace orvel
