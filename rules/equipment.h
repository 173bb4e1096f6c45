// The player's equipment slots, as CGame::DoReady and CGame::GetSlotItemName
// take them.
#pragma once

namespace orvel {

constexpr int kSlotWeapon = 6, kSlotArmour = 7, kSlotShield = 8, kSlotAmmo = 9, kSlotSpell = 10;

}  // namespace orvel
