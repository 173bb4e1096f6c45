// Position and player tests: one cell chosen by the script, tested and
// acted on (Pos), the tile that draws the player, and occupation and
// terrain tests.
#include <cstring>

#include "framework/vp_list.h"
#include "graphics/tile.h"
#include "script/cmd_table.h"
#include "script/script_commands.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/location.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

bool OnMap(const CGame& game, int x, int y) { return x >= 0 && y >= 0 && x < game.mapWidth && y < game.mapHeight; }

// "TARGET", "PC" or x y; the index of the first option, 0 on underrun.
int ReadCell(CGame& game, const CScriptLine& line, int* x, int* y) {
  const char* first = line.GetArg(0);
  if (IsWord(first, "TARGET")) {
    *x = game.scriptObjX;
    *y = game.scriptObjY;
    return 1;
  }
  if (IsWord(first, "PC")) {
    *x = game.pcX;
    *y = game.pcY;
    return 1;
  }
  if (line.GetArgCount() < 2) return 0;
  *x = ScriptShort(first);
  *y = ScriptShort(line.GetArg(1));
  return 2;
}

// An action's cell must lie on the map.
int OffMap(CGame& game, CScriptEngine& engine, const char* option, int x, int y) {
  if (x < 0 || x >= game.mapWidth)
    return ScriptFail(engine, "SCRIPT ERROR (Pos %s): Width out of range (%d, width %d)", option, x, game.mapWidth);
  return ScriptFail(engine, "SCRIPT ERROR (Pos %s): Height out of range (%d, height %d)", option, y, game.mapHeight);
}

int ObjectKindLetter(const char* word) {
  switch (word ? word[0] : 0) {
    case '0': return 0;
    case 'C': return kObjCreature;
    case 'V': return kObjVehicle;
    case 'L': return kObjLocation;
    case 'I': return kObjItem;
    default: return -1;
  }
}

// The definition id of a map object, -1 when the entry names none.
int ObjectDefId(CGame& game, const CQMapEntry& entry) {
  auto get = [&](const std::unique_ptr<CVPList>& list) { return list ? list->Get(entry.id) : nullptr; };
  switch (entry.kind) {
    case kObjCreature:
      if (auto* c = static_cast<CCreature*>(get(game.creatures))) return c->defId;
      return -1;
    case kObjVehicle:
      if (auto* v = static_cast<CVehicle*>(get(game.vehicles))) return v->defId;
      return -1;
    case kObjLocation:
      if (auto* l = static_cast<CLocation*>(get(game.locations))) return l->defId;
      return -1;
    case kObjItem:
      if (auto* i = static_cast<CItem*>(get(game.items))) return i->defId;
      return -1;
    default:
      return -1;
  }
}

}  // namespace

