// Checks, triggers and settings from scripts: tests of player and game
// values, of the player's vehicle, the script and map-load type; a trigger's
// DONE flag tested and set, cell triggers placed and removed, a trigger or
// the player's cell checks run on demand; game values set, redraws, the view
// and the turn's win and death checks.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "framework/dice.h"
#include "rules/random_enc_table.h"
#include "framework/number_utils.h"
#include "framework/vpi_list.h"
#include "graphics/tile_set.h"
#include "script/cmd_table.h"
#include "script/script_commands.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "script/trigger.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// Null means either no list or an unknown id; commands that must report the difference test the
// list first. The cast is unchecked, so the list has to hold CTrigger items.
CTrigger* FindTrigger(CGame& game, std::uint16_t id) {
  return game.triggers ? static_cast<CTrigger*>(game.triggers->GetByID(id)) : nullptr;
}

}  // namespace

// It stands outside the unnamed namespace and so has external linkage, unlike FindTrigger above.
int NoTriggerList(CScriptEngine& engine, const char* command) {
  return ScriptFail(engine, "SCRIPT ERROR (%s): Trigger list undefined", command);
}

int CmdCheckTriggerDone(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "CheckTriggerDone");
  if (!game.triggers) return NoTriggerList(engine, "CheckTriggerDone");
  const CTrigger* trigger = FindTrigger(game, ScriptWord(line.GetArg(0)));
  // A trigger that cannot be found counts as done, so the jump is taken for an unknown id as well
  // as for a set flag.
  if (trigger && !(trigger->flags & CTrigger::kDone)) return 1;
  return JumpTag(engine, "CheckTriggerDone", ScriptWord(line.GetArg(1)));
}

int CmdRemoveTrigger(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "RemoveTrigger");
  // The player's cell is the default, kept when the first argument is PC; otherwise two
  // coordinates are required.
  int x = game.pcX, y = game.pcY;
  if (!IsWord(line.GetArg(0), "PC")) {
    if (line.GetArgCount() < 2) return ArgUnderrun(engine, "RemoveTrigger");
    x = ScriptShortWrapped(line.GetArg(0));
    y = ScriptShortWrapped(line.GetArg(1));
  }
  if (!game.triggers) return NoTriggerList(engine, "RemoveTrigger");
  // A cell off the map holds no trigger; GetTrigger tests the bounds.
  if (!game.qmap || game.qmap->GetTrigger(x, y) == 0) return 1;
  // Id 0 clears the cell. The pair of -1 stands for no second corner, as in PlaceTriggers.
  game.qmap->SetTrigger(0, x, y, -1, -1);
  // The count drops for a cleared cell whichever id it held, provided an encounter table is
  // loaded.
  if (game.encTable) game.encTable->DecEncCount();
  return 1;
}

int CmdSetTrigger(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "SetTrigger");
  if (!game.triggers) return NoTriggerList(engine, "SetTrigger");
  CTrigger* trigger = FindTrigger(game, ScriptWord(line.GetArg(0)));
  // Unlike CheckTriggerDone, which accepts an unknown id, changing a flag needs a real trigger.
  if (!trigger) return ScriptFail(engine, "SCRIPT ERROR (SetTrigger): Invalid trigger");
  if (!IsWord(line.GetArg(1), "DONE"))
    return ScriptFail(engine, "SCRIPT ERROR (SetTrigger): Unknown type: %s", line.GetArg(1));
  // A number other than 0 sets the flag and 0 clears it; the remaining bits are left alone. The
  // cast brings the inverted mask, widened to int, back to a byte.
  if (ScriptNumber(line.GetArg(2)) != 0)
    trigger->flags |= CTrigger::kDone;
  else
    trigger->flags &= static_cast<std::uint8_t>(~CTrigger::kDone);
  return 1;
}

int CmdCheckTriggers(CGame& game, CScriptEngine&, const CScriptLine&) {
  // The step from 3 to 4 comes before the triggers run, so their scripts see 4. Other values stay
  // as they are. CheckMapLoadType has words for 0 to 2, so neither number matches there.
  if (game.mapLoadType == 3) game.mapLoadType = 4;
  game.RunPositionTriggers();
  return 1;
}

