#include "world/script_object_slot.h"

#include "world/power_context.h"

namespace orvel {

void ScriptObjectSlot::Clear() {
  void* object = object_;
  Deleter deleter = deleter_;
  kind_ = Kind::kNone;
  object_ = nullptr;
  deleter_ = nullptr;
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
  return true;
}

void ScriptObjectSlot::Store(Kind kind, void* object, Deleter deleter) {
  if (object && object == object_) {
    // The same object again: keep it, only its kind and owner may change.
    kind_ = kind;
    deleter_ = deleter;
    return;
  }
  Clear();
  if (!object) return;
  kind_ = kind;
  object_ = object;
  deleter_ = deleter;
}

}  // namespace orvel
