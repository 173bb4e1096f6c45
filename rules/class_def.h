// CClassDef: one class, race or gender of "classes.dat", kept in the game's
// lists by id (the id is the list key, not a field). The file reader, the
// level-up and the small queries are in rules/classes.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/string_utils.h"

namespace orvel {

class CPC;

class CClassDef {
 public:
  CClassDef() = default;
  CClassDef(const CClassDef&) = delete;
  CClassDef& operator=(const CClassDef&) = delete;

  // Positions in baseStats and levelStats.
  enum : int { kHP = 0, kAC, kAB, kDmgCount, kDmgSides, kDDB, kStatCount };
  // Positions in the save triples.
  enum : int { kRef = 0, kFort, kWill, kSaveCount };

  // One level when the experience reaches the next step: 0 when the class
  // has no experience factor, else 1 (whether or not a level was gained).
  int CheckLevelUp(CPC* pc);
  // 1 when the class lists no item types or lists this one.
  int AllowsItemType(std::uint8_t type) const;
  // 1 when the class may learn the complex spell.
  int HasSpell(std::uint16_t spellId) const;

  OwnedText name;
  std::uint16_t tile = 0;
  std::uint8_t levelType = 0;
  std::int32_t xpFactor = 0;
  std::int16_t attrib[6] = {};  // STR AGI STA INT WIS CHA
  std::int16_t baseStats[kStatCount] = {};
  std::int16_t levelStats[kStatCount] = {};
  std::uint8_t stepAC = 0, stepAB = 0, stepDDB = 0;
  std::int16_t baseSaves[kSaveCount] = {};
  std::int16_t levelSaves[kSaveCount] = {};
  std::uint8_t stepSaves[kSaveCount] = {};
  std::vector<std::uint8_t> itemTypes;  // empty: every type
  std::uint8_t spAttrib = 0;            // 1 INT, 2 WIS
  std::uint8_t spStartPercent = 0, spLevelPercent = 0;
  std::vector<std::uint16_t> spells;
  std::vector<std::uint16_t> startSpells;
  std::uint8_t casterType = 0;
  std::uint8_t casterSaveMod = 0;
  std::uint8_t casterDurMod[2] = {};
  std::int16_t pcmMax[2] = {};
  std::uint8_t traps = 0;
};

}  // namespace orvel
