// Definition records: one description per kind of creature, NPC personality,
// location, vehicle and item, held in CGame's definition lists by id, with
// the small records that hang off them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/string_utils.h"

namespace orvel {

class CVPIList;
class CVPList;

// A heap copy of a text that may be absent (null stays null).
inline OwnedText MakeText(const char* text) { return OwnedText(text ? AllocString(text) : nullptr); }

// Frees a loaded script (its lines, then the list); none is nothing.
int FreeScript(CVPIList* script);

class CDefRecord {
 public:
  CDefRecord() = default;
  CDefRecord(const CDefRecord&) = delete;
  CDefRecord& operator=(const CDefRecord&) = delete;

  // Replaces the name by a copy; null leaves no name.
  int SetName(const char* text);

  OwnedText name;
  std::uint16_t id = 0;
  OwnedText description;
  std::uint16_t kind = 0;
  std::uint16_t tile = 0;
  std::uint16_t vtile = 0;
};

// A power of a creature definition or of an effect record. Its ranges or its
// script are freed by the kind of content it holds, never by its type.
class CPower {
 public:
  enum class Content : std::uint8_t { kNone, kRanges, kScript };

  CPower() = default;
  ~CPower();
  CPower(const CPower&) = delete;
  CPower& operator=(const CPower&) = delete;

  bool RollChance() const;
  void SetRanges(std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs);
  // Takes ownership of a loaded script.
  void SetScript(CVPIList* loaded);
  void ClearContent();
  Content ContentKind() const { return content; }
  const std::vector<std::pair<std::uint16_t, std::uint16_t>>& Ranges() const { return ranges; }
  CVPIList* Script() const { return script; }

  std::uint16_t id = 0;
  OwnedText message;
  std::uint16_t powerType = 0;
  std::uint16_t range = 0;
  std::uint8_t checkLOS = 0;
  std::uint16_t duration = 0;
  std::uint8_t pLevel = 0;
  std::uint8_t saveType = 0;
  std::uint8_t frequency = 0;
  std::uint8_t turnRate = 0;
  std::uint8_t save = 0;
  std::uint16_t resItem = 0;
  std::uint16_t resRepItem = 0;
  std::uint16_t resCount = 0;
  std::uint16_t resistId = 0;
  // Damage bonuses are signed: a bonus below 0 lowers the roll.
  std::uint16_t dmgCount = 0, dmgSides = 0;
  std::int16_t dmgBonus = 0;
  std::uint16_t fx1 = 0, fx2 = 0;
  std::uint16_t resFx1 = 0, resFx2 = 0;
  std::uint16_t rangeFX = 0;
  std::uint16_t param1 = 0, param2 = 0;
  std::uint16_t rangeCount = 0;
  std::uint8_t chance = 0;
  OwnedText pMessage;
  std::uint8_t powerFlags = 0;

 private:
  Content content = Content::kNone;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> ranges;
  CVPIList* script = nullptr;
};

class CCreatureDef : public CDefRecord {
 public:
  // The armour class and attack bonus that attacks read and the stats show.
  int ArmourClass() const { return ac; }
  int AttackBonus() const { return ab; }

  std::uint16_t moveClass = 0;
  std::uint8_t aiMode = 0;
  std::uint8_t defFlags = 0;
  std::uint16_t maxHP = 0;
  // Signed amounts: the player's own are sums of signed parts (base
  // values, level gains, what it readies, whose bonus may be below 0).
  std::int16_t ac = 0;
  std::int16_t ab = 0;
  std::uint16_t dmgCount = 0, dmgSides = 0;
  std::int16_t dmgBonus = 0;
  std::uint16_t range = 0;
  std::uint16_t rangeFX = 0;
  std::uint8_t attackDelay = 0;
  // Signed: a weak race or a low attribute leaves a save below 0.
  std::int16_t saveRef = 0, saveFort = 0, saveWill = 0;
  std::uint8_t combatFlags = 0;
  std::int32_t xp = 0;
  std::uint16_t treasure = 0;
  std::uint8_t boardFlags = 0;
  std::uint16_t board1 = 0;
  std::uint16_t board2 = 0;
  std::uint8_t wind = 0;
  std::uint16_t eGroup = 0;
  std::uint16_t eGroupTreasure = 0;
  std::uint16_t arEffect = 0;
  std::uint16_t ePower = 0;
  std::unique_ptr<CPower> power;
  std::uint16_t resistance = 0;
  std::uint16_t killScript = 0;
  std::uint16_t refId = 0;
  std::uint8_t type1 = 0, type2 = 0;
  std::uint8_t pLevel = 0;
  std::uint8_t scriptDefFlags = 0;
};

struct CNPCOffer {
  std::uint16_t giveType = 0;
  std::uint16_t id = 0;
  std::int32_t amount = 0;
  std::int32_t minimumGold = 0;
  std::uint8_t chance = 0;
  std::uint16_t requiredFlag = 0;
  OwnedText acceptMessage;
  OwnedText refuseMessage;
  std::uint16_t doneFlag = 0;
};

struct CNPCGive {
  std::uint16_t giveType = 0;
  std::uint16_t id = 0;
  std::int32_t amount = 0;
  std::uint16_t questFlag = 0;
  OwnedText message;
  OwnedText refusalMessage;
  std::uint16_t doneFlag = 0;
};

class CNPCDef : public CDefRecord {
 public:
  OwnedText conversation;
  std::uint16_t cConv = 0;
  std::uint16_t store = 0;
  std::uint8_t aiMode = 0;
  std::uint8_t anchor = 0;
  std::uint8_t npcFlags = 0;
  std::unique_ptr<CNPCOffer> offer;
  std::unique_ptr<CNPCGive> gift;
};

class CLocationDef : public CDefRecord {
 public:
  // locFlags bits
  static constexpr std::uint8_t kFlagVehicles = 1, kFlagNoBaseTile = 2, kFlagAMessageDark = 4, kFlagEnter = 8;

