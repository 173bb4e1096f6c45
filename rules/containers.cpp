// Items inside items: the menu of a container item's contents or a vehicle's
// cargo (list, put in, take out, combine, split, destroy), and the small
// operations that make contained items and the containers themselves.
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/i_container.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// The security value that exempts from marking: on the container's definition or on the map,
// either one is enough.
constexpr int kSecuritySafe = 101;

const char* NameOf(const CItemDef* def) { return def && def->name ? def->name.get() : ""; }

// Callers switch the pause off before printing a list or menu and on again after it. Without a
// text display there is nothing to switch.
void AutoPause(CGame& game, bool on) {
  if (!game.textDisplay) return;
  if (on)
    game.RearmTextPause();
  else
    game.textDisplay->SetAutoPause(false);
}

// "0: None", the contents and "Which? ": the chosen item and its 0-based
// position, or null when nothing was chosen.
CItem* ChooseContained(CGame& game, CIContainer* container, int* number, int* position) {
  AutoPause(game, false);
  PrintLine("0: None");
  container->ListAll();
  PrintF("Which? ");
  AutoPause(game, true);
  *number = 0;
  // An empty answer, 0 and a negative number all mean that nothing was chosen. The number typed
  // counts from 1; the position for Remove comes from GetNth.
  if (!InputInt(number) || *number < 1) return nullptr;
  return container->GetNth(position, 0, *number);
}

// A typed count; 0 for an empty line or no number.
int ReadCount() {
  const char* line = InputLine(0);
  // Text that does not start with a number gives 0 as well, which callers treat as nothing to do.
  return line && line[0] ? std::atoi(line) : 0;
}

}  // namespace

// The cargo container is made when it is first asked for. The vehicle gets it only after Init has
// succeeded, so a failure leaves the vehicle without one and the next call tries again. The
// vehicle owns the result.
CIContainer* CGame::GetVehicleContainer(CVehicle* vehicle) {
  if (!vehicle) return nullptr;
  if (!vehicle->cargo) {
    auto cargo = std::unique_ptr<CIContainer>(new (std::nothrow) CIContainer);
    if (!cargo) {
      PrintLine("ERROR (GetVehicleContainer): Could not create container object");
      return nullptr;
    }
    if (!cargo->Init()) {
      PrintLine("ERROR (GetVehicleContainer): Could not init container object");
      return nullptr;
    }
    vehicle->cargo = std::move(cargo);
  }
  return vehicle->cargo.get();
}

CItem* CGame::CreateContainerItem(CIContainer* container, std::int32_t capacity, std::uint16_t defId,
                                  std::int32_t n) {
  if (!container) {
    PrintLine("ERROR (CreateContainerItem): Missing container object");
    return nullptr;
  }
  std::unique_ptr<CItem> item(CreateItem(defId));
  if (!item) return nullptr;
  item->count = n;
  // The container owns the item once Add succeeds, and the caller gets a borrowed pointer. If Add
  // fails, the item is freed here.
  if (!container->Add(item.get(), capacity)) {
    PrintLineF("ERROR (CreateContainerItem): Failed to create %d %s", n, NameOf(item->def));
    return nullptr;
  }
  return item.release();
}

void CGame::ListContainer(CIContainer* container, std::int32_t capacity) {
  AutoPause(*this, false);
  container->ListAll();
  // Weights are kept in thousandths: 2500 of 10000 is shown as 2.5/10. A capacity of 0 means that
  // no weight is kept for this container, so none is shown.
  if (capacity != 0) PrintLineF("Weight: %g/%g", container->weight * 0.001, capacity * 0.001);
  AutoPause(*this, true);
}

