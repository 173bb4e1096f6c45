// Player commands that let time pass or use the place the player stands on:
// pass, jump, klimb and descend, enter, negate time and rest.
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "ui/position_line.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/location.h"
#include "world/pc.h"

namespace orvel {
namespace {

constexpr std::uint8_t kMoveActionNone = 0;
constexpr std::uint8_t kMoveActionEnter = 7;
constexpr int kScriptStateError = 1;
constexpr int kScriptStateAbort = 2;

// The refusals: no time passes.
int Refuse(CGame& game, const char* line) {
  if (line) PrintLine(line);
  game.CmdPrompt();
  return 1;
}

}  // namespace

int CGame::PassTurn() {
  if (!acceptCommands) return 1;
  PrintLine("PASS");
  lastMoveAction = kMoveActionNone;
  if (cheatMode) PrintPositionLine(*this);
  return DoTurn();
}

int CGame::Jump() {
  if (!acceptCommands) return 1;
  PrintLine("JUMP...WHEE...");
  return DoTurn();
}

int CGame::Klimb() {
  if (!acceptCommands) return 1;
  return KlimbDescend(0);
}

int CGame::Descend() {
  if (!acceptCommands) return 1;
  return KlimbDescend(1);
}

int CGame::Enter() {
  if (!acceptCommands) return 1;
  PrintF("ENTER");
  CLocation* location = GetLocationAt(pcX, pcY, 1);
  if (!location) return Refuse(*this, " WHAT?");
  if (!CheckVehicleUseLocation(location)) return Refuse(*this, nullptr);
  const CLocationDef* def = location->def;
  switch (def ? def->kind : 0) {
    case 0:
    case kLocKindNormal:
      PrintLineF("-%s", def && def->name ? def->name.get() : "");
      if (!UseLocation(location)) return 0;
      lastMoveAction = kMoveActionEnter;
      return DoTurn();
    case kLocKindSign:
      PrintLine("-The sign reads:");
      if (location->message) PrintMultiLine(location->message.get());
      PrintNewLine();
      return DoTurn();
    default:
      return Refuse(*this, " WHAT?");
  }
}

int CGame::NegateTime() {
  if (!acceptCommands) return 1;
  PrintLine("NEGATE TIME");
  CItem* item = pc && pc->inventory ? pc->inventory->FindType(kItemNegate) : nullptr;
  if (!item || item->count == 0) return Refuse(*this, "NONE OWNED!");
  // The definition outlives the item, which the use may destroy.
  const CItemDef* def = item->def;
  if (!UseOneInvItem(item)) return 0;
  // Held at the byte's 255: 300 turns are never 44, nor 256 none.
  negateTurns = def ? SaturateCast<std::uint8_t>(def->charges) : std::uint8_t{0};
  if (def && def->message && def->message.get()[0]) {
    PrintMultiLine(def->message.get());
    PrintNewLine();
  }
  if (zoomBattleNow) return Refuse(*this, nullptr);
  return DoTurn();
}

int CGame::Rest() {
  if (!acceptCommands) return 1;
  PrintLine("REST");
  if (!zoomBattleNow) return Refuse(*this, "NOT HERE!");
  if (!RunScript("script-rest.dat", 0)) return 0;
  switch (lastScriptResult) {
    case kScriptStateError: return Refuse(*this, "Error (Rest): Script failed");
    case kScriptStateAbort: return Refuse(*this, nullptr);
    default: break;
  }
  // The rest's turns ended the game: no turn and no prompt after it.
  if (!acceptCommands) return 1;
  if (zoomEnemyCount) {
    if (!CheckRunTurnScript()) return 0;
    return FinishTurn();
  }
  return DoTurn();
}

}  // namespace orvel
