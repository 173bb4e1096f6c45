// The cheat menu's commands that change the game: tiles, the player's
// numbers and inventory, objects made on the spot, scripts, places, the
// light and the wind, and resetting or reloading.
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/app_window.h"
#include "framework/b_list.h"
#include "framework/dir_ops.h"
#include "framework/file_utils.h"
#include "framework/folder_journal.h"
#include "framework/number_utils.h"
#include "framework/string_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/tile_map.h"
#include "graphics/tile_set.h"
#include "script/script_loader.h"
#include "script/trigger_list.h"
#include "shell/game_ui_control.h"
#include "ui/cheat_menu.h"
#include "ui/position_line.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "world/save_paths.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// Carries out the cheat menu's commands on the running game. Each command asks for its values on
// the text display, then sets fields of the game or calls its methods. In general 1 means done or
// called off by an empty answer, and 0 means failure; refusing the reset gives 2. Changes to the
// map or its objects set needRedraw so that the picture follows. Commands that run script files
// from a typed id or name share RunLoadedScript, which loads, runs and frees the script.
constexpr int kInvinsibleValue = 10000;
constexpr int kStackGift = 10000;
constexpr std::size_t kPathSize = 512;

// A typed number; false for an empty answer.
bool AskNumber(const char* question, int* out) {
  PrintF("%s", question);
  return InputInt(out) != 0;
}

// Writes to out only when a number was entered, so the caller's start value survives an empty
// answer.
bool AskId(const char* question, std::uint16_t* out) {
  PrintF("%s", question);
  unsigned short value = 0;
  if (!InputUShort(&value)) return false;
  *out = value;
  return true;
}

// One key echoed, then a line end.
int AskKey(const char* question) {
  PrintF("%s", question);
  const int key = InputKeyEcho();
  PrintNewLine();
  return key;
}

int RunLoadedScript(CGame& game, const char* path) {
  // The name must pass the folder check before anything is loaded. A refused name and a script
  // that cannot be loaded give the same message.
  CVPIList* script = IsFolderRelativeName(path) ? LoadScriptFile(path, game.dataSet) : nullptr;
  if (!script) {
    PrintLine("ERROR (RunScript): Could not load script");
    return 0;
  }
  // The result is kept in a variable because the script has to be freed after the run, whether or
  // not it succeeded.
  const int ran = game.RunScript(script);
  FreeScript(script);
  return ran ? 1 : 0;
}

}  // namespace

// Takes one line with two forms: "12" changes the map tile under the player, and "12 N" changes
// the fill tile of the border on that side.
int CheatAlterTile(CGame& game) {
  PrintF("Tile ID? ");
  const std::string line = InputLine(0);
  int id = 0;
  char edge[64] = "";
  // The width 63 leaves room for the terminating zero in edge. An empty line gives a result below
  // 1 and counts as a cancel.
  const int read = std::sscanf(line.c_str(), "%d %63s", &id, edge);
  if (read < 1) return 1;
  // Out-of-range ids are limited, not wrapped: 70000 becomes 65535 and a negative number becomes
  // 0.
  const auto tile = SaturateCast<std::uint16_t>(id);
  if (read == 1) {
    // The player's position is checked against the map because it is used as an array index right
    // below.
    if (!game.mapTiles || game.pcX < 0 || game.pcY < 0 || game.pcX >= game.mapWidth || game.pcY >= game.mapHeight)
      return 0;
    // The tiles are stored row by row. On a map 64 wide, column 5 of row 2 is index 2 * 64 + 5 =
    // 133.
    game.mapTiles[game.pcY * game.mapWidth + game.pcX] = tile;
    game.mapTilesChanged = 1;
  } else {
    int slot = -1;
    // Only a single letter is accepted. A longer word such as "north" leaves slot at -1 and is
    // reported as an unknown position.
    if (edge[1] == '\0') {
      switch (edge[0]) {
        case 'N': case 'n': slot = kSlotNorth; break;
        case 'E': case 'e': slot = kSlotEast; break;
        case 'S': case 's': slot = kSlotSouth; break;
        case 'W': case 'w': slot = kSlotWest; break;
        default: break;
      }
    }
    if (slot < 0) {
      PrintLineF("ERROR (CheatAlterTile): Unknown position: %s", edge);
      return 0;
    }
    // Without a tile map or a border on that side nothing is changed, and the command still counts
    // as done.
    if (CBorderLink* border = game.tileMap ? game.tileMap->GetBorder(slot) : nullptr) border->fillTile = tile;
  }
  game.needRedraw = 1;
  return 1;
}