// Moves units of an inventory item into a new stack in the container. A refusal or a cancelled
// question returns 1; 0 is kept for a failure to make the stack.
int CGame::PutInContainer(CIContainer* container, std::int32_t capacity, bool markSecurity) {
  CGInventory* inventory = pc ? pc->inventory.get() : nullptr;
  AutoPause(*this, false);
  PrintLine("0: None");
  if (inventory) inventory->ListFiltered(1, CGInventory::kFilterAll);
  PrintF("Which? ");
  AutoPause(*this, true);
  int choice = 0;
  if (!InputInt(&choice) || choice < 1 || !inventory) return 1;
  CItem* held = inventory->GetFiltered(CGInventory::kFilterAll, choice);
  if (!held || !held->def) return 1;
  const std::int32_t count = held->count;
  std::int32_t n = 1;
  bool all = count == 1;
  if (count >= 2) {
    PrintF("You own %d; move how many? ", count);
    const int answer = ReadCount();
    if (answer < 1) return 1;
    // An answer above the stock moves the whole stack: of 5 owned, 9 moves 5 and 3 moves 3.
    n = answer < count ? answer : count;
    all = answer >= count;
  }
  // An item in use may give up part of its stack, since some units remain in use, but not the
  // whole of it.
  if (all && IsItemEquipped(held, pc.get())) {
    PrintLine("In use!  You may not move this item.");
    return 1;
  }
  const std::int32_t excess = container->GetExcess(held->def, n, capacity);
  // excess is the number of units that do not fit. Of 5 with an excess of 2, 3 are moved; with an
  // excess of 5 nothing is.
  if (excess >= n) {
    PrintLine("There is not enough room");
    return 1;
  }
  if (excess > 0) PrintLineF("Could not put %d %s (too heavy)", excess, NameOf(held->def));
  n -= excess;
  // The new stack is made before the inventory is reduced, so a failure here costs the player
  // nothing.
  CItem* moved = CreateContainerItem(container, capacity, held->defId, n);
  if (!moved) {
    PrintLine("ERROR (PutInContainer): Could not create inventory object");
    return 0;
  }
  // Charges go over while the held stack still has its full count; only then does DecInvItem lower
  // it.
  TransferItemCharges(held, moved);
  if (markSecurity) moved->itemFlags |= CItem::kSecCheck;
  DecInvItem(held, n);
  UpdateSBItem(held);
  return 1;
}

int CGame::TakeFromContainer(CIContainer* container, std::int32_t capacity) {
  int number = 0, position = 0;
  CItem* item = ChooseContained(*this, container, &number, &position);
  if (!item) return 1;
  CItem* held = GetInvItemObj(item->defId);
  if (!held) {
    PrintLine("ERROR (TakeFromContainer): Could not get inventory object");
    return 0;
  }
  // over is the number of units the inventory cannot accept. If that is all of them, the item
  // simply stays where it is.
  const std::int32_t over = OverMaxInvItem(held, item->count);
  if (over >= item->count) return 1;
  // When only part is taken, the units taken carry the definition's charges and the stack left
  // behind keeps its own. When all are taken, the stack's charges go with them.
  const std::uint16_t charges = over > 0 ? (item->def ? item->def->charges : std::uint16_t{0}) : item->charges;
  CVehicle* vehicle = item->ReleaseVehicle();
  if (!ApplyIncInvItem(held, item->count - over, charges, vehicle)) {
    // The vehicle was detached from the contained item before the move. If the move failed without
    // the inventory item receiving it, it goes back, so that it is neither lost nor owned twice.
    if (vehicle && held->GetVehicle() != vehicle) item->SetVehicle(vehicle);
    return 0;
  }
  if (item->HasObject()) held->TakeObjectFrom(*item);
  UpdateSBItem(held);
  if (over > 0) {
    // The stack stays in the container and loses just the units taken: of 5 with 2 over, 3 are
    // deducted. Its weight is adjusted only where a capacity applies.
    container->DecItem(item, item->count - over, capacity != 0);
    return 1;
  }
  CItem* removed = container->Remove(position, capacity != 0);
  // Remove must hand back the very item whose units were copied; any other is not deleted here.
  if (removed != item) {
    PrintLineF("ERROR (TakeFromContainer): Could not remove item %d", number);
    return 0;
  }
  delete item;
  return 1;
}

