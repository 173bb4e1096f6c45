// Free operations of later pieces that the map code calls. Each does the
// least its caller needs until its owner replaces it (deleting the
// declaration here and the definition in map_load_seams.cpp).
#pragma once

#include <cstdint>

namespace orvel {

class CMapBuffer;
class CQMap;
class CRandomEncTable;
class CVPIList;

// Whether a memory-buffered map record holds map game data.
bool MapBufferHasGameData(const CMapBuffer* buffer);
// Frees a buffered map record whose contents have been taken back.
void FreeMapBufferShell(CMapBuffer* buffer);
// What a buffered map holds: its trigger list with the generation the list
// had when it was current (CGame::triggerListSerial), its quality map and
// its encounter table; null when it holds none.
CVPIList* GetMapBufferTriggers(CMapBuffer* buffer, std::uint32_t* generation);
CQMap* GetMapBufferQMap(CMapBuffer* buffer);
CRandomEncTable* GetMapBufferEncTable(CMapBuffer* buffer);

}  // namespace orvel
