/*
 * Turns codes into words and words into codes and tests a creature's mode for flight, giving a
 * default answer in place of an error for input it does not know.
 */
#include "rules/game_utilities.h"

#include <cstdio>
#include <cstring>

#include "world/creature.h"
#include "world/keyword_tables.h"

namespace orvel {

const char* GetDirectionName(unsigned facing) {
  static const char* const kNames[] = {"NORTH", "EAST", "SOUTH", "WEST"};
  // The parameter is unsigned, so a negative facing arrives as a huge number and one comparison
  // covers both ends.
  return facing < 4 ? kNames[facing] : "NONE";
}

const char* GetBlockedName(unsigned value) {
  switch (value) {
    case 1: return "UNBLOCKED";
    case 2: return "BLOCKED";
    default: return "NONE";
  }
}

int IsCreatureFleeing(const CCreature* creature) {
  if (!creature) return 0;
  const int mode = creature->aiMode;
  return mode == kAIRetreat || mode == kAIOffMap || mode == kAICornered ? 1 : 0;
}

int ParseSoundEventType(const char* word) {
  static const struct {
    const char* word;
    int code;
  } kEvents[] = {{"NPCHIT", 7}, {"NPCMISS", 6}, {"PCHIT", 5}, {"PCMISS", 4},
                 {"BLIP", 8},   {"INVALID", 1}, {"STEP", 2}};
  if (!word) return 0;
  for (const auto& e : kEvents)
    if (std::strcmp(word, e.word) == 0) return e.code;
  return 0;
}

const char* GetSHMSGText(std::uint16_t code) {
  static char buffer[32];
  if (code == 1) return "No effect";
  // The longest text, for 65535, takes 22 bytes with its terminator.
  std::snprintf(buffer, sizeof buffer, "[Invalid SHMSG %d]", code);
  return buffer;
}

}  // namespace orvel
