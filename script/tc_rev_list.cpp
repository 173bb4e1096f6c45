// Undoing the game's reversal list into the sets it changed: at map set-up,
// when a zoom-map battle ends and when the game object goes.
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "script/rev_record.h"
#include "world/game.h"

namespace orvel {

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
    sets.vFrameSet = fpDisplay->GetVFrameSet();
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

}  // namespace orvel
