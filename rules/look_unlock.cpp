// Looking at a cell and unlocking a door.
#include <vector>

#include "framework/dice.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/effects_table.h"
#include "rules/g_effect.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/location.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

constexpr std::uint8_t kScriptLook = 6;
constexpr std::uint8_t kTargetAlly = 8;

// The effect of the kind on a tile, itself or in its list. 0 after an error.
int FindTileEffect(CGame& game, int tile, std::uint16_t kind, bool* found) {
  *found = false;
  TileInfo info;
  if (!tile || !game.GetTileInfo(tile, &info) || !info.value) return 1;
  CGEffect* effect = game.GetEffect(info.value);
  if (!effect) return 1;
  CGEffect* match = nullptr;
  if (!GetEffectByGID(&match, effect, kind, game.effects.get())) return 0;
  *found = match != nullptr;
  return 1;
}

const char* Text(const OwnedText& text) { return text ? text.get() : nullptr; }

// What the look shows of one object of the cell.
struct Seen {
  bool exists = false;
  bool hidden = false;
  const char* name = nullptr;
  const char* description = nullptr;
  std::int32_t count = 0;
  int vehicleHP = 0, vehicleMax = 0;
  const CCreature* creature = nullptr;
  const CItem* item = nullptr;
};

void PrintCreatureState(const CCreature& c) {
  const int health = CalcPercent(c.hp, c.def ? c.def->maxHP : 0);
  if (health != 0) PrintLineF("HP: %d%%", health);
  if (c.attitude & kTargetAlly) PrintLine("Ally");
  if (c.delay > 0) PrintLine("Delayed");
  if (c.sleep) PrintLine("Sleeping");
  if (c.armsParalysis) PrintLine("Attacks immobilized");
  if (c.legsParalysis) PrintLine("Movement immobilized");
  if (c.delay > 0 || c.sleep) return;
  switch (c.aiMode) {
    case kAIStatic:
      if (!c.legsParalysis) PrintLine("Behavior: Staying in place");
      break;
    case kAIRetreat:
    case kAICornered:
      if (!c.legsParalysis) PrintLine("Behavior: Retreating");
      break;
    case kAIEnraged:
    case kAIAttack:
      if (!c.armsParalysis) PrintLine("Behavior: Attacking");
      break;
    default:
      break;
  }
}

void PrintSeen(CGame& game, const Seen& s) {
  PrintF("%s", s.name ? s.name : "NOTHING!");
  if (s.count > 1)
    PrintLineF(" (%d)", s.count);
  else
    PrintNewLine();
  if (s.description) PrintLine(s.description);
  if (s.vehicleMax) PrintLineF("HP: %d/%d", s.vehicleHP, s.vehicleMax);
  if (s.creature) PrintCreatureState(*s.creature);
  if (s.item && game.encumbranceOn && s.item->def->weight) {
    const std::int32_t count = s.item->count ? s.item->count : 1;
    PrintLineF("Weight: %g", static_cast<double>(UnitsWeight(s.item, count)) * 0.001);
  }
}

// An entry of a cell's stack as a look walks it: the object's kind, list id
// and serial (0 when the entry names none).
struct StackedObject {
  int kind = 0, id = 0;
  std::uint32_t serial = 0;
  bool operator==(const StackedObject&) const = default;
};

StackedObject Stacked(CGame& game, const CQMapEntry* entry) {
  const CMapObject* object = nullptr;
  switch (entry->kind) {
    case kObjCreature: object = game.GetNodeCreature(entry); break;
    case kObjVehicle: object = game.GetQMapVehicle(entry); break;
    case kObjLocation: object = game.GetNodeLocation(entry); break;
    case kObjItem: object = game.GetQMapItem(entry); break;
    default: break;
  }
  return {entry->kind, entry->id, object ? object->serial.Value() : 0};
}

// The item's look script with the item as its subject. 0 after its error.
int RunLookScript(CGame& game, CItem* item) {
  if (!item->refId) {
    PrintLine("ERROR (LOOK): Script ID missing");
    return 0;
  }
  game.scriptObject.SetItem(item);
  game.scriptObjX = item->x;
  game.scriptObjY = item->y;
  game.sFlag = item->bParam ? item->bParam : item->def->bParam;
  // The script may take the item away: its number is kept for the message.
  const std::uint16_t script = item->refId;
  const int ok = game.RunScript(script, kScriptLook);
  game.sFlag = 0;
  if (!ok) {
    PrintLineF("ERROR (LOOK): Script %d failed", script);
    return 0;
  }
  return 1;
}

}  // namespace

