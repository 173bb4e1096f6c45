// Seams: operations of later pieces (stores, the inventory rules, attribute
// rules, the effect table) that talking and offering call. Each does the
// least its caller needs until its owner builds it; the owner deletes the
// entry here (and its declaration in world/game.h or rules/talking_seams.h).
#include "rules/talking_seams.h"

#include "framework/text_facade.h"
#include "rules/g_effect.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/pc.h"

namespace orvel {

// No store list is loaded yet, so every store is missing.
int CGame::DoStore(std::uint16_t, CCreature*, int) {
  PrintLine("ERROR (DoStore): Missing store definitions");
  return 0;
}

CItem* CGame::GetInvItemObj(std::uint16_t defId) {
  CItem* item = pc && pc->inventory ? pc->inventory->GetOrCreateItem(defId, defId) : nullptr;
  if (!item) PrintLineF("ERROR (GetInvItemObj): Could not get item: %d", defId);
  return item;
}

// The item's resistances stay until the resistance rules land.
int CGame::DecInvItem(CItem* item, std::int32_t n) {
  if (!item || n < 0 || item->count < n) return 0;
  item->count -= n;
  if (encumbranceOn && pc && item->def) {
    pc->weight -= item->def->weight * n;
    VerifyWeight();
  }
  return 1;
}

int CGame::GiveInvItem(std::uint16_t defId, std::int32_t n) {
  CItem* item = GetInvItemObj(defId);
  if (!item) return 0;
  const std::int32_t over = n > 0 ? OverMaxInvItem(item, n) : 0;
  if (over > 0) {
    if (!CreateGroundItem(defId, over)) {
      PrintLineF("ERROR (GiveInvItem): Could not create ground item %s",
                 item->def && item->def->name ? item->def->name.get() : "");
      return 0;
    }
    n -= over;
  }
  if (n > 0) ApplyIncInvItem(item, n, 0, nullptr);
  UpdateSBItem(item);
  return 1;
}

// Only the attribute itself changes; the values derived from it follow when
// the attribute rules land.
int CGame::AdjustAttrib(int attribute, int change) {
  if (!pc) return 0;
  if (attribute < 0 || attribute >= kAttributeCount) {
    PrintLineF("ERROR (AdjustAttrib): Invalid type %d", attribute);
    return 0;
  }
  int value = pc->attributes[attribute] + change;
  pc->attributes[attribute] = static_cast<std::uint16_t>(value < 1 ? 1 : value);
  return 1;
}


int GetEffectByGID(CGEffect** out, CGEffect* start, std::uint16_t type, CVPList*) {
  if (!out) return 0;
  *out = start && start->type == type ? start : nullptr;
  return 1;
}

}  // namespace orvel