// Used by Invinsible when its script cannot be loaded. Ids are taken to run from 1 to the count,
// so id 1 is the record at index 0.
int GiveAllStackable(CGame& game) {
  if (!game.itemDefs) return 0;
  for (int id = 1; id <= game.itemDefs->GetCount(); ++id) {
    const auto* def = static_cast<const CItemDef*>(game.itemDefs->GetByIndex(id - 1));
    // Definitions whose get field is 0 are passed over, as are empty places in the list.
    if (!def || !def->get) continue;
    CItem* item = game.GetInvItemObj(SaturateCast<std::uint16_t>(id));
    if (!item || !game.ApplyIncInvItem(item, 0, 0, nullptr)) continue;
    // Added to what the player already has. The sum is made in 64 bits, so a very large stack
    // stops at the 32-bit maximum instead of overflowing.
    item->count = SaturateCast<std::int32_t>(std::int64_t{item->count} + kStackGift);
  }
  return 1;
}

int Invinsible(CGame& game) {
  PrintLine("Invinsible mode set");
  if (!game.pc || !game.pc->creatureDef) return 0;
  CCreatureDef& def = *game.pc->creatureDef;
  // Set in the creature definition, while the current hit points belong to the creature on the map
  // and are set separately.
  def.ac = def.ab = def.dmgBonus = kInvinsibleValue;
  if (CCreature* me = game.PCCreature()) me->hp = kInvinsibleValue;
  const std::uint8_t encumbrance = game.encumbranceOn;
  game.encumbranceOn = 0;
  char path[kPathSize];
  // The script is looked up in the folder of the current data set: set 1 gives
  // data1\script-chtinv.dat.
  std::snprintf(path, sizeof path, "data%d\\script-chtinv.dat", game.dataSet);
  CVPIList* script = LoadScriptFile(path, game.dataSet);
  if (!script) {
    PrintLine("Invinsible: No script");
    return GiveAllStackable(game);
  }
  const int ran = game.RunScript(script);
  FreeScript(script);
  if (!ran) return 0;
  game.DisplaySBStatus();
  game.encumbranceOn = encumbrance;
  // The player is tested again because a script has run since the first test.
  if (encumbrance && game.pc && game.pc->inventory) {
    game.pc->weight = game.pc->inventory->GetWeight();
    // Capacity grows by the whole new weight, so the gifts do not use up any of it. A capacity of
    // 500 with a load of 3000 becomes 3500, which leaves the same 500 free.
    game.pc->capacity = SaturateCast<std::int32_t>(std::int64_t{game.pc->capacity} + game.pc->weight);
  }
  return 1;
}

int CheatImprovePC(CGame& game) {
  const int key = AskKey("Suffix? ");
  if (key == 0 || key == plat::kVkEscape || IsQuitting()) {
    PrintLine("Cancelled");
    return 1;
  }
  char name[64];
  // The typed key selects the script: A gives script-chtipcA.dat. The result of the run is not
  // looked at, so the command reports success either way.
  std::snprintf(name, sizeof name, "script-chtipc%c.dat", AsChar(FilterPrintable(key)));
  game.RunScript(name, 0);
  return 1;
}

int CheatMakeCreature(CGame& game) {
  std::uint16_t id = 0;
  if (!AskId("Definition ID? ", &id)) return 1;
  // The player's own square is the place; only the definition id is asked for.
  if (!game.CreateApplyCreature(id, game.pcX, game.pcY, 0)) return 0;
  game.needRedraw = 1;
  return 1;
}

