// The map-object records: binding to definitions, names, copies, the owned
// parts and the list teardown.
#include "world/map_object.h"

#include <algorithm>
#include <cstdint>

#include "framework/number_utils.h"
#include "framework/vp_list.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/i_container.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/location.h"
#include "world/script_object_slot.h"
#include "world/treasure_ex_table.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// Gives an empty string, not null, without a definition or a name, so the GetName functions built
// on it can be printed or compared directly.
const char* NameOf(const CDefRecord* def) { return def && def->name ? def->name.get() : ""; }

// Every kind binds its definition the same way.
template <class Object, class Def>
bool Bind(Object& object, std::uint16_t id, Def* definition) {
  // A null definition leaves the object untouched. The list id comes from the caller and defId
  // from the definition, as the two number different lists.
  if (!definition) return false;
  object.listId = id;
  object.def = definition;
  object.defId = definition->id;
  return true;
}

}  // namespace

CMapObject::~CMapObject() { ScriptObjectSlot::ForgetDestroyedObject(this); }

std::uint32_t ObjectSerial::Next() {
  // One thread makes every map object; 0 stands for none, so a wrap skips it.
  static std::uint32_t last = 0;
  // At 4294967295 the first increment wraps to 0 and the second moves on to 1.
  if (++last == 0) ++last;
  return last;
}

void AdjustHitPoints(std::int16_t& hp, std::int64_t delta) {
  // Any change of more than the whole 16-bit range has the same effect.
  const std::int64_t sum = hp + std::clamp<std::int64_t>(delta, -UINT16_MAX, UINT16_MAX);
  // The lower bound is 0 for a living object: 10 hit points and a blow of 30 give a sum of -20,
  // held at 0. A value already at -5 has -5 as its bound, so a blow does not lift it to 0.
  const std::int64_t floor = std::min<std::int64_t>(hp, 0);
  hp = CheckedCast<std::int16_t>(std::clamp<std::int64_t>(sum, floor, INT16_MAX));
}

namespace {

template <class T>
void FreeList(CVPList* list) {
  if (!list) return;
  // The objects are destroyed as T because the destructor of CMapObject is not virtual. T must be
  // the kind the list really holds.
  list->FreeContents<T>();
  delete list;
}

}  // namespace

// Binds the definition and fills in what the record has not set: hit points or an AI mode of 0
// count as unset, so values read before this call survive. A call with no definition returns 0 and
// changes nothing.
int CCreature::InitFromDef(std::uint16_t id, CCreatureDef* definition) {
  if (!Bind(*this, id, definition)) return 0;
  // A maximum past the signed range binds as the largest value, not a negative one.
  if (hp == 0) AdjustHitPoints(hp, definition->maxHP);
  if (aiMode == 0) aiMode = definition->aiMode;
  if (definition->combatFlags & 1) guardFlags |= kGuardDefender;
  // One negative coordinate is enough to replace both with the current cell. The creature must
  // already have its position, or the home stays unset as well.
  if (homeX < 0 || homeY < 0) {
    homeX = x;
    homeY = y;
  }
  // The two definition bits are copied into the state flags; they are set here but not cleared
  // when the definition lacks them.
  if (definition->scriptDefFlags & 1) stateFlags |= kStateTempRepDef;
  if (definition->scriptDefFlags & 2) stateFlags |= kStateTempDef;
  return 1;
}

// An NPC definition read with the name "<NULL>" has none: the creature's
// definition names it then.
const char* CCreature::GetName() const {
  // The same bit that the HIDENAME keyword sets in the NPC definition. Until the creature has been
  // met, its name comes from the creature definition instead.
  constexpr std::uint8_t kHideName = 8;
  if (npcDef && npcDef->name && (!(npcDef->npcFlags & kHideName) || (stateFlags & kStateMet))) return NameOf(npcDef);
  return NameOf(def);
}

const char* CCreature::GetTrueName() const { return npcDef && npcDef->name ? NameOf(npcDef) : NameOf(def); }

int CopyCreature(const CCreature* source, CCreature* target) {
  if (!source || !target) return 0;
  *target = *source;
  return 1;
}

int CLocation::InitFromDef(std::uint16_t id, CLocationDef* definition) {
  if (!Bind(*this, id, definition)) return 0;
  return 1;
}

// An own name wins; without a name or a definition the result is an empty string.
const char* CLocation::GetName() const { return name ? name.get() : NameOf(def); }

