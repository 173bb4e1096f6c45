/*
 * Chooses and prepares static zoom maps and puts creatures on them. A text file of definitions is
 * read into a list, which is searched in file order for the first entry fitting the fight. A map
 * so chosen gets a start cell and exit borders before it is entered. Creatures are then placed
 * either in rows or at given offsets; both draw their kinds from a shared cursor and store new
 * creatures in the caller's list. Edges run clockwise from 0 at the top, and the start cells,
 * corners and both placements depend on that numbering.
 */
#include "rules/zoom_map_defs.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/data_file_reader.h"
#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "rules/enemy_groups.h"
#include "world/creature.h"
#include "world/game.h"

namespace orvel {

// The entries go first, since they can be reached only through the list. As the deleter of
// ZoomMapDefList it also cleans up a load that stops halfway.
void FreeZoomMapDefs(CVPList* list) {
  if (!list) return;
  list->FreeContents<CZoomMapDef>();
  delete list;
}

// Reads one keyword a line: DEFS: creates the list, E: opens an entry, and the others fill the
// entry opened last. An unreadable value or a failed allocation gives up the whole list, while a
// misplaced keyword is logged and skipped. A file without DEFS: gives null.
ZoomMapDefList LoadZoomMapDefs(int dataSet, int number) {
  ZoomMapDefList none(nullptr, FreeZoomMapDefs);
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\zoommapdef%d.dat", dataSet, number);
  CDataFileReader reader;
  if (!reader.Open(path)) return none;
  ZoomMapDefList list(nullptr, FreeZoomMapDefs);
  CZoomMapDef* entry = nullptr;
  struct Number {
    const char* keyword;
    std::uint16_t CZoomMapDef::*field;
  };
  static const Number kNumbers[] = {{"PTILE:", &CZoomMapDef::pTile}, {"ETILE:", &CZoomMapDef::eTile},
                                    {"TTILE:", &CZoomMapDef::tTile}, {"EDEF:", &CZoomMapDef::eDef},
                                    {"MAP:", &CZoomMapDef::map},     {"DEDEF:", &CZoomMapDef::deDef}};
  struct Byte {
    const char* keyword;
    std::uint8_t CZoomMapDef::*field;
  };
  static const Byte kBytes[] = {
      {"VTYPE:", &CZoomMapDef::vType}, {"ETYPE:", &CZoomMapDef::eType}, {"RANDOM:", &CZoomMapDef::random}};
  while (const char* word = reader.NextKeyword()) {
    // The keyword is copied because its first letter is still needed after ReadWord has fetched
    // the value.
    char keyword[32];
    std::snprintf(keyword, sizeof keyword, "%s", word);
    if (std::strcmp(keyword, "DEFS:") == 0) {
      std::uint16_t n = 0;
      if (!reader.ReadUShort(&n)) return none;
      // A repeated DEFS: has its number read but keeps the list and entries already there.
      if (!list) {
        list.reset(new (std::nothrow) CVPList);
        if (!list || !list->Init(n)) return none;
      }
    } else if (std::strcmp(keyword, "E:") == 0) {
      if (!list) {
        PrintLine("ERROR (LoadZoomMapDefs): Main object has not been defined");
      } else {
        auto* e = new (std::nothrow) CZoomMapDef;
        int position = 0;
        // Until the list has taken the entry nobody else owns it, so it is deleted here when no
        // slot is found.
        if (!e || !list->AddFree(&position, e)) {
          delete e;
          return none;
        }
        entry = e;
      }
    } else {
      const bool terrain = std::strcmp(keyword, "PTERRAIN:") == 0 || std::strcmp(keyword, "ETERRAIN:") == 0;
      const Number* number = nullptr;
      for (const Number& n : kNumbers)
        if (std::strcmp(keyword, n.keyword) == 0) number = &n;
      const Byte* byte = nullptr;
      for (const Byte& b : kBytes)
        if (std::strcmp(keyword, b.keyword) == 0) byte = &b;
      const bool flag = std::strcmp(keyword, "EBMCOL") == 0;
      // Unknown keywords match none of the four kinds and are passed over with the rest of their
      // line.
      if (terrain || number || byte || flag) {
        if (!entry) {
          PrintLine("ERROR (LoadZoomMapDefs): Entry object has not been defined");
        } else if (terrain) {
          const char* value = reader.ReadWord();
          if (!value) return none;
          (keyword[0] == 'P' ? entry->pTerrain : entry->eTerrain) = ParseTerrainClass(value);
        } else if (number) {
          if (!reader.ReadUShort(&(entry->*(number->field)))) return none;
        } else if (byte) {
          // The tables hold pointers to members, so one branch serves every keyword of the same
          // width. A new numeric field needs just a table row.
          if (!reader.ReadByte(&(entry->*(byte->field)))) return none;
        } else {
          entry->flags |= CZoomMapDef::kEBMCol;
        }
      }
    }
    reader.SkipLine();
  }
  return list;
}

// A key of 0 in an entry fits anything: an entry with only eDef 12 set matches definition 12 on
// every terrain. Order in the file is priority, so a general entry placed first hides the
// particular ones after it.
const CZoomMapDef* FindZoomMapDef(const CVPList* list, const ZoomMapKeys& k) {
  if (!list) return nullptr;
  for (int i = 0; i < list->GetCount(); ++i) {
    const auto* e = static_cast<const CZoomMapDef*>(list->GetByIndex(i));
    if (!e) continue;
    auto fits = [](unsigned key, unsigned value) { return key == 0 || key == value; };
    if (!fits(e->pTerrain, k.pTerrain) || !fits(e->eTerrain, k.eTerrain) || !fits(e->pTile, k.pTile) ||
        !fits(e->eTile, k.eTile) || !fits(e->tTile, k.tTile) || !fits(e->eDef, k.eDef) ||
        !fits(e->vType, k.vType) || !fits(e->eType, k.eType))
      continue;
    if ((e->flags & CZoomMapDef::kEBMCol) && !k.allowEBMCol) continue;
    // Rolled last, so only entries that fit otherwise use a roll. A random of 0 needs none, and a
    // failed roll moves the search on to later entries.
    if (e->random && !CheckPercentChance(e->random)) continue;
    return e;
  }
  return nullptr;
}

// The start cell is the middle of the edge, one cell in from the border. On a 20 x 12 map edges 0
// to 3 give (10, 1), (18, 6), (10, 10) and (1, 6). Either output may be null.
int GetZoomStartPos(int edge, int w, int h, int* x, int* y) {
  if (edge < 0 || edge > 3) return 0;
  int cx = 0, cy = 0;
  switch (edge) {
    case 0: cx = w / 2, cy = 1; break;
    case 1: cx = w - 2, cy = h / 2; break;
    case 2: cx = w / 2, cy = h - 2; break;
    default: cx = 1, cy = h / 2; break;
  }
  if (x) *x = cx;
  if (y) *y = cy;
  return 1;
}

// Corners follow the edges clockwise: on a 20 x 12 map edges 0 to 3 give (0, 0), (19, 0), (19, 11)
// and (0, 11).
int GetZoomCornerPos(int edge, int w, int h, int* x, int* y) {
  if (edge < 0 || edge > 3) return 0;
  if (x) *x = edge == 1 || edge == 2 ? w - 1 : 0;
  if (y) *y = edge >= 2 ? h - 1 : 0;
  return 1;
}

void SetZoomExitBorders(CTileMap* map) {
  if (!map) return;
  auto link = std::make_unique<CBorderLink>();
  link->linkKind = kBorderLinkExit;
  map->SetAllBorders(std::move(link));
}

int PrepareZoomMapEntry(CTileMap* map, int edge) {
  if (!map) return 0;
  // One negative coordinate is enough to replace both; a start of (5, -1) does not keep its 5.
  if (map->startX < 0 || map->startY < 0) {
    int x = 0, y = 0;
    if (!GetZoomStartPos(edge, map->Width(), map->Height(), &x, &y)) return 0;
    map->startX = SaturateCast<std::int16_t>(x);
    map->startY = SaturateCast<std::int16_t>(y);
  }
  SetZoomExitBorders(map);
  return 1;
}

// The definition pointer is not set here, only the id; the caller links the two afterwards. On
// success the list holds the creature and the returned pointer is just a view of it.
CCreature* CreateZoomCreature(CGame&, CVPList* list, std::uint16_t defId, int x, int y) {
  if (!list) return nullptr;
  auto* c = new (std::nothrow) CCreature;
  if (!c) return nullptr;
  c->defId = defId;
  c->x = c->homeX = SaturateCast<std::int16_t>(x);
  c->y = c->homeY = SaturateCast<std::int16_t>(y);
  int position = 0;
  if (!list->AddGrow(&position, c, 10) || position > UINT16_MAX) {
    // List ids are 16 bits wide, so a slot past 65535 cannot be used. The slot is emptied before
    // the delete, or the list would keep a dangling pointer.
    if (position > 0) list->Set(position, nullptr);
    delete c;
    return nullptr;
  }
  c->listId = CheckedCast<std::uint16_t>(position);
  return c;
}

namespace {

// The kind of each next creature: the single id, or the list of enemy kinds's kinds
// in order, each for its amount; false once the list has run out.
struct SpecCursor {
  CVPList* specs;
  std::uint16_t single;
  // Starts before the first entry, as Next steps forward before it reads.
  int index = -1;
  int left = 0;
  std::uint16_t current = 0;