// Merges the source stack into the destination and deletes the source. Both must be different
// stacks of one type, and vehicles are refused before the destination is asked for.
int CGame::CombineContainerItem(CIContainer* container) {
  int sourceNumber = 0, sourcePosition = 0, number = 0, position = 0;
  PrintLine("Source:");
  CItem* source = ChooseContained(*this, container, &sourceNumber, &sourcePosition);
  if (!source) return 1;
  if (source->def && source->def->kind == kItemVehicle) {
    PrintLine("You may not combine vehicles");
    return 1;
  }
  PrintLine("Destination:");
  CItem* target = ChooseContained(*this, container, &number, &position);
  if (!target) return 1;
  // Without this test a stack would be added to itself and then deleted, and all its units would
  // be lost.
  if (target == source) {
    PrintLine("You must choose different items of the same type");
    return 1;
  }
  if (target->defId != source->defId) {
    PrintLine("You may not combine these items; they must be the same type");
    return 1;
  }
  // A stack an int cannot hold fails as a combine whose charges cannot be
  // merged does, before anything changes: both stay as they were.
  std::int32_t count = source->count;
  if (std::int64_t{target->count} + count > std::numeric_limits<std::int32_t>::max() ||
      !CombineItemCharges(&count, target, source->charges)) {
    PrintLine("ERROR (CombineContainerItem): Failed to combine item charges");
    return 0;
  }
  // Adds count rather than source->count, because CombineItemCharges receives its address and may
  // have changed it.
  target->count += count;
  // The units only move inside the container: its weight stays.
  if (container->Remove(sourcePosition, false) != source) {
    PrintLineF("ERROR (CombineContainerItem): Could not remove item %d", sourceNumber);
    return 0;
  }
  delete source;
  return 1;
}

int CGame::SplitContainerItem(CIContainer* container) {
  int number = 0, position = 0;
  CItem* item = ChooseContained(*this, container, &number, &position);
  if (!item) return 1;
  if (item->count <= 1) {
    PrintLine("You may only split an item with a quantity of 2 or more");
    return 1;
  }
  PrintF("How many of %d? ", item->count);
  const int answer = ReadCount();
  // Nothing to split off: nothing changes, and the menu goes on.
  if (answer <= 0) return 0;
  // At least one unit must stay in the old stack: 5 can be split by 4 at most.
  if (answer >= item->count) {
    PrintLineF("You may only split up to %d", item->count - 1);
    return 1;
  }
  // The capacity is given as 0 because the units are already inside: dividing them needs no room
  // and adds no weight.
  if (!CreateContainerItem(container, 0, item->defId, answer)) {
    PrintLine("ERROR (SplitContainerItem): Could not create inventory object");
    return 0;
  }
  // Reduced only after the new stack exists, so a failure leaves the old one whole.
  item->count -= answer;
  return 1;
}

int CGame::DestroyContainerItem(CIContainer* container, std::int32_t capacity) {
  int number = 0, position = 0;
  CItem* item = ChooseContained(*this, container, &number, &position);
  if (!item) return 1;
  PrintF("Are you sure? ");
  if (!GetYesNo()) return 1;
  // Remove gives the item back to this method, which then has to delete it. The weight is lowered
  // only where a capacity applies.
  if (container->Remove(position, capacity != 0) != item) {
    PrintLineF("ERROR (DestroyContainerItem): Could not remove item %d", number);
    return 0;
  }
  delete item;
  return 1;
}

// Repeats the menu until a key that is no option ends it with 1. The results of the single
// operations are not looked at: a failed one has printed its message, and the menu goes on.
int CGame::UseContainer(CIContainer* container, std::int32_t capacity, bool markSecurity,
                        const CContainerOptions* options) {
  if (!container) {
    PrintLine("ERROR (UseContainer): Missing parameter");
    return 0;
  }
  // Declared outside the test below because options may point to it for the whole loop.
  const CContainerOptions defaults;
  if (!options) options = &defaults;
  bool menu = true;
  for (;;) {
    AutoPause(*this, false);
    if (menu) {
      PrintLine("L: List content");
      PrintLine("P: Put in content");
      if (options->takeAllowed) PrintLine("T: Take from content");
      PrintLine("C: Combine items");
      PrintLine("S: Split items");
      if (options->destroyAllowed) PrintLine("D: Destroy item");
      PrintLine("M: Display menu");
      PrintLine("(<RETURN> to exit)");
      PrintF("Option? ");
    } else {
      PrintF("Option (M for menu)? ");
    }
    // The full menu appears on entry and after M; other rounds show only the short prompt.
    menu = false;
    AutoPause(*this, true);
    switch (InputKey()) {
      case 'C':
        PrintLine("Combine");
        CombineContainerItem(container);
        break;
      case 'D':
        // A forbidden D leaves the menu just as an unknown key does, and so does a forbidden T.
        if (!options->destroyAllowed) {
          PrintNewLine();
          return 1;
        }
        PrintLine("Destroy");
        DestroyContainerItem(container, capacity);
        break;
      case 'L':
        PrintLine("List");
        ListContainer(container, capacity);
        break;
      case 'P':
        PrintLine("Put");
        PutInContainer(container, capacity, markSecurity);
        break;
      case 'S':
        PrintLine("Split");
        SplitContainerItem(container);
        break;
      case 'T':
        if (!options->takeAllowed) {
          PrintNewLine();
          return 1;
        }
        PrintLine("Take");
        TakeFromContainer(container, capacity);
        break;
      case 'M':
        PrintLine("Menu");
        menu = true;
        break;
      default:
        PrintNewLine();
        return 1;
    }
  }
}

