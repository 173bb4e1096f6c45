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

// The upper bounds are exclusive. The "-ALTERTILE" option relies on this test before it turns a
// cell into an index of mapTiles.
bool OnMap(const CGame& game, int x, int y) { return x >= 0 && y >= 0 && x < game.mapWidth && y < game.mapHeight; }

// "TARGET", "PC" or x y; the index of the first option, 0 on underrun.
int ReadCell(CGame& game, const CScriptLine& line, int* x, int* y) {
  // Argument 0 must exist, which ReadCellArgs makes sure of. A keyword uses up one argument and a
  // coordinate pair two, so for "12 8 -NOT" the options start at index 2.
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
  *x = ScriptShortWrapped(first);
  *y = ScriptShortWrapped(line.GetArg(1));
  return 2;
}

// The cell arguments of Pos and PosItem; the index of the first option, 0
// after the underrun line.
int ReadCellArgs(CGame& game, CScriptEngine& engine, const CScriptLine& line, const char* command, int* x, int* y) {
  // Options start at index 1 at the earliest, which leaves 0 free to mean failure. ArgUnderrun
  // returns 0 as well, so its result can be passed on directly.
  const int first = line.GetArgCount() < 1 ? 0 : ReadCell(game, line, x, y);
  return first ? first : ArgUnderrun(engine, command);
}

// The settings Pos and PosItem share: 1 taken, 0 another option, -1 after
// the underrun line.
int CellSetting(CScriptEngine& engine, const char* command, ScriptOptions& opt, std::uint16_t* tag, int* dx, int* dy) {
  // For any other option nothing is taken from opt, so the caller can go on comparing the same
  // word.
  if (!opt.Is("-TAG") && !opt.Is("-XOS") && !opt.Is("-YOS")) return 0;
  // ArgUnderrun returns 0, which already means "another option" here; subtracting 1 turns it into
  // the -1 that callers test for.
  if (!opt.Take(1)) return ArgUnderrun(engine, command, opt.Word()) - 1;
  // A setting replaces the earlier value and does not add to it: "-XOS 1 -XOS 2" leaves an offset
  // of 2.
  if (opt.Is("-TAG")) {
    *tag = ScriptWord(opt.Value(0));
  } else {
    (opt.Is("-XOS") ? *dx : *dy) = ScriptShortWrapped(opt.Value(0));
  }
  return 1;
}

// An action's cell must lie on the map.
int OffMap(CGame& game, CScriptEngine& engine, const char* option, int x, int y) {
  // Callers come here only after OnMap has failed, so if x is in range, y must be the one outside.
  if (x < 0 || x >= game.mapWidth)
    return ScriptFail(engine, "SCRIPT ERROR (Pos %s): Width out of range (%d, width %d)", option, x, game.mapWidth);
  return ScriptFail(engine, "SCRIPT ERROR (Pos %s): Height out of range (%d, height %d)", option, y, game.mapHeight);
}