int CmdPlaceTriggers(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int count = line.GetArgCount();
  // Three arguments name one cell and five name two corners. Four would leave the second corner
  // half given, so that count is refused.
  if (count < 3 || count == 4) return ArgUnderrun(engine, "PlaceTriggers");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  const int x1 = ScriptShortWrapped(line.GetArg(1)), y1 = ScriptShortWrapped(line.GetArg(2));
  // The value SetTrigger gets for both coordinates when the line names a single cell.
  int x2 = -1, y2 = -1;
  if (count >= 5) {
    x2 = ScriptShortWrapped(line.GetArg(3));
    y2 = ScriptShortWrapped(line.GetArg(4));
  }
  if (!game.triggers) return NoTriggerList(engine, "PlaceTriggers");
  // The id is not looked up in the trigger list here; the command fails when there is no map or
  // the map refuses the placement.
  if (!game.qmap || !game.qmap->SetTrigger(id, x1, y1, x2, y2))
    return ScriptFail(engine, "SCRIPT ERROR (PlaceTriggers): Setting ID %d onto qualities map failed (%d %d %d %d)",
                      id, x1, y1, x2, y2);
  return 1;
}

int CmdTrigger(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Trigger");
  if (!game.triggers) return NoTriggerList(engine, "Trigger");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  // The lookup comes first so that a wrong id is reported as such and not as a trigger that failed
  // to run.
  if (!FindTrigger(game, id)) return ScriptFail(engine, "SCRIPT ERROR (Trigger): Invalid trigger %d", id);
  CMapObject* pc = game.PCCreature();
  // With no player creature there is nobody to run the trigger for, and the script goes on without
  // an error.
  if (!pc) return 1;
  if (!game.CheckPosTriggers(pc, id))
    return ScriptFail(engine, "SCRIPT ERROR (Trigger): Trigger %d failed to run normally", id);
  return 1;
}

int CmdUtil(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Util");
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-TRIGGERLIST")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "Util", "-TRIGGERLIST");
      const std::uint16_t number = ScriptWord(options.Value(0));
      // Naming the list already in use does nothing, which avoids switching to it again; so does a
      // missing map. In both cases the number has been consumed and the next option follows.
      if (!game.mapGameData || number == game.mapGameData->triggerList) continue;
      if (!game.SwitchTriggerList(number))
        return ScriptFail(engine, "SCRIPT ERROR (Util -TRIGGERLIST): Create failed");
    } else if (options.Is("-ENCTABLE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "Util", "-ENCTABLE");
      const std::uint16_t id = ScriptWord(options.Value(0));
      if (!game.mapGameData || id == game.mapGameData->encTable) continue;
      // InitRandomEncTable takes no id, so the new one is stored in the map data before the call.
      game.mapGameData->encTable = id;
      // Id 0 is recorded, but no table is built for it.
      if (id == 0) continue;
      const std::uint8_t flags = game.mapGameData->flags;
      // The init-done bit is taken off just for the call. The saved byte is put back whole, so
      // changes the call makes to these flags do not last.
      game.mapGameData->flags = static_cast<std::uint8_t>(flags & ~kMapInitDone);
      const int made = game.InitRandomEncTable();
      // Restored before the result is tested, so that a failed build does not leave the bit
      // cleared. The map data is tested again because the pointer is read anew after the call.
      if (game.mapGameData) game.mapGameData->flags = flags;
      if (!made) return ScriptFail(engine, "SCRIPT ERROR (Util -ENCTABLE): Create failed");
    } else if (options.Is("-SETGROUPRETREAT")) {
      game.SetMoraleThreshold();
    } else {
      return InvalidOption(engine, "Util", options.Word());
    }
  }
  return 1;
}

}  // namespace orvel

