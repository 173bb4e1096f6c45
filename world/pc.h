// CPC: the player character. Identity, attributes, combat values, spell
// points, equipment, morale, point-counter modifiers, resistances, quest
// flags, known spells, the inventory, the boarded vehicle and the player's
// own creature (with its own definition), which stands on the map.
//
// pc.dat, in the save slot or as a character template of the data set, is
// read by LoadPC and written by SavePC (pc_file.cpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace orvel {

class CBList;
class CClassDef;
class CCreature;
class CCreatureDef;
class CGInventory;
class CPCResList;
class CPointCounterModList;
class CSizedArray;
class CVehicle;

enum EPCAttribute : std::uint8_t { kSTR = 0, kDEX, kCON, kINT, kWIS, kCHA, kAttributeCount };

class CPC {
 public:
  static constexpr std::uint8_t kPlayerBehaviour = 9;

  CPC();
  ~CPC();
  CPC(const CPC&) = delete;
  CPC& operator=(const CPC&) = delete;

  // The player's own creature definition (behaviour 9), the creature bound
  // to it and an empty inventory. 0 when any cannot be made.
  int Init();
  // The morale categories as words (null without a list).
  std::int16_t* MoraleValues() const;
  int MoraleCount() const;

  std::uint16_t map = 0;
  std::uint16_t baseTile = 0;
  std::uint16_t baseMoveClass = 0;
  std::uint16_t classId = 0;
  CClassDef* classDef = nullptr;
  std::uint16_t raceId = 0;
  std::uint8_t gender = 0;
  // Signed: a template or a class modifier may leave one below 1.
  std::int16_t attributes[kAttributeCount] = {};
  // The armour class and attack bonus are signed amounts (level gains and
  // what is readied may take them below 0); the dice are counts.
  std::int16_t baseAC = 0, baseAB = 0;
  std::uint16_t baseDmgCount = 0, baseDmgSides = 0;
  std::int16_t baseDmgBonus = 0;
  std::int32_t level = 0;
  std::int32_t xp = 0;
  std::uint16_t sp = 0, maxSP = 0;
  std::vector<std::uint16_t> spells;
  std::unique_ptr<CGInventory> inventory;
  std::uint16_t weapon = 0, armour = 0;
  std::uint16_t shield = 0;
  std::uint16_t ammo = 0;
  std::uint16_t equip3 = 0;
  std::int32_t capacity = 0;
  std::int32_t weight = 0;
  std::int16_t moraleTotal = 0;
  std::unique_ptr<CSizedArray> moraleCategories;  // of std::int16_t
  std::unique_ptr<CPointCounterModList> pointMods;
  std::unique_ptr<CPCResList> resistances;
  std::int16_t vehicleAC = -1;
  std::uint8_t ammoClass = 0;
  std::uint8_t ammoClass2 = 0;
  // The definition outlives the creature that refers to it.
  std::unique_ptr<CCreatureDef> creatureDef;
  std::unique_ptr<CCreature> creature;
  std::unique_ptr<CVehicle> vehicle;
  std::unique_ptr<CBList> flags;
  std::uint8_t pcFlags = 0;  // bit 1: asleep
};

// The carrying capacity in thousandths: (strength + stamina) x the weight
// multiplier x 1000, kept within the int range.
std::int32_t CarryingCapacity(int strength, int stamina, int weightMult);

// pc.dat. The loaders start from the record as it is (its defaults) and
// keep every field whose key is missing.
int LoadPC(CPC* pc, const char* path, int minimumCapacity);
int LoadPCBySlot(CPC* pc, int slot, int minimumCapacity);
// Written to a temporary file renamed into place: 0 (the old file intact)
// when anything cannot be written.
int SavePC(const CPC* pc, const char* path);
int SavePC(const CPC* pc, int slot);

// The list lines of pc.dat.
// "count; flag value; ..." into a new list replacing the one held.
int LoadCreateBListOpenFile(std::FILE* file, std::unique_ptr<CBList>& list);
// "%s: %d" (key, count) and "; %d %d" for each non-zero flag, a line end.
int SaveBListOpenFile(std::FILE* file, const CBList* list, const char* key);
// "total count v1 v2 ...": at most count values are kept.
int LoadPCMoraleOpenFile(std::FILE* file, CPC* pc);
int SavePCMoraleOpenFile(std::FILE* file, const CPC* pc);

}  // namespace orvel
