#include "world/script_object_slot.h"

#include "world/power_context.h"

namespace orvel {

namespace {
// The slots that hold a menu line now (an intrusive list: nothing to destroy
// at exit, when lines may still be freed).
ScriptObjectSlot* gTrackedSlots = nullptr;
}  // namespace

void ScriptObjectSlot::Track() {
  const bool want = kind_ == Kind::kMenuLine;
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

void ScriptObjectSlot::Clear() {
  void* object = object_;
  Deleter deleter = deleter_;
  kind_ = Kind::kNone;
  object_ = nullptr;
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

void ScriptObjectSlot::Store(Kind kind, void* object, Deleter deleter) {
  if (object && object == object_) {
    // The same object again: keep it, only its kind and owner may change.
    kind_ = kind;
    deleter_ = deleter;
    Track();
    return;
  }
  Clear();
  if (!object) return;
  kind_ = kind;
  object_ = object;
  deleter_ = deleter;
  Track();
}

}  // namespace orvel
