// Casting: a simple spell (the readied SPELL item, one unit a cast, one of
// nine fixed effects) or, when the data set has complex spells, one of the
// castable spells, paid with spell points and carried out by its script.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "rules/class_def.h"
#include "rules/complex_spell_list.h"
#include "script/script_commands.h"
#include "script/script_loader.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/map_object.h"
#include "world/pc.h"

namespace orvel {
namespace {

int SpellFailed(CGame& game, const char* who) {
  PrintLineF("Error (%s): Could not complete spell", who);
  game.CmdPrompt();
  return 0;
}

// A complex spell that did not come off: the same line, but the command
// itself is done (no points, no turn).
int CSpellNotCast(CGame& game) {
  SpellFailed(game, "CastCSpell");
  return 1;
}

int EndWithPrompt(CGame& game, const char* line) {
  if (line) PrintLine(line);
  game.CmdPrompt();
  return 1;
}

// The spell's unit in the inventory, looked up afresh (a map change or a
// script may have taken it).
CItem* SpellItem(CGame& game, std::uint16_t defId) {
  return game.pc && game.pc->inventory ? game.pc->inventory->GetItem(defId) : nullptr;
}

// The main display's auto-pause is off while the castable list prints and
// armed again on every way out.
class ListPause {
 public:
  explicit ListPause(CGame& game) : game_(game) {
    if (game.textDisplay) game.textDisplay->SetAutoPause(false);
  }
  ~ListPause() { game_.RearmTextPause(); }
  ListPause(const ListPause&) = delete;
  ListPause& operator=(const ListPause&) = delete;