int CheatMakeVehicle(CGame& game) {
  std::uint16_t id = 0;
  if (!AskId("Definition ID? ", &id)) return 1;
  if (!game.CreateApplyVehicle(id, game.pcX, game.pcY)) return 0;
  game.needRedraw = 1;
  return 1;
}

int CheatMakeTrigger(CGame& game) {
  std::uint16_t id = 0;
  if (!AskId("Definition ID? ", &id)) return 1;
  if (!game.qmap || !game.qmap->SetTrigger(id, game.pcX, game.pcY, game.pcX, game.pcY)) return 0;
  game.needRedraw = 1;
  return 1;
}

int CheatMakeItem(CGame& game) {
  std::uint16_t id = 0;
  if (!AskId("Definition ID? ", &id)) {
    PrintLine("None (aborted)");
    return 1;
  }
  // The item is put on the map before the quantity is asked, so an empty answer there does not
  // call it off but leaves a single one.
  CItem* item = game.CreateApplyItem(id, game.pcX, game.pcY);
  if (!item) return 0;
  const CItemDef* def = item->def;
  // Containers, items whose get field is 0 and items without a definition are not asked about;
  // they get a count of 1.
  const bool single = !def || def->kind == kItemContainer || def->kind == kItemIContainer || !def->get;
  int count = 1;
  if (!single && !AskNumber("Quantity? ", &count)) {
    PrintLine("Using default of 1");
    count = 1;
  }
  item->count = count;
  game.needRedraw = 1;
  return 1;
}

// Choosing S sets the flag and shows the menu again, so a flag can be set first and a script
// started afterwards. The other keys end the command.
int CheatRunScript(CGame& game) {
  for (;;) {
    static const char* const kMenu[] = {"I: By ID (script[ID].dat", "F: By filename (starting from CWD)",
                                        "N: By name (script-[NAME].dat)", "T: Test script (script-test.dat)",
                                        "S: Set SFLAG"};
    for (const char* line : kMenu) PrintLine(line);
    const int key = InputKey();
    char path[kPathSize];
    std::string answer;
    switch (key) {
      case 'I': {
        std::uint16_t id = 0;
        if (!AskId("ID? ", &id)) return 1;
        // Id 7 in data set 1 gives DATA1\script7.dat.
        std::snprintf(path, sizeof path, "DATA%d\\script%d.dat", game.dataSet, id);
        return RunLoadedScript(game, path);
      }
      case 'F':
        PrintF("Filename? ");
        answer = InputLine(0);
        if (answer.empty()) return 1;
        // The typed name is used as it stands, without a data folder in front; RunLoadedScript
        // still applies the folder check to it.
        return RunLoadedScript(game, answer.c_str());
      case 'N':
        PrintF("Name? ");
        answer = InputLine(0);
        if (answer.empty()) return 1;
        // The name stays one entry of the data set's folder.
        if (!IsFolderRelativeName(answer.c_str())) {
          PrintLine("ERROR (RunScript): Could not load script");
          return 0;
        }
        std::snprintf(path, sizeof path, "DATA%d\\script-%s.dat", game.dataSet, answer.c_str());
        return RunLoadedScript(game, path);
      case 'T':
        std::snprintf(path, sizeof path, "DATA%d\\script-test.dat", game.dataSet);
        return RunLoadedScript(game, path);
      case 'S': {
        int value = 0;
        if (!AskNumber("ID? ", &value)) return 1;
        // The limit is 254, so the byte value 255 cannot be set from here.
        if (value < 0 || value > 254) {
          PrintLineF("ERROR (RunScript): Invalid SFLAG value %d", value);
          return 0;
        }
        game.sFlag = SaturateCast<std::uint8_t>(value);
        // Continues the outer loop, not the switch, and so brings the menu back.
        continue;
      }
      default: return 1;
    }
  }
}

