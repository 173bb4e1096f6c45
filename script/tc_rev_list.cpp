// The game's reversal list: made on the first recorded change, undone at map
// set-up (unless a zoom-map entry keeps it for one change of map), when a
// zoom-map battle ends and when the game object goes.
#include <memory>
#include <new>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "script/rev_record.h"
#include "script/tc_rev_seams.h"
#include "world/game.h"

namespace orvel {

int CGame::CreateTCRevList() {
  if (tcRevList) return 1;
  std::unique_ptr<CVPList> list(new (std::nothrow) CVPList());
  if (!list || !list->Init(10)) {
    PrintLine("ERROR (CreateTCRevList): Could not create list");
    return 0;
  }
  tcRevList = std::move(list);
  return 1;
}

int CGame::CGProcessTCRevList() {
  if (!tcRevList) return 1;
  CRevListSets sets;
  sets.tileSet = ohTileSet;
  sets.frameSet = ohDisplay ? ohDisplay->GetFrameSet() : nullptr;
  if (!sets.frameSet) {
    PrintLine("ERROR (CGProcessTCRevList): Could not get frameset");
    return 0;
  }
  sets.soundSet = soundSet.get();
  sets.creatureDefs = creatureDefs.get();
  sets.npcDefs = npcDefs.get();
  if (fpDisplay) {
    sets.vFrameSet = GetFPVFrameSet(fpDisplay);
    if (!sets.vFrameSet) {
      PrintLine("ERROR (CGProcessTCRevList): Could not get vector frameset");
      return 0;
    }
    sets.vTileSet = fpVTileSet;
  }
  const int undone = ProcessTCRevList(tcRevList.get(), sets);
  // Definitions were freed or put back: no creature may keep a stale one.
  RebindCreatureDefs();
  if (undone) FreeTCRevList(tcRevList.release());
  return undone;
}

int CGame::CheckTCRevList() {
  if (mapBits & kMapBitKeepRevList) {
    mapBits = static_cast<std::uint8_t>(mapBits & ~kMapBitKeepRevList);
    return 1;
  }
  return CGProcessTCRevList();
}

}  // namespace orvel
