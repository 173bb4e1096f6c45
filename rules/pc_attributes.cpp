// The player record at game load and the values derived from its
// attributes.
#include <memory>

#include "framework/b_list.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "rules/class_def.h"
#include "rules/pc_attributes.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/i_container.h"
#include "world/inventory.h"
#include "world/item_ops.h"
#include "world/pc.h"
#include "world/point_counter_mod_list.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// The movement class CreatePC gives a player whose record could not be loaded.
constexpr std::uint16_t kMoveLand = 5;

// The class of a player who has none: one shared empty record.
CClassDef* NoneClass() {
  // Static storage keeps the pointer valid for each player whose classDef is set to it.
  static CClassDef* none = [] {
    static CClassDef record;
    record.name.reset(AllocString("None"));
    return &record;
  }();
  return none;
}

int ItemDefCount(const CGame& game) { return game.itemDefs ? game.itemDefs->GetCount() : 0; }

// A derived change against the sign of the attribute's change: the check's
// line, and the call stops there.
bool WrongWay(int change, int derived, const char* increaseFormat, const char* decreaseFormat) {
  // A derived change of 0 passes in both directions, since a small step in an attribute may leave
  // a truncated bonus as it was.
  if (change > 0 && derived < 0) {
    PrintLineF(increaseFormat, derived);
    return true;
  }
  if (change < 0 && derived > 0) {
    PrintLineF(decreaseFormat, derived);
    return true;
  }
  return false;
}

int Truncated(int value, float mult) { return TruncateToInt(static_cast<float>(value) * mult); }

// The carrying capacity and (in a vehicle) the vehicle defence follow the
// attributes.
void ResetCapacity(CGame& game) {
  CPC* pc = game.pc.get();
  pc->capacity = CarryingCapacity(pc->attributes[kSTR], pc->attributes[kCON], game.ccWeightMult);
}

void ResetVehicleDefence(CGame& game) {
  CPC* pc = game.pc.get();
  // A negative value is left untouched, so the defence is recalculated only while it is 0 or more.
  if (pc->vehicleAC < 0) return;
  const CVehicleDef* vd = pc->vehicle ? pc->vehicle->def : nullptr;
  const int intel = pc->attributes[kINT];
  const int dex = pc->attributes[kDEX];
  // The half drops its remainder: 13 and 10 give 11 before the vehicle's ac and pcAttribMod are
  // added. The modifier is added in 64 bits so that the sum is clamped instead of overflowing.
  pc->vehicleAC = SaturateCast<std::int16_t>((intel + dex) / 2 + (vd ? vd->ac : 0) + std::int64_t{game.pcAttribMod});
}

}  // namespace

void AddPerLevel(int& value, int level, int step, int increment) {
  if (level < 1) return;
  // Summed wide: a saved level may be as large as an int holds.
  const std::int64_t steps = step > 0 ? level / step : level;
  // The division drops unfinished steps: level 7 with step 3 and increment 2 adds 4.
  value = SaturateCast<int>(value + std::int64_t{increment} * steps);
}

// The old player is dropped first, so a failed Init leaves no player at all. A record that cannot
// be loaded brings only a warning, and the freshly initialised one is used. A failure in the
// vehicle's cargo or the flag list returns 0 with pc already set.
int CGame::CreatePC() {
  pc.reset();
  auto record = std::make_unique<CPC>();
  if (!record->Init()) return 0;
  pc = std::move(record);
  if (!LoadPCBySlot(pc.get(), dataSet, ItemDefCount(*this))) {
    PrintLine("WARNING (Create PC): Could not load PC");
    pc->baseMoveClass = kMoveLand;
  }
  // The saved id is turned into a pointer. An unknown id leaves classDef null, which
  // ResetAttribVals rejects, while id 0 gets the empty record and is accepted.
  if (pc->classId != 0) {
    pc->classDef = classes ? static_cast<CClassDef*>(classes->GetByID(pc->classId)) : nullptr;
  } else {
    pc->classDef = NoneClass();
  }
  if (!itemDefs) {
    pc->inventory.reset();
  } else if (!pc->inventory || !pc->inventory->InitList(itemDefs.get(), vehicleDefs.get())) {
    PrintLine("WARNING (Create PC): Failed to initialize inventory");
  }
  if (CVehicle* vehicle = pc->vehicle.get()) {
    vehicle->def = vehicleDefs ? static_cast<CVehicleDef*>(vehicleDefs->Get(vehicle->defId)) : nullptr;
    if (vehicle->def) {
      stepSound = vehicle->def->sound1;
      // Cargo is prepared only if the vehicle's definition has a capacity. Unlike the inventory
      // above, a failure here ends the call.
      if (vehicle->cargo && vehicle->def->cargoCap &&
          !InitLLInv(vehicle->cargo->items.get(), itemDefs.get(), vehicleDefs.get()))
        return 0;
    }
  }
  if (!pc->flags) {
    auto flags = std::make_unique<CBList>();
    if (!flags->Init(0)) return 0;
    pc->flags = std::move(flags);
  }
  pcTile = pc->creatureDef ? pc->creatureDef->tile : 0;
  return 1;
}