int CheatTeleport(CGame& game) {
  std::uint16_t map = 0;
  if (!AskId("Map? ", &map)) return 1;
  int x = -1, y = -1;
  // An empty X means the map's own start position, and then Y is not asked.
  const bool atStart = !AskNumber("X? ", &x);
  if (atStart) {
    // Both are put back to -1, so nothing the number input may have stored reaches ChangeMapPos
    // together with the start flag.
    x = y = -1;
  } else if (!AskNumber("Y? ", &y)) {
    return 1;
  }
  if (!game.ChangeMapPos(map, x, y, atStart ? 1 : 0)) return 0;
  // Read after the map change, so tileMap is that of the new map. The facing changes only for a
  // start position, and only if the map names one.
  if (atStart && game.tileMap && game.tileMap->startFacing != kNoFacing) game.facing = game.tileMap->startFacing;
  game.mapJustEntered = 0;
  game.VerifyCreatureList();
  return 1;
}

int CheatExit(CGame& game) {
  int map = 0, x = 0, y = 0;
  game.GetExitMap(&map, &x, &y);
  return game.ChangeMapPosFromExit(CheckedCast<std::uint16_t>(map), x, y, 0);
}

int CheatSetAI(CGame& game) {
  PrintLineF("D: Toggle diagonal (%d)", game.diagonalNow);
  PrintLineF("M: Move type (%d)", game.moveTypeNow);
  const int key = AskKey("? ");
  if (key == 'D') {
    game.diagonalNow = game.diagonalNow ? 0 : 1;
  } else if (key == 'M') {
    int value = 0;
    if (!AskNumber("Value? ", &value)) return 1;
    // The range is tested before the checked cast. Zero, negative numbers and anything above 255
    // print a message and leave the move type as it was.
    if (value > 0 && value <= 255)
      game.moveTypeNow = CheckedCast<std::uint8_t>(value);
    else
      PrintLineF("Invalid value %d", value);
  }
  return 1;
}

int CheatSetFlag(CGame& game) {
  int flag = 0, value = 0;
  // Both answers are collected before the player is checked, and an empty one to either question
  // cancels without a change.
  if (!AskNumber("Flag? ", &flag) || !AskNumber("Value? ", &value)) return 1;
  if (!game.pc || !game.pc->flags) return 0;
  return game.pc->flags->Set(flag, SaturateCast<std::uint8_t>(value));
}

int CheatSetLight(CGame& game) {
  // Works as a switch: with light left it turns it off at once, otherwise it asks how much to
  // give.
  if (game.lightPoints > 0) {
    PrintLine("LIGHT OFF");
    game.lightPoints = 0;
    // Called after the points are cleared, so it works with a light that has run out.
    game.DoLightTurn();
    return 1;
  }
  PrintLine("LIGHT ON");
  int points = 0;
  if (!AskNumber("Points? ", &points)) return 1;
  // 32767 is the largest value of the 16-bit field, so an accepted number is stored exactly.
  if (points <= 0 || points > 32767) {
    PrintLineF("Invalid value %d", points);
    return 1;
  }
  game.lightPoints = SaturateCast<std::int16_t>(points);
  game.SetDisplayDark(0);
  game.needRedraw = 1;
  return 1;
}