namespace orvel {
namespace {

// The value a Check type word reads; false for a word that is none of them.
bool CheckValue(CGame& game, const char* type, const CScriptLine& line, std::int32_t* out) {
  // A missing player or missing map data reads as 0 instead of failing, so a script cannot tell it
  // from a real 0. The output is written only for a known word.
  const CPC* pc = game.pc.get();
  const CMapGameData* data = game.mapGameData.get();
  std::int32_t v = 0;
  if (IsWord(type, "GENDER")) {
    v = pc ? pc->gender : 0;
  } else if (IsWord(type, "RACE")) {
    v = pc ? pc->raceId : 0;
  } else if (IsWord(type, "CLASS")) {
    v = pc ? pc->classId : 0;
  } else if (IsWord(type, "XP")) {
    v = pc ? pc->xp : 0;
  } else if (IsWord(type, "LEVEL")) {
    v = pc ? pc->level : 0;
  } else if (IsWord(type, "REP")) {
    v = data ? data->pcRep : 0;
  } else if (IsWord(type, "CREDIT")) {
    // This reads the script's creature, not the player record used by the tests above.
    v = game.scriptCreature ? game.scriptCreature->credit : 0;
  } else if (IsWord(type, "DIR")) {
    v = game.facing;
  } else if (IsWord(type, "ZMDIR")) {
    v = game.zoomSavedFacing;
  } else if (IsWord(type, "FP")) {
    // Yes-or-no words such as this one give 1 or 0, to be compared like other numbers.
    v = game.displayMode == 2;
  } else if (IsWord(type, "NOWINDMAP")) {
    // Without map data this reads 0, the same as a map that has a wind value.
    v = data && data->wind == 0;
  } else if (IsWord(type, "SAVE")) {
    v = data ? data->save : 0;
  } else if (IsWord(type, "ENCTAB")) {
    v = data ? data->encTable : 0;
  } else if (IsWord(type, "TILEDEFINED")) {
    // The tile id is the fifth argument, after the tag. CmdCheck has made sure it is there before
    // calling; a missing tile set reads 0.
    v = game.ohTileSet && game.ohTileSet->GetByID(ScriptWord(line.GetArg(4))) != nullptr;
  } else {
    return false;
  }
  *out = v;
  return true;
}

}  // namespace

int CmdCheck(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 4) return ArgUnderrun(engine, "Check");
  const char* type = line.GetArg(0);
  // Checked ahead of CheckValue, which reads the fifth argument without testing the count.
  if (IsWord(type, "TILEDEFINED") && line.GetArgCount() < 5) return ArgUnderrun(engine, "Check", "-TILEDEFINED");
  std::int32_t value = 0;
  if (!CheckValue(game, type, line, &value)) return ScriptFail(engine, "SCRIPT ERROR (Check): Unknown type: %s", type);
  const int holds = CompareByCondition(line.GetArg(1), value, ScriptNumber(line.GetArg(2)));
  // A negative result marks an unknown condition word; 0 is a comparison that does not hold and
  // lets the script go on.
  if (holds < 0) return ScriptFail(engine, "SCRIPT ERROR (Check): Unknown condition: %s", line.GetArg(1));
  return holds ? JumpTextTag(engine, "Check", line.GetArg(3)) : 1;
}

// The words between the vehicle and the tag are worked through from left to right, and the first
// test that holds jumps. Several tests on a line are thus joined by "or"; when none holds the
// script goes on.
int CmdCheckVehicle(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int count = line.GetArgCount();
  if (count < 3) return ArgUnderrun(engine, "CheckVehicle");
  const char* which = line.GetArg(0);
  CVehicle* vehicle = nullptr;
  if (IsWord(which, "PC")) {
    vehicle = game.pc ? game.pc->vehicle.get() : nullptr;
  } else if (IsWord(which, "CURRENT")) {
    vehicle = ScriptCargoVehicle(game);
  } else if (IsWord(which, "CPOS")) {
    vehicle = game.GetVehicleAt(game.pcX, game.pcY, 0);
  } else {
    return ScriptFail(engine, "SCRIPT ERROR (CheckVehicle): Invalid vehicle: %s", which ? which : "");
  }
  const int last = count - 1;  // the tag
  // The tag is always the last argument, so it is read before the words in between.
  const std::uint16_t tag = ScriptWord(line.GetArg(static_cast<std::int16_t>(last)));
  for (int i = 1; i < last; ++i) {
    const char* word = line.GetArg(static_cast<std::int16_t>(i));
    // A leading "!" reverses a test and is stripped before matching. Tests on a missing vehicle
    // come out false, so "!HP 50%" jumps both for a damaged vehicle below half and for no vehicle.
    const bool negate = word && word[0] == '!';
    if (negate) ++word;
    // Fetched anew for each word, because -FORCEBOARD and -INCZM can change which vehicle is being
    // tested.
    const CVehicleDef* def = vehicle ? vehicle->def : nullptr;
    // The two action words leave this false, so they do not jump by themselves and the next word
    // is read.
    bool holds = false;
    if (IsWord(word, "NONE")) {
      holds = vehicle == nullptr;
    } else if (IsWord(word, "VTYPE") || IsWord(word, "HP") || IsWord(word, "DEFID")) {
      // The value must lie before the tag; comparing with the last index keeps the tag from being
      // taken as the value.
      if (i + 1 >= last) return ArgUnderrun(engine, "CheckVehicle", IsWord(word, "VTYPE") ? "-VTYPE"
                                                                    : IsWord(word, "HP")  ? "-HP"
                                                                                          : "-DEFID");
      const char* value = line.GetArg(static_cast<std::int16_t>(++i));
      if (IsWord(word, "VTYPE")) {
        holds = def && def->vehicleType == ScriptNumber(value);
      } else if (IsWord(word, "DEFID")) {
        holds = vehicle && vehicle->defId == ScriptWord(value);
      } else if (def) {
        // A definition implies a vehicle, so its hp can be read below without another test.
        short amount = 0;
        char unit = 0;
        const int read = std::sscanf(value, "%hd%c", &amount, &unit);
        // "50%" yields both a number and a unit, and the floor is that share of the definition's
        // hp. "50" yields one item, and the floor is 50 points. Text without a number leaves the
        // amount at 0.
        const int least = read == 2 && unit == '%' ? PercentOf(def->hp, amount) : amount;
        holds = vehicle->hp >= least;
      }
    } else if (IsWord(word, "HASHP")) {
      // This looks at the definition's hp, not at what the vehicle has left.
      holds = def && def->hp != 0;
    } else if (IsWord(word, "-FORCEBOARD")) {
      const int boarded = game.ForceBoard();
      if (boarded == 0) return engine.CommandFailed();
      // The player's vehicle is read again only for result 2, and the words after this one then
      // test it. Other nonzero results leave the vehicle as it was.
      if (boarded == 2) {
        vehicle = game.pc ? game.pc->vehicle.get() : nullptr;
        game.needRedraw = 1;
        game.DisplaySBStatus();
      }
    } else if (IsWord(word, "-INCZM")) {
      // A fallback only: a vehicle already found is kept. The words after this one test the
      // replacement.
      if (!vehicle) vehicle = game.zoomLeftVehicle.get();
    } else {
      return InvalidOption(engine, "CheckVehicle", word);
    }
    if (negate) holds = !holds;
    // The return leaves the rest of the line unread, so an invalid word after a test that holds
    // goes unreported.
    if (holds) return JumpTag(engine, "CheckVehicle", tag);
  }
  return 1;
}

