// Free operations of later pieces that the map code calls. Each does the
// least its caller needs until its owner replaces it (deleting the
// declaration here and the definition in map_load_seams.cpp).
#pragma once

namespace orvel {

class CMapBuffer;
// Whether a memory-buffered map record holds map game data.
bool MapBufferHasGameData(const CMapBuffer* buffer);
// Frees a buffered map record whose contents have been taken back.
void FreeMapBufferShell(CMapBuffer* buffer);

}  // namespace orvel