// Only the first character counts. The digit '0' means any kind, while a null or empty word falls
// to the default and gives -1.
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
  // An entry holds only a kind and an id, so the object is looked up in the list of that kind. The
  // cast in each case below is right only because it matches the list it reads from.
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
  // The options are worked through from left to right, mixing settings, tests and actions. x and y
  // are read once at the start, so a cell given as "PC" does not follow a later "-MOVEPC" in the
  // same line.
  int x = 0, y = 0;
  const int first = ReadCellArgs(game, engine, line, "Pos", &x, &y);
  if (!first) return 0;
  bool result = false, negate = false;
  std::uint16_t tag = 0;
  int dx = 0, dy = 0;
  for (ScriptOptions opt(line, first); opt.Next();) {
    // The cell is worked out anew for each option, so an offset applies only to what follows it.
    // For cell 10 5, "-XOS 2 -CHECKTILE 7" tests 12 5.
    const int cx = x + dx, cy = y + dy;
    bool test = false, held = false;
    if (const int setting = CellSetting(engine, "Pos", opt, &tag, &dx, &dy)) {
      if (setting < 0) return 0;
    } else if (opt.Is("-NOT")) {
      negate = true;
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
      // With nothing in the cell held stays false, so the test fails even when any kind and any id
      // are asked for.
      if (const CQMapEntry* top = game.GetCellTopObject(cx, cy, 0, 1)) {
        // A top object of another kind is refused like an unknown letter.
        if (kind != 0 && top->kind != kind)
          return ScriptFail(engine, "SCRIPT ERROR (Pos -CHECKMAPOBJ): Invalid type %s", opt.Value(0));
        const int defId = ObjectDefId(game, *top);
        if (defId < 0) return ScriptFail(engine, "SCRIPT ERROR (Pos -CHECKMAPOBJ): Could not get object");
        // The number is compared with the object's definition id, not with its place in the list;
        // 0 accepts any definition.
        held = id == 0 || defId == id;
      }
    } else if (opt.Is("-CHECKITEMCOL") || opt.Is("-CHECKEMPTY")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "Pos", opt.Word());
      // The argument is the wanted answer: "-CHECKEMPTY 0" holds on an occupied cell. A cell off
      // the map counts as empty in that test.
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
      // These two are conditions for going on, not tests: when they fail the line ends at once
      // with kStateInc and without a jump. Here a cell off the map is refused, unlike in
      // "-CHECKEMPTY".
      const bool ok = OnMap(game, cx, cy) &&
                      (opt.Is("-NB") || !game.qmap || game.qmap->IsCellEmpty(cx, cy));
      if (!ok) {
        engine.state = kStateInc;
        return 1;
      }
    } else if (opt.Is("-ALTERTILE")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "Pos", "-ALTERTILE");
      if (!OnMap(game, cx, cy)) return OffMap(game, engine, "-ALTERTILE", cx, cy);
      // Tiles are stored row by row, so on a map 50 wide the cell 3 2 is index 103.
      game.mapTiles[cy * game.mapWidth + cx] = ScriptWord(opt.Value(0));
      game.needRedraw = 1;
    } else if (opt.Is("-MOVEPC")) {
      if (!OnMap(game, cx, cy)) return OffMap(game, engine, "-MOVEPC", cx, cy);
      // The display moves first, and the player's coordinates change only if that worked, so a
      // failure leaves the player's cell as it was.
      if (!game.MoveDisplayLocked(cx, cy))
        return ScriptFail(engine, "SCRIPT ERROR (Pos -MOVEPC): Could not move to %d %d", cx, cy);
      game.pcX = cx;
      game.pcY = cy;
      game.PlacePCCreature();
      game.needRedraw = 1;
      game.triggerRecheck = 1;
    } else if (opt.Is("-SETTARGET")) {
      if (!OnMap(game, cx, cy)) return OffMap(game, engine, "-SETTARGET", cx, cy);
      // From here on a line that names its cell "TARGET" reads this one.
      game.scriptObjX = static_cast<std::int16_t>(cx);
      game.scriptObjY = static_cast<std::int16_t>(cy);
    } else {
      return InvalidOption(engine, "Pos", opt.Word());
    }
    if (test) {
      // A failed test ends the option loop, so an action placed after a test is carried out only
      // if the test held. "-TAG" and "-NOT" must stand before a test that may fail, or they are
      // not read.
      if (!held) break;
      result = true;
    }
  }
  if (negate) result = !result;
  return result ? JumpTag(engine, "Pos", tag) : 1;
}

namespace {

// The topmost item of the cell's stack that has a script of its own or of
// its definition; creatures and other objects above it are passed over.
CItem* TopScriptedItem(CGame& game, int x, int y) {
  if (!game.qmap) return nullptr;
  // The walk starts at the top entry and follows GetBelow until a scripted item is found or the
  // stack ends.
  for (const CQMapEntry* e = game.qmap->GetTop(x, y, 0); e; e = game.qmap->GetBelow(e)) {
    CItem* item = game.GetQMapItem(e);
    if (item && (item->refId || (item->def && item->def->refId))) return item;
  }
  return nullptr;
}

}  // namespace

