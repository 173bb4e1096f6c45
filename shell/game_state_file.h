// The file the interface keeps in "save" between runs: the name of the last
// game loaded or saved. A named save, being a folder in "save", may not take
// this name.
#pragma once

namespace orvel {

constexpr const char* kGameStateFileName = "game.dat";

// Takes away what a write of the file that a kill cut short left beside it
// (a link as a link), as the start-up recovery does for the folders.
void ClearLeftGameState();

}  // namespace orvel
