/*
 * Builds the player's creature, its definition and an empty inventory, gives access to the morale
 * words and works out how much the player can carry.
 */
#include "world/pc.h"

#include <new>

#include "framework/b_list.h"
#include "framework/number_utils.h"
#include "framework/sized_array.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/inventory.h"
#include "world/pc_res_list.h"
#include "world/point_counter_mod_list.h"
#include "world/vehicle.h"

namespace orvel {

CPC::CPC() = default;
CPC::~CPC() = default;

int CPC::Init() {
  // The old creature goes before the definition it refers to is replaced on the next line.
  creature.reset();
  creatureDef.reset(new (std::nothrow) CCreatureDef);
  if (!creatureDef) return 0;
  creatureDef->aiMode = kPlayerBehaviour;
  creature.reset(new (std::nothrow) CCreature);
  if (!creature) return 0;
  creature->InitFromDef(0, creatureDef.get());
  inventory.reset(new (std::nothrow) CGInventory);
  return inventory ? 1 : 0;
}

std::int16_t* CPC::MoraleValues() const {
  return moraleCategories ? moraleCategories->Data<std::int16_t>() : nullptr;
}

int CPC::MoraleCount() const { return moraleCategories ? moraleCategories->GetCount() : 0; }

// The sum is widened to 64 bits first; 10 and 12 with multiplier 5 give 22 x 5 x 1000 = 110000.
std::int32_t CarryingCapacity(int strength, int stamina, int weightMult) {
  return SaturateCast<std::int32_t>((std::int64_t{strength} + stamina) * weightMult * 1000);
}

}  // namespace orvel