int CVehicle::InitFromDef(std::uint16_t id, CVehicleDef* definition) {
  if (!Bind(*this, id, definition)) return 0;
  if (hp == 0) AdjustHitPoints(hp, definition->hp);
  return 1;
}

const char* CVehicle::GetName() const { return name ? name.get() : NameOf(def); }

CItem::~CItem() { FreeObject(); }

int CItem::InitFromDef(std::uint16_t id, CItemDef* definition) {
  if (!Bind(*this, id, definition)) return 0;
  // Charges of 0 are taken as not set, so an item bound again after its last charge gets the
  // definition's number back.
  if (charges == 0) charges = definition->charges;
  return 1;
}

CVehicle* CItem::GetVehicle() const {
  // objectKind_ says what object_ points at; asking for another kind gives null, not a wrongly
  // typed pointer.
  return objectKind_ == ObjectKind::kVehicle ? static_cast<CVehicle*>(object_) : nullptr;
}

CIContainer* CItem::GetContainer() const {
  return objectKind_ == ObjectKind::kContainer ? static_cast<CIContainer*>(object_) : nullptr;
}

CTreasureExTable* CItem::GetTreasure() const {
  return objectKind_ == ObjectKind::kTreasure ? static_cast<CTreasureExTable*>(object_) : nullptr;
}

void CItem::SetVehicle(CVehicle* vehicle) {
  // The item owns its object, so the old one is destroyed first. FreeObject also leaves the kind
  // at kNone, which is why a null argument simply empties the item.
  FreeObject();
  object_ = vehicle;
  if (vehicle) objectKind_ = ObjectKind::kVehicle;
}

void CItem::SetContainer(CIContainer* container) {
  FreeObject();
  object_ = container;
  if (container) objectKind_ = ObjectKind::kContainer;
}

void CItem::SetTreasure(CTreasureExTable* table) {
  FreeObject();
  object_ = table;
  if (table) objectKind_ = ObjectKind::kTreasure;
}

// Hands ownership to the caller without destroying the vehicle. An item that holds another kind is
// left as it is.
CVehicle* CItem::ReleaseVehicle() {
  CVehicle* vehicle = GetVehicle();
  if (!vehicle) return nullptr;
  object_ = nullptr;
  objectKind_ = ObjectKind::kNone;
  return vehicle;
}

void CItem::TakeObjectFrom(CItem& source) {
  // Without this test FreeObject would destroy the very object that is to be moved.
  if (&source == this) return;
  FreeObject();
  object_ = source.object_;
  objectKind_ = source.objectKind_;
  source.object_ = nullptr;
  source.objectKind_ = ObjectKind::kNone;
}

// Deletion needs the real type, which the kind supplies. Both members are reset at the end, so a
// second call finds nothing to free.
void CItem::FreeObject() {
  switch (objectKind_) {
    case ObjectKind::kVehicle: delete static_cast<CVehicle*>(object_); break;
    case ObjectKind::kContainer: delete static_cast<CIContainer*>(object_); break;
    case ObjectKind::kTreasure: FreeTreasureExTable(static_cast<CTreasureExTable*>(object_)); break;
    case ObjectKind::kNone: break;
  }
  object_ = nullptr;
  objectKind_ = ObjectKind::kNone;
}

CIContainer::~CIContainer() { FreeItems(); }

bool CIContainer::Init() {
  // A container that is set up again loses its old items but reuses its list.
  FreeItems();
  if (!items) items = std::make_unique<CVPLinkedList>();
  return items != nullptr;
}

void CIContainer::FreeItems() {
  if (!items) return;
  // The nodes stay in place while their items are deleted, so reading n->next is still valid;
  // RemoveAll then drops the nodes. Deleting an item that holds a container comes back here
  // through the destructors, so nested contents go too.
  for (CVPLinkedListNode* n = items->GetHead(); n; n = n->next) delete static_cast<CItem*>(n->pointer);
  items->RemoveAll();
}

void FreeCreatureList(CVPList* list) { FreeList<CCreature>(list); }
void FreeLocationList(CVPList* list) { FreeList<CLocation>(list); }
void FreeVehicleList(CVPList* list) { FreeList<CVehicle>(list); }
void FreeItemList(CVPList* list) { FreeList<CItem>(list); }

}  // namespace orvel
