// The player's spell commands: cast, and ready a simple spell.
#include "framework/text_facade.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/pc.h"

namespace orvel {

int CGame::Cast() {
  if (!acceptCommands) return 1;
  // The data set decides for the whole game: complex spells when it has them.
  return cspells ? CastCSpell() : CastSSpell();
}

int CGame::Magic() {
  if (!acceptCommands) return 1;
  PrintF("MAGIC SPELL READY #: ");
  int n = 0;
  if (!InputInt(&n)) n = 0;
  const CItemDef* def = n ? GetNthItemDef(kItemSpell, n) : nullptr;
  if (pc) pc->equip3 = def ? def->id : 0;
  PrintLineF("SPELL READY => %s", !def ? "None" : def->name ? def->name.get() : "");
  return DoTurn();
}

}  // namespace orvel
