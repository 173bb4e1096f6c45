/*
 * Turns the object in the game's script slot into a reference and back, and stores references
 * behind numbered text handles. A handle is an entry in a fixed ring shared by the whole program,
 * so writing enough new handles overwrites old ones. Creatures are looked up again in the game
 * before use, while other kinds count as live only as long as the slot still holds that very
 * object.
 */
#include "script/script_refs.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "framework/vp_list.h"
#include "world/creature.h"
#include "world/game.h"
#include "world/pc.h"

namespace orvel {
namespace {

using Kind = ScriptObjectSlot::Kind;

// The handles given out, newest last; old ones fall out (and read as none).
constexpr int kHandleCount = 64;
struct Handle {
  std::uint32_t serial = 0;
  ScriptRef ref;
};
Handle gHandles[kHandleCount];
std::uint32_t gLastSerial = 0;

// The address alone is not enough, since a later object may reuse it; kind and serial must match
// too. The pointer is compared, not followed.
bool IsSlotObject(const CGame& game, const ScriptRef& ref) {
  return ref.object && game.scriptObject.GetKind() == ref.kind && game.scriptObject.GetObject() == ref.object &&
         game.scriptObject.GetObjectSerial() == ref.serial;
}

}  // namespace

ScriptRef ScriptRef::OfCreature(CCreature* creature) {
  ScriptRef ref;
  if (creature) {
    ref.kind = Kind::kCreature;
    ref.object = creature;
    ref.serial = creature->serial.Value();
    ref.creature = {creature->listId, creature->serial.Value(), 0};
  }
  return ref;
}

ScriptRef ScriptRefOfSlot(const CGame& game) {
  if (game.scriptObject.GetKind() == Kind::kCreature) return ScriptRef::OfCreature(game.scriptObject.GetCreature());
  ScriptRef ref;
  ref.kind = game.scriptObject.GetKind();
  ref.object = game.scriptObject.GetObject();
  ref.serial = game.scriptObject.GetObjectSerial();
  if (!ref.object) ref.kind = Kind::kNone;
  return ref;
}

void SetSlotToScriptRef(CGame& game, const ScriptRef& ref) {
  // An object already held is left untouched, which also keeps a held iterator with its owner. An
  // iterator the slot does not hold leaves the slot as it is.
  if (IsSlotObject(game, ref)) return;
  if (ref.kind == Kind::kCircleIterator || ref.kind == Kind::kLineIterator) return;
  if (ref.kind == Kind::kCreature) {
    // A creature that has gone yields null here, so the slot is set to no creature rather than to
    // an old address.
    game.scriptObject.SetCreature(LiveCreature(game, ref));
    return;
  }
  game.scriptObject.SetBorrowed(ref.kind, ref.object);
}

CCreature* LiveCreature(const CGame& game, const ScriptRef& ref) {
  return ref.kind == Kind::kCreature ? game.CreatureStillThere(ref.creature) : nullptr;
}

const CPowerContext* LivePowerContext(const CGame& game, const ScriptRef& ref) {
  if (ref.kind != Kind::kPowerContext || !IsSlotObject(game, ref)) return nullptr;
  return game.scriptObject.GetPowerContext();
}

void WriteScriptRefHandle(const ScriptRef& ref, char* text, std::size_t size) {
  if (!ref.object || ref.kind == Kind::kNone) {
    std::snprintf(text, size, "REF:0");
    return;
  }
  // Serial 0 stands for none, so the counter skips it when it wraps.
  if (++gLastSerial == 0) ++gLastSerial;
  // The ring index is the serial modulo 64, so handle 65 takes the entry of handle 1.
  Handle& h = gHandles[gLastSerial % kHandleCount];
  h.serial = gLastSerial;
  h.ref = ref;
  std::snprintf(text, size, "REF:%u", static_cast<unsigned>(gLastSerial));
}

ScriptRef ReadScriptRefHandle(const CGame& game, const char* text) {
  unsigned serial = 0;
  int used = 0;
  // The %n count finds where the number ended, so "REF:12x" is refused. It is tested after the
  // scan has succeeded, because it is not set otherwise.
  if (!text || std::strncmp(text, "REF:", 4) != 0 || std::sscanf(text + 4, "%u%n", &serial, &used) != 1 ||
      text[4 + used] != '\0' || serial == 0)
    return {};
  const Handle& h = gHandles[serial % kHandleCount];
  // The entry may have been reused: once 65 is written, reading "REF:1" finds serial 65 and gives
  // none.
  if (h.serial != serial) return {};
  // Still in the game: a creature on the list, anything else while the slot
  // holds it.
  if (h.ref.kind == Kind::kCreature) return ScriptRef::OfCreature(LiveCreature(game, h.ref));
  if (IsSlotObject(game, h.ref)) return h.ref;
  return {};
}

}  // namespace orvel
