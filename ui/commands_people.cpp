// Player commands that deal with people: talk, offer gold, steal and yell;
// and the information screens of the player character.
#include <cstdio>

#include "framework/b_list.h"
#include "framework/dice.h"
#include "framework/text_facade.h"
#include "rules/direction_input.h"
#include "rules/g_effect.h"
#include "rules/store_entry.h"
#include "rules/effects_table.h"
#include "script/script_loader.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/pc.h"

namespace orvel {
namespace {

constexpr std::uint16_t kEffectCounter = 2;

bool FlagOn(const CPC* pc, std::uint16_t flag) {
  std::uint8_t value = 0;
  return pc && pc->flags && pc->flags->Get(flag, &value) && value != 0;
}

// Asks a direction (Space refused); false when cancelled. The target cell
// goes to x, y.
bool AskTarget(CGame& game, int* x, int* y) {
  int dx = 0, dy = 0, cancel = 0;
  GetDirectionInput(&dx, &dy, &cancel, 0);
  if (cancel) return false;
  *x = game.pcX + dx;
  *y = game.pcY + dy;
  return true;
}

// A shop counter between the player and the creature behind it.
bool CellIsCounter(CGame& game, int x, int y) {
  int tile = 0;
  game.ResolveOffMapPos(&x, &y, &tile);
  TileInfo info;
  if (!tile || !game.GetTileInfo(tile, &info) || !info.value) return false;
  CGEffect* found = nullptr;
  if (!GetEffectByGID(&found, game.GetEffect(info.value), kEffectCounter, game.effects.get())) return false;
  return found != nullptr;
}

int ThankYou(CGame& game) {
  PrintLine("Thank you very much!");
  return game.DoTurn();
}

}  // namespace

int CGame::Talk() {
  if (!acceptCommands) return 1;
  PrintF("TALK -- ");
  int x = 0, y = 0;
  if (!AskTarget(*this, &x, &y)) return CmdPrompt();
  CCreature* creature = GetCreatureAt(x, y, 1);
  if (!creature && CellIsCounter(*this, x, y)) creature = GetCreatureAt(x + (x - pcX), y + (y - pcY), 1);
  if (!creature) {
    PrintNewLine();
    PrintLine("FUNNY, NO RESPONSE!");
    return DoTurn();
  }
  PrintLineF(" -- %s", creature->GetName());
  if (!TalkToNPC(creature)) return 0;
  return DoTurn();
}

int CGame::OfferGold() {
  if (!offerPercent || !acceptCommands) return 1;
  PrintF("OFFER GOLD DIRECT-");
  int x = 0, y = 0;
  if (!AskTarget(*this, &x, &y)) return CmdPrompt();
  CCreature* creature = GetCreatureAt(x, y, 1);
  if (!creature) {
    PrintNewLine();
    PrintLine("OFFER TO WHOM?");
    return CmdPrompt();
  }
  PrintLineF(" -- %s", creature->def && creature->def->name ? creature->def->name.get() : "");
  PrintF("How much (*%d)? ", offerPercent);
  int typed = 0;
  if (!InputInt(&typed)) typed = 0;
  // A negative offer would hand gold to the player: it counts as none. The
  // product is taken wide, so a huge offer is more than anyone holds.
  const std::int64_t amount = typed > 0 ? static_cast<std::int64_t>(typed) * offerPercent : 0;
  if (amount == 0) return CmdPrompt();
  CItem* gold = pc && pc->inventory ? pc->inventory->FindType(kItemCurrency) : nullptr;
  if (!gold || gold->count < amount) {
    PrintLine("You don't have that much!");
    return CmdPrompt();
  }
  if (!DecInvItem(gold, static_cast<std::int32_t>(amount))) return 0;  // at most the held count
  UpdateSBItem(gold);
  const CNPCOffer* offer = creature->npcDef ? creature->npcDef->offer.get() : nullptr;
  if (!offer || amount < offer->minimumGold) return ThankYou(*this);
  if (offer->doneFlag && FlagOn(pc.get(), offer->doneFlag)) return ThankYou(*this);
  const bool accepted = (!offer->requiredFlag || FlagOn(pc.get(), offer->requiredFlag)) &&
                        (!offer->chance || CheckPercentChance(offer->chance));
  if (!accepted) {
    if (!offer->refuseMessage) return ThankYou(*this);
    PrintLine(offer->refuseMessage.get());
    return DoTurn();
  }
  if (offer->acceptMessage) PrintLine(offer->acceptMessage.get());
  if (offer->giveType != kGiveNone) {
    CStoreEntry result;
    result.type = offer->giveType;
    result.id = offer->id;
    result.amount = offer->amount;
    if (!GiveResult(&result)) return 0;
  }
  if (offer->doneFlag && !(pc && pc->flags && pc->flags->Set(offer->doneFlag, 1))) return 0;
  return DoTurn();
}

int CGame::Steal() {
  if (!acceptCommands) return 1;
  PrintLine("STEAL [NYI]");
  return CmdPrompt();
}

int CGame::Yell() {
  if (!acceptCommands) return 1;
  PrintLine("YELL WHAT?");
  char path[64];
  std::snprintf(path, sizeof path, "DATA%u\\script-yell.dat", static_cast<unsigned>(dataSet));
  if (CVPIList* script = LoadScriptFile(path, dataSet)) {
    // The plain run: a failing script has printed its own lines already.
    const int ran = RunScript(script);
    FreeScript(script);
    if (!ran) return 0;
  } else {
    DbgLog("Load of YELL script failed");
    InputLine(kInputBufferSize - 1);
  }
  return DoTurn();
}

}  // namespace orvel
