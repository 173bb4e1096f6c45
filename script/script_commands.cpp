/*
 * Translates between the words of the script language and their numbers. One table serves both
 * directions for commands: a name's position plus 1 is its code, so inserting or moving a name
 * renumbers everything after it. State words have a small table of their own, with plain numbers
 * as the fallback.
 */
#include "script/script_commands.h"

#include <cstring>

#include "framework/number_utils.h"
#include "script/script_line.h"

namespace orvel {
namespace {

// Names in code order from code 1; "" for a code without a name.
constexpr const char* kCommandNames[] = {
    "NOOP", "BREAK", "GOTO", "WaitTurns", "WaitTime", "Message", "DBG", "AddKeyWords", "DoKeyWord",
    "DoConvInput", "DoKeyInput", "DoStringInput", "Verify", "Pause", "Random", "CRandom", "CheckState",
    "SetSafety", "InitKWList", "Def", "Time", "PING",
    // 23
    "CMessage", "Sound", "FX", "TileFX", "DrawTiles",
    // 28
    "Teleport", "AutoSave", "CheckPos", "CCheckPos", "CheckMoveAction", "AlterTiles", "CAlterTiles",
    "ReplaceTile", "CheckTile",
    // 37
    "Pos", "PosItem", "AlterPCTile", "CheckCollision", "CheckPCTerrainCollision", "CheckPCTerrain",
    // 43
    "PlaceMapObj", "PlaceMapItem", "RemoveMapObj", "MakeMapObj", "MoveMapObj",
    // 48
    "CheckCreature", "CheckCreatureEx", "CheckCreatures", "CheckMapItemEx", "SetCreature", "SetMapCreatures",
    "SetItem", "Anger",
    // 56
    "CheckCombat", "CheckZoom", "CheckZM", "InitZMEnemies", "ExitZM", "CreateZMEnemies", "VerifyRE",
    "CheckExitMapBuffer", "EnterZM", "SetZMRetreat",
    // 66
    "Trap", "Damage", "CreatureDamage", "AbilCheck", "CreatureAbilCheck",
    // 71
    "SetFlag", "SetSFlag", "CheckFlag", "CCheckFlag", "CheckFlagSwitch", "SetBFlag", "CheckBFlag",
    "SetLightSource", "SetDarkness", "CheckDarkness", "CheckVis", "SetWind", "SetWindCount", "Image",
    // 85
    "CheckCondition", "Heal", "HealVehicle", "SelectTarget", "SelectTargetEx", "RangeFX",
    "SetAttackTargetCreature", "DamageSelectedTarget", "DoEffectSelectedTarget", "SelectCreateAlly",
    "CreateAlly", "Effect", "ScriptVal",
    // 98
    "",
    // 99
    "StartCircleIterator", "SetTargetCircleIterator", "EndCircleIterator", "CheckTarget", "FXCircleIterator",
    "FXCircleIteratorEx", "StartSLineIterator", "SetTargetSLineIterator", "CheckIncap",
    // 108
    "Cure", "GiveSP",
    // 110
    "GiveItem", "TakeItem", "TakeItemEx", "Pay", "PMessage", "CheckItem", "CCheckItem", "AccumOfferItem",
    "CheckStoredValue", "AdjustStoredValue", "Treasure",
    // 121
    "Move", "Pass", "Win", "Look", "View", "Ready", "Wear", "Buy", "Get", "SelectAmount", "UseContainer",
    "GiveCargo", "SelectCargo", "SellSelectedCargo",
    // 135
    "GivePCMB", "GivePointCM", "RemovePointCM", "GiveCSpells", "GiveCSpellsEx", "CheckSPCost", "GivePCRes",
    "PCRes", "Give",
    // 144
    "Check", "CheckVehicle", "CheckScriptType", "CheckMapLoadType", "CheckTriggerDone", "RemoveTrigger",
    "SetTrigger", "CheckTriggers", "PlaceTriggers", "Trigger", "Set", "SetRedraw", "NeedRedraw", "SetView",
    "TurnResults", "Util",
    // 160
    "CreateFrame", "CreateTile", "EditFrame", "DeleteFrame", "DeleteTile", "CreateSound", "DeleteSound",
    // 167
    "CreateCreatureDef", "DeleteCreatureDef", "ApplyCreatureTempDefs", "CreateNPCDef", "DeleteNPCDef",
    // 172
    "CreateVFrame", "EditVFrame", "DeleteVFrame", "CreateVTile", "DeleteVTile",
    // 177
    "SwapCreatureID", "Script", "RunCommands", "RunTemplateCommands", "InventorySelect", "PICMD",
    // 183
    "Test",
};
// The array takes its size from the list, so a forgotten name, or a missing comma that joins two,
// would shift the later codes; this stops the build instead. Code 184 has no slot, hence the minus
// 1.
static_assert(sizeof kCommandNames / sizeof kCommandNames[0] == kLastScriptCode - 1,
              "every code from 1 to 183 has its slot");

struct StateWord {
  const char* word;
  std::uint8_t state;
};
// Searched in order by GetScriptStateCode, which compares exact case.
constexpr StateWord kStateWords[] = {
    {"NORM", kStateNorm}, {"ERROR", kStateError}, {"ABORT", kStateAbort}, {"INC", kStateInc}, {"TRM", kStateTrm}};

}  // namespace

// The empty name is refused first, because it would otherwise match the unnamed slot of code 98.
std::uint16_t GetScriptCommandCode(const char* name) {
  if (!name || !*name) return 0;
  // Short forms that are not in the table: M stands for Message and CM for CMessage. The reverse
  // lookup gives the long names.
  if (std::strcmp(name, "M") == 0) return 6;
  if (std::strcmp(name, "CM") == 0) return 23;
  // For example, GOTO is found at index 2 and gives code 3.
  for (std::uint16_t i = 0; i < sizeof kCommandNames / sizeof kCommandNames[0]; ++i)
    if (std::strcmp(name, kCommandNames[i]) == 0) return CheckedCast<std::uint16_t>(i + 1);
  return 0;
}

const char* GetScriptCommandName(std::uint16_t code) {
  // Code 0 and code 184 would index outside the table. Code 98 passes and yields its empty slot.
  if (code < 1 || code >= kLastScriptCode) return "";
  return kCommandNames[code - 1];
}

// A null word gives 0, the same value as NORM.
std::uint8_t GetScriptStateCode(const char* word) {
  if (!word) return 0;
  for (const StateWord& s : kStateWords)
    if (std::strcmp(word, s.word) == 0) return s.state;
  // The mask keeps the value between 0 and 255, so it fits the byte: "260" becomes 4, the same
  // state as TRM.
  return CheckedCast<std::uint8_t>(ScriptNumber(word) & 0xFF);
}

}  // namespace orvel