int CGame::UseItemContainer(CItem* item, CContainerOptions* options) {
  if (!item) {
    PrintLine("ERROR (UseItemContainer): Missing parameter");
    return 0;
  }
  const int checked = PreprocessGetContainer(item);
  // Only 2 means that the container may be opened; any other result goes straight to the caller.
  if (checked != 2) return checked;
  if (!item->GetContainer()) {
    auto contents = std::unique_ptr<CIContainer>(new (std::nothrow) CIContainer);
    if (!contents) {
      PrintLine("ERROR (UseItemContainer): Could not create container object");
      return 0;
    }
    if (!contents->Init()) {
      PrintLine("ERROR (UseItemContainer): Could not init container object");
      return 0;
    }
    // Contents are made at the first opening and given to the item only after Init succeeded; from
    // here on the item owns them.
    item->SetContainer(contents.release());
  }
  bool mark = false;
  const int definitionSecurity = item->def ? item->def->security : 0;
  const int mapSecurity = mapGameData ? mapGameData->security : 0;
  // Both the container and what is later put into it are marked, unless the definition or the map
  // is exempt. A missing definition or map counts as 0 and so does not exempt.
  if (definitionSecurity != kSecuritySafe && mapSecurity != kSecuritySafe) {
    item->itemFlags |= CItem::kSecCheck;
    mark = true;
  }
  return UseContainer(item->GetContainer(), item->def ? item->def->capacity : 0, mark, options);
}

int CGame::UseVehicleContainer(CVehicle* vehicle) {
  if (!vehicle) {
    PrintLine("ERROR (UseVehicleContainer): Missing parameter");
    return 0;
  }
  const std::int32_t capacity = vehicle->def ? vehicle->def->cargoCap : 0;
  // Here a capacity below 1 closes the cargo, whereas UseItemContainer still opens an item whose
  // capacity is 0.
  if (capacity < 1) {
    PrintLine("You may not store items here.");
    return 1;
  }
  CIContainer* cargo = GetVehicleContainer(vehicle);
  if (!cargo) return 0;
  CContainerOptions options;
  options.takeAllowed = 1;
  options.destroyAllowed = 1;
  // Cargo may be taken out and destroyed, and what is put in is not marked for security.
  return UseContainer(cargo, capacity, false, &options);
}

// Returns 1 when the goods were added or there was nothing to give, 2 when they do not all fit,
// and 0 on failure.
int CGame::GiveCargo(CVehicle* vehicle, std::uint16_t defId, std::int32_t n) {
  const auto* def = itemDefs ? static_cast<const CItemDef*>(itemDefs->Get(defId)) : nullptr;
  if (!def) {
    PrintLine("ERROR (GiveCargo): Failed");
    return 0;
  }
  // As GiveItem: a count below 1 gives nothing, so no stack of negative
  // weight lifts the cargo's room.
  if (n < 1) return 1;
  // Asked for only after the count test, so an empty gift makes no container. A null vehicle gives
  // null here, which is why the next lines may use vehicle without a test.
  CIContainer* cargo = GetVehicleContainer(vehicle);
  if (!cargo) return 0;
  const std::int32_t capacity = vehicle->def ? vehicle->def->cargoCap : 0;
  // All or nothing.
  if (cargo->GetExcess(def, n, capacity) > 0) {
    PrintLine("There is not enough room");
    return 2;
  }
  if (!CreateContainerItem(cargo, capacity, defId, n)) {
    PrintLine("ERROR (GiveCargo): Failed");
    return 0;
  }
  return 1;
}

}  // namespace orvel
