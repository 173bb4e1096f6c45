// Player commands for the items of the inventory and of the map: get, drop,
// ignite a light, look through a view item and close the view map, list
// the inventory.
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/m_display.h"
#include "rules/g_effect.h"
#include "ui/item_command_helpers.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

constexpr std::uint8_t kSecurityUnsafe = 102, kSecuritySafe = 101;
constexpr int kTreasureContainer = 3;

const char* NameOf(const CItem* item) {
  return item && item->def && item->def->name ? item->def->name.get() : "";
}

// A typed number; false for an empty line.
bool AskNumber(CGame& game, int* out) {
  game.RearmTextPause();
  *out = 0;
  return InputInt(out) != 0;
}

// The map's SECURITY as the band the player sees; 0 counts as 25.
void PrintSecurityBand(std::uint8_t security) {
  PrintF("Area security: ");
  if (security == 0) security = 25;
  if (security == kSecurityUnsafe)
    PrintLine("Completely unsafe");
  else if (security == kSecuritySafe)
    PrintLine("Completely safe");
  else if (security < 25)
    PrintLine("Extremely unsafe");
  else if (security < 75)
    PrintLine("Unsafe");
  else if (security <= 100)
    PrintLine("Somewhat safe");
}

// One held item of a type: asked from the numbered list of its category
// when several are held. Null when none was chosen (the prompt is shown).
CItem* ChooseHeld(CGame& game, std::uint16_t type, const char* header, const char* noneLine) {
  CGInventory* inventory = game.pc ? game.pc->inventory.get() : nullptr;
  int more = 0;
  CItem* item = nullptr;
  if (inventory) inventory->Find(&more, &item, type);
  if (!item) {
    RefuseCommand(game, noneLine);
    return nullptr;
  }
  if (!more) return item;
  if (header) PrintLine(header);
  inventory->ListFiltered(1, type);
  PrintF("? ");
  int n = 0;
  if (!AskNumber(game, &n)) {
    RefuseCommand(game, nullptr);
    return nullptr;
  }
  item = inventory->GetFiltered(type, n);
  if (!item) RefuseCommand(game, "Aborted!");
  return item;
}

}  // namespace

int CGame::GetItem() {
  if (!acceptCommands) return 1;
  PrintF("GET ");
  CQMapEntry* entry = qmap ? qmap->GetTop(pcX, pcY, 0) : nullptr;
  if (!entry) {
    // Nothing lies here, but the tile may say what there is to get.
    const CGEffect* effect = GetTileEffectAt(pcX, pcY);
    if (!effect || effect->type != kEffectGet || !effect->message) return RefuseCommand(*this, "WHAT?");
    PrintNewLine();
    PrintLine(effect->message.get());
    return DoTurn();
  }
  if (qmap->GetBelow(entry)) {
    PrintNewLine();
    ListAutoPauseOff(*this);
    int position = 0, printed = 0, last = 0;
    for (CQMapEntry* e = entry; e; e = qmap->GetBelow(e)) {
      ++position;
      if (CVehicle* vehicle = GetQMapVehicle(e)) {
        PrintLineF("%d: %s", position, vehicle->GetName() ? vehicle->GetName() : "");
      } else if (CItem* item = GetQMapItem(e); item && item->count >= 1) {
        if (item->count == 1)
          PrintLineF("%d: %s", position, NameOf(item));
        else
          PrintLineF("%d: %d %s", position, item->count, NameOf(item));
      } else {
        continue;
      }
      ++printed;
      last = position;
    }
    if (printed == 0) return RefuseCommand(*this, "WHAT?");
    int choice = 1;
    if (printed >= 2) {
      PrintF("Which? ");
      if (!AskNumber(*this, &choice) || choice < 1 || choice > last) return RefuseCommand(*this, "None!");
    }
    RearmTextPause();
    for (int i = 1; i < choice && entry; ++i) entry = qmap->GetBelow(entry);
    if (!entry) return RefuseCommand(*this, "None!");
    PrintF("GET ");
  }
  if (CVehicle* vehicle = GetQMapVehicle(entry)) return PickUpVehicle(vehicle);
  CItem* item = GetQMapItem(entry);
  if (!item || !item->def) return RefuseCommand(*this, "WHAT?");

  bool removeWhole = false;
  CItem* held = nullptr;
  const HeldObject kept = Hold(item);
  switch (item->def->kind) {
    case kItemContainer: {
      PrintLineF("%s%s", NameOf(item), verbosity == 1 ? "!" : "");
      const int result = PreprocessGetContainer(item);
      if (result == 0) return 0;
      if (result != 1) {
        // The container opens as treasure and is gone.
        const std::uint16_t table = item->refId ? item->refId : item->def->treasure;
        if (!DoTreasure(table, item->GetTreasure(), kTreasureContainer)) return 0;
        removeWhole = true;
      }
      break;
    }
    case kItemIContainer:
      PrintLineF("from %s", NameOf(item));
      if (!UseItemContainer(item, nullptr)) return 0;
      break;
    default: {
      if (!item->def->get) return RefuseCommand(*this, "WHAT?");
      PrintLineF("%d %s", item->count, NameOf(item));
      held = GetInvItemObj(item->defId);
      if (!held) return RefuseCommand(*this, nullptr);
      const std::int32_t over = OverMaxInvItem(held, item->count);
      const std::int32_t taken = item->count - over;
      if (taken <= 0) return DoTurn();
      const std::uint16_t charges = over == 0 ? item->charges : item->def->charges;
      CVehicle* vehicle = item->ReleaseVehicle();
      if (!ApplyIncInvItem(held, taken, charges, vehicle)) {
        // A refusal comes before the vehicle is taken: it stays the item's.
        if (vehicle && held->GetVehicle() != vehicle) item->SetVehicle(vehicle);
        return RefuseCommand(*this, nullptr);
      }
      if (over > 0)
        item->count = over;
      else
        removeWhole = true;
      UpdateSBItem(held);
      break;
    }
  }
  // A container's script may have deleted it, moved it or left the map.
  if (MapLeftSince(kept) || !MapItemStillThere(kept)) return DoTurn();
  if (item->defender) {
    ProvokeNPCGroup(item->defender, 0);
    AddReputation(item->defender, -1);
  }
  if (removeWhole) {
    if (!items->Set(item->listId, nullptr)) return 0;
    // Its own entry, wherever the script may have put it.
    const int removed = item->hidden || RemoveCellObject(item->x, item->y, kObjItem, item->listId);
    delete item;
    if (!removed) return 0;
    needRedraw = 1;
  }
  return DoTurn();
}

