// Operations of the complex spells that the known-spell order calls. Until
// the spell records land no spell can be listed, so none can be moved.
#include "rules/complex_spell_list.h"

namespace orvel {

int ListCastableCSpells(CComplexSpellList*, const std::uint16_t*, int, int) { return 0; }
int GetCastableCSpellIndex(CComplexSpellList*, const std::uint16_t*, int, int, int) { return -1; }

}  // namespace orvel