  bool Next(std::uint16_t* id) {
    if (!specs) {
      *id = single;
      return true;
    }
    // A loop rather than a test, so that empty slots and kinds with amount 0 are skipped. Kinds 7,
    // 8 and 9 with amounts 2, 0 and 1 give 7, 7, 9 and then false.
    while (left <= 0) {
      if (++index >= specs->GetCount()) return false;
      const auto* kindEntry = static_cast<const ZMEncSpec*>(specs->GetByIndex(index));
      if (!kindEntry) continue;
      left = kindEntry->amount;
      current = kindEntry->creatureId;
      if (left > 0) DbgLog("Creating %d of type %d", left, current);
    }
    --left;
    *id = current;
    return true;
  }
};

// Brings a coordinate into 0 to size - 1; size must be at least 1.
int Clip(int v, int size) { return v < 0 ? 0 : v >= size ? size - 1 : v; }

bool IsHeroCell(const CGame& game, int x, int y) { return x == game.pcX && y == game.pcY; }

// A creature that would stand on the hero's cell takes the cell beside it
// (a map of one cell has no other).
void StepAsideFromHero(const CGame& game, int w, int h, int* x, int* y) {
  if (!IsHeroCell(game, *x, *y)) return;
  // The cell to the right is taken, or the one to the left in the last column. Maps one cell wide
  // do the same with rows.
  if (w > 1)
    *x = *x + 1 < w ? *x + 1 : *x - 1;
  else if (h > 1)
    *y = *y + 1 < h ? *y + 1 : *y - 1;
}

// The places of the rows: a row spreads from the start column alternately
// to both sides (the side chosen by how many places were taken so far, the
// hero's passed-over cell among them), and each full row moves one nearer
// the start line.
class RowPlaces {
 public:
  // Starts in the deepest row, numbered rows, and counts down to row 0 on the start line.
  RowPlaces(int edge, int sx, int sy, int rows, int rowLength, int w, int h)
      : edge_(edge), sx_(sx), sy_(sy), r_(rows), length_(rowLength), w_(w), h_(h) {}
  void Get(int* x, int* y) const {
    switch (edge_) {
      case 0: *x = sx_ + g_, *y = sy_ + r_; break;
      case 1: *x = sx_ - r_, *y = sy_ + g_; break;
      case 2: *x = sx_ - g_, *y = sy_ - r_; break;
      default: *x = sx_ + r_, *y = sy_ - g_; break;
    }
    // A row wider than the map keeps its creatures on the map.
    *x = Clip(*x, w_);
    *y = Clip(*y, h_);
  }
  // To the next place, the current one taken.
  void Advance() {
    // Counted across rows, not reset with them. With a length of 5 the first row steps 0, -1, 1,
    // -2, 2, and the next begins on the other side with 0, 1, -1.
    ++taken_;
    if (k_ >= length_) {
      --r_;
      g_ = 0;
      k_ = 1;
    } else {
      g_ += (taken_ % 2) ? -k_ : k_;
      ++k_;
    }
  }

