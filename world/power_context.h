// CPowerContext: what a power's script receives as its target object, a
// reference array of the power's target and its user (either may be none).
// It lives for the script run only; a creature removed during the run is
// cleared from it when it is freed (ScriptObjectSlot::ForgetDestroyedObject).
#pragma once

namespace orvel {

class CCreature;

struct CPowerContext {
  enum : int { kTarget = 0, kUser = 1, kSize = 2 };
  // Element i, none outside the array.
  CCreature* Get(int i) const { return i >= 0 && i < kSize ? refs[i] : nullptr; }
  CCreature* refs[kSize] = {};
};

}  // namespace orvel
