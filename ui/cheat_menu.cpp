// The cheat menu (F12 with CHEAT in the scenario settings): one key, for
// some commands a second or third, chooses a command; the first letter
// shows at once and the rest of the word once the command is known.
#include "framework/app_window.h"
#include "framework/b_list.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "graphics/tile_map.h"
#include "rules/complex_spell_list.h"
#include "rules/enemy_groups.h"
#include "rules/game_utilities.h"
#include "ui/cheat_menu.h"
#include "shell/game_ui_control.h"
#include "ui/dev_tools.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/pc_res_list.h"
#include "world/point_counter_mod_list.h"

namespace orvel {
namespace {

using CheatFn = int (*)(CGame&);

// One key of the menu: what it prints once known, and either the command it
// runs or the table of the key that follows.
struct CheatKey {
  // Compared with the key code from InputKey. 0 is kept for the entry that ends a table, so it
  // can't be used for a command.
  int key;
  // Printed as soon as the entry is found. It continues what the keys before it have printed, so
  // it usually lacks the letter already on screen.
  const char* text;
  // False where more text belongs on the same line: before a further key, or for a command that
  // finishes the line itself.
  bool endLine;
  // A result of 0 prints the error line. It is null where next is set, and the menu looks at next
  // first, so an entry with both would never run its command.
  CheatFn run;
  // The table searched with the following key; null when this key completes the command.
  const CheatKey* next;
  // The command leaves a new game state that prints its own prompt.
  bool ownPrompt;
};

// --- Commands that fit in a line ------------------------------------------------

int Leave(CGame&) { return 1; }
int AngerDefenders(CGame& g) { g.ProvokeNPCGroup(0, 0); return 1; }
// Written as 0 or 1 rather than negated in place, since the value is printed as a number.
int ToggleNPCAI(CGame& g) {
  g.npcAIOn = g.npcAIOn ? 0 : 1;
  PrintLineF("NPC AI: %d", g.npcAIOn);
  return 1;
}
int MoveTypeNYI(CGame&) { PrintLine("NYI"); return 1; }
int Ally(CGame& g) { return CheatCreatureCommand(g, kCheatAlly); }
int Anger(CGame& g) { return CheatCreatureCommand(g, kCheatAnger); }
int Balance(CGame& g) { return CheatCreatureCommand(g, kCheatBalance); }
int Info(CGame& g) { return CheatCreatureCommand(g, kCheatInfo); }
int Stats(CGame& g) { return CheatCreatureCommand(g, kCheatStats); }
int Kill(CGame& g) { return CheatCreatureCommand(g, kCheatKill); }
int RemoveOne(CGame& g) { return CheatCreatureCommand(g, kCheatRemove); }
int CreatureHP(CGame& g) { return CheatCreatureCommand(g, kCheatHP); }
int ConvCount(CGame& g) { return ConvCountTool(g.creatures.get(), g.CurrentMapId()); }
int ToggleDark(CGame& g) {
  // The setting lives in the map's own data, so without it there is nothing to toggle and the
  // command fails.
  if (!g.mapGameData) return 0;
  g.mapGameData->dark = g.mapGameData->dark ? 0 : 1;
  // The display has to be told separately; changing the map data alone would leave it with the old
  // setting. The redraw itself is left to the menu.
  g.SetDisplayDark(g.mapGameData->dark);
  g.needRedraw = 1;
  return 1;
}
int EmptyCSpellBuffer(CGame& g) {
  if (g.cspells) g.cspells->SetCachedScript(nullptr, 0);
  return 1;
}
int ToggleEncumbrance(CGame& g) {
  g.encumbranceOn = g.encumbranceOn ? 0 : 1;
  PrintLine(g.encumbranceOn ? "ON" : "OFF");
  return 1;
}
int EmptyZMEncList(CGame& g) {
  // release() gives up ownership before the list is freed, so the owning pointer is left empty and
  // can't free it a second time. ListZMEncs then passes null to its printer.
  FreeZMEncList(g.zmEncList.release());
  return 1;
}
// A player without a flag list gives 0, so the menu reports failure here, whereas ListPointMods
// and ListPCRes print "None" and succeed.
int Flags(CGame& g) { return g.pc && g.pc->flags ? DisplayBList(g.pc->flags.get(), 1) : 0; }
int InvinsibleSaves(CGame& g) {
  if (!g.pc || !g.pc->creatureDef) return 0;
  CCreatureDef& d = *g.pc->creatureDef;
  // Written straight over the three saves in the player's definition. The old values are not kept,
  // so running the command again does not undo it.
  d.saveRef = d.saveFort = d.saveWill = 1000;
  return 1;
}
int ListPointMods(CGame& g) {
  if (g.pc && g.pc->pointMods)
    PrintPointCMListDebug(g.pc->pointMods.get());
  else
    PrintLine("None");
  return 1;
}
int ListPCRes(CGame& g) {
  if (g.pc && g.pc->resistances)
    PrintPCResList(g.pc->resistances.get());
  else
    PrintLine("None");
  return 1;
}
int ListZMEncs(CGame& g) {
  PrintZMEncListDebug(g.zmEncList.get());
  return 1;
}
int MapInfo(CGame& g) {
  PrintLineF("ID: %d", g.CurrentMapId());
  const bool fp = g.tileMap && g.tileMap->displayMode == kMapModeFirstPerson;
  PrintLine(fp ? "Display: FP" : "Display: OH");
  // Without a tile map the start shows as -1 -1, and 255 is passed as the facing.
  const int startX = g.tileMap ? g.tileMap->startX : -1, startY = g.tileMap ? g.tileMap->startY : -1;
  PrintLineF("Start: %d %d %s", startX, startY, GetDirectionName(g.tileMap ? g.tileMap->startFacing : 255));
  return 1;
}
int ClearMorale(CGame& g) { return g.pc ? g.moraleRules.Reset(g.pc.get()) : 0; }
// RemoveAfter(nullptr) takes off the head, and the loop goes on until no head is left. The list
// object itself stays, ready for new entries, and having no list counts as success.
int ClearPointMods(CGame& g) {
  if (g.pc && g.pc->pointMods)
    while (g.pc->pointMods->GetHead()) g.pc->pointMods->RemoveAfter(nullptr);
  return 1;
}
int Redraw(CGame& g) { return g.RedrawAll(); }
int Refresh(CGame&) {
  ForceRepaint();
  SendPaint();
  return 1;
}
int RemoveAll(CGame& g) {
  g.needRedraw = 1;
  return g.RemoveAllCreatures();
}
// Replaces the running weight with a fresh sum over the inventory. Both numbers are printed, so
// any drift between them can be seen.
int Recalculate(CGame& g) {
  if (!g.pc || !g.pc->inventory) return 0;
  PrintLineF("Current weight: %d", g.pc->weight);
  g.pc->weight = g.pc->inventory->GetWeight();
  PrintLineF("New weight: %d", g.pc->weight);
  return 1;
}
int RunScriptCmd(CGame& g) {
  // CheatMenu has switched auto-pause off; the text pause is rearmed here so that it is in place
  // before the script runs, not only when the menu ends.
  g.RearmTextPause();
  return CheatRunScript(g);
}
int SaveAllow(CGame& g) {
  g.SetMapSaveAllowed(1);
  return 1;
}
int ToggleVisibility(CGame& g) {
  g.visibility = g.visibility ? 0 : 1;
  g.needRedraw = 1;
  return 1;
}
// 2 when the view map stays shut: the game is unchanged, so the menu ends
// with its prompt as after any other command.
int ViewMap(CGame& g) {
  // 2 marks cheat mode as switched on just for the view map. A mode already set is left as it is:
  // with 1 the value stays 1 both here and after a failed opening.
  if (!g.cheatMode) g.cheatMode = 2;
  if (g.OpenViewMap()) return 1;
  // Takes back only the temporary value. After a successful opening it stays set, since the view
  // map is then still in use.
  if (g.cheatMode == 2) g.cheatMode = 0;
  PrintLine("- INVALID SELECTION");
  return 2;
}
int ZoomWin(CGame& g) {
  // The kill count is raised to the number of enemies before the result is worked out, so the
  // fight is settled as if each of them had been killed.
  g.killCount = g.zoomEnemyCount;
  return g.ZoomAttackResult(1);
}
int OHBenchmark(CGame& g) { return g.ohDisplay ? g.ohDisplay->UIBenchmark() : 0; }
int FPBenchmark(CGame& g) { return g.fpDisplay ? g.fpDisplay->Benchmark() : 0; }
int Utilities(CGame&) { return UtilityBenchmarks(); }
int LoadMapById(CGame& g) {
  PrintLine("Load Map");
  PrintF("ID? ");
  unsigned short id = 0;
  // Failed input or an id of 0 loads nothing, ends the prompt's line and still counts as success.
  if (InputUShort(&id) && id != 0) return g.JumpToMap(id);
  PrintNewLine();
  return 1;
}
int CharacterForm(CGame& g) {
  if (!g.pc) return 0;
  // The secondary stats are set only when the form returns 1. The status and the screen are drawn
  // again in either case, as the form has covered them.
  if (g.CreateCharInputFS(g.pc.get()) == 1) g.CreateCharSetSecStats(g.pc.get());
  g.DisplaySBStatus();
  return g.RedrawAll();
}
int ScriptConsole(CGame& g) {
  // The "=" entry prints no text and no line end, so the cursor still stands behind the menu's ">
  // ".
  PrintNewLine();
  return g.console();
}
int PluginConsoleKey(CGame& g) {
  PrintNewLine();
  return g.PluginConsole();
}

// --- The key tables -------------------------------------------------------------

constexpr CheatKey kEnd = {0, nullptr, false, nullptr, nullptr, false};

// The top table has already printed the "A", so these texts carry on from it: "LTER TILE" makes
// "ALTER TILE". A new entry has to leave its first letter out and go before kEnd.
const CheatKey kA[] = {{'D', "NGER DEFENDERS", true, AngerDefenders, nullptr, false},
                       {'I', "I", true, ToggleNPCAI, nullptr, false},
                       {'L', "LLEY, SET", true, Ally, nullptr, false},
                       {'M', "I MOVE TYPE", true, MoveTypeNYI, nullptr, false},
                       {'N', "NGER NPC", true, Anger, nullptr, false},
                       {'T', "LTER TILE", true, CheatAlterTile, nullptr, false},
                       kEnd};
const CheatKey kC[] = {{'I', "REATURE INFO", true, Info, nullptr, false},
                       {'O', "ONV COUNT TOOL", true, ConvCount, nullptr, false},
                       {'S', "REATURE STATS", true, Stats, nullptr, false},
                       kEnd};
const CheatKey kE[] = {{'C', "MPTY CSPELL BUFFER", true, EmptyCSpellBuffer, nullptr, false},
                       {'N', "NCUMBRANCE", true, ToggleEncumbrance, nullptr, false},
                       {'Z', "MPTY ZM ENC LIST", true, EmptyZMEncList, nullptr, false},
                       kEnd};
const CheatKey kI[] = {{'N', "NVINSIBLE", true, Invinsible, nullptr, false},
                       {'P', "MPROVE PC", true, CheatImprovePC, nullptr, false},
                       {'S', "NVINSIBLE PC SAVING THROWS", true, InvinsibleSaves, nullptr, false},
                       kEnd};
const CheatKey kL[] = {{'C', "IST CREATURES", true, CheatListCreatures, nullptr, false},
                       {'I', "IST ITEMS", true, CheatListItems, nullptr, false},
                       {'L', "IST LOCATIONS", true, CheatListLocations, nullptr, false},
                       {'T', "IST TRIGGERS", true, CheatListTriggers, nullptr, false},
                       {'V', "IST VEHICLES", true, CheatListVehicles, nullptr, false},
                       {'P', "IST POINT COUNTER MODIFIERS", true, ListPointMods, nullptr, false},
                       {'R', "IST PC RESISTANCE", true, ListPCRes, nullptr, false},
                       {'Z', "IST ZM ENC LIST", true, ListZMEncs, nullptr, false},
                       kEnd};
// Reached by a third key. "M" and "AKE " are already on the line, so these are whole words: M, A,
// C reads "MAKE CREATURE".
const CheatKey kMA[] = {{'C', "CREATURE", true, CheatMakeCreature, nullptr, false},
                        {'I', "ITEM", true, CheatMakeItem, nullptr, false},
                        {'T', "TRIGGER", true, CheatMakeTrigger, nullptr, false},
                        {'V', "VEHICLE", true, CheatMakeVehicle, nullptr, false},
                        kEnd};
// Return is accepted here as a way out, through Leave. In the other second-key tables it matches
// nothing and gives the invalid selection line.
const CheatKey kM[] = {{'A', "AKE ", false, nullptr, kMA, false},
                       {'I', "AP INFO", true, MapInfo, nullptr, false},
                       {'O', "ORALE, CLEAR", true, ClearMorale, nullptr, false},
                       {plat::kVkReturn, "", false, Leave, nullptr, false},
                       kEnd};
const CheatKey kP[] = {{'M', "OINT COUNTER MOD, CLEAR", true, ClearPointMods, nullptr, false}, kEnd};
const CheatKey kRM[] = {{'A', "ALL CREATURES", true, RemoveAll, nullptr, false},
                        {'C', "CREATURE", true, RemoveOne, nullptr, false},
                        kEnd};
// RESET is marked as printing its own prompt, because it leaves a new game state. After success
// the menu then draws nothing and prints no prompt of its own.
const CheatKey kR[] = {{'D', "EDRAW", true, Redraw, nullptr, false},
                       {'E', "ESET", true, CheatResetGame, nullptr, true},
                       {'F', "EFRESH", true, Refresh, nullptr, false},
                       {'L', "ELOAD MAP", true, CheatReloadMap, nullptr, false},
                       {'M', "EMOVE ", false, nullptr, kRM, false},
                       {'N', "ECALCULATE ENCUMBRANCE", true, Recalculate, nullptr, false},
                       {'S', "UN SCRIPT", true, RunScriptCmd, nullptr, false},
                       {'U', "ESURRECT", true, CheatResurrect, nullptr, false},
                       kEnd};
const CheatKey kS[] = {{'A', "ET AI", true, CheatSetAI, nullptr, false},
                       {'C', "ET CREATURE HP", true, CreatureHP, nullptr, false},
                       {'F', "ET FLAG", true, CheatSetFlag, nullptr, false},
                       {'I', "ET INVENTORY", true, CheatSetInventory, nullptr, false},
                       {'L', "ET LIGHT", true, CheatSetLight, nullptr, false},
                       {'S', "TAT", true, CheatSetPCStat, nullptr, false},
                       {'V', "AVE, ALLOW", true, SaveAllow, nullptr, false},
                       {'W', "ET WIND", true, CheatSetWind, nullptr, false},
                       kEnd};
const CheatKey kT[] = {{'E', "ELEPORT", true, CheatTeleport, nullptr, false},
                       {'I', "ILE INFO", true, CheatTileInfo, nullptr, false},
                       kEnd};
// VIEW MAP also brings its own prompt, but only when ViewMap returns 1. Its 2 for a map that
// stayed shut falls through to the normal ending.
const CheatKey kV[] = {{'A', "ARIABLES", true, CheatListVariables, nullptr, false},
                       {'I', "ISIBILITY", true, ToggleVisibility, nullptr, false},
                       {'M', "IEW MAP", true, ViewMap, nullptr, true},
                       kEnd};
const CheatKey kZ[] = {{'E', "OOM ENTER", true, CheatZoomEnter, nullptr, false},
                       {'W', "OOM WIN", true, ZoomWin, nullptr, true},
                       kEnd};

// The first key is looked up here. Entries with a following table print just their letter, one-key
// commands print their full name, and most of the number keys print nothing because their commands
// write their own headings.
const CheatKey kTop[] = {{plat::kVkReturn, "", true, Leave, nullptr, false},
                         {'A', "A", false, nullptr, kA, false},
                         {'B', "BALANCE", true, Balance, nullptr, false},
                         {'C', "C", false, nullptr, kC, false},
                         {'D', "DARK", true, ToggleDark, nullptr, false},
                         {'E', "E", false, nullptr, kE, false},
                         {'F', "FLAGS", true, Flags, nullptr, false},
                         {'I', "I", false, nullptr, kI, false},
                         {'J', "", false, CheatJump, nullptr, false},
                         {'K', "KILL CREATURE", true, Kill, nullptr, false},
                         {'L', "L", false, nullptr, kL, false},
                         {'M', "M", false, nullptr, kM, false},
                         {'P', "P", false, nullptr, kP, false},
                         {'R', "R", false, nullptr, kR, false},
                         {'S', "S", false, nullptr, kS, false},
                         {'T', "T", false, nullptr, kT, false},
                         {'V', "V", false, nullptr, kV, false},
                         {'X', "EXIT", true, CheatExit, nullptr, false},
                         {'Z', "Z", false, nullptr, kZ, false},
                         {'1', "", false, CheatBenchmarks, nullptr, false},
                         {'2', "", false, OHBenchmark, nullptr, false},
                         {'3', "", false, FPBenchmark, nullptr, false},
                         {'4', "", false, Utilities, nullptr, false},
                         {'5', "", false, LoadMapById, nullptr, false},
                         {'6', "", false, CharacterForm, nullptr, false},
                         // The virtual-key codes of the "-" and "=" keys.
                         {0xBD, "", false, PluginConsoleKey, nullptr, false},
                         {0xBB, "", false, ScriptConsole, nullptr, false},
                         kEnd};

// Kept by hand apart from the key tables, so a command added or moved there needs its line changed
// here too.
const char* const kHelp[] = {
    "HELP/MENU", "*** Cheat Menu ***", "AD: Anger defenders", "AI: AI on/off", "AL: Set ally", "AN: Anger NPC",
    "AT: Alter tile", "B: Display balance", "CI: Display creature info", "CO: Conv count tool",
    "CS: Display creature stats", "D: Darkness on/off", "EC: Empty cspell buffer", "EN: Encumbrance on/off",
    "EZ: Empty ZM encounter list", "F: Display flags", "IN: Invinsible PC", "IP: Improve PC",
    "IS: Invinsible PC saving throws", "J: Jump to position (arrow for edge or space for center)",
    "K: Kill creature", "L?: List creatures, items, locations, triggers, or vehicles",
    "LP: List point counter modifiers", "LR: List PC resistance", "LZ: List ZM saved encounters",
    "MA?: Make creature, item, vehicle, or trigger", "MI: Map info", "MO: Morale, clear",
    "PM: Point counter modifier list, clear", "ReD: Redraw (main display only)",
    "ReF: Refresh (entire screen via draw message)", "ReL: Reload map", "RecN: Recalculate encumbrance",
    "ResE: Reset game from current point (save, reload defs, reload)", "ResU: Resurrect dead PC",
    "RMA: Remove all creatures", "RMC: Remove creature", "RS: Run script", "SA: Set AI", "SC: Set creature HP",
    "SF: Set flag", "SI: Set inventory", "SL: Set light on/off", "SS: Set PC stat",
    "SV: Save on (allow save when normally not allowed)", "SW: Set wind", "TE: Teleport", "TI: Tile info",
    "VA: List internal game variables", "VI: Visibility on/off", "VM: Display view map", "X: Exit",
    "ZE: Zoom enter", "ZW: Zoom win", "1: Benchmarks", "2: OH display engine benchmarks",
    "3: FP display engine benchmarks", "4: Utility benchmarks/tests", "5: Load map (for testing)",
    "6: Run full-screen character creation (for testing)", "-: Plugin console", "=: Script console",
    "(Return to exit)"};

// Stops at the entry whose key is 0, so each table has to end with kEnd or the search runs past
// its end. Null means the key has no command.
const CheatKey* FindKey(const CheatKey* table, int key) {
  for (; table->key; ++table)
    if (table->key == key) return table;
  return nullptr;
}

}  // namespace

// Reads one command and ends; only F1 brings the prompt back for another key. Every path returns
// 1, so a caller can't tell from the result whether the command worked. Failure is shown only as
// printed text.
int CGame::CheatMenu() {
  if (!cheatAllowed) return 1;
  // Auto-pause is off while the menu prints, so the long help runs through without stopping.
  // RearmTextPause at the end sets the pause up again.
  if (textDisplay) textDisplay->SetAutoPause(false);
  PrintLine("CHEAT");
  PrintLine("Press F1 for cheat help/menu");
  const CheatKey* chosen = nullptr;
  int result = 1;
  for (;;) {
    PrintF("> ");
    const int key = InputKey();
    // The wait for a key can end because the program is closing. That is checked before the key is
    // used, here and again after each further key.
    if (IsQuitting()) return 1;
    if (key == plat::kVkF1) {
      for (const char* line : kHelp) PrintLine(line);
      continue;
    }
    const CheatKey* table = kTop;
    const CheatKey* entry = FindKey(table, key);
    // Each turn prints the entry's text and, if it leads on, reads the next key in its table. For
    // R, M, A the line grows from "R" to "REMOVE " to "REMOVE ALL CREATURES", and then the command
    // runs.
    while (entry) {
      if (entry->endLine)
        PrintLine(entry->text);
      else
        PrintF("%s", entry->text);
      if (!entry->next) break;
      const int next = InputKey();
      if (IsQuitting()) return 1;
      // An unknown key makes entry null, which ends the loop and leads to the invalid selection
      // line, just as an unknown first key does.
      entry = FindKey(entry->next, next);
    }
    if (!entry) {
      // result is still 1 and chosen still null, so a wrong key skips the error line and ends with
      // the usual prompt.
      PrintLine("- INVALID SELECTION");
    } else {
      // The entry belongs to a static table, so it is still good after the command, when ownPrompt
      // is read from it.
      chosen = entry;
      // The command may replace the game's state; nothing of it is held here.
      result = entry->run(*this);
    }
    break;
  }
  // A game that cannot go on leaves for the main menu; nothing of it is drawn.
  if (uiControl && uiControl->mainMenuPending) {
    PrintLine("ERROR: Command failed");
    return 1;
  }
  // Applies only to success. If such a command returns 0 or 2, the old state is still there and
  // needs the prompt below.
  if (chosen && chosen->ownPrompt && result == 1) {
    RearmTextPause();
    return 1;
  }
  // Commands only set needRedraw, and the drawing is done once here. It comes before the error
  // line and the prompt, so these are the last things written.
  if (needRedraw) RedrawAll();
  if (result == 0) PrintLine("ERROR: Command failed");
  CmdPrompt();
  RearmTextPause();
  return 1;
}

}  // namespace orvel