// Recalculates the base values from race, class, level and attributes. All the checks come before
// the first write, so a call that returns 0 has changed nothing.
int CGame::ResetAttribVals() {
  if (!pc) {
    PrintLine("ERROR (ResetAttribVals): Could not get PC object");
    return 0;
  }
  const CClassDef* c = pc->classDef;
  if (!c) {
    PrintLine("ERROR (ResetAttribVals): Could not get PC class object");
    return 0;
  }
  const CClassDef* r = races ? static_cast<const CClassDef*>(races->GetByID(pc->raceId)) : nullptr;
  if (!r) {
    PrintLineF("ERROR (ResetAttribVals): Could not get race object %d", pc->raceId);
    return 0;
  }
  if (!pc->creature) {
    PrintLine("ERROR (ResetAttribVals): Could not get PC creature object");
    return 0;
  }
  CCreatureDef* d = pc->creatureDef.get();
  if (!d) {
    PrintLine("ERROR (ResetAttribVals): Could not get PC creature definition object");
    return 0;
  }
  const int level = pc->level;
  const int str = pc->attributes[kSTR];
  const int dex = pc->attributes[kDEX];
  const int con = pc->attributes[kCON];
  const int wis = pc->attributes[kWIS];

  int v = r->baseStats[CClassDef::kAC] + c->baseStats[CClassDef::kAC] + con;
  AddPerLevel(v, level, c->stepAC, c->levelStats[CClassDef::kAC]);
  // The live value moves by the change in the base, so whatever was added on top survives: base 10
  // rising to 12 takes a live 13 to 15. The old base must be read here before the next line
  // replaces it.
  AddSaturated(d->ac, std::int64_t{v} - pc->baseAC);
  pc->baseAC = SaturateCast<std::int16_t>(v);

  v = Truncated(dex, ccABMult) + r->baseStats[CClassDef::kAB] +
      c->baseStats[CClassDef::kAB];
  AddPerLevel(v, level, c->stepAB, c->levelStats[CClassDef::kAB]);
  AddSaturated(d->ab, std::int64_t{v} - pc->baseAB);
  pc->baseAB = SaturateCast<std::int16_t>(v);

  v = Truncated(str, ccDDBMult) + r->baseStats[CClassDef::kDDB] +
      c->baseStats[CClassDef::kDDB];
  AddPerLevel(v, level, c->stepDDB, c->levelStats[CClassDef::kDDB]);
  AddSaturated(d->dmgBonus, std::int64_t{v} - pc->baseDmgBonus);
  pc->baseDmgBonus = SaturateCast<std::int16_t>(v);

  // The three arrays run in parallel, also with the class's save arrays: dexterity feeds saveRef,
  // constitution saveFort and wisdom saveWill. Saves have no stored base, so they are overwritten
  // outright.
  const int saveAttrib[CClassDef::kSaveCount] = {dex, con, wis};
  std::int16_t* saves[CClassDef::kSaveCount] = {&d->saveRef, &d->saveFort, &d->saveWill};
  for (int i = 0; i < CClassDef::kSaveCount; ++i) {
    int s = c->baseSaves[i] + ccSaveMod + saveAttrib[i];
    AddPerLevel(s, level, c->stepSaves[i], c->levelSaves[i]);
    *saves[i] = SaturateCast<std::int16_t>(s);
  }

  ResetCapacity(*this);
  ResetVehicleDefence(*this);
  return 1;
}

