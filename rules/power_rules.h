// Helpers the power rules share.
#pragma once

#include <cstdint>
#include <string>

namespace orvel {

// The script type of a power's script run.
constexpr std::uint8_t kScriptPower = 8;
// The sound of a power a save evaded.
constexpr int kEvadeSound = 8;

class CGame;
class CPower;
class CCreature;
class CCreatureDef;
class CPCResList;
struct CPCResEntry;
class CPointCounterModList;

// The power's name (its message), "" without one.
const char* PowerName(const CPower* power);
// The player's save evaded the power: its message and sound; result 1.
int PCEvadedPower(CGame& game, const CPower* power);
// A custom damage message: its first %d is the damage, %% a percent sign;
// nothing else in it is a format.
std::string FormatDamageMessage(const char* format, int damage);
// Damage cut to a percent (truncated), at least 1.
int ScaleDamage(int damage, int percent);
// Hit points lost, not below 0.
void LoseHP(CCreature* creature, int amount);
// The definition's save of a save type (signed).
int CreatureSave(const CCreatureDef* def, int saveType);

// Runs the power's script (type POWER, not freed) with the target and the
// user in a power context as the script's target object. 1.
int RunPowerScript(CGame& game, CPower* power, CCreature* target, CCreature* user);

}  // namespace orvel