  std::uint8_t locType = 0;
  std::uint8_t trigger = 0;
  std::uint8_t locFlags = 0;
  OwnedText beforeMessage;
  OwnedText afterMessage;
  std::uint16_t sound1 = 0, sound2 = 0;
  std::uint16_t effect1 = 0, effect2 = 0;
  std::uint16_t wait = 0;
  std::uint8_t cBuffering = 0;
};

class CVehicleDef : public CDefRecord {
 public:
  std::uint16_t moveClass = 0;
  std::uint16_t landTerrain = 0;
  std::uint16_t item1 = 0, item2 = 0, item3 = 0;
  float timeFactor = 1.0f;
  std::uint16_t weapon = 0;
  std::uint8_t wind = 0;
  std::int32_t cargoCap = 0;
  std::uint16_t itemDef = 0;
  std::uint16_t sound1 = 0, sound2 = 0;
  std::uint16_t hp = 0;
  std::int16_t ac = -1;
  std::uint8_t vehicleType = 0;
};

// The resistance object of an item definition.
struct CItemResistance {
  std::uint8_t flags = 0;  // bit 1: the id names a resistance group
  std::uint16_t resId = 0;
  std::uint16_t chance = 100;
  std::uint16_t repItem = 0;
  std::uint16_t charges = 0;
};

// The use record of an item (SPELL:).
struct CItemSpell {
  std::uint16_t spellType = 0;
  std::uint16_t lightPower = 0;  // the file never sets it
  std::int16_t value1 = 0;
  std::uint16_t value2 = 0, value3 = 0;
  std::int16_t dmgBonus = 0;
  std::uint16_t dmgCount = 0, dmgSides = 0;
  std::uint8_t pure = 0;
  std::uint16_t value4 = 0, value5 = 0;
};

class CItemDef : public CDefRecord {
 public:
  enum : std::uint8_t {
    kFlagCore = 1, kFlagWeapon = 2, kFlagArmor = 4, kFlagTwoHanded = 16, kFlagNoDark = 32,
    kFlagResistance = 64, kFlagHidden = 128
  };
  // The resistance object exists only while kFlagResistance is set.
  CItemResistance* Resistance() const {
    return (itemFlags & kFlagResistance) ? resistance.get() : nullptr;
  }

  std::uint8_t itemFlags = 0;
  std::int32_t weight = 0;
  OwnedText message;
  std::uint8_t get = 1;
  std::int32_t max = 0;
  std::uint8_t useCharges = 1;
  std::uint16_t charges = 0;
  std::uint16_t power = 0;
  std::int32_t capacity = 0;
  std::uint8_t security = 0;
  // Bonuses are signed: a cursed weapon's or armour's lowers the value.
  std::int16_t acBonus = 0;
  std::int16_t abBonus = 0;
  std::uint16_t dmgCount = 0, dmgSides = 0;
  std::int16_t dmgBonus = 0;
  std::uint16_t range = 0;
  std::uint16_t rangeFX = 0;
  std::uint8_t attackDelay = 0;
  std::uint8_t ndMult = 100;
  std::uint8_t ammoClass = 0;
  std::uint16_t missSound = 0, hitSound = 0;
  std::uint16_t refId = 0;
  std::uint16_t treasure = 0;
  std::uint16_t effect = 0;
  std::uint16_t iScript = 0;
  std::uint16_t gScript = 0;
  std::uint8_t type = 0, bParam = 0;
  std::unique_ptr<CItemResistance> resistance;
  std::unique_ptr<CItemSpell> use;
};

struct ZMPlaceOptions {
  std::uint8_t zmcBack = 0;
  std::int8_t zmcWos = 0;  // a signed margin
};

struct CContainerOptions {
  std::uint8_t takeAllowed = 1;
  std::uint8_t destroyAllowed = 0;
};

// Destroy every definition held, then the list.
void FreeCreatureDefList(CVPList* list);
void FreeNPCDefList(CVPList* list);
void FreeLocationDefList(CVPList* list);
void FreeVehicleDefList(CVPList* list);
void FreeItemDefList(CVPList* list);
// Empty the slot and destroy its definition; 0 when empty or out of range.
int DeleteCreatureDefById(CVPList* list, std::uint16_t id);
int DeleteNPCDefById(CVPList* list, std::uint16_t id);
// Copy every field; the target gets its own name and description and no
// power (creatures), no conversation, offer or gift (NPCs).
int CopyCreatureDef(const CCreatureDef* source, CCreatureDef* target);
int CopyNPCDef(const CNPCDef* source, CNPCDef* target);

}  // namespace orvel
