// The cheat menu's look-ups: the tile under the player, the game's inner
// variables and the lists of the map's objects and triggers.
#include <cstdint>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "graphics/b_array.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "rules/game_utilities.h"
#include "rules/random_enc_table.h"
#include "script/trigger.h"
#include "ui/cheat_menu.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/item.h"
#include "world/location.h"
#include "world/map_game_data.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// Coordinates count from 0, so on a map 64 wide 63 is inside and 64 is not.
bool OnMap(const CGame& game, int x, int y) { return x >= 0 && y >= 0 && x < game.mapWidth && y < game.mapHeight; }

// "(offmap x y)" or "at x y".
void PrintPlace(const CGame& game, const CMapObject& object) {
  // A hidden object is shown as off the map even when its coordinates lie on it.
  if (object.hidden || !OnMap(game, object.x, object.y))
    PrintF("(offmap %d %d)", object.x, object.y);
  else
    PrintF("at %d %d", object.x, object.y);
}

const char* DefName(const CDefRecord* def) { return def && def->name ? def->name.get() : ""; }

// Takes the overlay of the display in use, first person for mode 2 and overhead otherwise. 0
// stands for no overlay tile and also covers a missing display or array.
std::uint16_t OverlayIdAt(const CGame& game, int x, int y) {
  const CBArray* overlay = nullptr;
  if (game.displayMode == 2)
    overlay = game.fpDisplay ? game.fpDisplay->GetOverlayArray() : nullptr;
  else
    overlay = game.ohDisplay ? game.ohDisplay->GetOverlayArray() : nullptr;
  // The cell is copied into a 16-bit variable, so an array with another cell size is refused
  // rather than read into too small or too large a space.
  if (!overlay || !overlay->Contains(x, y) || overlay->CellBytes() != 2) return 0;
  std::uint16_t id = 0;
  overlay->GetCell(&id, x, y);
  return id;
}

// Runs the lister over every object of the list: "List:", its lines and the total.
template <class T, class Line>
int ListObjects(const CVPList* list, Line line) {
  // A missing list returns 0, which the menu reports as a failed command; an empty list still
  // prints its heading and a total of 0.
  if (!list) return 0;
  PrintLine("List:");
  int total = 0;
  for (int id = 1; id <= list->GetCount(); ++id) {
    // The cast is unchecked, so the caller has to name as T the type the list really holds.
    const auto* object = static_cast<const T*>(list->GetByIndex(id - 1));
    // An empty slot is skipped but keeps its number. With three slots and the second empty, the
    // lines are numbered 1 and 3 and the total is 2.
    if (!object) continue;
    line(id, *object);
    ++total;
  }
  PrintLineF("Total: %d", total);
  return 1;
}

}  // namespace

int CheatTileInfo(CGame& game) {
  const int tile = game.GetMapTile(game.pcX, game.pcY);
  PrintLineF("Tile ID: %d", tile);
  // Tile 0 is not looked up; only its number is printed, and then the overlay if there is one.
  if (tile != 0) {
    TileInfo info;
    if (!game.GetTileInfo(tile, &info)) {
      PrintLine("Tile object undefined");
    } else {
      PrintLineF("Name: %s, View: %s, Terrain: %d", info.name ? info.name : "",
                 GetBlockedName(static_cast<unsigned>(info.viewClass)), info.terrainClass);
    }
  }
  if (const std::uint16_t overlay = OverlayIdAt(game, game.pcX, game.pcY)) PrintLineF("OL tile ID: %d", overlay);
  return 1;
}

// The light, poison and terrain lines appear only when one of the values tested for them is
// non-zero, so a missing line means there was nothing to show and not that the command failed.
int CheatListVariables(CGame& game) {
  PrintLineF("Border dir: %d", game.lastStepDir);
  PrintLineF("Light: points=%d power=%d", game.lightPoints, game.lightPower);
  if (game.lightRate[0])
    PrintLineF("timer=%d, rate=%d, base rate=%d, amount=%d", game.lightTimerState[0], game.lightRate[0],
               game.lightRate[1], game.lightTimerState[2]);
  PrintLineF("Food: timer=%d, rate=%d, base rate=%d", game.foodTimer, game.foodRate, game.food);
  if (game.poisonRate[0])
    PrintLineF("Poison: timer=%d, PC rate=%d, base rate=%d, damage mult=%d", game.poisonTimerState[0],
               game.poisonRate[0], game.poisonRate[1], game.poisonTimerState[2]);
  const TerrainEffectPoints& t = game.terrainEffectPoints;
  if (t.bankedDelay || t.repeatPoints || t.effectId)
    PrintLineF("Terrain delay: delay=%d, points=%d, effect=%d", t.bankedDelay, t.repeatPoints, t.effectId);
  if (t.terrainRate)
    PrintLineF("Terrain rate delay: points=%d, rate=%d, base rate=%d, prate=%d", game.terrainTimer[0],
               t.terrainRate, game.terrainTimer[1], game.terrainTimer[2]);
  PrintLineF("Extra turns: %d  Delay turns: %d", game.negateTurns, game.extraTurns);
  bool anyExit = false;
  static const char* const kExitNames[] = {"Exit", "Exit2", "Exit3"};
  for (int level = 0; level < 3; ++level) {
    const ReturnPoint& p = game.returnPoints[level];
    // A return point with map 0 is unused. If all three are, the single line "Exit: None" takes
    // their place.
    if (!p.map) continue;
    PrintLineF("%s: %d %d %d", kExitNames[level], p.map, p.x, p.y);
    anyExit = true;
  }
  if (!anyExit) PrintLine("Exit: None");
  const CMapGameData* data = game.mapGameData.get();
  // Without map data both table numbers print as 0, the same as for a map whose numbers are 0.
  PrintLineF("ETable: %d  EGroup: %d", data ? data->encTable : 0, data ? data->egTable : 0);
  if (game.encTable) PrintLineF("Encounter count: %d/%d", game.encTable->GetEncCount(), game.encTable->maxCount);
  return 1;
}

