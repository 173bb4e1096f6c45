// Random encounters on the map: the table set up when a map is entered (with
// its start encounters on a first visit), the check of each world turn, a
// drawn entry turned into a creature, a placed trigger or a script run at a
// free cell, and the draw of a creature that suits a terrain.
#include <cstdint>
#include <memory>

#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "graphics/tile.h"
#include "rules/random_enc_table.h"
#include "script/trigger.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/q_map.h"

namespace orvel {
namespace {

constexpr std::uint8_t kScriptRandomEnc = 7;
constexpr int kMaxMatchSlots = 65535;

CCreatureDef* CreatureDefOf(const CGame& g, std::uint16_t id) {
  // Ids count from 1 while the list is read from index 0: id 1 is index 0, and the last valid id
  // equals the count.
  if (!g.creatureDefs || id == 0 || id > g.creatureDefs->GetCount()) return nullptr;
  return static_cast<CCreatureDef*>(g.creatureDefs->GetByIndex(id - 1));
}

// Declared ahead because CheckRandomEnc uses it before its definition. quiet holds back the
// message about a missing free cell; noRoom, which may be null, is set to true in that case even
// when quiet.
int Generate(CGame& g, CRandomEncEntry* entry, bool quiet, bool* noRoom);

}  // namespace

int CGame::InitRandomEncTable() {
  // The old table goes first, so after a failed load there is none, and CurrentEncCount falls back
  // to the count in the map's data.
  encTable.reset();
  if (!mapGameData || mapGameData->encTable == 0) return 1;
  std::unique_ptr<CRandomEncTable> table;
  if (!LoadRandomEncTableDataFile(table, dataSet, mapGameData->encTable)) return 0;
  encTable = std::move(table);
  if (mapGameData->encCount != 0) encTable->SetEncCount(mapGameData->encCount);
  // Start encounters need a cap above 0, the table's fill mark and a map not yet marked as
  // initialised; otherwise loading the table is all there is to do.
  if (encTable->maxCount <= 0 || !encTable->fill || (mapGameData->flags & kMapInitDone)) return 1;
  // The bound matters for scripts: each one counts itself down again, so the cap alone would never
  // stop a table made up of scripts. For creatures the cap can end the loop earlier, when Roll
  // returns null.
  for (std::int32_t i = 0; i < encTable->maxCount; ++i) {
    // A start encounter's script may replace the table.
    if (!encTable) return 1;
    CRandomEncEntry* entry = encTable->Roll(CRandomEncTable::kRollStart);
    if (!entry) break;
    if (!GenerateRandomEnc(entry)) return 0;
  }
  return 1;
}

// The table's count is the current one while a table is loaded; the map's data serves only without
// one.
std::int32_t CGame::CurrentEncCount() const {
  if (encTable) return encTable->GetEncCount();
  return mapGameData ? mapGameData->encCount : 0;
}

// Makes one turn roll and tries to place what it draws. The result is 1 when nothing was drawn,
// when the encounter was generated, or when a full map was already reported; other failures give
// 0.
int CGame::CheckRandomEnc() {
  if (!encTable) return 1;
  CRandomEncEntry* entry = encTable->Roll(CRandomEncTable::kRollTurn);
  if (!entry) return 1;
  // Pointer and kind are taken before Generate, because a script run there may replace the table
  // and free the entry with it. Afterwards the pointer is only compared until the table is known
  // to be the same.
  CRandomEncTable* table = encTable.get();
  const bool script = entry->kind == kObjScript;
  bool noRoom = false;
  const int result = Generate(*this, entry, table->placeFailReported != 0, &noRoom);
  if (result) return result;
  // Nothing stands on the map for the draw, so it does not count (a script
  // counted itself down already); and a map with no room left says so once,
  // not on every turn.
  if (script || encTable.get() != table) return 0;
  table->DecEncCount();
  if (noRoom) {
    if (table->placeFailReported) return 1;
    table->placeFailReported = 1;
  }
  return 0;
}

int CGame::GenerateRandomEnc(CRandomEncEntry* entry) { return Generate(*this, entry, false, nullptr); }

namespace {

int Generate(CGame& g, CRandomEncEntry* entry, bool quiet, bool* noRoom) {
  if (!entry) return 0;
  // Shared ending for both searches for a cell. The caller learns of the full map through noRoom,
  // since the result 0 looks like that of the other errors.
  auto placeFailed = [&](const char* what, int terrain) {
    if (noRoom) *noRoom = true;
    if (!quiet)
      PrintLineF("ERROR (GenerateRandomEnc): Could not generate random location for %s (terrain %d)", what, terrain);
    return 0;
  };
  int x = 0, y = 0;
  if (entry->kind == kObjTrigger) {
    if (!g.triggers) {
      PrintLine("ERROR (GenerateRandomEnc): Trigger list undefined");
      return 0;
    }
    auto* trigger = static_cast<CTrigger*>(g.triggers->GetByID(entry->id));
    if (!trigger) {
      PrintLineF("ERROR (GenerateRandomEnc): Trigger %d undefined", entry->id);
      return 0;
    }
    trigger->flags |= CTrigger::kRemove;
    // The entry's own terrain class comes before the trigger's. If both are 0, GetRandomFreePos
    // falls back to kTerrainEmpty.
    const int terrain = entry->moveClass ? entry->moveClass : trigger->placeTerrain;
    if (!g.GetRandomFreePos(&x, &y, terrain)) return placeFailed("trigger", terrain);
    if (!g.qmap || !g.qmap->SetTrigger(entry->id, x, y, -1, -1)) {
      PrintLineF("ERROR (GenerateRandomEnc): Could not set trigger at %d %d", x, y);
      return 0;
    }
  } else if (entry->kind == kObjScript) {
    // A script leaves nothing on the map, so its count is given back at once. This has to come
    // before the run: if the script replaced the table, the countdown would hit the wrong one.
    if (g.encTable) g.encTable->DecEncCount();
    // Copied because the entry may be gone after the script, and the log line still needs the id.
    // For the same reason this branch returns here instead of reaching the shared log line at the
    // end.
    const std::uint16_t id = entry->id;
    if (!g.RunScript(id, kScriptRandomEnc)) return 0;
    DbgLog("Random enc generated: %d (type %d) at %d %d", id, kObjScript, 0, 0);
    return 1;
  } else {
    const std::uint16_t defId = entry->id;
    const bool tempDef = (entry->flags & CRandomEncEntry::kTempDef) != 0;
    std::unique_ptr<CCreature> c;
    // A TEMPDEF entry gets a bare, hidden creature that carries just the definition id and the
    // state flag. It joins the creature list but is not pushed to the map below.
    if (tempDef) {
      c = std::make_unique<CCreature>();
      c->defId = defId;
      c->stateFlags |= CCreature::kStateTempDef;
      c->hidden = 1;
    } else {
      c.reset(g.CreateCreature(defId, 0));
    }
    if (!c) {
      PrintLineF("ERROR (GenerateRandomEnc): Could not generate creature %d", defId);
      return 0;
    }
    const CCreatureDef* def = CreatureDefOf(g, defId);
    // The entry's class wins over the definition's; with neither, 0 is passed on. A missing
    // definition is no error here, as def is checked at each use.
    const int terrain = entry->moveClass ? entry->moveClass : def ? def->moveClass : 0;
    if (!g.GetRandomFreePos(&x, &y, terrain)) return placeFailed(def && def->name ? def->name.get() : "", terrain);
    g.SetCreatureHome(c.get(), x, y);
    int position = 0;
    // The position must fit the 16-bit listId. If the list gave a larger one, the slot is emptied
    // first, because c still owns the creature and deletes it on return, which would leave the
    // list with a dead pointer.
    if (!g.creatures || !g.creatures->AddFree(&position, c.get()) || position > UINT16_MAX) {
      if (position > 0 && g.creatures) g.creatures->Set(position, nullptr);
      PrintLine("ERROR (GenerateRandomEnc): Could not add creature to list");
      return 0;
    }
    CCreature* placed = c.release();  // the list holds it now
    placed->listId = CheckedCast<std::uint16_t>(position);
    if (!tempDef && !g.PushCreatureToMap(placed)) {
      PrintLineF("ERROR (GenerateRandomEnc): Could not push creature to map at %d %d", x, y);
      return 0;
    }
    // Set last, so that a table value above 0 replaces the distance the creature already has; 0
    // leaves that distance alone.
    if (g.encTable && g.encTable->agro) placed->aiDist = g.encTable->agro;
  }
  DbgLog("Random enc generated: %d (type %d) at %d %d", entry->id, entry->kind, x, y);
  return 1;
}

}  // namespace

// Tries a few random cells, then scans from the last one tried, which keeps it quick on an open
// map and thorough on a crowded one. The outputs are written only on success, and either may be
// null.
int CGame::GetRandomFreePos(int* outX, int* outY, int moveClass) {
  if (moveClass == 0) moveClass = kTerrainEmpty;
  if (mapWidth <= 0 || mapHeight <= 0) return 0;
  // All cells but one: the scan starts after the last random cell, already found blocked, so n
  // steps reach each of the others. A 20 by 10 map gives 199. The 64-bit product keeps large maps
  // from overflowing.
  const long long n = static_cast<long long>(mapWidth) * mapHeight - 1;
  const int tries = n < 10 ? static_cast<int>(n) : 10;
  int x = 0, y = 0;
  for (int i = 0; i < tries; ++i) {
    x = RandomInt(0, mapWidth - 1);
    y = RandomInt(0, mapHeight - 1);
    if (!CheckCreaturePosBlocked(moveClass, x, y)) {
      if (outX) *outX = x;
      if (outY) *outY = y;
      return 1;
    }
  }
  for (long long i = 0; i < n; ++i) {
    // Steps along the row, then to the next row, and from the last cell back to the first: on a 5
    // by 4 map (4,1) leads to (0,2) and (4,3) to (0,0).
    if (++x >= mapWidth) {
      x = 0;
      if (++y >= mapHeight) y = 0;
    }
    if (!CheckCreaturePosBlocked(moveClass, x, y)) {
      if (outX) *outX = x;
      if (outY) *outY = y;
      return 1;
    }
  }
  return 0;
}

std::uint16_t CGame::GetRandomEncCreature(CRandomEncTable* table, int terrain) {
  if (!table) {
    PrintLine("ERROR (GetRandomEncCreature): Missing param");
    return 0;
  }
  // Forced, so frequency, cap and chance play no part in the draw.
  const CRandomEncEntry* entry = table->Roll(CRandomEncTable::kRollForced);
  if (!entry) {
    PrintLine("ERROR (GetRandomEncCreature): Check failed");
    return 0;
  }
  if (entry->kind != kObjTrigger && entry->kind != kObjScript) {
    const CCreatureDef* def = CreatureDefOf(*this, entry->id);
    if (!def) {
      PrintLineF("ERROR (GetRandomEncCreature): Could get def for creature %d", entry->id);
      return 0;
    }
    if (!CheckTerrainBlocked(terrain, def->moveClass) && entry->id != 0) return entry->id;
  }
  // Reached when the draw was a trigger or script, or a creature that does not suit the terrain.
  // The substitute is the first match in table order, so weights no longer count.
  const CRandomEncEntry* match = GetRandomEncMatch(table, kObjCreature, 0, terrain);
  return match ? match->id : 0;
}

std::uint16_t CGame::GetRandomEncCreatureFrom(int tableNumber, int terrain) {
  std::unique_ptr<CRandomEncTable> table;
  if (!LoadRandomEncTableDataFile(table, dataSet, tableNumber)) {
    PrintLineF("ERROR (GetRandomEncCreature): Could not load table %d", tableNumber);
    return 0;
  }
  // The draw raises the count of this local table, which is freed on return, so the map's own
  // table and count stay unchanged.
  return GetRandomEncCreature(table.get(), terrain);
}

// Returns the first entry that passes every filter; a kind, creatureId or terrain of 0 switches
// that filter off. Asking for kObjCreature also accepts entries of kind 0, which the loader stores
// when the line names no kind.
const CRandomEncEntry* CGame::GetRandomEncMatch(const CRandomEncTable* table, int kind, std::uint16_t creatureId,
                                                int terrain) {
  if (!table) return nullptr;
  const std::int32_t slots = table->Capacity() < kMaxMatchSlots ? table->Capacity() : kMaxMatchSlots;
  for (std::int32_t i = 0; i < slots; ++i) {
    const CRandomEncEntry* e = table->Entry(i);
    // AddEntry fills the slots from the front without gaps, so the first empty one ends the table.
    if (!e) break;
    const bool kindOk = kind == 0 || kind == e->kind || (kind == kObjCreature && e->kind == 0);
    if (!kindOk || (creatureId != 0 && creatureId != e->id)) continue;
    if (terrain == 0) return e;
    const CCreatureDef* def = CreatureDefOf(*this, e->id);
    // A missing definition ends the whole search with null; later entries are not tried.
    if (!def) {
      PrintLineF("ERROR (GetRandomEncMatch): Could get def for creature %d", e->id);
      return nullptr;
    }
    if (!CheckTerrainBlocked(terrain, def->moveClass)) return e;
  }
  return nullptr;
}

}  // namespace orvel
