// The small game utilities: words, the fleeing test, sound events, short
// messages and the option skip of script lines.
#include <gtest/gtest.h>

#include <string>

#include "rules/game_utilities.h"
#include "script/script_line.h"
#include "world/creature.h"
#include "world/keyword_tables.h"

namespace orvel {
namespace {

// Checks small lookup and test helpers against fixed answers, including what they give for input
// they do not know: "NONE" for direction 4, a bracketed text with the number for a short message,
// and 0 for a sound word. Sound words must match in case, since "STEP" gives 2 and "step" gives 0.
TEST(GameUtilities, Words) {
  EXPECT_STREQ(GetDirectionName(3), "WEST");
  EXPECT_STREQ(GetDirectionName(4), "NONE");
  EXPECT_STREQ(GetBlockedName(1), "UNBLOCKED");
  EXPECT_STREQ(GetBlockedName(2), "BLOCKED");
  EXPECT_STREQ(GetBlockedName(0), "NONE");
  EXPECT_STREQ(GetSHMSGText(1), "No effect");
  EXPECT_STREQ(GetSHMSGText(7), "[Invalid SHMSG 7]");
  struct {
    const char* word;
    int code;
  } events[] = {{"NPCHIT", 7}, {"NPCMISS", 6}, {"PCHIT", 5}, {"PCMISS", 4}, {"BLIP", 8},
                {"INVALID", 1}, {"STEP", 2},   {"step", 0},  {"", 0}};
  for (const auto& e : events) EXPECT_EQ(ParseSoundEventType(e.word), e.code) << e.word;
  EXPECT_EQ(ParseSoundEventType(nullptr), 0);
}

TEST(GameUtilities, FleeingCreatures) {
  EXPECT_EQ(IsCreatureFleeing(nullptr), 0);
  CCreature c;
  for (int mode = 0; mode <= 12; ++mode) {
    c.aiMode = static_cast<std::uint8_t>(mode);
    const int expected = mode == kAIRetreat || mode == kAIOffMap || mode == kAICornered;
    EXPECT_EQ(IsCreatureFleeing(&c), expected) << mode;
  }
}

TEST(GameUtilities, SkipToNextScriptOption) {
  CScriptLine line;
  const char* args[] = {"-X", "1", "2", "-Y", "3"};
  line.SetArgCount(5);
  for (int i = 0; i < 5; ++i) line.SetArgCopy(static_cast<std::int16_t>(i), args[i]);
  // The index stops on the last argument before the next option, or on the last of all. From 0 it
  // gives 2, because -Y stands at 3. Starting on -Y itself gives 4, so the option at the start is
  // not taken as the next one.
  struct {
    int start, end;
  } cases[] = {{0, 2}, {2, 2}, {3, 4}, {4, 4}};
  for (const auto& c : cases) {
    std::int32_t index = c.start;
    SkipToNextScriptOption(&line, 5, &index);
    EXPECT_EQ(index, c.end) << c.start;
  }
  SkipToNextScriptOption(&line, 5, nullptr);
}

}  // namespace
}  // namespace orvel