 private:
  CGame& game_;
};

}  // namespace

int CGame::CastSSpell() {
  PrintF("CAST-");
  if (!pc) return SpellFailed(*this, "CastSSpell");
  if (!pc->equip3) return EndWithPrompt(*this, "None");
  const std::uint16_t defId = pc->equip3;
  const CItemDef* def = itemDefs ? static_cast<const CItemDef*>(itemDefs->GetByIndex(defId - 1)) : nullptr;
  if (!def) {
    PrintNewLine();
    return SpellFailed(*this, "CastSSpell");
  }
  PrintF("%s", def->name ? def->name.get() : "");
  const CItem* item = SpellItem(*this, defId);
  if (!item || item->count == 0) {
    PrintNewLine();
    return EndWithPrompt(*this, "NO SPELL!");
  }
  if (!def->use) {
    PrintNewLine();
    return SpellFailed(*this, "CastSSpell");
  }
  // Copied: the effect may change maps or run a script.
  const CItemSpell use = *def->use;
  int x = pcX, y = pcY;
  const bool targeted = use.spellType == kSpellRemoveMapObj || use.spellType == kSpellDamage ||
                        use.spellType == kSpellKill;
  if (targeted && !AskAdjacentCell(&x, &y)) return CmdPrompt();
  if (use.spellType != kSpellDamage && use.spellType != kSpellKill && use.spellType != kSpellScript) PrintNewLine();
  DoPCFX(use.value5, use.value4);
  bool battleEnded = false;
  const int darkness = mapGameData ? mapGameData->dark : 0;
  switch (use.spellType) {
    case kSpellLight:
      if (darkness && lightPoints < 1) {
        SetDisplayDark(0);
        needRedraw = 1;
      }
      if (darkness >= 2 && use.lightPower < darkness) {
        PrintLine("NO EFFECT!");
      } else {
        lightPower = SaturateCast<std::int16_t>(use.lightPower);
        lightPoints = SaturateCast<std::int16_t>(DiceRoll(use.dmgCount, use.dmgSides, use.dmgBonus));
        lightTimer = 0;
      }
      break;
    case kSpellTeleportUp:
    case kSpellTeleportDown: {
      const std::uint16_t map =
          !mapGameData ? 0 : use.spellType == kSpellTeleportUp ? mapGameData->upMap : mapGameData->downMap;
      if (!map)
        PrintLine("NO EFFECT!");
      else if (!ChangeMapPos(map, pcX, pcY, 0))
        return SpellFailed(*this, "CastSSpell");
      break;
    }
    case kSpellTeleportRandom: {
      const int moveClass = pc->creatureDef ? pc->creatureDef->moveClass : 0;
      if (!GetRandomFreePos(&x, &y, moveClass) || !ChangeMapPos(0, x, y, 0)) return SpellFailed(*this, "CastSSpell");
      break;
    }
    case kSpellExit: {
      const ReturnPoint back = returnPoints[0];
      if (!back.map) {
        PrintLine("NO EFFECT!");
        break;
      }
      if (!ChangeMapPos(back.map, back.x, back.y, 0)) return SpellFailed(*this, "CastSSpell");
      returnPoints[0].map = 0;
      break;
    }
    case kSpellRemoveMapObj: {
      std::uint16_t* cell = mapTiles ? &mapTiles[x + y * mapWidth] : nullptr;
      if (cell && GetTileTerrainClass(*cell) == use.value1) {
        *cell = displayMode == 2 ? use.value3 : use.value2;
        needRedraw = 1;
      } else {
        PrintLine("NO EFFECT!");
      }
      break;
    }
    case kSpellDamage:
    case kSpellKill: {
      CCreature* target = ProvokeNPCAt(x, y, 0);
      if (!target) break;  // the miss is printed
      if (use.spellType == kSpellKill) {
        PrintLine("--HIT!!!");
        CreatureHitFX(target);
        target->hp = 0;
      } else {
        PrintF("--HIT!!!");
        CreatureHitFX(target);
        // Summed wide: a saved level may be as large as an int holds.
        const std::int64_t bonus =
            use.pure ? 0 : (pc->attributes[kINT] + pc->attributes[kWIS]) / 2 + std::int64_t{pcAttribMod} + pc->level;
        // A weak caster's bonus below 0 lowers the damage, to nothing at
        // worst: a bolt never heals.
        const int damage = std::max(0, SaturateCast<int>(DiceRoll(use.dmgCount, use.dmgSides, use.dmgBonus) + bonus));
        AdjustHitPoints(target->hp, -damage);
        const int health = CalcPercent(target->hp, target->def ? target->def->maxHP : 0);
        if (verbosity == 2) {
          PrintLineF(" (HP:%d%%)", health);
        } else {
          PrintNewLine();
          if (verbosity >= 3) PrintLineF("Damage: %d  HP:%d%%", damage, health);
        }
      }
      const int health = CheckNPCHealth(target, nullptr);
      if (health == 0) return SpellFailed(*this, "CastSSpell");
      battleEnded = health == 1;
      break;
    }
    case kSpellScript:
      if (!RunScript(SaturateCast<std::uint16_t>(use.value1), kScriptNone)) return SpellFailed(*this, "CastSSpell");
      break;
    default:
      break;
  }
  // Also after "NO EFFECT!" and a miss.
  UseOneInvItem(SpellItem(*this, defId));
  return battleEnded ? 1 : DoTurn();
}

int CGame::CastCSpell() {
  ListPause pause(*this);
  const std::vector<std::uint16_t>* known = nullptr;
  if (pc && pc->classDef) known = pc->classDef->casterType == 1 ? &pc->spells : &pc->classDef->spells;
  PrintLine("CAST:");
  if (!known || known->empty()) return EndWithPrompt(*this, "You do not know any spells!");
  const int count = static_cast<int>(known->size());
  ListCastableCSpells(cspells.get(), known->data(), count, pc->maxSP);
  RearmTextPause();
  PrintF("WHICH? ");
  int n = 0;
  const CComplexSpell* spell =
      InputInt(&n) ? GetCastableCSpell(cspells.get(), known->data(), count, pc->maxSP, n) : nullptr;
  if (!spell) return EndWithPrompt(*this, "NONE!");
  if (spell->spCost > pc->sp) {
    PrintLineF("NOT ENOUGH SP! (requires %d, have %d)", spell->spCost, pc->sp);
    return EndWithPrompt(*this, nullptr);
  }
  // What the run needs is copied: its script may change the game.
  const int cost = spell->spCost;
  const std::uint16_t refId = spell->refId;
  const std::uint8_t flag = spell->bValue;
  CComplexSpellList* table = cspells.get();
  if (!table->GetCachedScript() || table->GetCachedRefId() != refId) {
    char path[64];
    std::snprintf(path, sizeof path, "DATA%d\\script-spell-%d.dat", dataSet, refId);
    CVPIList* loaded = LoadScriptFile(path, dataSet);
    if (!loaded) {
      PrintLineF("ERROR (CastCSpell): Could not load script %s", path);
      return CSpellNotCast(*this);
    }
    table->SetCachedScript(loaded, refId);
  }
  // The script is held here while it runs, so nothing it does to the table
  // can free it under the engine; it goes back to the cache afterwards.
  CVPIList* script = table->ReleaseCachedScript();
  sFlag = flag;
  const int ran = RunScript(script);
  sFlag = 0;
  if (cspells.get() == table && !table->GetCachedScript())
    table->SetCachedScript(script, refId);
  else
    FreeScript(script);
  if (!ran) return CSpellNotCast(*this);
  const int state = GetScriptResultState();
  if (state == kStateError) return CSpellNotCast(*this);
  if (state == kStateAbort) return EndWithPrompt(*this, nullptr);
  // The script may have spent points itself: never below 0.
  if (pc) pc->sp = CheckedCast<std::uint16_t>(pc->sp > cost ? pc->sp - cost : 0);
  const int points = pc ? pc->sp : 0;
  if (statusRefresh) {
    statusRefresh = 0;
    UpdateSBField(kSBFieldSP, points);
    return 1;
  }
  if (!zoomBattleNow) return DoTurn();
  if (needRedraw && !RedrawAll()) return 0;
  CheckPCDeath();
  if (acceptCommands) {
    UpdateSBField(kSBFieldSP, points);
    CmdPrompt();
  }
  return 1;
}

}  // namespace orvel
