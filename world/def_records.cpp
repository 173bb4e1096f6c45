/*
 * Manages what the definition records own: names, power contents, and the objects held in the
 * definition lists. CPower holds either ranges or a script, and its setters and destructor all go
 * through ClearContent, so the old content is released before anything replaces it. The list
 * helpers are templates on the concrete definition type, wrapped by one plain function per kind.
 * The copy functions share CopyBase for the common fields, then copy their own and reset the owned
 * sub-objects.
 */
#include "world/def_records.h"

#include "framework/vp_list.h"
#include "framework/dice.h"
#include "world/keyword_tables.h"

namespace orvel {

int CDefRecord::SetName(const char* text) {
  name = MakeText(text);
  return 1;
}

CPower::~CPower() { ClearContent(); }

bool CPower::RollChance() const { return CheckPercentChance(chance) != 0; }

// The pairs arrive by value, so clearing the old ranges first cannot touch them. An empty vector
// still sets kRanges.
void CPower::SetRanges(std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs) {
  ClearContent();
  ranges = std::move(pairs);
  content = Content::kRanges;
}

void CPower::SetScript(CVPIList* loaded) {
  ClearContent();
  script = loaded;
  // A null script counts as no content, so kScript implies a non-null pointer.
  content = loaded ? Content::kScript : Content::kNone;
}

void CPower::ClearContent() {
  // The kind decides whether there is a script to free, so it is reset only after this test.
  if (content == Content::kScript) FreeScript(script);
  script = nullptr;
  ranges.clear();
  content = Content::kNone;
}

namespace {

// CDefRecord has no virtual destructor, so each object must be deleted as its concrete type for
// its texts and sub-objects to be freed. Def must match what the list holds.
template <typename Def>
void FreeDefList(CVPList* list) {
  if (!list) return;
  for (int i = 1; i <= list->GetCount(); ++i) delete static_cast<Def*>(list->GetByIndex(i - 1));
  delete list;
}

template <typename Def>
int DeleteDefById(CVPList* list, std::uint16_t id) {
  // Ids start at 1 and indexes at 0: id 5 is read from index 4, and id 0 names no slot.
  if (!list || id == 0 || id > list->GetCount()) return 0;
  auto* def = static_cast<Def*>(list->GetByIndex(id - 1));
  if (!def) return 0;
  // The slot is emptied before the delete, so the list does not keep a dangling pointer.
  list->Set(id, nullptr);
  delete def;
  return 1;
}

}  // namespace

void FreeCreatureDefList(CVPList* list) { FreeDefList<CCreatureDef>(list); }
void FreeNPCDefList(CVPList* list) { FreeDefList<CNPCDef>(list); }
void FreeLocationDefList(CVPList* list) { FreeDefList<CLocationDef>(list); }
void FreeVehicleDefList(CVPList* list) { FreeDefList<CVehicleDef>(list); }
void FreeItemDefList(CVPList* list) { FreeDefList<CItemDef>(list); }
int DeleteCreatureDefById(CVPList* list, std::uint16_t id) { return DeleteDefById<CCreatureDef>(list, id); }
int DeleteNPCDefById(CVPList* list, std::uint16_t id) { return DeleteDefById<CNPCDef>(list, id); }

namespace {

void CopyBase(const CDefRecord& s, CDefRecord& t) {
  t.name = MakeText(s.name.get());
  t.id = s.id;
  t.description = MakeText(s.description.get());
  t.kind = s.kind;
  t.tile = s.tile;
  t.vtile = s.vtile;
}

}  // namespace

int CopyCreatureDef(const CCreatureDef* s, CCreatureDef* t) {
  // A null or self copy changes nothing yet still returns 1. Without the self test, the reset
  // below would destroy the creature's own power.
  if (!s || !t || s == t) return 1;
  CopyBase(*s, *t);
  t->moveClass = s->moveClass;
  t->aiMode = s->aiMode;
  t->defFlags = s->defFlags;
  t->maxHP = s->maxHP;
  t->ac = s->ac;
  t->ab = s->ab;
  t->dmgCount = s->dmgCount;
  t->dmgSides = s->dmgSides;
  t->dmgBonus = s->dmgBonus;
  t->range = s->range;
  t->rangeFX = s->rangeFX;
  t->attackDelay = s->attackDelay;
  t->saveRef = s->saveRef;
  t->saveFort = s->saveFort;
  t->saveWill = s->saveWill;
  t->combatFlags = s->combatFlags;
  t->xp = s->xp;
  t->treasure = s->treasure;
  t->boardFlags = s->boardFlags;
  t->board1 = s->board1;
  t->board2 = s->board2;
  t->wind = s->wind;
  t->eGroup = s->eGroup;
  t->eGroupTreasure = s->eGroupTreasure;
  t->arEffect = s->arEffect;
  t->ePower = s->ePower;
  t->power.reset();  // a copy never shares or owns the source's power
  t->resistance = s->resistance;
  t->killScript = s->killScript;
  t->refId = s->refId;
  t->type1 = s->type1;
  t->type2 = s->type2;
  t->pLevel = s->pLevel;
  t->scriptDefFlags = s->scriptDefFlags;
  return 1;
}

int CopyNPCDef(const CNPCDef* s, CNPCDef* t) {
  if (!s || !t || s == t) return 1;
  CopyBase(*s, *t);
  t->conversation.reset();
  t->cConv = s->cConv;
  t->store = s->store;
  t->aiMode = s->aiMode;
  t->anchor = s->anchor;
  t->npcFlags = s->npcFlags;
  t->offer.reset();
  t->gift.reset();
  return 1;
}

}  // namespace orvel
