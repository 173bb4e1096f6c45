// CMapGameData: the game data of one map (darkness, wind, encounter table,
// scripts, AI overrides, zoom-map settings, up, down and exit links, saving,
// buffering and the counters that change in play). It is read from the head
// of a map file, before its object-list sections, and written as the first
// part of the map's file in the save slot.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "framework/string_utils.h"

namespace orvel {

// Bits of CMapGameData::flags.
constexpr std::uint8_t kMapInitDone = 1;
constexpr std::uint8_t kMapNoExitMapISC = 2;
constexpr std::uint8_t kMapDoTriggers = 4;
constexpr std::uint8_t kMapNoGroupRetreat = 8;
constexpr std::uint8_t kMapZMCBack = 16;

// NOVM written alone.
constexpr std::uint8_t kNoVMAlways = 255;

class CMapGameData {
 public:
  CMapGameData() = default;
  CMapGameData(const CMapGameData&) = delete;
  CMapGameData& operator=(const CMapGameData&) = delete;

  std::uint8_t flags = 0;
  std::uint8_t dark = 0;
  std::uint8_t wind = 0;
  std::int16_t food = -1;  // below 0: the scenario's rate
  std::uint16_t encTable = 0;
  std::uint8_t egTable = 0;
  std::uint16_t triggerList = 0;
  std::uint16_t startScript = 0;
  std::uint16_t exitScript = 0;
  std::uint16_t turnScript = 0;
  std::uint8_t aiMoveType = 0;
  std::uint8_t aiAttackType = 0;
  std::uint8_t aiAttackMapVehicle = 0;
  std::uint8_t rangedAttack = 0;
  std::uint8_t noVM = 0;
  std::uint8_t noRepGroup = 0;
  std::uint8_t rangedRetreat = 0;
  std::uint8_t security = 0;
  std::uint16_t zmFloor = 0;
  std::uint16_t zmWall = 0;
  std::int8_t zmCWOS = 0;  // a signed margin added on each side of a row
  std::uint16_t zmStartScript = 0;
  OwnedText bStart;
  std::uint8_t upType = 0;
  std::uint16_t upMap = 0;
  std::uint8_t downType = 0;
  std::uint16_t downMap = 0;
  std::uint16_t exitMap = 0;
  // A cell: signed, as the return point it becomes.
  std::int16_t exitX = 0;
  std::int16_t exitY = 0;
  std::uint16_t exitObj = 0;
  std::uint8_t save = 0;
  std::uint16_t group = 0;
  std::uint8_t mBuffer = 0;
  std::uint8_t fBuffer = 0;
  std::uint8_t useCBuffering = 0;
  std::int32_t encCount = 0;
  std::int16_t crTurn = 0;
  std::int16_t pcRep = 0;
};

// Reads the head of a map file, up to its first object-list section. Null
// when the file cannot be opened; a file without keys gives the defaults.
std::unique_ptr<CMapGameData> LoadMapGameDat(const char* path, int dataSet);
// "DATA<n>\map<id>.dat".
std::unique_ptr<CMapGameData> LoadMapGameDatDataMap(int dataSet, int mapId);
// "DATA<n>\<name>.dat"; a name that would leave the data set is not opened.
std::unique_ptr<CMapGameData> LoadMapGameDatDataNamed(int dataSet, const char* name);
// "save\Default<n>\map<id>.dat".
std::unique_ptr<CMapGameData> LoadMapGameDatSave(int dataSet, int mapId);

// The head of a saved map file: the tag line, an empty line, the fields that
// differ from their defaults and a closing empty line.
void WriteMapGameDat(std::FILE* f, const CMapGameData& record);
// Creates the file anew with the head alone. 0 on failure, the old file then
// kept. (The save slot's map files are written whole, head and object lists
// together, by SaveMapObjectFile.)
int SaveMapGameDat(const CMapGameData* record, const char* path);

}  // namespace orvel