int CheatSetPCStat(CGame& game) {
  static const char* const kMenu[] = {"B: AB", "C: AC", "H: HP", "S: SP", "W: Weight (in milliunits)",
                                      "X: XP (additional)"};
  for (const char* line : kMenu) PrintLine(line);
  const int key = AskKey("? ");
  // strchr also finds the terminating zero of its string, so key 0 would count as a match without
  // the second test.
  if (!std::strchr("BCHSWX", key) || key == 0) return 1;
  int value = 0;
  if (!AskNumber("Value? ", &value)) return 1;
  CPC* pc = game.pc.get();
  if (!pc || !pc->creatureDef) return 0;
  CCreature* me = game.PCCreature();
  switch (key) {
    // AB and AC are set in the creature definition only; baseAB and baseAC in the player record
    // keep their values.
    case 'B': pc->creatureDef->ab = SaturateCast<std::int16_t>(value); break;
    case 'C': pc->creatureDef->ac = SaturateCast<std::int16_t>(value); break;
    case 'H': {
      CVehicle* craft = pc->vehicle.get();
      const CVehicleDef* craftDef = craft ? craft->def : nullptr;
      // In a vehicle whose definition has hit points the number goes to the vehicle, otherwise to
      // the player's creature. Only the status field that belongs to the change is refreshed.
      if (craftDef && craftDef->hp) {
        // Clearing first makes the adjustment set the typed figure instead of adding it to the old
        // one.
        craft->hp = 0;
        AdjustHitPoints(craft->hp, value);
        game.UpdateSBField(kSBFieldVHP, craft->hp);
      } else if (me) {
        me->hp = 0;
        AdjustHitPoints(me->hp, value);
        game.UpdateSBField(kSBFieldHP, me->hp);
      }
      break;
    }
    case 'S':
      // Limited to 16 unsigned bits: -5 becomes 0 and 70000 becomes 65535.
      pc->sp = SaturateCast<std::uint16_t>(value);
      game.UpdateSBField(kSBFieldSP, pc->sp);
      break;
    case 'W': pc->weight = value; break;
    case 'X':
      // Unlike the other choices this adds to the present value, so the status field is refreshed
      // from pc->xp and not from the typed number.
      game.ApplyXP(value);
      game.UpdateSBField(kSBFieldXP, pc->xp);
      break;
    default: break;
  }
  return 1;
}

// windNow holds 1 to 4 for north, east, south and west, 5 for calm and 0 for no wind at all. Calm
// is therefore still a wind setting, and the toggle treats it as on.
int CheatSetWind(CGame& game) {
  static const char* const kMenu[] = {"T: Toggle On/Off", "N: North", "E: East", "S: South", "W: West", "C: Calm"};
  for (const char* line : kMenu) PrintLine(line);
  const int key = AskKey("? ");
  switch (key) {
    case 'N': game.windNow = 1; break;
    case 'E': game.windNow = 2; break;
    case 'S': game.windNow = 3; break;
    case 'W': game.windNow = 4; break;
    case 'C': game.windNow = 5; break;
    case 'T':
      if (game.windNow) {
        // The direction is stored with the map before it is cleared, so that the next toggle can
        // bring it back: east (2) goes to wind, windNow becomes 0, and a second T reads 2 again.
        if (game.mapGameData) game.mapGameData->wind = game.windNow;
        game.windNow = 0;
        game.DisplaySBStatus();
        game.windEnabled = 0;
      } else {
        game.windEnabled = 1;
        game.windNow = game.mapGameData ? game.mapGameData->wind : 0;
      }
      break;
    default: break;
  }
  // Skipped when the wind is off, including a toggle to on where the map holds no direction.
  if (game.windNow) {
    game.windCountdown = 10;
    game.DisplaySBStatus();
  }
  return 1;
}

// Returns 2 when the player declines, which sets that apart from a reset that failed.
int CheatResetGame(CGame& game) {
  PrintF("Do you wish to reset the game? ");
  if (!GetYesNo()) return 2;
  bool ok = game.SaveGame() != 0;
  // The definitions are freed only after a successful save, so a failed save leaves them loaded.
  // They must be loaded again before the current game, which is why the order of the two calls
  // matters.
  if (ok) {
    game.FreeDefinitions();
    ok = game.LoadDefinitions() && game.ReloadCurrentGame();
  }
  game.mapLoadType = 0;
  // A game without its definitions, or half loaded, must not play on.
  if (!ok && game.uiControl) game.uiControl->mainMenuPending = 1;
  return ok ? 1 : 0;
}

