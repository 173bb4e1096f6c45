/*
 * Reads the definitions of a small map from a data file and builds that map from the world tiles
 * around one cell. The loaded entries are matched by tile number against what GetWorldTile
 * returns. A builder needs Init first: it allocates the cells and borrows the definitions and the
 * world, so both must outlive the Build calls. Build paints floor, corners, centre and edges in
 * that order, and a later layer overwrites an earlier one. SetStartPos needs the map in place, so
 * it comes before Detach, which leaves the builder empty until the next Init.
 */
#include "rules/dyn_map_builder.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/data_file_reader.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "graphics/b_array.h"
#include "graphics/tile_map.h"
#include "rules/zoom_map_defs.h"

namespace orvel {

const CDynMapEntry* CDynMapDefs::Find(std::uint16_t tile) const {
  // Empty slots are passed over, and of two entries for the same tile the one at the lower index
  // wins.
  for (int i = 0; i < entries.GetCount(); ++i) {
    const auto* e = static_cast<const CDynMapEntry*>(entries.GetByIndex(i));
    if (e && e->tile == tile) return e;
  }
  return nullptr;
}

std::unique_ptr<CDynMapDefs> LoadDynamicMapDefs(int dataSet, int number) {
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\dynmapdef%d.dat", dataSet, number);
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  std::unique_ptr<CDynMapDefs> defs;
  // The entry that the following TILE:, DTILE:, DTYPE:, WPARAM: and EFLOOR: lines fill in. The
  // list in defs owns it.
  CDynMapEntry* entry = nullptr;
  struct Field {
    const char* keyword;
    std::uint16_t CDynMapEntry::*field;
  };
  static const Field kFields[] = {{"TILE:", &CDynMapEntry::tile},
                                  {"DTILE:", &CDynMapEntry::dTile},
                                  {"WPARAM:", &CDynMapEntry::wParam},
                                  {"EFLOOR:", &CDynMapEntry::eFloor}};
  while (const char* word = reader.NextKeyword()) {
    char keyword[32];
    // A word cut to 31 characters still matches no keyword, as they are all far shorter, and is
    // ignored like any unknown one.
    std::snprintf(keyword, sizeof keyword, "%s", word);
    const Field* field = nullptr;
    for (const Field& f : kFields)
      if (std::strcmp(keyword, f.keyword) == 0) field = &f;
    const bool dType = std::strcmp(keyword, "DTYPE:") == 0;
    if (std::strcmp(keyword, "DEFS:") == 0) {
      std::uint16_t n = 0, w = 0, h = 0;
      if (!reader.ReadUShort(&n) || !reader.ReadUShort(&w) || !reader.ReadUShort(&h)) return nullptr;
      // Only the first DEFS: line sets the size; a later one must still be readable but changes
      // nothing.
      if (!defs) {
        defs.reset(new (std::nothrow) CDynMapDefs);
        if (!defs || !defs->entries.Init(n)) return nullptr;
        defs->width = w;
        defs->height = h;
      }
    } else if (std::strcmp(keyword, "FLOOR:") == 0 || std::strcmp(keyword, "WALL:") == 0 ||
               std::strcmp(keyword, "E:") == 0) {
      if (!defs) {
        PrintLine("ERROR (LoadDynamicMapDefs): Main object has not been defined");
      } else if (keyword[0] == 'E') {
        auto* e = new (std::nothrow) CDynMapEntry;
        int position = 0;
        if (!e || !defs->entries.AddFree(&position, e)) {
          // The list did not take this entry, so it is freed here. Those already added go with
          // defs.
          delete e;
          return nullptr;
        }
        entry = e;
      } else if (!reader.ReadUShort(keyword[0] == 'F' ? &defs->floor : &defs->wall)) {
        return nullptr;
      }
    } else if (field || dType) {
      if (!entry) {
        PrintLine("ERROR (LoadDynamicMapDefs): Entry object has not been defined");
      } else if (field) {
        if (!reader.ReadUShort(&(entry->*(field->field)))) return nullptr;
      } else if (!reader.ReadByte(&entry->dType)) {
        return nullptr;
      }
    }
    // Unknown keywords and lines out of order end up here and reading goes on; a known value that
    // cannot be read has already given up the whole file.
    reader.SkipLine();
  }
  return defs;
}

std::uint16_t GetWorldTile(const CTileMap* world, int x, int y) {
  const CBArray* cells = world ? world->GetArray() : nullptr;
  // GetCell fills a 16-bit tile, so cells of another size are refused.
  if (!cells || !cells->GetBuffer() || cells->CellBytes() != 2) return 0;
  const int w = cells->Width(), h = cells->Height();
  auto at = [&](int cx, int cy) {
    std::uint16_t tile = 0;
    cells->GetCell(&tile, cx, cy);
    return tile;
  };
  if (cells->Contains(x, y)) return at(x, y);
  const int region = BorderRegion(x, y, w, h);
  // Regions outside the map count from 1, the border links from 0.
  const CBorderLink* link = region > 0 ? world->GetBorder(region - 1) : nullptr;
  if (!link) return 0;
  switch (link->displayKind) {
    case kBorderShowFill: return link->fillTile;
    // The remainder of a negative number is negative, hence the added width: with w = 10, x = -1
    // gives -1, then 9, and x = 12 gives 2.
    case kBorderShowWrap: return at(((x % w) + w) % w, ((y % h) + h) % h);
    case kBorderShowEcho: return at(x < 0 ? 0 : x >= w ? w - 1 : x, y < 0 ? 0 : y >= h ? h - 1 : y);
    default: return 0;
  }
}

// Defined here, where CTileMap is complete; the header only declares it, and the unique_ptr needs
// the full type to delete the map.
CDynMapBuilder::~CDynMapBuilder() = default;

int CDynMapBuilder::Init(const CDynMapDefs* defs, int dataSet, const CTileMap* world) {
  // FillSide runs its strips from 1 to size - 2, so a side needs at least 3 cells for a strip to
  // hold one.
  if (!defs || defs->width <= 2 || defs->height <= 2) return 0;
  if (defs->width > kMaxDynMapSide || defs->height > kMaxDynMapSide) {
    PrintLineF("ERROR (CDynMapBuilder::Init): Map size %d x %d is too large", defs->width, defs->height);
    return 0;
  }
  auto map = std::unique_ptr<CTileMap>(new (std::nothrow) CTileMap);
  if (!map) return 0;
  CBArray* cells = map->CreateArray();
  if (!cells || !cells->Init(defs->width, defs->height, 2) || !cells->Fill(0)) return 0;
  if (world) map->displayMode = world->displayMode;
  // The members change only after every step that can fail, so a refused Init leaves an earlier
  // map and its flags as they were.
  defs_ = defs;
  world_ = world;
  dataSet_ = dataSet;
  wall_ = defs->wall;
  blocked_ = 0;
  map_ = std::move(map);
  return 1;
}

int CDynMapBuilder::SetTile(std::uint16_t tile, int x, int y) {
  // Tile 0 means "leave what is there" and counts as success, so callers pass optional tiles
  // without testing them.
  if (tile == 0) return 1;
  CBArray* cells = map_ ? map_->GetArray() : nullptr;
  return cells && cells->SetCell(&tile, x, y);
}

int CDynMapBuilder::FillRect(std::uint16_t tile, int x1, int y1, int x2, int y2) {
  if (tile == 0) return 1;
  CBArray* cells = map_ ? map_->GetArray() : nullptr;
  return cells && cells->FillBox(&tile, x1, y1, x2, y2);
}

int CDynMapBuilder::FillSide(int side, std::uint16_t fill, std::uint16_t middle) {
  if (!map_) return 0;
  const int w = map_->Width(), h = map_->Height();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, mx = 0, my = 0;
  switch (side) {
    case 0: x1 = 1, x2 = w - 2, y1 = y2 = 0, mx = w / 2, my = 0; break;
    case 1: x1 = x2 = w - 1, y1 = 1, y2 = h - 2, mx = w - 1, my = h / 2; break;
    case 2: x1 = 1, x2 = w - 2, y1 = y2 = h - 1, mx = w / 2, my = h - 1; break;
    case 3: x1 = x2 = 0, y1 = 1, y2 = h - 2, mx = 0, my = h / 2; break;
    case 4: x1 = 1, x2 = w - 2, y1 = y2 = h / 2, mx = w / 2, my = h / 2; break;
    case 5: x1 = x2 = w / 2, y1 = 1, y2 = h - 2, mx = w / 2, my = h / 2; break;
    default: return 0;
  }
  // The middle goes on after the strip, which would otherwise cover it. With a middle of 0 the
  // strip stays unbroken.
  return FillRect(fill, x1, y1, x2, y2) && SetTile(middle, mx, my);
}

int CDynMapBuilder::Build(int x, int y, int facing) {
  if (!map_ || !defs_) return 0;
  const int w = map_->Width(), h = map_->Height();
  const CDynMapEntry* centre = defs_->Find(GetWorldTile(world_, x, y));
  const std::uint16_t floor = centre && centre->eFloor ? centre->eFloor : defs_->floor;
  bool ok = FillRect(floor, 0, 0, w - 1, h - 1) && SetTile(wall_, 0, 0) && SetTile(wall_, w - 1, 0) &&
            SetTile(wall_, w - 1, h - 1) && SetTile(wall_, 0, h - 1);
  if (centre && centre->dType == 1) ok = ok && SetTile(centre->dTile, w / 2, h / 2);
  if (centre && centre->dType == 4) {
    const int p = centre->wParam;
    auto clip = [](int v, int size) { return v < 0 ? 0 : v >= size ? size - 1 : v; };
    // A square reaching wParam cells each way, cut off at the map's sides: w = 9 and p = 1 fill
    // columns 3 to 5, p = 20 fills 0 to 8.
    ok = ok && FillRect(centre->dTile, clip(w / 2 - p, w), clip(h / 2 - p, h), clip(w / 2 + p, w), clip(h / 2 + p, h));
  }
  static const int kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0};
  // 255 marks a neighbour without an entry.
  int types[4] = {255, 255, 255, 255};
  int walls = 0;
  for (int s = 0; s < 4; ++s) {
    // Turns map edge s into a world direction. Facing 1 (east) puts the eastern neighbour on edge
    // 0 and the northern one on edge 3, as (1 + 3) % 4 = 0. The second remainder admits a negative
    // facing.
    const int dir = ((facing + s) % 4 + 4) % 4;
    const CDynMapEntry* n = defs_->Find(GetWorldTile(world_, x + kDx[dir], y + kDy[dir]));
    if (n) types[s] = n->dType;
    if (n && n->dType != 1 && n->dType != 4 && n->dType != 5) {
      ok = ok && WallSide(s, n->dTile);
      ++walls;
    } else {
      // An open edge is painted only where its floor differs from the one already laid over the
      // whole map.
      const std::uint16_t edgeFloor = n && n->eFloor ? n->eFloor : defs_->floor;
      if (edgeFloor != floor) ok = ok && FillSide(s, edgeFloor, 0);
    }
  }
  if (centre && centre->dType == 3) {
    // Exactly two walls, both of type 2 and facing each other: the centre tile then sits in a wall
    // that joins them across the map.
    if (walls == 2 && types[1] == 2 && types[3] == 2) {
      ok = ok && WallSide(4, centre->dTile);
      blocked_ |= kBlockedRight | kBlockedLeft;
    } else if (walls == 2 && types[0] == 2 && types[2] == 2) {
      ok = ok && WallSide(5, centre->dTile);
      blocked_ |= kBlockedTop | kBlockedBottom;
    } else {
      // Without such a pair, the open edges of types 1 and 4 and those without an entry get a wall
      // with the centre's tile in its middle; type 5 stays open.
      for (int s = 0; s < 4; ++s)
        if (types[s] == 1 || types[s] == 4 || types[s] == 255) ok = ok && WallSide(s, centre->dTile);
    }
  }
  return ok ? 1 : 0;
}

int CDynMapBuilder::CheckBlocked(int edge) const {
  if (edge < 0 || edge > 3) {
    PrintLineF("ERROR (CheckBlocked): Invalid position %d", edge);
    return 0;
  }
  // Edge n has bit 1 << n: edge 3 tests 8, which is kBlockedLeft.
  return (blocked_ & (1 << edge)) ? 1 : 0;
}

int CDynMapBuilder::SetStartPos(int edge) {
  if (!map_) return 0;
  int x = 0, y = 0;
  if (!GetZoomStartPos(edge, map_->Width(), map_->Height(), &x, &y)) return 0;
  map_->startX = SaturateCast<std::int16_t>(x);
  map_->startY = SaturateCast<std::int16_t>(y);
  SetZoomExitBorders(map_.get());
  return 1;
}

std::unique_ptr<CTileMap> CDynMapBuilder::Detach() { return std::move(map_); }

}  // namespace orvel