// This is more than a query: for any type but kModAC each call spends morale, so asking twice
// costs twice.
int CGame::GetPCModifier(int modType) {
  if (!pc) return 0;
  int modifier = modType == kModAC ? 0 : moraleRules.Use(pc.get());
  if (pc->pointMods && pc->pointMods->GetHead())
    modifier += UsePointCMs(pc->pointMods.get(), SaturateCast<std::uint8_t>(modType));
  return modifier;
}

int CGame::GetPCTrapSkill() const { return pc && pc->classDef ? pc->classDef->traps : 0; }


// Carries one attribute change into the values that ResetAttribVals would calculate, without
// recalculating the rest.
int CGame::AdjustAttrib(int attribute, int change) {
  if (attribute < 0 || attribute >= kAttributeCount) {
    PrintLineF("ERROR (AdjustAttrib): Invalid type %d", attribute);
    return 0;
  }
  if (!pc || !pc->creatureDef) return 0;
  CCreatureDef* d = pc->creatureDef.get();
  // Attributes are signed 16-bit values of at least 1.
  const int before = pc->attributes[attribute];
  int after = SaturateCast<std::int16_t>(std::int64_t{before} + change);
  if (after < 1) after = 1;
  // Stored before the switch because ResetCapacity and ResetVehicleDefence read the attributes
  // from the record.
  pc->attributes[attribute] = SaturateCast<std::int16_t>(after);
  // The change that really took place after the limits: 3 lowered by 5 stops at 1, so delta is -2.
  const int delta = after - before;
  switch (attribute) {
    case kSTR: {
      // The difference of the two truncated products keeps the bonus in line with a full
      // recalculation. At a multiplier of 0.5, going from 11 to 12 adds 1 and from 12 to 13 adds
      // nothing.
      const int ddb = Truncated(after, ccDDBMult) - Truncated(before, ccDDBMult);
      if (WrongWay(change, ddb, "ERROR (AdjustAttrib STR): Invalid DDB increase %d",
                   "ERROR (AdjustAttrib STR): Invalid DDB decrease %d"))
        return 0;
      AddSaturated(pc->baseDmgBonus, ddb);
      AddSaturated(d->dmgBonus, ddb);
      ResetCapacity(*this);
      break;
    }
    case kDEX: {
      const int ab = Truncated(after, ccABMult) - Truncated(before, ccABMult);
      if (WrongWay(change, ab, "ERROR (AdjustAttrib DEX): Invalid AB increase %d",
                   "ERROR (AdjustAttrib DEX): Invalid AB decrease %d"))
        return 0;
      AddSaturated(pc->baseAB, ab);
      AddSaturated(d->ab, ab);
      if (WrongWay(change, delta, "ERROR (AdjustAttrib DEX): Invalid REF save increase %d",
                   "ERROR (AdjustAttrib DEX): Invalid REF save decrease %d"))
        return 0;
      AddSaturated(d->saveRef, delta);
      ResetVehicleDefence(*this);
      break;
    }
    case kCON:
      if (WrongWay(change, delta, "ERROR (AdjustAttrib CON): Invalid AC increase %d",
                   "ERROR (AdjustAttrib CON): Invalid AC decrease %d"))
        return 0;
      // Constitution counts one for one, as in ResetAttribVals, so delta is used unscaled.
      AddSaturated(d->ac, delta);
      AddSaturated(pc->baseAC, delta);
      if (WrongWay(change, delta, "ERROR (AdjustAttrib CON): Invalid FORT save increase %d",
                   "ERROR (AdjustAttrib CON): Invalid FORT save decrease %d"))
        return 0;
      AddSaturated(d->saveFort, delta);
      ResetCapacity(*this);
      break;
    case kINT: ResetVehicleDefence(*this); break;
    case kWIS:
      if (WrongWay(change, delta, "ERROR (AdjustAttrib WIS): Invalid WILL save increase %d",
                   "ERROR (AdjustAttrib WIS): Invalid WILL save decrease %d"))
        return 0;
      AddSaturated(d->saveWill, delta);
      break;
    // The other attributes have no derived value to update here.
    default: break;
  }
  return 1;
}

}  // namespace orvel