int CheatReloadMap(CGame& game) {
  // Position and map id are taken before LoadMap, which replaces the state they are read from.
  const int x = game.pcX, y = game.pcY;
  const std::uint16_t mapId = game.CurrentMapId();
  // The map's saved files go together, with the next save: until then the
  // slot stays the last save whole.
  KeepSlotWrites(game.dataSet, [&] {
    char path[kPathSize];
    MakeMapSavePath(path, sizeof path, game.dataSet, mapId);
    RemoveJournaledFile(path);
    // The path in use for a saved map may differ from the one a new save would get, so both are
    // removed.
    if (GetSavedMapPath(path, sizeof path, game.dataSet, mapId)) RemoveJournaledFile(path);
    // The trigger file's name depends on the loaded map's trigger list, so this has to happen
    // before the map is loaded again.
    if (game.mapGameData && game.mapGameData->triggerList) {
      MakeTrigSavePath(path, sizeof path, game.dataSet, game.mapGameData->triggerList);
      RemoveJournaledFile(path);
    }
    MakeQMapStackPath(path, sizeof path, game.dataSet, mapId);
    RemoveJournaledFile(path);
    return true;
  });
  game.itemSecurityPending = 0;
  if (!game.LoadMap(mapId)) return 0;
  // The player returns to the old square only if it lies inside the reloaded map; otherwise the
  // position LoadMap left is used.
  if (x >= 0 && y >= 0 && x < game.mapWidth && y < game.mapHeight) {
    game.pcX = x;
    game.pcY = y;
  }
  if (!game.SetDisplayPos(game.pcX, game.pcY)) return 0;
  game.PlacePCCreature();
  if (game.mapGameData && game.mapGameData->startScript) game.RunScript(game.mapGameData->startScript, kScriptStart);
  game.needRedraw = 1;
  return 1;
}

int CheatResurrect(CGame& game) {
  PrintLine("ARISE CHICKEN, ARISE! :)");
  CCreature* me = game.PCCreature();
  if (!me || !me->def) return 0;
  // Starting from zero makes the adjustment by maxHP a full restore, whatever the value was
  // before.
  me->hp = 0;
  AdjustHitPoints(me->hp, me->def->maxHP);
  // Hit points alone are not enough: accepting commands and showing the player's tile are separate
  // flags and must be set again.
  game.acceptCommands = 1;
  game.showPCTile = 1;
  return 1;
}

int CheatSetInventory(CGame& game) {
  std::uint16_t id = 0;
  int count = 0;
  if (!AskId("Index? ", &id) || !AskNumber("Quantity? ", &count)) return 1;
  CItem* item = game.GetInvItemObj(id);
  if (!item || !game.ApplyIncInvItem(item, 0, 0, nullptr)) return 0;
  // The typed quantity replaces the count, whereas GiveAllStackable adds to it. The item is
  // entered in the inventory first, and a failure there leaves its count alone.
  item->count = count;
  game.UpdateSBItem(item);
  return 1;
}

int CheatZoomEnter(CGame& game) {
  PrintF("Def file ID (return for 0)? ");
  unsigned short id = 0;
  // An empty answer does not cancel here; it stands for definition 0.
  if (!InputUShort(&id)) id = 0;
  game.encGroup = 0;
  // The enemies come from ahead, the player enters from behind.
  if (game.displayMode == kMapModeFirstPerson) return game.DoDynamicZoomMap(game.pcX, game.pcY, id, 2, 0) ? 1 : 0;
  return game.DoStaticZoomMap(game.pcX, game.pcY, 0, 0, 0, id, nullptr) ? 1 : 0;
}

