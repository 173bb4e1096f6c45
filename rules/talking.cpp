// Talking to a creature with an NPC definition: its conversation script, or
// its text, its store and its gift; and GiveResult, which hands over what a
// purchase, an offer or a gift gives.
#include <memory>

#include "framework/b_list.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "rules/store_entry.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

constexpr std::uint8_t kNpcNoCheckRep = 1, kNpcCombatTalk = 2;
constexpr std::uint8_t kScriptConv = 1;

bool FlagOn(const CPC* pc, std::uint16_t flag) {
  std::uint8_t value = 0;
  return pc && pc->flags && pc->flags->Get(flag, &value) && value != 0;
}

bool CombatBehaviour(std::uint8_t mode) {
  return mode == kAIHostile || mode == kAIRetreat || mode == kAIEnraged || mode == kAIAttack ||
         mode == kAICornered;
}

}  // namespace

int CGame::GiveResult(const CStoreEntry* transfer) {
  if (!transfer) return 0;
  switch (transfer->type) {
    case kGiveNone:
      return 1;
    case kGiveItem:
      return GiveInvItem(transfer->id, transfer->amount) ? 1 : 0;
    case kGiveXHP: {
      CCreature* creature = PCCreature();
      if (!creature) return 0;
      AdjustHitPoints(creature->hp, transfer->amount);
      return 1;
    }
    case kGiveVehicle: {
      std::unique_ptr<CVehicle> vehicle(CreateVehicle(transfer->id));
      if (!vehicle || !BoardVehicle(vehicle.get())) return 0;
      vehicle.release();  // the player record holds it now
      needRedraw = 1;
      return 1;
    }
    case kGiveFlag:
      return pc && pc->flags && pc->flags->Set(transfer->id, 1) ? 1 : 0;
    case kGiveAttrib:
      return AdjustAttrib(SaturateCast<std::uint8_t>(transfer->id), transfer->amount);
    default:
      PrintLine("ERROR: Item undefined");
      return 0;
  }
}

int CGame::DoTrade(const CNPCGive* give) {
  if (!give) return 0;
  if ((give->doneFlag && FlagOn(pc.get(), give->doneFlag)) ||
      (give->questFlag && !FlagOn(pc.get(), give->questFlag))) {
    if (give->refusalMessage) PrintLine(give->refusalMessage.get());
    return 1;
  }
  if (give->message) PrintLine(give->message.get());
  if (give->giveType != kGiveNone) {
    CStoreEntry transfer;
    transfer.type = give->giveType;
    transfer.id = give->id;
    transfer.amount = give->amount;
    if (!GiveResult(&transfer)) return 0;
  }
  if (give->doneFlag && !(pc && pc->flags && pc->flags->Set(give->doneFlag, 1))) return 0;
  return 1;
}

int CGame::TalkToNPC(CCreature* creature) {
  if (!creature) return 0;
  CNPCDef* npc = creature->npcDef;
  if (!npc) {
    PrintLine("No response");
    return 1;
  }
  if (CombatBehaviour(creature->aiMode) && !(npc->npcFlags & kNpcCombatTalk)) {
    PrintLine("No response");
    return 1;
  }
  if (mapGameData && mapGameData->pcRep < 0 && !(npc->npcFlags & kNpcNoCheckRep)) {
    PrintLine("You are ignored!");
    return 1;
  }
  if (npc->cConv) {
    const HeldObject kept = Hold(creature);
    // A conversation script runs as CONV, so CheckScriptType can tell it.
    if (!RunScriptAbout(creature, npc->cConv, kScriptConv)) return 0;
    // A script that took the creature off the map, or moved the player off
    // its map, leaves nothing to mark as met.
    creature = CreatureStillThere(kept);
    if (MapLeftSince(kept) || !creature) return 1;
  } else {
    if (npc->conversation) PrintLine(npc->conversation.get());
    if (npc->store && !DoStore(npc->store, creature, 0)) return 0;
    if (npc->gift && !DoTrade(npc->gift.get())) return 0;
  }
  creature->stateFlags |= CCreature::kStateMet;
  return 1;
}

}  // namespace orvel
