// Seams of the map code: see map_load_seams.h and the CGame operations
// below, each owned by a later piece.
#include "world/map_load_seams.h"

#include "world/game.h"
#include "world/map_game_data.h"

namespace orvel {

// Nothing is buffered yet.
bool MapBufferHasGameData(const CMapBuffer*) { return false; }
void FreeMapBufferShell(CMapBuffer*) {}
CVPIList* GetMapBufferTriggers(CMapBuffer*, std::uint32_t*) { return nullptr; }
CQMap* GetMapBufferQMap(CMapBuffer*) { return nullptr; }
CRandomEncTable* GetMapBufferEncTable(CMapBuffer*) { return nullptr; }

// --- CGame operations of later pieces ---------------------------------------

// Memory and group buffers: maps are never buffered yet.
int CGame::RestoreMapBuffer(CMapBuffer*) { return 0; }
int CGame::SwitchGroupBuffer() { return 1; }
int CGame::MemoryBufferMap() { return 1; }
int CGame::GroupBufferMap() { return 1; }

// Encounters and enemy groups.
int CGame::InitRandomEncTable() { return 1; }
int CGame::ReloadZMEncList() { return 1; }
std::int32_t CGame::CurrentEncCount() const { return mapGameData ? mapGameData->encCount : 0; }

}  // namespace orvel