// Each arrow changes one coordinate and keeps the other, so Left goes to the west edge of the
// present row. U and D change maps and return before the move at the end.
int CheatJump(CGame& game) {
  PrintF("JUMP-");
  const int key = InputKey();
  int x = game.pcX, y = game.pcY;
  switch (key) {
    // Whole-number division: a map 64 wide and 41 high gives column 32, row 20.
    case plat::kVkSpace: PrintLine("CENTER"); x = game.mapWidth / 2; y = game.mapHeight / 2; break;
    case plat::kVkLeft: PrintLine("WEST"); x = 0; break;
    case plat::kVkUp: PrintLine("NORTH"); y = 0; break;
    case plat::kVkRight: PrintLine("EAST"); x = game.mapWidth - 1; break;
    case plat::kVkDown: PrintLine("SOUTH"); y = game.mapHeight - 1; break;
    case 'U':
    case 'D': {
      const bool up = key == 'U';
      PrintLine(up ? "UP" : "DOWN");
      std::uint16_t target = 0;
      if (game.mapGameData) target = up ? game.mapGameData->upMap : game.mapGameData->downMap;
      // The target in the map's game data takes precedence; the tile map's up or down border is
      // asked only when that is 0. If both give 0 there is no way up or down.
      if (!target && game.tileMap) {
        const CUDBorder* link = up ? game.tileMap->GetUpBorder() : game.tileMap->GetDownBorder();
        if (link) target = link->targetMap;
      }
      if (!target) {
        PrintLine("NOT HERE!");
        return 1;
      }
      // The same arguments as a teleport without coordinates, so the player arrives at the start
      // position of the new map.
      if (!game.ChangeMapPos(target, -1, -1, 1)) {
        PrintLine("ERROR (cheat jump): Map change failed");
        return 0;
      }
      game.mapJustEntered = 0;
      return 1;
    }
    default: PrintLine("NONE"); return 1;
  }
  // Set before the position line is printed, since that function takes only the game and so reads
  // the new place from it.
  game.pcX = x;
  game.pcY = y;
  PrintPositionLine(game);
  if (!game.MoveDisplayLocked(x, y)) {
    PrintLine("ERROR (cheat jump): Display move failed");
    return 0;
  }
  game.PlacePCCreature();
  game.needRedraw = 1;
  return 1;
}

int CheatBenchmarks(CGame& game) {
  static const char* const kMenu[] = {"*** Benchmarks ***", "1) Multi-freemove (East)", "2) Multi-move", "3) Sound",
                                      "4) Tileset access"};
  for (const char* line : kMenu) PrintLine(line);
  int choice = 0;
  if (!AskNumber("Choice: ", &choice)) return 1;
  // What second and third mean depends on the choice: a sound number for 3, two tile ids for 4.
  // count is the number of rounds in each case.
  int count = 0, second = 0, third = 0;
  switch (choice) {
    case 1:
    case 2:
      if (!AskNumber("Moves? ", &count)) return 1;
      break;
    case 3:
      if (!AskNumber("Sound? ", &second) || !AskNumber("Repeat? ", &count)) return 1;
      break;
    case 4:
      if (!AskNumber("Iterations? ", &count) || !AskNumber("Tile 1? ", &second) || !AskNumber("Tile 2? ", &third))
        return 1;
      break;
    default: return 1;
  }
  char start[64];
  // Taken after the last question, so the time spent typing is not part of the measurement.
  FormatLocalTime(start, sizeof start);
  // Quitting ends the run early. A count of 0 or less does no rounds but still prints both times.
  for (int i = 0; i < count && !IsQuitting(); ++i) {
    switch (choice) {
      case 1: game.CheatMoveDir(1, 0, "EAST"); break;
      // Even rounds go east and odd rounds west, so the player steps back and forth instead of
      // crossing the map as in choice 1.
      case 2: game.MoveDir(i % 2 == 0 ? 1 : -1, 0, i % 2 == 0 ? "EAST" : "WEST"); break;
      case 3: game.PlaySoundFX(second, 1); break;
      case 4: {
        // Alternating between two ids keeps each access from repeating the one before, unless the
        // same id was typed twice.
        const int id = i % 2 == 0 ? second : third;
        if (id == 0 || !game.ohTileSet)
          PrintLine("Invalid tile");
        else
          game.ohTileSet->GetByID(SaturateCast<std::uint16_t>(id));
        break;
      }
      default: break;
    }
  }
  char end[64];
  FormatLocalTime(end, sizeof end);
  PrintLineF("Start time: %s", start);
  PrintLineF("End time: %s", end);
  return 1;
}

}  // namespace orvel
