// The executors of the built command groups, by group file.
#pragma once

#include "script/script_protocol.h"

namespace orvel {

// script/cmd_actions.cpp
int CmdMove(CGame&, CScriptEngine&, const CScriptLine&);
// The functions declared here share one signature, which must fit ScriptCommandFn, since
// cmd_table.cpp stores their addresses in a field of that type. This group holds codes 121 to 134
// in the order declared, so CmdPass is 122 and CmdSellSelectedCargo is 134.
int CmdPass(CGame&, CScriptEngine&, const CScriptLine&);
int CmdWin(CGame&, CScriptEngine&, const CScriptLine&);
int CmdLook(CGame&, CScriptEngine&, const CScriptLine&);
int CmdView(CGame&, CScriptEngine&, const CScriptLine&);
int CmdReady(CGame&, CScriptEngine&, const CScriptLine&);
int CmdWear(CGame&, CScriptEngine&, const CScriptLine&);
int CmdBuy(CGame&, CScriptEngine&, const CScriptLine&);
int CmdGet(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSelectAmount(CGame&, CScriptEngine&, const CScriptLine&);
int CmdUseContainer(CGame&, CScriptEngine&, const CScriptLine&);
int CmdGiveCargo(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSelectCargo(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSellSelectedCargo(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_advancement.cpp
int CmdGivePCMB(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 135 to 143 follow the order of this group: CmdGivePCMB is 135, CmdGivePointCM 136 and
// CmdGive 143.
int CmdGivePointCM(CGame&, CScriptEngine&, const CScriptLine&);
int CmdRemovePointCM(CGame&, CScriptEngine&, const CScriptLine&);
int CmdGiveCSpells(CGame&, CScriptEngine&, const CScriptLine&);
int CmdGiveCSpellsEx(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckSPCost(CGame&, CScriptEngine&, const CScriptLine&);
int CmdGivePCRes(CGame&, CScriptEngine&, const CScriptLine&);
int CmdPCRes(CGame&, CScriptEngine&, const CScriptLine&);
int CmdGive(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_checks.cpp
int CmdCheck(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 144 to 159, in this order. CmdCheck and CmdSet are commands of their own, 144 and 154, and
// not dispatchers for the longer names beside them: FindScriptCommand leads to each function
// directly by its code.
int CmdCheckVehicle(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckScriptType(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckMapLoadType(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckTriggerDone(CGame&, CScriptEngine&, const CScriptLine&);
int CmdRemoveTrigger(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSetTrigger(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckTriggers(CGame&, CScriptEngine&, const CScriptLine&);
int CmdPlaceTriggers(CGame&, CScriptEngine&, const CScriptLine&);
int CmdTrigger(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSet(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSetRedraw(CGame&, CScriptEngine&, const CScriptLine&);
int CmdNeedRedraw(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSetView(CGame&, CScriptEngine&, const CScriptLine&);
int CmdTurnResults(CGame&, CScriptEngine&, const CScriptLine&);
int CmdUtil(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_flags.cpp
int CmdSetFlag(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 71 to 84, in this order. They are lower than those of the groups above, so the place of a
// group in this header says nothing about its numbers.
int CmdSetSFlag(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckFlag(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCCheckFlag(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckFlagSwitch(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSetBFlag(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckBFlag(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSetLightSource(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSetDarkness(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckDarkness(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckVis(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSetWind(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSetWindCount(CGame&, CScriptEngine&, const CScriptLine&);
int CmdImage(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_frames.cpp
int CmdCreateFrame(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 160 to 166, but not in the order declared: the table has CmdDeleteFrame at 163 and
// CmdDeleteTile at 164, ahead of CmdCreateSound at 165 and CmdDeleteSound at 166. Take the numbers
// from the table and do not count down this list.
int CmdCreateTile(CGame&, CScriptEngine&, const CScriptLine&);
int CmdEditFrame(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCreateSound(CGame&, CScriptEngine&, const CScriptLine&);
int CmdDeleteSound(CGame&, CScriptEngine&, const CScriptLine&);
int CmdDeleteFrame(CGame&, CScriptEngine&, const CScriptLine&);
int CmdDeleteTile(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_definitions.cpp
int CmdCreateCreatureDef(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 167 to 171, in this order. The creature commands take 167 to 169 and the NPC pair 170 and
// 171.
int CmdDeleteCreatureDef(CGame&, CScriptEngine&, const CScriptLine&);
int CmdApplyCreatureTempDefs(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCreateNPCDef(CGame&, CScriptEngine&, const CScriptLine&);
int CmdDeleteNPCDef(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_vector_frames.cpp
int CmdCreateVFrame(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 172 to 176, in this order. Vector frames and tiles have codes apart from the plain ones:
// CmdEditVFrame is 173, while CmdEditFrame is 162.
int CmdEditVFrame(CGame&, CScriptEngine&, const CScriptLine&);
int CmdDeleteVFrame(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCreateVTile(CGame&, CScriptEngine&, const CScriptLine&);
int CmdDeleteVTile(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_positions.cpp
int CmdPos(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 37 to 42, in this order, directly after the teleport group, which ends at 36.
int CmdPosItem(CGame&, CScriptEngine&, const CScriptLine&);
int CmdAlterPCTile(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckCollision(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckPCTerrainCollision(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckPCTerrain(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_effects.cpp
int CmdSound(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 24 to 27, in this order. CmdSound at 24 has the lowest code in the table, so a smaller
// number finds no executor.
int CmdFX(CGame&, CScriptEngine&, const CScriptLine&);
int CmdTileFX(CGame&, CScriptEngine&, const CScriptLine&);
int CmdDrawTiles(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_teleport.cpp
int CmdTeleport(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 28 to 36, in this order. CmdCheckPos and CmdCCheckPos are separate executors, 30 and 31,
// as are CmdAlterTiles and CmdCAlterTiles, 33 and 34.
int CmdAutoSave(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckPos(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCCheckPos(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckMoveAction(CGame&, CScriptEngine&, const CScriptLine&);
int CmdAlterTiles(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCAlterTiles(CGame&, CScriptEngine&, const CScriptLine&);
int CmdReplaceTile(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckTile(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_map_objects.cpp
int CmdPlaceMapObj(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 43 to 47, in this order; CmdPlaceMapObj is 43 and CmdMoveMapObj 47.
int CmdPlaceMapItem(CGame&, CScriptEngine&, const CScriptLine&);
int CmdRemoveMapObj(CGame&, CScriptEngine&, const CScriptLine&);
int CmdMakeMapObj(CGame&, CScriptEngine&, const CScriptLine&);
int CmdMoveMapObj(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_traps.cpp
int CmdTrap(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 66 to 70, in this order. Damage and ability checks each have a second executor with
// Creature in its name: 67 and 68, then 69 and 70.
int CmdDamage(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCreatureDamage(CGame&, CScriptEngine&, const CScriptLine&);
int CmdAbilCheck(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCreatureAbilCheck(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_creatures.cpp
int CmdCheckCreature(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 48 to 55, in this order. CmdCheckCreature, CmdCheckCreatureEx and CmdCheckCreatures differ
// by little in name but have their own codes, 48, 49 and 50, so a mixed-up row would still
// compile.
int CmdCheckCreatureEx(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckCreatures(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckMapItemEx(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSetCreature(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSetMapCreatures(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSetItem(CGame&, CScriptEngine&, const CScriptLine&);
int CmdAnger(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_items.cpp
int CmdGiveItem(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 110 to 120, in this order. The next code, 121, belongs to CmdMove in the actions group, so
// this range cannot grow upward without a clash.
int CmdTakeItem(CGame&, CScriptEngine&, const CScriptLine&);
int CmdTakeItemEx(CGame&, CScriptEngine&, const CScriptLine&);
int CmdPay(CGame&, CScriptEngine&, const CScriptLine&);
int CmdPMessage(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckItem(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCCheckItem(CGame&, CScriptEngine&, const CScriptLine&);
int CmdAccumOfferItem(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckStoredValue(CGame&, CScriptEngine&, const CScriptLine&);
int CmdAdjustStoredValue(CGame&, CScriptEngine&, const CScriptLine&);
int CmdTreasure(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_iterators.cpp
int CmdStartCircleIterator(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 99 to 107, in this order. The circle iterator has a start, a target and an end command at
// 99, 100 and 101; the SLine one has a start and a target command at 105 and 106.
int CmdSetTargetCircleIterator(CGame&, CScriptEngine&, const CScriptLine&);
int CmdEndCircleIterator(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckTarget(CGame&, CScriptEngine&, const CScriptLine&);
int CmdFXCircleIterator(CGame&, CScriptEngine&, const CScriptLine&);
int CmdFXCircleIteratorEx(CGame&, CScriptEngine&, const CScriptLine&);
int CmdStartSLineIterator(CGame&, CScriptEngine&, const CScriptLine&);
int CmdSetTargetSLineIterator(CGame&, CScriptEngine&, const CScriptLine&);
int CmdCheckIncap(CGame&, CScriptEngine&, const CScriptLine&);

// script/cmd_flow.cpp
int CmdSwapCreatureID(CGame&, CScriptEngine&, const CScriptLine&);
// Codes 177 to 182, in this order. CmdPICMD at 182 has the highest code in the table.
int CmdScript(CGame&, CScriptEngine&, const CScriptLine&);
int CmdRunCommands(CGame&, CScriptEngine&, const CScriptLine&);
int CmdRunTemplateCommands(CGame&, CScriptEngine&, const CScriptLine&);
int CmdInventorySelect(CGame&, CScriptEngine&, const CScriptLine&);
int CmdPICMD(CGame&, CScriptEngine&, const CScriptLine&);

}  // namespace orvel
