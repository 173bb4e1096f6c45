// The frame set and tile set of a tile display from "<dir>\<prefix>TILESET.dat"
// (prefix "" for the overhead display, "VM" for the view map, "VMA" for the
// alternate view map). Frames come from "<dir>\<prefix><id>.til".
//
// The file holds two sections found independently: "FS:" with "F:" frame
// lines up to "END", and "TS:" with "T:" tile lines anywhere in the file.
// The loaders print their own lines; the sets are handed out only on success.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace orvel {

class CBArraySet;
class CTile;
class CTileSet;

int LoadCreateFS(const char* dir, const char* prefix, std::unique_ptr<CBArraySet>& frameSet);
int LoadCreateFSData(std::unique_ptr<CBArraySet>& frameSet, int dataSet, const char* prefix);
int LoadCreateTS(const char* dir, const char* prefix, std::unique_ptr<CTileSet>& tileSet);
int LoadCreateTSData(std::unique_ptr<CTileSet>& tileSet, int dataSet, const char* prefix);
// One open file: the frame set first, then (only when it worked) the tile set.
int LoadCreateFSTS(std::unique_ptr<CTileSet>& tileSet, std::unique_ptr<CBArraySet>& frameSet,
                   const char* dir, const char* prefix);
int LoadCreateFSTSData(std::unique_ptr<CTileSet>& tileSet, std::unique_ptr<CBArraySet>& frameSet,
                       int dataSet, const char* prefix);

// The section readers; both leave the file rewound.
int ReadFrameSetSection(std::FILE* file, std::unique_ptr<CBArraySet>& frameSet, const char* dir,
                        const char* prefix);
int ReadTileSetSection(std::FILE* file, std::unique_ptr<CTileSet>& tileSet, const char* dir);

// Loads "<dir>\<prefix><id>.til" and appends it under the id; 0 when the file
// cannot be loaded (with its error line) or the set is full.
int LoadFrameByID(CBArraySet* frameSet, int id, const char* dir, const char* prefix);
// One "T:" line, read from just after the key to the end of the line.
int LoadTileEntry(std::FILE* file, CTileSet* tileSet);
// The frames and classes of one "T:" line, from just after the tile id.
int ParseTileLine(std::FILE* file, CTile* tile, std::uint16_t tileId);

// Most frame ids one "T:" line gives a tile; later ones are dropped.
constexpr int kMaxTileFrames = 256;

}  // namespace orvel