int CmdCheckScriptType(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "CheckScriptType");
  // The position of a word is the scriptType number it stands for, from NONE as 0 to POWER as 8. A
  // new word belongs at the index of its number; the loop takes its length from the table.
  static const char* const kTypes[] = {"NONE", "CONV", "TRIGGER", "START", "EXIT", "USE", "LOOK", "RENC", "POWER"};
  const char* word = line.GetArg(0);
  for (int type = 0; type < static_cast<int>(sizeof kTypes / sizeof kTypes[0]); ++type) {
    if (!IsWord(word, kTypes[type])) continue;
    // A known word that does not match ends the search and lets the script go on; the error below
    // is for words outside the table.
    return game.scriptType == type ? JumpTag(engine, "CheckScriptType", ScriptWord(line.GetArg(1))) : 1;
  }
  return ScriptFail(engine, "SCRIPT ERROR (CheckScriptType): Unknown type: %s", word);
}

int CmdCheckMapLoadType(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "CheckMapLoadType");
  // As with the script types, the position is the value compared. The loop bound is a written 3
  // and must grow along with the table.
  static const char* const kTypes[] = {"NONE", "LOADGAME", "STARTGAME"};
  const char* word = line.GetArg(0);
  for (int type = 0; type < 3; ++type) {
    if (!IsWord(word, kTypes[type])) continue;
    return game.mapLoadType == type ? JumpTag(engine, "CheckMapLoadType", ScriptWord(line.GetArg(1))) : 1;
  }
  return ScriptFail(engine, "SCRIPT ERROR (CheckMapLoadType): Unknown type: %s", word);
}