int CheatListCreatures(CGame& game) {
  return ListObjects<CCreature>(game.creatures.get(), [&](int id, const CCreature& c) {
    PrintF("%d ", id);
    PrintPlace(game, c);
    const char* name = c.GetTrueName();
    PrintF(": %s", name ? name : "");
    // This one attitude bit decides the word; a creature without it is listed as an enemy,
    // whatever its other bits say.
    PrintLine((c.attitude & CCreature::kAttPlayerEnemies) ? " (ally)" : " (enemy)");
  });
}

int CheatListLocations(CGame& game) {
  return ListObjects<CLocation>(game.locations.get(), [&](int id, const CLocation& l) {
    const char* name = l.GetName();
    // The coordinates are printed in any case and "(offmap)" is added after the name, unlike
    // PrintPlace, which also looks at the hidden flag.
    PrintLineF("%d at %d %d: %s%s", id, l.x, l.y, name ? name : "", OnMap(game, l.x, l.y) ? "" : " (offmap)");
  });
}

int CheatListVehicles(CGame& game) {
  return ListObjects<CVehicle>(game.vehicles.get(), [&](int id, const CVehicle& v) {
    PrintLineF("%d at %d %d: %s", id, v.x, v.y, DefName(v.def));
  });
}

int CheatListItems(CGame& game) {
  return ListObjects<CItem>(game.items.get(), [&](int id, const CItem& item) {
    PrintF("%d ", id);
    PrintPlace(game, item);
    PrintLineF(": %s (%d)", DefName(item.def), item.count);
  });
}

// Triggers are listed by where they are placed, not by walking the trigger list: first the map
// tiles, then the zones. One trigger placed on several tiles is printed and counted once for each,
// and a trigger placed nowhere does not appear.
int CheatListTriggers(CGame& game) {
  PrintLine("List:");
  if (!game.triggers) {
    PrintLine("None");
    return 1;
  }
  int total = 0;
  // Without a tile map the condition fails at once and only the zones are listed.
  for (int y = 0; game.qmap && y < game.mapHeight; ++y) {
    for (int x = 0; x < game.mapWidth; ++x) {
      const int id = game.qmap->GetTrigger(x, y);
      if (id <= 0) continue;
      PrintF("%d at %d %d", id, x, y);
      const auto* trigger =
          game.triggers ? static_cast<const CTrigger*>(game.triggers->GetByID(SaturateCast<std::uint16_t>(id))) : nullptr;
      // The tile names an id that the trigger list does not hold. The line still counts towards
      // the total.
      if (!trigger) {
        PrintLine("  !ERROR: Missing from list");
      } else {
        if (trigger->flags & CTrigger::kOnce) PrintF(" (ONCE)");
        if (trigger->flags & CTrigger::kDone) PrintF(" (DONE)");
        PrintNewLine();
      }
      ++total;
    }
  }
  if (game.triggerZones) {
    for (int i = 1; i <= game.triggerZones->GetCount(); ++i) {
      const auto* zone = static_cast<const CZone*>(game.triggerZones->GetByIndex(i - 1));
      if (!zone) continue;
      PrintF("%d at zone %d %d %d %d", zone->triggerId, zone->x1, zone->y1, zone->x2, zone->y2);
      const auto* trigger = zone->triggerId && game.triggers
                                ? static_cast<const CTrigger*>(game.triggers->GetByID(zone->triggerId))
                                : nullptr;
      // Tested before the null trigger, since id 0 is never looked up and would otherwise be
      // reported as missing from the list.
      if (zone->triggerId == 0) {
        PrintLine("  !ERROR: Missing ID");
      } else if (!trigger) {
        PrintLine("  !ERROR: Missing from list");
      } else {
        if (trigger->flags & CTrigger::kOnce) PrintF("  ONCE");
        if (trigger->flags & CTrigger::kDone) PrintF("  DONE");
        PrintNewLine();
      }
      ++total;
    }
  }
  PrintLineF("Total: %d", total);
  return 1;
}

}  // namespace orvel
