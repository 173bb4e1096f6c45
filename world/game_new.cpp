// A new game: the save slot made afresh and the player character written
// into it, from the data set's template or from character creation.
#include <memory>

#include "framework/folder_journal.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/pc.h"

namespace orvel {

int CGame::NewGameDChar() {
  // The new slot goes in with the player character in it, in one step.
  CFolderJournal slot;
  if (!BeginNewSlot(slot) || !PrepNewGame()) {
    PrintLine("ERROR (NewGameDChar): PrepNewGame failed");
    return 0;
  }
  std::unique_ptr<CPC> record = LoadPCTemplate();
  if (!record) {
    PrintLine("ERROR (NewGameDChar): LoadPCTemplate failed");
    return 0;
  }
  std::int16_t* attr = record->attributes;
  const int share = ccPoints / 6;
  for (int i = 0; i < kAttributeCount; ++i) AddSaturated(attr[i], share);
  AddSaturated(record->baseAC, attr[kCON]);
  AddSaturated(record->baseAB, TruncateToInt(static_cast<float>(attr[kDEX]) * ccABMult));
  AddSaturated(record->baseDmgBonus, TruncateToInt(static_cast<float>(attr[kSTR]) * ccDDBMult));
  ClampSecStats(record.get());

  if (CCreatureDef* d = record->creatureDef.get()) {
    d->ac = record->baseAC;
    d->ab = record->baseAB;
    d->dmgCount = record->baseDmgCount;
    d->dmgSides = record->baseDmgSides;
    d->dmgBonus = record->baseDmgBonus;
    // Reflex goes with dexterity and fortitude with constitution, as
    // everywhere else the saves follow the attributes.
    AddSaturated(d->saveRef, std::int64_t{ccSaveMod} + attr[kDEX]);
    AddSaturated(d->saveFort, std::int64_t{ccSaveMod} + attr[kCON]);
    AddSaturated(d->saveWill, std::int64_t{ccSaveMod} + attr[kWIS]);
  }
  if (record->inventory && record->inventory->InitList(itemDefs.get(), vehicleDefs.get())) {
    record->capacity = CarryingCapacity(attr[kSTR], attr[kCON], ccWeightMult);
    record->weight = record->inventory->GetWeight();
  } else {
    PrintLine("WARNING (NewGameDChar): Failed to initialize inventory");
  }
  if (!SavePC(record.get(), dataSet)) {
    PrintLine("ERROR (NewGameDChar): SavePC failed");
    return 0;
  }
  record.reset();
  if (!CommitNewSlot(slot)) {
    PrintLine("ERROR (NewGameDChar): PrepNewGame failed");
    return 0;
  }
  if (!LoadCurrentGame()) {
    PrintLine("ERROR (NewGameDChar): LoadCurrentGame failed");
    return 0;
  }
  mapLoadType = 2;
  return 1;
}

int CGame::NewGameCreateChar() {
  CFolderJournal slot;
  if (!BeginNewSlot(slot) || !PrepNewGame()) return 0;
  CPC* made = nullptr;
  const int result = CreateCharacter(&made);
  delete made;
  // A cancelled or failed creation drops the new slot: the old game stays.
  if (result != 1) return result == 2 ? 2 : 0;
  if (!CommitNewSlot(slot) || !LoadCurrentGame()) return 0;
  mapLoadType = 2;
  return 1;
}

}  // namespace orvel