int CGame::LOOK(int x, int y) {
  if (dark) {
    PrintLine("DARKNESS!");
    CmdPrompt();
    return 1;
  }
  bool anyShown = false, mapLeft = false;
  const std::uint32_t serial = mapSerial;
  // The cell's stack as the look found it. A look script may remove, move
  // or make things on the cell, and the pool gives a removed entry's slot
  // (and a removed object's list id) to the next one made: after a script,
  // each thing still to come is found again by its kind, list id and
  // object, never by its address, so each is shown at most once, in the
  // order the look found them.
  std::vector<StackedObject> found;
  for (const CQMapEntry* s = GetCellTopObject(x, y, 0, 1); s; s = qmap->GetBelow(s)) found.push_back(Stacked(*this, s));
  auto inStack = [&](const StackedObject& wanted) -> CQMapEntry* {
    for (CQMapEntry* s = GetCellTopObject(x, y, 0, 1); s; s = qmap->GetBelow(s))
      if (Stacked(*this, s) == wanted) return s;
    return nullptr;
  };
  bool scriptRan = false;
  std::size_t at = 0;
  for (CQMapEntry* e = GetCellTopObject(x, y, 0, 1); e;) {
    Seen s;
    CItem* lookItem = nullptr;
    switch (e->kind) {
      case kObjCreature:
        if (CCreature* c = GetNodeCreature(e); c && c->def) {
          s.exists = true;
          s.name = c->GetName();
          s.description = c->npcDef && c->npcDef->description ? Text(c->npcDef->description)
                                                               : Text(c->def->description);
          s.creature = c;
        }
        break;
      case kObjVehicle:
        if (CVehicle* v = GetQMapVehicle(e); v && v->def) {
          s.exists = true;
          s.name = v->GetName();
          s.vehicleHP = v->hp;
          s.vehicleMax = v->def->hp;
          s.description = Text(v->def->description);
        }
        break;
      case kObjLocation:
        if (CLocation* l = GetNodeLocation(e)) {
          s.exists = true;
          s.name = l->GetName();
          s.description = l->def ? Text(l->def->description) : nullptr;
        }
        break;
      case kObjItem:
        if (CItem* i = GetQMapItem(e); i && i->def) {
          s.exists = true;
          s.hidden = i->def->itemFlags & CItemDef::kFlagHidden;
          s.name = Text(i->def->name);
          s.description = Text(i->def->description);
          s.count = i->count;
          s.item = i;
          if (i->itemFlags & CItem::kLookScript) lookItem = i;
        }
        break;
      default:
        PrintNewLine();
        PrintLineF("ERROR (LOOK): Invalid object type %d", e->kind);
        return 0;
    }
    int tile = 0;
    if (s.exists && !s.hidden) GetObjectDisplayTile(&tile, e->kind, e->id);
    bool hiddenTile = false;
    if (s.exists && !s.hidden && !FindTileEffect(*this, tile, kEffectHidden, &hiddenTile)) return 0;
    const bool shown = s.exists && !s.hidden && !hiddenTile;
    if (shown) PrintSeen(*this, s);
    CQMapEntry* below = qmap->GetBelow(e);
    if (lookItem) {
      if (!RunLookScript(*this, lookItem)) return 0;
      if (mapSerial != serial) {
        mapLeft = true;
        break;
      }
      // A game the script ended takes no more looks and no prompt.
      if (!acceptCommands) return 1;
      scriptRan = true;
    }
    if (scriptRan)
      for (below = nullptr; !below && ++at < found.size();) below = inStack(found[at]);
    else
      ++at;
    anyShown = anyShown || shown;
    if (shown && below) PrintF("-- ");
    e = below;
  }
  if (!anyShown && !mapLeft) {
    const int tile = GetTileResolved(x, y);
    const char* name = tile ? GetTileName(tile) : nullptr;
    PrintLine(name ? name : "NOTHING!");
  }
  CmdPrompt();
  return 1;
}

int CGame::UnlockAt(int x, int y) {
  CItem* door = GetItemAt(x, y, 1);
  if (!door || !door->def) {
    bool locked = false;
    if (!FindTileEffect(*this, GetTileResolved(x, y), kEffectLDoor, &locked)) return 0;
    PrintLine(locked ? "NO KEY WILL FIT!" : "NOTHING TO UNLOCK THERE!");
    CmdPrompt();
    return 1;
  }
  const char* failure = "NOTHING TO UNLOCK THERE!";
  if (GetEffectiveItemType(door) == kItemDoor) {
    const std::uint16_t keyId = door->refId ? door->refId : door->def->refId;
    CGInventory* inventory = pc ? pc->inventory.get() : nullptr;
    CItem* key = nullptr;
    if (keyId) {
      key = inventory ? inventory->GetItem(keyId) : nullptr;
      failure = "NO KEY WILL FIT!";
    } else {
      // A used-up key slot must not hide another key held.
      key = inventory ? inventory->FindHeldType(kItemKey) : nullptr;
      failure = "NO KEY!";
    }
    if (key && key->count > 0) {
      // A key made for this door opens it again; a common key breaks.
      if (!keyId) UseOneInvItem(key);
      if (door->defender) {
        ProvokeNPCGroup(door->defender, 0);
        AddReputation(door->defender, -1);
      }
      if (keyId) PrintLineF("Unlocked with %s", key->def && key->def->name ? key->def->name.get() : "");
      if (!items || items->GetByIndex(door->listId - 1) != door || !items->Set(door->listId, nullptr)) return 0;
      if (!RemoveTopCellObject(door->x, door->y)) {
        delete door;
        return 0;
      }
      delete door;
      needRedraw = 1;
      DoTurn();
      return 1;
    }
  }
  PrintLine(failure);
  CmdPrompt();
  return 1;
}

}  // namespace orvel
