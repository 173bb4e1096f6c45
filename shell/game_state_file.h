// The file the interface keeps in "save" between runs: the name of the last
// game loaded or saved. A named save, being a folder in "save", may not take
// this name.
#pragma once

namespace orvel {

constexpr const char* kGameStateFileName = "game.dat";

}  // namespace orvel
