// CClassDef: one class, race or gender of "classes.dat", kept in the game's
// lists by id. Only the record is here; its file reader and its rules come
// with the class rules.
#pragma once

#include <cstdint>

#include "framework/string_utils.h"

namespace orvel {

class CClassDef {
 public:
  CClassDef() = default;
  CClassDef(const CClassDef&) = delete;
  CClassDef& operator=(const CClassDef&) = delete;

  // Positions in baseStats and levelStats.
  enum : int { kHP = 0, kAC, kAB, kDmgCount, kDmgSides, kDDB, kStatCount };
  // Positions in the save triples.
  enum : int { kRef = 0, kFort, kWill, kSaveCount };

  OwnedText name;
  std::uint16_t tile = 0;
  std::uint8_t levelType = 0;
  std::int32_t xpFactor = 0;
  std::int16_t attrib[6] = {};
  std::int16_t baseStats[kStatCount] = {};
  std::int16_t levelStats[kStatCount] = {};
  std::uint8_t stepAC = 0, stepAB = 0, stepDDB = 0;
  std::int16_t baseSaves[kSaveCount] = {};
  std::int16_t levelSaves[kSaveCount] = {};
  std::uint8_t stepSaves[kSaveCount] = {};
};

}  // namespace orvel
