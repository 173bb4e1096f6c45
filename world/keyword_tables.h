// The keyword enumerations of the data files: each parse turns a word into
// its value (exact case; otherwise the word's leading digits, cut to the
// enumeration's width), each name turns a value back into its keyword.
#pragma once

#include <cstdint>

namespace orvel {

std::uint8_t ParseObjectKind(const char* word);
std::uint8_t ParseAIMode(const char* word);
std::uint16_t ParseItemType(const char* word);
std::uint8_t ParseItemRefType(const char* word);
std::uint8_t ParseLocationType(const char* word);
std::uint16_t ParseLocationKind(const char* word);
std::uint8_t ParsePosType(const char* word);
std::uint16_t ParsePowerType(const char* word);
std::uint16_t ParseEffectType(const char* word);
std::uint8_t ParseModType(const char* word);
std::uint8_t ParsePCResType(const char* word);
std::uint16_t ParseItemSpellType(const char* word);
std::uint8_t ParseSaveType(const char* word);
std::uint16_t ParseGiveType(const char* word);
std::uint8_t ParseAIAttackType(const char* word);
std::uint8_t ParseSBField(const char* word);
std::uint8_t ParseSecurity(const char* word);
std::uint16_t ParseRangeFXColor(const char* word);

// Null for a value without a keyword; only the low byte is looked at.
const char* GetAIModeName(unsigned value);
const char* GetItemRefTypeName(unsigned value);
const char* GetLocationTypeName(unsigned value);
const char* GetModTypeName(unsigned value);
const char* GetPCResTypeName(unsigned value);

// Values used by the rules by name.
enum EObjectKind : std::uint8_t {
  kObjCreature = 1, kObjVehicle = 2, kObjLocation = 3, kObjItem = 4, kObjTrigger = 5, kObjScript = 6
};
enum EAIMode : std::uint8_t {
  kAINone = 0, kAIInactive = 1, kAIStatic = 2, kAIHostile = 3, kAIFollow = 4, kAIWander = 5,
  kAIRetreat = 6, kAIEnraged = 7, kAIAttack = 8, kAIPlayer = 9, kAIOffMap = 10, kAICornered = 11,
  kAIMerchant = 12
};
enum EItemType : std::uint16_t {
  kItemCurrency = 1, kItemFood, kItemDoor, kItemKey, kItemTool, kItemWeapon, kItemArmor,
  kItemShield, kItemAmmo, kItemSpell, kItemLight, kItemContainer, kItemNegate, kItemView,
  kItemVehicle, kItemIContainer, kItemScript
};
enum EItemSpellType : std::uint16_t {
  kSpellLight = 1, kSpellTeleportUp, kSpellTeleportDown, kSpellTeleportRandom, kSpellExit, kSpellRemoveMapObj,
  kSpellDamage, kSpellKill, kSpellScript
};
enum EPowerType : std::uint16_t {
  kPowerLParalyze = 1, kPowerAParalyze, kPowerTheft, kPowerDarkness, kPowerDamage, kPowerPoison, kPowerSleep,
  kPowerStun, kPowerHealSelf, kPowerTransferHP, kPowerSleepEx, kPowerPenalty, kPowerScript = 13
};
// Link types of a location; 6 is the OBJLINK form (no keyword).
enum ELocationType : std::uint8_t {
  kLocTypeNormal = 1, kLocTypeEnter = 2, kLocTypeExit = 3, kLocTypeBorder = 4, kLocTypeEnterBorder = 5,
  kLocTypeObjLink = 6
};
enum EPosType : std::uint8_t { kPosNone = 0, kPosGiven = 1, kPosOffset = 2, kPosCurrent = 3, kPosMap = 4 };
enum EEffectType : std::uint16_t {
  kEffectPower = 1, kEffectCounter, kEffectLDoor, kEffectBoard, kEffectGet, kEffectUD = 6, kEffectUse, kEffectHidden,
  kEffectMulti
};
enum ESaveType : std::uint8_t { kSaveFort = 1, kSaveRef = 2, kSaveWill = 3 };
enum ELocationKind : std::uint16_t {
  kLocKindNormal = 1, kLocKindUp = 2, kLocKindDown = 3, kLocKindUpDown = 5, kLocKindSign = 6
};
enum ESBField : std::uint8_t {
  kSBFieldHP = 1, kSBFieldFood, kSBFieldXP, kSBFieldGold, kSBFieldVHP, kSBFieldTorches,
  kSBFieldWind, kSBFieldSP
};
enum EAIAttackType : std::uint8_t { kAIAttackNormal = 1, kAIAttackClosest = 2, kAIAttackZoom = 3 };

}  // namespace orvel
