// The executor table: each built command by its code.
#include "script/cmd_table.h"

namespace orvel {
namespace {

// One pairing of a command code with the function that runs it. The pair is filled in by position,
// code first, so the two fields must keep this order.
struct CommandEntry {
  // The key that FindScriptCommand compares. It has to be unique in the table, because with a
  // duplicate the earlier row would win and the later one could never be reached.
  std::uint16_t code;
  ScriptCommandFn fn;
};

// Rows are grouped by subject and not sorted by code: the row after 159 is 71, and 43 follows 176.
// The codes in use are 24 to 55, 66 to 84, 99 to 107 and 110 to 182. A new command needs a
// declaration in cmd_table.h and a row here; with the declaration alone, FindScriptCommand does
// not find it. Moving a row changes nothing, but changing its number binds that code to another
// function.
constexpr CommandEntry kCommands[] = {
    // Sounds and effects.
    {24, CmdSound},
    {25, CmdFX},
    {26, CmdTileFX},
    {27, CmdDrawTiles},
    // Teleport, positions and tiles.
    {28, CmdTeleport},
    {29, CmdAutoSave},
    {30, CmdCheckPos},
    {31, CmdCCheckPos},
    {32, CmdCheckMoveAction},
    {33, CmdAlterTiles},
    {34, CmdCAlterTiles},
    {35, CmdReplaceTile},
    {36, CmdCheckTile},
    // Position and player tests.
    {37, CmdPos},
    {38, CmdPosItem},
    {39, CmdAlterPCTile},
    {40, CmdCheckCollision},
    {41, CmdCheckPCTerrainCollision},
    {42, CmdCheckPCTerrain},
    // Actions, stores and cargo.
    {121, CmdMove},
    {122, CmdPass},
    {123, CmdWin},
    {124, CmdLook},
    {125, CmdView},
    {126, CmdReady},
    {127, CmdWear},
    {128, CmdBuy},
    {129, CmdGet},
    {130, CmdSelectAmount},
    {131, CmdUseContainer},
    {132, CmdGiveCargo},
    {133, CmdSelectCargo},
    {134, CmdSellSelectedCargo},
    // Player advancement.
    {135, CmdGivePCMB},
    {136, CmdGivePointCM},
    {137, CmdRemovePointCM},
    {138, CmdGiveCSpells},
    {139, CmdGiveCSpellsEx},
    {140, CmdCheckSPCost},
    {141, CmdGivePCRes},
    {142, CmdPCRes},
    {143, CmdGive},
    // Checks, triggers and settings.
    {144, CmdCheck},
    {145, CmdCheckVehicle},
    {146, CmdCheckScriptType},
    {147, CmdCheckMapLoadType},
    {148, CmdCheckTriggerDone},
    {149, CmdRemoveTrigger},
    {150, CmdSetTrigger},
    {151, CmdCheckTriggers},
    {152, CmdPlaceTriggers},
    {153, CmdTrigger},
    {154, CmdSet},
    {155, CmdSetRedraw},
    {156, CmdNeedRedraw},
    {157, CmdSetView},
    {158, CmdTurnResults},
    {159, CmdUtil},
    // Flags, light, wind and images.
    {71, CmdSetFlag},
    {72, CmdSetSFlag},
    {73, CmdCheckFlag},
    {74, CmdCCheckFlag},
    {75, CmdCheckFlagSwitch},
    {76, CmdSetBFlag},
    {77, CmdCheckBFlag},
    {78, CmdSetLightSource},
    {79, CmdSetDarkness},
    {80, CmdCheckDarkness},
    {81, CmdCheckVis},
    {82, CmdSetWind},
    {83, CmdSetWindCount},
    {84, CmdImage},
    // Frames, tiles and sounds.
    {160, CmdCreateFrame},
    {161, CmdCreateTile},
    {162, CmdEditFrame},
    {163, CmdDeleteFrame},
    {164, CmdDeleteTile},
    {165, CmdCreateSound},
    {166, CmdDeleteSound},
    // Creature and NPC definitions.
    {167, CmdCreateCreatureDef},
    {168, CmdDeleteCreatureDef},
    {169, CmdApplyCreatureTempDefs},
    {170, CmdCreateNPCDef},
    {171, CmdDeleteNPCDef},
    // Vector frames and vector tiles.
    {172, CmdCreateVFrame},
    {173, CmdEditVFrame},
    {174, CmdDeleteVFrame},
    {175, CmdCreateVTile},
    {176, CmdDeleteVTile},
    // Map objects.
    {43, CmdPlaceMapObj},
    {44, CmdPlaceMapItem},
    {45, CmdRemoveMapObj},
    {46, CmdMakeMapObj},
    {47, CmdMoveMapObj},
    // Traps, damage and ability checks.
    {66, CmdTrap},
    {67, CmdDamage},
    {68, CmdCreatureDamage},
    {69, CmdAbilCheck},
    {70, CmdCreatureAbilCheck},
    // Creatures and map items.
    {48, CmdCheckCreature},
    {49, CmdCheckCreatureEx},
    {50, CmdCheckCreatures},
    {51, CmdCheckMapItemEx},
    {52, CmdSetCreature},
    {53, CmdSetMapCreatures},
    {54, CmdSetItem},
    {55, CmdAnger},
    // Items, payment and stored values.
    {110, CmdGiveItem},
    {111, CmdTakeItem},
    {112, CmdTakeItemEx},
    {113, CmdPay},
    {114, CmdPMessage},
    {115, CmdCheckItem},
    {116, CmdCCheckItem},
    {117, CmdAccumOfferItem},
    {118, CmdCheckStoredValue},
    {119, CmdAdjustStoredValue},
    {120, CmdTreasure},
    // Iterators.
    {99, CmdStartCircleIterator},
    {100, CmdSetTargetCircleIterator},
    {101, CmdEndCircleIterator},
    {102, CmdCheckTarget},
    {103, CmdFXCircleIterator},
    {104, CmdFXCircleIteratorEx},
    {105, CmdStartSLineIterator},
    {106, CmdSetTargetSLineIterator},
    {107, CmdCheckIncap},
    // Flow, templates, menus and plugins.
    {177, CmdSwapCreatureID},
    {178, CmdScript},
    {179, CmdRunCommands},
    {180, CmdRunTemplateCommands},
    {181, CmdInventorySelect},
    {182, CmdPICMD},
};

}  // namespace

// Maps a code to its executor by walking kCommands from the top. Code 122 gives CmdPass; code 60
// lies in the gap between 55 and 66 and gives nullptr, so a caller has to test the result before
// calling through it.
ScriptCommandFn FindScriptCommand(std::uint16_t code) {
  // A linear scan works for rows in any order. A binary search would need the table sorted by code
  // first.
  for (const CommandEntry& e : kCommands)
    if (e.code == code) return e.fn;
  // Reached for a code that has no row, such as 0, 56, 98 or 108.
  return nullptr;
}

}  // namespace orvel
