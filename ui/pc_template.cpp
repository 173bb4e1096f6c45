// The data set's player-character template and the clamp of the values
// derived from it.
#include <cstdio>
#include <memory>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/game.h"
#include "world/pc.h"

namespace orvel {
namespace {

// Makes a player record from the current data set's file and keeps negative combat values within
// limits. A record that cannot be loaded still comes back with defaults and this move class.
constexpr std::uint16_t kMoveLand = 5;

}  // namespace

// Null means only that Init failed; a failed load just prints a warning. The caller owns the
// record.
std::unique_ptr<CPC> CGame::LoadPCTemplate() {
  auto record = std::make_unique<CPC>();
  if (!record->Init()) return nullptr;
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\pc.dat", dataSet);
  if (!LoadPC(record.get(), path, itemDefs ? itemDefs->GetCount() : 0)) {
    PrintLine("WARNING (LoadPCTemplate): Could not load PC template file; using internal defaults");
    record->baseMoveClass = kMoveLand;
  }
  return record;
}

void CGame::ClampSecStats(CPC* record) {
  if (!record) return;
  if (record->baseAC < 0) record->baseAC = 0;
  if (record->baseAB < 0) record->baseAB = 0;
  if (record->baseDmgBonus < 0) {
    if (record->baseDmgSides == 0) {
      // The penalty may take at most one point per die: with 2 dice, -5 becomes -2 and -1 stays.
      record->baseDmgBonus = 0;
    } else if (record->baseDmgBonus < -static_cast<int>(record->baseDmgCount)) {
      record->baseDmgBonus = SaturateCast<std::int16_t>(-static_cast<int>(record->baseDmgCount));
    }
  }
}

}  // namespace orvel
