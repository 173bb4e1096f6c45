// The reader of "DATA<n>\MAPSET.dat": one "M:" entry per map (name of its
// cell file, start), followed by the keyword lines of its borders, up and
// down borders, flags, game-data file and template. The reader prints its
// own lines.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/file_utils.h"  // IsFolderRelativeName

namespace orvel {

class CTileMap;

// Builds the map from its MAPSET.dat entry (or, without one, from
// "DATA<n>\<id>.map" with default fields). 0 when the file cannot be opened
// or the load fails; the map is handed out only on success.
int LoadCreateMapMS(std::unique_ptr<CTileMap>& map, int dataSet, std::uint16_t mapId);

}  // namespace orvel
