#include "world/script_object_slot.h"

#include "world/creature.h"
#include "world/item.h"
#include "world/map_object.h"
#include "world/power_context.h"
#include "world/vehicle.h"

namespace orvel {

namespace {
// The slots that hold a menu line, a map object or a power context now (an
// intrusive list: nothing to destroy at exit, when those may still be freed).
ScriptObjectSlot* gTrackedSlots = nullptr;

using Kind = ScriptObjectSlot::Kind;

// The map object a borrowed object of this kind is; none for other kinds.
const CMapObject* MapObjectOf(Kind kind, void* object) {
  if (!object) return nullptr;
  switch (kind) {
    case Kind::kItem: return static_cast<CItem*>(object);
    case Kind::kCargoVehicle: return static_cast<CVehicle*>(object);
    case Kind::kCreature: return static_cast<CCreature*>(object);
    default: return nullptr;
  }
}

}  // namespace

void ScriptObjectSlot::SetItem(CItem* item) { Store(Kind::kItem, item, nullptr, item); }
void ScriptObjectSlot::SetCargoVehicle(CVehicle* vehicle) {
  Store(Kind::kCargoVehicle, vehicle, nullptr, vehicle);
}
void ScriptObjectSlot::SetCreature(CCreature* creature) { Store(Kind::kCreature, creature, nullptr, creature); }

bool ScriptObjectSlot::SetBorrowed(Kind kind, void* object) {
  if (kind == Kind::kCircleIterator || kind == Kind::kLineIterator) return false;
  Store(object ? kind : Kind::kNone, object, nullptr, MapObjectOf(kind, object));
  return true;
}

std::uint32_t ScriptObjectSlot::GetObjectSerial() const { return mapObject_ ? mapObject_->serial.Value() : 0; }

void ScriptObjectSlot::Track() {
  const bool want = kind_ == Kind::kMenuLine || kind_ == Kind::kPowerContext || mapObject_;
  if (want == tracked_) return;
  if (want) {
    nextTracked_ = gTrackedSlots;
    gTrackedSlots = this;
  } else {
    for (ScriptObjectSlot** link = &gTrackedSlots; *link; link = &(*link)->nextTracked_)
      if (*link == this) {
        *link = nextTracked_;
        break;
      }
    nextTracked_ = nullptr;
  }
  tracked_ = want;
}

void ScriptObjectSlot::ForgetDestroyedLine(const CScriptLine* line) {
  for (ScriptObjectSlot* slot = gTrackedSlots; slot;) {
    ScriptObjectSlot* next = slot->nextTracked_;
    if (slot->object_ == line) slot->Forget(line);
    slot = next;
  }
}

void ScriptObjectSlot::ForgetDestroyedObject(const CMapObject* object) {
  for (ScriptObjectSlot* slot = gTrackedSlots; slot;) {
    ScriptObjectSlot* next = slot->nextTracked_;
    if (slot->mapObject_ == object) {
      slot->Forget(slot->object_);
    } else if (slot->kind_ == Kind::kPowerContext) {
      for (CCreature*& ref : static_cast<CPowerContext*>(slot->object_)->refs)
        if (ref && static_cast<const CMapObject*>(ref) == object) ref = nullptr;
    }
    slot = next;
  }
}

void ScriptObjectSlot::Clear() {
  void* object = object_;
  Deleter deleter = deleter_;
  kind_ = Kind::kNone;
  object_ = nullptr;
  mapObject_ = nullptr;
  deleter_ = nullptr;
  Track();
  // Emptied first, so a deleter that looks at the slot finds it empty.
  if (object && deleter) deleter(object);
}

bool ScriptObjectSlot::Forget(const void* object) {
  // A power context keeps its place; only the removed creature leaves it.
  if (object && kind_ == Kind::kPowerContext)
    for (CCreature*& ref : static_cast<CPowerContext*>(object_)->refs)
      if (ref == object) ref = nullptr;
  if (!object || object != object_ || deleter_) return false;
  kind_ = Kind::kNone;
  object_ = nullptr;
  mapObject_ = nullptr;
  deleter_ = nullptr;
  Track();
  return true;
}

void ScriptObjectSlot::KeepOnly(const std::function<bool(const void* object)>& keep) {
  switch (kind_) {
    case Kind::kItem:
    case Kind::kCargoVehicle:
    case Kind::kCreature:
      if (!keep(object_)) Forget(object_);
      break;
    case Kind::kPowerContext:
      for (CCreature*& ref : static_cast<CPowerContext*>(object_)->refs)
        if (ref && !keep(ref)) ref = nullptr;
      break;
    default:
      break;
  }
}

void ScriptObjectSlot::Store(Kind kind, void* object, Deleter deleter, const CMapObject* mapObject) {
  if (object && object == object_) {
    // The same object again: keep it, only its kind and owner may change.
    kind_ = kind;
    deleter_ = deleter;
    mapObject_ = mapObject;
    Track();
    return;
  }
  Clear();
  if (!object) return;
  kind_ = kind;
  object_ = object;
  deleter_ = deleter;
  mapObject_ = mapObject;
  Track();
}

}  // namespace orvel
