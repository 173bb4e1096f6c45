// Zoom maps: the static zoom-map definitions ("zoommapdef<n>.dat") chosen by
// the situation of a fight, the start and corner cells of a zoom map's
// edges (0 top, 1 right, 2 bottom, 3 left), a loaded zoom map made ready to
// enter, and the two placements of the enemy creatures on it.
#pragma once

#include <cstdint>
#include <memory>

namespace orvel {

class CTileMap;
class CVPList;
class CGame;

struct CZoomMapDef {
  // Bits of flags.
  static constexpr std::uint8_t kEBMCol = 1;

  std::uint16_t pTerrain = 0;
  std::uint16_t eTerrain = 0;
  std::uint16_t pTile = 0;
  std::uint16_t eTile = 0;
  std::uint16_t tTile = 0;
  std::uint16_t eDef = 0;
  std::uint8_t vType = 0;
  std::uint8_t eType = 0;
  std::uint8_t flags = 0;
  std::uint8_t random = 0;
  std::uint16_t map = 0;
  std::uint16_t deDef = 0;
};

// The situation a zoom-map definition is matched against.
struct ZoomMapKeys {
  std::uint16_t pTerrain = 0, eTerrain = 0, pTile = 0, eTile = 0, tTile = 0, eDef = 0;
  std::uint8_t vType = 0, eType = 0;
  bool allowEBMCol = false;
};

// Destroys the entries, then the list; null is nothing.
void FreeZoomMapDefs(CVPList* list);
using ZoomMapDefList = std::unique_ptr<CVPList, void (*)(CVPList*)>;
// "DATA<dataSet>\zoommapdef<number>.dat"; null when missing or broken.
ZoomMapDefList LoadZoomMapDefs(int dataSet, int number);
// The first entry that matches (a RANDOM entry only when its roll passes).
const CZoomMapDef* FindZoomMapDef(const CVPList* list, const ZoomMapKeys& keys);

// Start and corner cells of an edge on a width x height map; 0 for another edge.
int GetZoomStartPos(int edge, int width, int height, int* x, int* y);
int GetZoomCornerPos(int edge, int width, int height, int* x, int* y);
// Every border of the map becomes one new EXIT link.
void SetZoomExitBorders(CTileMap* map);
// A static zoom map: a start below 0 becomes the start cell of the edge, and
// every border an EXIT link.
int PrepareZoomMapEntry(CTileMap* map, int edge);

// What the map game data says about the rows placement.
struct ZoomPlaceOptions {
  bool back = false;        // ZMCBACK: the rows start further back
  std::int8_t margin = 0;   // ZMCWOS: added on each side of a row
};

// A creature of the definition at the cell in the first free slot of the
// list, its list id that slot. Null when it cannot be made or stored.
class CCreature;
CCreature* CreateZoomCreature(CGame& game, CVPList* list, std::uint16_t defId, int x, int y);
// n creatures in rows from the edge's start cell (or the list of enemy kinds's kinds
// in order); cells off the map are left out. 1 or 0.
int PlaceZoomCreatureRows(CGame& game, CVPList* list, int width, int height, int n, std::uint16_t defId,
                          CVPList* specs, int edge, const ZoomPlaceOptions* options);
// n creatures at offsets (dx, dy pairs) from the edge's corner cell.
int PlaceZoomCreatureOffsets(CGame& game, CVPList* list, int width, int height, const std::uint16_t* offsets,
                             int offsetPairs, int n, std::uint16_t defId, CVPList* specs, int edge);

}  // namespace orvel
