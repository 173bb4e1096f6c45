// Rules of the player's attributes shared beyond the player record.
#pragma once

namespace orvel {

// Adds increment for every step levels (every level for step 0); nothing
// below level 1.
void AddPerLevel(int& value, int level, int step, int increment);

}  // namespace orvel