int CGame::Drop() {
  if (!acceptCommands) return 1;
  PrintLine("DROP");
  if (CheckItemPosBlocked(pcX, pcY)) return RefuseCommand(*this, "Not here!");
  CGInventory* inventory = pc ? pc->inventory.get() : nullptr;
  if (!inventory) return RefuseCommand(*this, "None!");
  ListAutoPauseOff(*this);
  PrintLine("0: None");
  inventory->ListFiltered(1, CGInventory::kFilterAll);
  if (mapGameData && mapGameData->save)
    PrintSecurityBand(mapGameData->security);
  else
    PrintLine("Beware!  Anything dropped here will be lost if you leave!");
  PrintF("WHICH? ");
  int n = 0;
  CItem* item = nullptr;
  if (AskNumber(*this, &n) && n > 0) item = inventory->GetFiltered(CGInventory::kFilterAll, n);
  if (!item) return RefuseCommand(*this, "None!");
  std::int32_t quantity = 1;
  if (item->count > 1) {
    PrintF("You own %d; drop how many? ", item->count);
    int typed = 0;
    if (!AskNumber(*this, &typed) || typed < 1) return RefuseCommand(*this, "None!");
    quantity = typed > item->count ? item->count : typed;
  }
  if (quantity == item->count && IsItemEquipped(item, pc.get()))
    return RefuseCommand(*this, "In use!  You may not drop this item.");
  CItem* ground = CreateApplyItem(item->defId, pcX, pcY);
  if (!ground) return 0;
  ground->count = quantity;
  TransferItemCharges(item, ground);
  ground->itemFlags |= CItem::kSecCheck;
  DecInvItem(item, quantity);
  UpdateSBItem(item);
  needRedraw = 1;
  return DoTurn();
}

int CGame::DisplayInventory() {
  if (pc && pc->inventory) pc->inventory->Display(encumbranceOn);
  if (encumbranceOn && pc) PrintLineF("Weight: %g/%g", pc->weight * 0.001, pc->capacity * 0.001);
  return CmdPrompt();
}

int CGame::Ignite() {
  if (!acceptCommands) return 1;
  CItem* light = ChooseHeld(*this, kItemLight, "IGNITE:", "NONE OWNED!");
  if (!light || !light->def) return 1;
  const std::uint8_t mapDark = mapGameData ? mapGameData->dark : 0;
  if (mapDark > 1 && light->def->power < mapDark) return RefuseCommand(*this, "NO EFFECT!");
  // POWER and CHARGES are counts: one past the signed light fields is held
  // at their top, never read as no light.
  lightPower = SaturateCast<std::int16_t>(light->def->power);
  UseOneInvItem(light);
  if (mapDark && lightPoints < 1) {
    SetDisplayDark(0);
    needRedraw = 1;
  }
  lightTimer = 0;
  lightPoints = SaturateCast<std::int16_t>(light->def->charges);
  PrintLineF("IGNITE A %s", NameOf(light));
  if (!zoomBattleNow) return DoTurn();
  if (needRedraw && !RedrawAll()) return 0;
  return CmdPrompt();
}

int CGame::ViewWithItem() {
  if (!IsViewMapUsable() || !acceptCommands) return 1;
  CItem* view = ChooseHeld(*this, kItemView, "VIEW:", "VIEW WHAT?");
  if (!view || !view->def) return 1;
  PrintLineF("VIEW WITH %s", NameOf(view));
  if (mapGameData && mapGameData->noVM && view->def->power < mapGameData->noVM) return RefuseCommand(*this, "NOT HERE!");
  UseItemCharge(view);
  return OpenViewMap() ? 1 : 0;
}

// Looking at the view map costs a turn, except for a look the cheat menu
// opened.
int CGame::CloseViewMap() {
  ReturnViewMapOverlay();
  if (viewMapDisplay) viewMapDisplay->Clear();
  SetGameUIMode();
  if (cheatMode == 2) {
    cheatMode = 0;
    if (!RedrawAll()) return 0;
    return CmdPrompt();
  }
  needRedraw = 1;
  return DoTurn();
}

}  // namespace orvel
