// Seams: operations of later pieces that the inventory rules and the item
// commands call. Each does the least its caller needs until its owner builds
// it; the owner deletes the entry here (and its declaration in world/game.h)
// when its own lands.
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/pc.h"

namespace orvel {

// Treasure tables are not applied yet: an opened container gives nothing.
int CGame::DoTreasure(std::uint16_t, CTreasureExTable*, int) { return 1; }

}  // namespace orvel