int CmdSet(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "Set");
  const char* type = line.GetArg(0);
  const char* text = line.GetArg(1);
  // Read as a full number for the types that add, compare or clamp; the types that store a byte or
  // word convert the text themselves.
  const std::int32_t value = ScriptNumber(text);
  CMapGameData* data = game.mapGameData.get();
  if (IsWord(type, "PCDELAY")) {
    // This replaces the turns owed, where the two types below add to them or raise them.
    game.extraTurns = ScriptByteWrapped(text);
  } else if (IsWord(type, "PCDELAY+")) {
    // The signed number is added, the turns owed held within their byte.
    game.extraTurns = SaturateCast<std::uint8_t>(std::int64_t{game.extraTurns} + value);
  } else if (IsWord(type, "PCDELAYMIN")) {
    // A minimum only raises the turns owed, held within their byte.
    if (value > game.extraTurns) game.extraTurns = SaturateCast<std::uint8_t>(value);
  } else if (IsWord(type, "SAVEBMAP")) {
    game.mapTilesChanged = ScriptByteWrapped(text);
  } else if (IsWord(type, "ZMENEMIESC+")) {
    // The signed number is added; a running battle's count stays at least
    // 1 (0 would mean no battle runs) and within its word.
    if (game.zoomEnemyCount != 0)
      game.zoomEnemyCount = std::max<std::uint16_t>(
          1, SaturateCast<std::uint16_t>(std::int64_t{game.zoomEnemyCount} + value));
  } else if (IsWord(type, "PCHP")) {
    if (CCreature* me = game.PCCreature()) {
      // Negative numbers become 0 and numbers above 32767 are cut to it, so the cast to 16 bits
      // cannot change the sign.
      me->hp = static_cast<std::int16_t>(value < 0 ? 0 : value > 32767 ? 32767 : value);
      game.UpdateSBField(kSBFieldHP, me->hp);
    }
  } else if (IsWord(type, "PCSPM")) {
    if (CPC* pc = game.pc.get()) {
      const std::int32_t maximum = value < 0 ? 0 : value > 65535 ? 65535 : value;
      // The current points move by as much as the maximum, which keeps the amount spent the same:
      // 15 of 20 becomes 25 of 30. It must be worked out before maxSP is overwritten.
      const std::int32_t sp = pc->sp + (maximum - pc->maxSP);
      pc->maxSP = static_cast<std::uint16_t>(maximum);
      // Lowering the maximum can push the result below 0: 15 of 20 with a new maximum of 4 gives
      // -1, stored as 0.
      pc->sp = static_cast<std::uint16_t>(sp < 0 ? 0 : sp > 65535 ? 65535 : sp);
      game.UpdateSBField(kSBFieldSP, pc->sp);
    }
  } else if (IsWord(type, "ENCTAB")) {
    // This records the id and builds nothing, whereas Util -ENCTABLE also sets up the table.
    // Without map data the value is dropped silently, as for the two types below.
    if (data) data->encTable = ScriptWord(text);
  } else if (IsWord(type, "EGTABLE")) {
    if (data) data->egTable = ScriptByteWrapped(text);
  } else if (IsWord(type, "ZMSTARTSCRIPT")) {
    if (data) data->zmStartScript = ScriptWord(text);
  } else {
    return ScriptFail(engine, "SCRIPT ERROR (Set): Unknown type: %s", type);
  }
  return 1;
}

int CmdSetRedraw(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "SetRedraw");
  const std::uint8_t value = ScriptByteWrapped(line.GetArg(0));
  // Stored before the option is looked at, so it takes effect even when the option turns out to be
  // invalid.
  game.autoRedraw = value;
  if (line.GetArgCount() < 2) return 1;
  const char* option = line.GetArg(1);
  if (IsWord(option, "-NOW")) {
    game.needRedraw = 1;
  } else if (IsWord(option, "-CORE")) {
    // The same number serves both settings: with -CORE, 0 turns off displayOn along with
    // autoRedraw.
    game.displayOn = value;
  } else {
    return InvalidOption(engine, "SetRedraw", option);
  }
  return 1;
}

int CmdNeedRedraw(CGame& game, CScriptEngine&, const CScriptLine&) {
  game.needRedraw = 1;
  return 1;
}

int CmdSetView(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "SetView");
  // Any screen lock is released first, before the coordinates are checked and the view is moved.
  if (game.screenLock) game.ClearScreenLocking();
  int x = game.pcX, y = game.pcY;
  if (IsWord(line.GetArg(0), "PC")) {
    // PC returns the view to the player's cell and drops the fixed state; coordinates set it.
    game.fixedView = 0;
  } else {
    if (line.GetArgCount() < 2) return ArgUnderrun(engine, "SetView");
    x = ScriptShortWrapped(line.GetArg(0));
    y = ScriptShortWrapped(line.GetArg(1));
    game.fixedView = 1;
  }
  if (!game.SetDisplayPos(x, y))
    return ScriptFail(engine, "SCRIPT ERROR (SetView): Failed to change view position to %d %d", x, y);
  // Asked for only once the position was accepted. The fixedView value set above stays even when
  // the move is refused.
  game.needRedraw = 1;
  return 1;
}

int CmdTurnResults(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  // The checks run in the order the options are written, and a line without options does nothing.
  // An invalid option ends the command, but checks before it have already run.
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-WIN")) {
      game.CheckWin();
    } else if (options.Is("-DEATH")) {
      game.CheckPCDeath();
    } else {
      return InvalidOption(engine, "TurnResults", options.Word());
    }
  }
  return 1;
}

}  // namespace orvel