int CmdPos(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Pos");
  int x = 0, y = 0;
  const int first = ReadCell(game, line, &x, &y);
  if (!first) return ArgUnderrun(engine, "Pos");
  bool result = false, negate = false;
  std::uint16_t tag = 0;
  int dx = 0, dy = 0;
  for (ScriptOptions opt(line, first); opt.Next();) {
    const int cx = x + dx, cy = y + dy;
    bool test = false, held = false;
    if (opt.Is("-TAG")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "Pos", "-TAG");
      tag = ScriptWord(opt.Value(0));
    } else if (opt.Is("-NOT")) {
      negate = true;
    } else if (opt.Is("-XOS") || opt.Is("-YOS")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "Pos", opt.Word());
      (opt.Is("-XOS") ? dx : dy) = ScriptShort(opt.Value(0));
    } else if (opt.Is("-CHECKTILE")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "Pos", "-CHECKTILE");
      test = true;
      held = game.GetTileResolved(cx, cy) == ScriptWord(opt.Value(0));
    } else if (opt.Is("-CHECKTERRAIN")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "Pos", "-CHECKTERRAIN");
      test = true;
      held = game.GetTileTerrainClass(game.GetTileResolved(cx, cy)) == ParseTerrainClass(opt.Value(0));
    } else if (opt.Is("-CHECKMAPOBJ")) {
      if (!opt.Take(2)) return ArgUnderrun(engine, "Pos", "-CHECKMAPOBJ");
      const int kind = ObjectKindLetter(opt.Value(0));
      if (kind < 0) return ScriptFail(engine, "SCRIPT ERROR (Pos -CHECKMAPOBJ): Invalid type %s", opt.Value(0));
      const int id = ScriptWord(opt.Value(1));
      test = true;
      if (const CQMapEntry* top = game.GetCellTopObject(cx, cy, 0, 1)) {
        // A top object of another kind is refused like an unknown letter.
        if (kind != 0 && top->kind != kind)
          return ScriptFail(engine, "SCRIPT ERROR (Pos -CHECKMAPOBJ): Invalid type %s", opt.Value(0));
        const int defId = ObjectDefId(game, *top);
        if (defId < 0) return ScriptFail(engine, "SCRIPT ERROR (Pos -CHECKMAPOBJ): Could not get object");
        held = id == 0 || defId == id;
      }
    } else if (opt.Is("-CHECKITEMCOL") || opt.Is("-CHECKEMPTY")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "Pos", opt.Word());
      const bool want = ScriptNumber(opt.Value(0)) != 0;
      bool is = false;
      if (opt.Is("-CHECKITEMCOL")) {
        is = game.CheckItemPosBlocked(cx, cy) != 0;
      } else {
        is = !game.qmap || !OnMap(game, cx, cy) || game.qmap->IsCellEmpty(cx, cy);
      }
      test = true;
      held = is == want;
    } else if (opt.Is("-NB") || opt.Is("-EMPTY")) {
      const bool ok = OnMap(game, cx, cy) &&
                      (opt.Is("-NB") || !game.qmap || game.qmap->IsCellEmpty(cx, cy));
      if (!ok) {
        engine.state = kStateInc;
        return 1;
      }
    } else if (opt.Is("-ALTERTILE")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "Pos", "-ALTERTILE");
      if (!OnMap(game, cx, cy)) return OffMap(game, engine, "-ALTERTILE", cx, cy);
      game.mapTiles[cy * game.mapWidth + cx] = ScriptWord(opt.Value(0));
      game.needRedraw = 1;
    } else if (opt.Is("-MOVEPC")) {
      if (!OnMap(game, cx, cy)) return OffMap(game, engine, "-MOVEPC", cx, cy);
      if (!game.MoveDisplayLocked(cx, cy))
        return ScriptFail(engine, "SCRIPT ERROR (Pos -MOVEPC): Could not move to %d %d", cx, cy);
      game.pcX = cx;
      game.pcY = cy;
      game.PlacePCCreature();
      game.needRedraw = 1;
      game.triggerRecheck = 1;
    } else if (opt.Is("-SETTARGET")) {
      if (!OnMap(game, cx, cy)) return OffMap(game, engine, "-SETTARGET", cx, cy);
      game.scriptObjX = static_cast<std::int16_t>(cx);
      game.scriptObjY = static_cast<std::int16_t>(cy);
    } else {
      return InvalidOption(engine, "Pos", opt.Word());
    }
    if (test) {
      if (!held) break;
      result = true;
    }
  }
  if (negate) result = !result;
  return result ? JumpTag(engine, "Pos", tag) : 1;
}

int CmdAlterPCTile(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "AlterPCTile");
  const char* word = line.GetArg(0);
  game.pcTile = IsWord(word, "BASE") ? (game.pc ? game.pc->baseTile : 0) : ScriptWord(word);
  game.needRedraw = 1;
  return 1;
}

int CmdCheckCollision(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 4) return ArgUnderrun(engine, "CheckCollision");
  if (!IsWord(line.GetArg(0), "EMPTY"))
    return ScriptFail(engine, "SCRIPT ERROR (CheckCollision): Invalid type \"%s\"", line.GetArg(0));
  const int x = ScriptShort(line.GetArg(1));
  const int y = ScriptShort(line.GetArg(2));
  if (!game.GetCellTopObject(x, y, 0, 1)) return 1;
  return JumpTag(engine, "CheckCollision", ScriptWord(line.GetArg(3)));
}

int CmdCheckPCTerrainCollision(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  // Its underrun line has always named this command so.
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "CheckPCTerrainCap");
  const CCreatureDef* def = game.pc ? game.pc->creatureDef.get() : nullptr;
  const int terrain = game.GetTileTerrainClass(ScriptWord(line.GetArg(0)));
  if (!game.CheckTerrainBlocked(terrain, def ? def->moveClass : 0)) return 1;
  return JumpTextTag(engine, "CheckPCTerrainCollision", line.GetArg(1));
}

int CmdCheckPCTerrain(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "CheckPCTerrain");
  int dx = 0, dy = 0;
  for (ScriptOptions opt(line, 2); opt.Next();) {
    if (opt.Is("-XOS") || opt.Is("-YOS")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "CheckPCTerrain", opt.Word());
      (opt.Is("-XOS") ? dx : dy) = ScriptShort(opt.Value(0));
    } else {
      return InvalidOption(engine, "CheckPCTerrain", opt.Word());
    }
  }
  const int tile = game.GetTileResolved(game.pcX + dx, game.pcY + dy);
  if (game.GetTileTerrainClass(tile) != ParseTerrainClass(line.GetArg(0))) return 1;
  return JumpTag(engine, "CheckPCTerrain", ScriptWord(line.GetArg(1)));
}

}  // namespace orvel
