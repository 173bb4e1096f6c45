// Object references that ScriptVal moves between the script's registers and
// Def lines. A reference written into a Def line is an opaque handle (a
// serial number), never an address; reading it back gives the object only
// while it is still in the game, else none.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/map_object.h"
#include "world/script_object_slot.h"

namespace orvel {

class CGame;
class CCreature;
struct CPowerContext;

struct ScriptRef {
  ScriptObjectSlot::Kind kind = ScriptObjectSlot::Kind::kNone;
  void* object = nullptr;
  // A map object's serial (0 for other kinds): the slot's object is the one
  // referred to only while it is the same object, not one made later at its
  // address.
  std::uint32_t serial = 0;
  // A creature is found again by its slot and serial (its address may
  // already hold another).
  HeldObject creature;
  static ScriptRef OfCreature(CCreature* creature);
};

// What scriptObject holds now.
ScriptRef ScriptRefOfSlot(const CGame& game);
// scriptObject takes the reference; an iterator is only ever the one the
// slot holds already (the slot owns it), so it is never adopted twice.
void SetSlotToScriptRef(CGame& game, const ScriptRef& ref);
// The creature referred to while it is still on the map's list or is the
// player's; none for any other kind.
CCreature* LiveCreature(const CGame& game, const ScriptRef& ref);
// The power context referred to while scriptObject still holds it.
const CPowerContext* LivePowerContext(const CGame& game, const ScriptRef& ref);
// The handle text of a reference ("REF:0" for none).
void WriteScriptRefHandle(const ScriptRef& ref, char* text, std::size_t size);
// The reference of a handle text; none for any other text or a stale handle.
ScriptRef ReadScriptRefHandle(const CGame& game, const char* text);

}  // namespace orvel