int CmdPosItem(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  // "-GET" and "-GETGI" choose an item, which stays chosen for the options after them. Until one
  // of them has found something, the item is null and the tests fail.
  int x = 0, y = 0;
  const int first = ReadCellArgs(game, engine, line, "PosItem", &x, &y);
  if (!first) return 0;
  CItem* item = nullptr;
  // By default a failed test ends the line and a passed one lets it go on; the stop options below
  // change this.
  bool result = false, stopTrue = false, stopFalse = true;
  std::uint16_t tag = 0;
  int dx = 0, dy = 0;
  for (ScriptOptions opt(line, first); opt.Next();) {
    const int cx = x + dx, cy = y + dy;
    bool test = false, held = false;
    if (const int setting = CellSetting(engine, "PosItem", opt, &tag, &dx, &dy)) {
      if (setting < 0) return 0;
    } else if (opt.Is("-GET")) {
      // Each use replaces the earlier choice, and a cell off the map sets it to null.
      item = OnMap(game, cx, cy) ? game.GetItemAt(cx, cy, 0) : nullptr;
    } else if (opt.Is("-GETGI")) {
      item = OnMap(game, cx, cy) ? TopScriptedItem(game, cx, cy) : nullptr;
    } else if (opt.Is("-VERIFY")) {
      test = true;
      held = item != nullptr;
    } else if (opt.Is("-CHECKDEF")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "PosItem", "-CHECKDEF");
      test = true;
      held = item && item->defId == ScriptWord(opt.Value(0));
    } else if (opt.Is("-CHECKUSED")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "PosItem", "-CHECKUSED");
      test = true;
      // Both sides are reduced to true or false before they are compared, so "-CHECKUSED 0" holds
      // for an item not yet used. Without an item it fails for either value.
      held = item && ((item->itemFlags & CItem::kUsed) != 0) == (ScriptNumber(opt.Value(0)) != 0);
    } else if (opt.Is("-CHECKMATCH")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "PosItem", "-CHECKMATCH");
      // This compares the outcome so far with 0 or 1 and ends the line when they agree:
      // "-CHECKMATCH 1" after a passed test skips the remaining options and jumps.
      if ((result ? 1 : 0) == ScriptNumber(opt.Value(0))) break;
    } else if (opt.Is("-GSCRIPT")) {
      const CItemDef* def = item ? item->def : nullptr;
      // The item's own script goes before that of its definition, and 0 means there is none, in
      // which case the option does nothing.
      const std::uint16_t script = !item ? 0 : item->refId ? item->refId : def ? def->refId : 0;
      if (script) {
        // The script that runs next works on the same game object, so both values are saved here
        // and put back before any of the returns below.
        const std::uint8_t savedFlag = game.sFlag, savedRedraw = game.autoRedraw;
        game.sFlag = item->bParam ? item->bParam : def ? def->bParam : 0;
        // The hold has to be taken before the run, because afterwards the item pointer may no
        // longer be valid and must not be read until kept has been checked.
        const HeldObject kept = game.Hold(item);
        const int ran = game.RunScript(script, kScriptNone);
        game.sFlag = savedFlag;
        game.autoRedraw = savedRedraw;
        if (!ran) return engine.CommandFailed();
        // The script may have taken the item away, or moved the player and
        // the script this line belongs to with its map: then nothing more.
        if (game.MapLeftSince(kept)) return 1;
        if (!game.MapItemStillThere(kept)) {
          // Options further along the line then see no item, so a following "-VERIFY" fails
          // instead of reading a removed one.
          item = nullptr;
        } else if (game.lastScriptResult == kStateNorm) {
          // The item is marked as used only when its script ended with kStateNorm.
          item->itemFlags |= CItem::kUsed;
        }
      }
    } else if (opt.Is("-STOPTRUE") || opt.Is("-STOPTRUEONLY")) {
      // "-STOPTRUEONLY" turns a row of tests into a choice. With "-TAG 9 -STOPTRUEONLY -GET
      // -CHECKDEF 4 -CHECKDEF 6", an item of definition 6 fails the first check, passes the second
      // and jumps to 9.
      stopTrue = true;
      if (opt.Is("-STOPTRUEONLY")) stopFalse = false;
    } else if (opt.Is("-NOSTOPFALSE")) {
      stopFalse = false;
    } else {
      return InvalidOption(engine, "PosItem", opt.Word());
    }
    if (test) {
      if (held) {
        result = true;
        // The jump uses the tag read so far, so "-TAG" has to come before the test that triggers
        // it.
        if (stopTrue) return JumpTag(engine, "PosItem", tag);
      } else if (stopFalse) {
        break;
      }
    }
  }
  return result ? JumpTag(engine, "PosItem", tag) : 1;
}

