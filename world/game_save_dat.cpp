// "save.dat" in the save slot: the game-wide state that is neither the
// player's nor a map's.
#include <cstdio>
#include <cstring>

#include "framework/data_file_reader.h"
#include "framework/number_utils.h"
#include "framework/safe_file_writer.h"
#include "framework/text_facade.h"
#include "world/game.h"
#include "world/save_paths.h"

namespace orvel {
namespace {

void MakeGameDatPath(char* buffer, std::size_t size, int n) {
  // The number follows the base directly, so slot 2 gives the base plus "2\save.dat". snprintf
  // cuts a path that would not fit and still ends it with a zero byte.
  std::snprintf(buffer, size, "%s%d\\save.dat", GetSaveDirBase(), n);
}

// A return point of the file: three numbers, the cell signed.
void ReadReturnPoint(const char* text, ReturnPoint& point) {
  // All three numbers must parse before the point is touched: a cut line such as "12 5" leaves the
  // old point whole instead of half replaced.
  int map = 0, x = 0, y = 0;
  if (std::sscanf(text, "%d %d %d", &map, &x, &y) == 3) {
    // The words the save stores.
    point.map = WrapCast<std::uint16_t>(map);
    point.x = WrapCast<std::int16_t>(x);
    point.y = WrapCast<std::int16_t>(y);
  }
}

// Text that does not start with a number leaves the field as it was.
void ReadByteValue(const char* text, std::uint8_t& field) {
  int value = 0;
  // The byte the save stores.
  if (std::sscanf(text, "%d", &value) == 1) field = WrapCast<std::uint8_t>(value);
}

}  // namespace

// Most values are written only when they are not zero, and LoadGameDat leaves a field alone when
// its line is absent. A zero therefore survives a save and load only if the field is already zero
// before loading; RestartFromSave clears the return points, foodTimer and won first. SaveGame
// gives up the whole save when this returns 0.
int CGame::SaveGameDat() {
  char path[kSavePathSize];
  MakeGameDatPath(path, sizeof path, dataSet);
  CSafeFileWriter writer;
  std::FILE* file = writer.Open(path);
  if (!file) {
    PrintLineF("ERROR (SaveGameDat): Could not open file: %s", path);
    return 0;
  }
  std::fprintf(file, "%s\n\n", kSaveTagLine);
  std::fprintf(file, "DATAID: %d\n", dataSet);
  // The keys stand here without the colon, which the format adds, while LoadGameDat compares with
  // it. Level 0 has no digit, level 1 is "EXITMAP2". A key changed here must change there too.
  static const char* const kExitKeys[3] = {"EXITMAP", "EXITMAP2", "EXITMAP3"};
  for (int level = 0; level < 3; ++level) {
    const ReturnPoint& p = returnPoints[level];
    // Map 0 marks an unused level. Map 12 with cell 5,-1 at level 1 becomes "EXITMAP2: 12 5 -1".
    if (p.map != 0) std::fprintf(file, "%s: %d %d %d\n", kExitKeys[level], p.map, p.x, p.y);
  }
  // The points alone decide: with none left, the power is not saved either.
  if (lightPoints != 0) std::fprintf(file, "LIGHT: %d %d\n", lightPoints, lightPower);
  if (lightTimer != 0) std::fprintf(file, "LIGHTTIMER: %d\n", lightTimer);
  // The timer decides but is written second, and the loader reads in the same order. Without this
  // line foodRate keeps the value RestartFromSave took from food.
  if (foodTimer != 0) std::fprintf(file, "FOOD: %d %d\n", foodRate, foodTimer);
  if (negateTurns != 0) std::fprintf(file, "XTURNS: %d\n", negateTurns);
  if (won != 0) std::fprintf(file, "WON: %d\n", won);
  // Written without a test, so a direction of 0 also replaces the one held at load.
  std::fprintf(file, "BORDERDIR: %d\n", lastStepDir);
  if (terrainEffectState != 0) std::fprintf(file, "TES: %d\n", terrainEffectState);
  const TerrainEffectPoints& t = terrainEffectPoints;
  if (t.effectId != 0)
    std::fprintf(file, "TESPOINTS: %d %d %d %d\n", t.effectId, t.bankedDelay, t.repeatPoints,
                 t.terrainRate);
  // The results of the prints above are not looked at, so this is the one check between opening
  // the file and reporting success.
  if (!writer.Commit()) {
    PrintLineF("ERROR (SaveGameDat): Could not open file: %s", path);
    return 0;
  }
  return 1;
}

// LoadCurrentGame does not look at the result, so a missing file does not stop a load. A malformed
// line is no failure either: its fields stay as they were and the result is still 1.
int CGame::LoadGameDat() {
  char path[kSavePathSize];
  MakeGameDatPath(path, sizeof path, dataSet);
  CDataFileReader reader;
  // A new game has no save.dat yet: every field keeps its value.
  if (!reader.Open(path)) return 0;
  while (const char* keyword = reader.NextKeyword()) {
    // The keyword is copied before the reader is used again, so the comparisons do not depend on
    // what happens to the reader's own text. The longest key compared, "LIGHTTIMER:", has 11
    // characters.
    char key[32];
    BoundedCopy(key, sizeof key, keyword);
    const char* rest = reader.ReadRestOfLine();
    if (!rest) {
      reader.SkipLine();
      continue;
    }
    // Whole keys are compared, colon included, so "EXITMAP:" cannot match "EXITMAP2:" and the
    // order of the branches does not matter.
    if (std::strcmp(key, "EXITMAP:") == 0) {
      ReadReturnPoint(rest, returnPoints[0]);
    } else if (std::strcmp(key, "EXITMAP2:") == 0) {
      ReadReturnPoint(rest, returnPoints[1]);
    } else if (std::strcmp(key, "EXITMAP3:") == 0) {
      ReadReturnPoint(rest, returnPoints[2]);
    } else if (std::strcmp(key, "LIGHT:") == 0) {
      int points = 0, power = 0;
      if (std::sscanf(rest, "%d %d", &points, &power) == 2) {
        // The signed words the save stores.
        lightPoints = WrapCast<std::int16_t>(points);
        lightPower = WrapCast<std::int16_t>(power);
      }
    } else if (std::strcmp(key, "LIGHTTIMER:") == 0) {
      int value = 0;
      // The byte the save stores.
      if (std::sscanf(rest, "%d", &value) == 1) lightTimer = WrapCast<std::uint8_t>(value);
    } else if (std::strcmp(key, "FOOD:") == 0) {
      int rate = 0, timer = 0;
      if (std::sscanf(rest, "%d %d", &rate, &timer) == 2) {
        // The words the save stores.
        foodRate = WrapCast<std::uint16_t>(rate);
        foodTimer = WrapCast<std::uint16_t>(timer);
      }
    } else if (std::strcmp(key, "XTURNS:") == 0) {
      ReadByteValue(rest, negateTurns);
    } else if (std::strcmp(key, "WON:") == 0) {
      ReadByteValue(rest, won);
    } else if (std::strcmp(key, "BORDERDIR:") == 0) {
      int value = 0;
      // The byte the save stores.
      if (std::sscanf(rest, "%d", &value) == 1) lastStepDir = WrapCast<std::uint8_t>(value);
    } else if (std::strcmp(key, "TES:") == 0) {
      ReadByteValue(rest, terrainEffectState);
    } else if (std::strcmp(key, "TESPOINTS:") == 0) {
      int id = 0, delay = 0, repeat = 0, rate = 0;
      // The four values describe one effect and are taken together or not at all.
      if (std::sscanf(rest, "%d %d %d %d", &id, &delay, &repeat, &rate) == 4) {
        // The word and bytes the save stores.
        terrainEffectPoints.effectId = WrapCast<std::uint16_t>(id);
        terrainEffectPoints.bankedDelay = WrapCast<std::uint8_t>(delay);
        terrainEffectPoints.repeatPoints = WrapCast<std::uint8_t>(repeat);
        terrainEffectPoints.terrainRate = WrapCast<std::uint8_t>(rate);
      }
    }
    // A key without a branch, such as "DATAID:", arrives here with nothing changed.
    reader.SkipLine();
  }
  return 1;
}

}  // namespace orvel