 private:
  int edge_, sx_, sy_, r_, length_, w_, h_;
  int g_ = 0, k_ = 1, taken_ = 0;
};

}  // namespace

// Takes the next kind and the next place for each creature until n are made or the kinds run out,
// which still counts as success. A creature that cannot be made returns 0 and leaves the earlier
// ones in the list.
int PlaceZoomCreatureRows(CGame& game, CVPList* list, int w, int h, int n, std::uint16_t defId, CVPList* specs,
                          int edge, const ZoomPlaceOptions* options) {
  if (!list || w < 4 || h < 4 || n < 1) return 0;
  int sx = 0, sy = 0;
  if (!GetZoomStartPos(edge, w, h, &sx, &sy)) return 0;
  // Two cells fewer than the width, then the margin counted once for each side: a width of 20 with
  // a margin of -4 gives 18 - 8 = 10.
  int rowLength = w - 2;
  if (options && options->margin != 0) rowLength += 2 * options->margin;
  // A margin that eats the whole row still leaves one creature a row.
  if (rowLength < 1) rowLength = 1;
  // The number of rows beyond the first. With 18 to a row, 18 creatures give 0 and 19 give 1.
  const int rows = (n - 1) / rowLength;
  // Moves the start line up by the extra rows but not past the top: with 2 extra rows a start of 6
  // becomes 4, and a start of 1 becomes 0.
  if (options && options->back) sy = sy < rows ? 0 : sy - rows;
  SpecCursor cursor{specs, defId};
  RowPlaces places(edge, sx, sy, rows, rowLength, w, h);
  for (int placed = 0; placed < n; ++placed) {
    std::uint16_t id = 0;
    if (!cursor.Next(&id)) return 1;
    int x = 0, y = 0;
    places.Get(&x, &y);
    // A group deep enough to reach the hero's start passes over the hero's
    // cell; a clipped place that gives it again yields the cell beside.
    if (IsHeroCell(game, x, y)) {
      places.Advance();
      places.Get(&x, &y);
    }
    StepAsideFromHero(game, w, h, &x, &y);
    if (!CreateZoomCreature(game, list, id, x, y)) return 0;
    places.Advance();
  }
  return 1;
}

// Uses the smaller of n and pairs, so offsets are not read past their end. A defId of 0 is
// accepted when a list of kinds is given.
int PlaceZoomCreatureOffsets(CGame& game, CVPList* list, int w, int h, const std::uint16_t* offsets, int pairs,
                             int n, std::uint16_t defId, CVPList* specs, int edge) {
  if (!list || n < 1 || (defId == 0 && !specs) || !offsets || pairs < 1 || w < 1 || h < 1) return 0;
  int bx = 0, by = 0;
  if (!GetZoomCornerPos(edge, w, h, &bx, &by)) return 0;
  SpecCursor cursor{specs, defId};
  for (int i = 0; i < n && i < pairs; ++i) {
    std::uint16_t id = 0;
    if (!cursor.Next(&id)) return 1;
    const int dx = offsets[2 * i], dy = offsets[2 * i + 1];
    int x = bx, y = by;
    // Turns the pair with the edge, so that dx runs along it and dy inwards. On a 20 x 12 map the
    // pair (3, 2) gives (3, 2) for edge 0 and (17, 3) for edge 1.
    switch (edge) {
      case 0: x = bx + dx, y = by + dy; break;
      case 1: x = bx - dy, y = by + dx; break;
      case 2: x = bx - dx, y = by - dy; break;
      default: x = bx + dy, y = by - dx; break;
    }
    // Clipping comes before the step aside, because a clipped cell may turn out to be the hero's.
    x = Clip(x, w);
    y = Clip(y, h);
    StepAsideFromHero(game, w, h, &x, &y);
    if (!CreateZoomCreature(game, list, id, x, y)) return 0;
  }
  return 1;
}

}  // namespace orvel