int CmdAlterPCTile(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "AlterPCTile");
  const char* word = line.GetArg(0);
  // "BASE" restores the player's own tile, or 0 when there is no player; any other word is read as
  // a tile number.
  game.pcTile = IsWord(word, "BASE") ? (game.pc ? game.pc->baseTile : 0) : ScriptWord(word);
  game.needRedraw = 1;
  return 1;
}

int CmdCheckCollision(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 4) return ArgUnderrun(engine, "CheckCollision");
  if (!IsWord(line.GetArg(0), "EMPTY"))
    return ScriptFail(engine, "SCRIPT ERROR (CheckCollision): Invalid type \"%s\"", line.GetArg(0));
  const int x = ScriptShortWrapped(line.GetArg(1));
  const int y = ScriptShortWrapped(line.GetArg(2));
  // The jump is taken when something stands in the cell. An empty one returns 1, and the script
  // goes on with its next line.
  if (!game.GetCellTopObject(x, y, 0, 1)) return 1;
  return JumpTag(engine, "CheckCollision", ScriptWord(line.GetArg(3)));
}

int CmdCheckPCTerrainCollision(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  // Its underrun line has always named this command so.
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "CheckPCTerrainCap");
  // Without a player or a creature definition the check runs with move class 0.
  const CCreatureDef* def = game.pc ? game.pc->creatureDef.get() : nullptr;
  // The first argument is a tile number, not a position; the terrain class of that tile is what
  // gets tested.
  const int terrain = game.GetTileTerrainClass(ScriptWord(line.GetArg(0)));
  if (!game.CheckTerrainBlocked(terrain, def ? def->moveClass : 0)) return 1;
  // The target is passed on as text to JumpTextTag, whereas the other tests in these commands jump
  // to a number.
  return JumpTextTag(engine, "CheckPCTerrainCollision", line.GetArg(1));
}

int CmdCheckPCTerrain(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "CheckPCTerrain");
  int dx = 0, dy = 0;
  for (ScriptOptions opt(line, 2); opt.Next();) {
    if (opt.Is("-XOS") || opt.Is("-YOS")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "CheckPCTerrain", opt.Word());
      (opt.Is("-XOS") ? dx : dy) = ScriptShortWrapped(opt.Value(0));
    } else {
      return InvalidOption(engine, "CheckPCTerrain", opt.Word());
    }
  }
  // The options were read first because the offsets shift the tested cell: with the player at 10
  // 5, "-YOS -1" looks at 10 4.
  const int tile = game.GetTileResolved(game.pcX + dx, game.pcY + dy);
  // Another terrain class is not an error: the line returns 1 and no jump is made.
  if (game.GetTileTerrainClass(tile) != ParseTerrainClass(line.GetArg(0))) return 1;
  return JumpTag(engine, "CheckPCTerrain", ScriptWord(line.GetArg(1)));
}

}  // namespace orvel
